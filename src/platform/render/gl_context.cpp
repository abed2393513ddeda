/*
 * Creates OpenGL ES 3 contexts of two kinds behind one interface and reports setup failures as
 * GlUnavailable with a sentence fit to show a player. A headless context builds its EGL display,
 * context and colour target by hand, and shares the process-wide display through a counted map
 * guarded by a mutex. A window context leaves that work to SDL and opens a second window when the
 * wanted multisampling fails or would run in software. Both constructors leave their context
 * current on the calling thread, check the version and fill in size and sample count, so a
 * returned object is ready to draw.
 */
#include "platform/render/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <map>
#include <mutex>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/services/paths.h"

namespace qe::gfx {
namespace {

constexpr const char* kNoGles =
    "This computer offers no OpenGL ES 3.0, which the game needs to draw; please update the graphics driver.";
constexpr int kWantedSamples = 4;

[[noreturn]] void unavailable(const std::string& detail) {
    throw GlUnavailable(std::string(kNoGles) + " (" + detail + ")");
}

// Some drivers hand out an older context than asked for.
void requireGles3() {
    // glGetString answers for the current context and gives null without one, so this has to run
    // after the context is made current. The eleven characters compared accept "OpenGL ES 3.2 ..."
    // and reject "OpenGL ES 2.0 ...".
    auto version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0)
        unavailable(std::string("the driver offers ") + (version ? version : "no version"));
}

// Mesa's software renderers pay for every sample in every pass: they get one
// sample a pixel, and the renderer smooths the edges of its frame instead.
bool drawsInSoftware() {
    auto name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

// A null list counts as having no extensions, since eglQueryString returns null when it fails.
bool hasExtension(const char* list, const char* name) {
    return list && std::strstr(list, name) != nullptr;
}

// EGL hands every context of a process the same display, and one eglTerminate
// ends it for all of them: each headless context holds a share of it, and the
// last one to go ends it.
std::mutex displayMutex;
std::map<EGLDisplay, int> displayUsers;

bool holdDisplay(EGLDisplay display) {
    std::lock_guard<std::mutex> lock(displayMutex);
    // Looking the display up creates an entry of zero, which a failed eglInitialize has to take
    // out again. The lock is held across the call, so a second thread cannot count itself in
    // before the display is initialised.
    if (displayUsers[display] == 0 && !eglInitialize(display, nullptr, nullptr)) {
        displayUsers.erase(display);
        return false;
    }
    ++displayUsers[display];
    return true;
}

void releaseDisplay(EGLDisplay display) {
    std::lock_guard<std::mutex> lock(displayMutex);
    auto it = displayUsers.find(display);
    // With two holders, the first release lowers the count to 1 and returns. The second reaches 0
    // and goes on to eglTerminate, still under the lock, so no new holder can slip in between.
    if (it == displayUsers.end() || --it->second > 0) return;
    displayUsers.erase(it);
    eglTerminate(display);
}

class HeadlessContext final : public GlContext {
  public:
    HeadlessContext(int width, int height) {
        // Client extensions are asked for with EGL_NO_DISPLAY because they decide which display to
        // open.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
            display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display_ == EGL_NO_DISPLAY || !holdDisplay(display_)) {
            display_ = EGL_NO_DISPLAY;
            unavailable("no EGL display");
        }
        // Set before open(), so that close() gives the share back if a later step throws.
        held_ = true;
        try {
            open(width, height);
        } catch (...) {
            // C++ runs no destructor for an object whose constructor throws, so whatever open()
            // had built is released here. close() therefore runs once per object, which matters
            // because it resets nothing but held_.
            close();
            throw;
        }
    }

    ~HeadlessContext() override { close(); }

    unsigned framebuffer() const override { return framebuffer_; }
    void makeCurrent() override {
        if (!eglMakeCurrent(display_, surface_, surface_, context_))
            unavailable("context cannot be made current");
    }
    void present() override { glFlush(); }
    void resize(int width, int height) override {
        width_ = width;
        height_ = height;
        // The names are generated once and reused, so framebuffer() keeps its value through later
        // resizes while the storage is replaced. The context must be current. The target has a
        // colour buffer but no depth buffer.
        if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
        if (!color_) glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            unavailable("offscreen target incomplete");
    }

  private:
    void open(int width, int height) {
        if (!eglBindAPI(EGL_OPENGL_ES_API)) unavailable("EGL has no GL ES");
        bool surfaceless =
            hasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
        // An explicit 0 asks for no surface type at all. Leaving the attribute out would bring in
        // EGL's default, a window surface, which a display without windows may not offer.
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES3_BIT,
                                           EGL_SURFACE_TYPE,
                                           surfaceless ? 0 : EGL_PBUFFER_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0)
            unavailable("no GL ES 3 configuration");
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                            EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) unavailable("GL ES 3 context refused");
        if (!surfaceless) {
            // One pixel is enough: the pbuffer serves to make the context current, while drawing
            // goes to framebuffer_.
            const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface_ = eglCreatePbufferSurface(display_, config, pbufferAttributes);
        }
        // The version query and the framebuffer calls in resize() need a current context, so this
        // comes first.
        makeCurrent();
        requireGles3();
        samples_ = 1;
        resize(width, height);
    }

    // Never throws: it runs from the destructor, and after a failed construction.
    void close() noexcept {
        // GL names belong to their context, so it is made current before they are deleted. If that
        // fails, they are left to go with the context.
        if (context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, surface_, surface_, context_)) {
            if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
            if (color_) glDeleteRenderbuffers(1, &color_);
        }
        // EGL puts off destroying a context that is still current, so it is unbound first. The
        // display is released last because the destroy calls need it.
        if (display_ != EGL_NO_DISPLAY)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        if (held_) releaseDisplay(display_);
        held_ = false;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    bool held_ = false;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    GLuint framebuffer_ = 0, color_ = 0;
};

