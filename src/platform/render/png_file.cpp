// The PNG writer's code, compiled once here for the renderer's pictures and for
// every tool that links the engine.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