// The window icon from the assets; a window without one is no error.
void setWindowIcon(SDL_Window* window) {
    const std::string path = (assetRoot() / "icons" / "window.png").string();
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return;
    // The surface borrows the pixels instead of copying them, so they are freed after it. Loading
    // forced four channels, hence rows of w * 4 bytes.
    if (SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

[[noreturn]] void noDisplay(const std::string& why) {
    throw GlUnavailable("There is no display to open the game's window on (" + why + ").");
}

class WindowContext final : public GlContext {
  public:
    WindowContext(const std::string& title, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) noDisplay(SDL_GetError());
        // Drivers that show nothing on a screen count as no display at all.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver != "x11" && driver != "wayland")
            noDisplay("only the \"" + driver + "\" video driver answered");
        // SDL reads these attributes when it creates a window and its context, so they are set
        // before open() runs.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // The sample count belongs to the window's pixel format, so another count means another
        // window. A window whose context fails is destroyed again, which leaves both members null
        // for the next try. context_ must be null on entry, as it is what tells success.
        auto open = [&](int samples) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
            window_ =
                SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window_) context_ = SDL_GL_CreateContext(window_);
            if (window_ && !context_) {
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
            return context_ != nullptr;
        };
        if (!open(kWantedSamples) && !open(1)) unavailable(SDL_GetError());
        // The driver may grant another count than the one asked for, so the real one is read back.
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_);
        if (samples_ > 1 && drawsInSoftware()) {
            SDL_GL_DeleteContext(context_);
            SDL_DestroyWindow(window_);
            // Cleared so that open() cannot take the deleted context for a new one if its window
            // fails.
            context_ = nullptr;
            if (!open(1)) unavailable(SDL_GetError());
            SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_);
        }
        setWindowIcon(window_);
        requireGles3();
        SDL_GL_SetSwapInterval(1);
        // This is the size in pixels, which can exceed the requested size on a high-DPI screen.
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
    }
    ~WindowContext() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    unsigned framebuffer() const override { return 0; }
    void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void present() override { SDL_GL_SwapWindow(window_); }
    SDL_Window* sdlWindow() const override { return window_; }
    // The arguments are ignored: the window already has its new size, and SDL is asked for it in
    // pixels.
    void resize(int, int) override { SDL_GL_GetDrawableSize(window_, &width_, &height_); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace

std::unique_ptr<GlContext> GlContext::headless(int width, int height) {
    return std::make_unique<HeadlessContext>(width, height);
}

std::unique_ptr<GlContext> GlContext::window(const std::string& title, int width, int height) {
    return std::make_unique<WindowContext>(title, width, height);
}

}  // namespace qe::gfx
