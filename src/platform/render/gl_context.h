// An OpenGL ES 3.0 context: on an SDL window, or headless with no display at
// all (tests, the icon renderer, servers). The frame is drawn into
// `framebuffer()`; `present()` shows it on a window.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace qe::gfx {

// Thrown once, with one clear sentence, when the machine lacks GL ES 3.
class GlUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GlContext {
  public:
    virtual ~GlContext() = default;

    // Offscreen: EGL on the surfaceless platform, else a pbuffer; needs no display.
    static std::unique_ptr<GlContext> headless(int width, int height);
    // A window with vsync and 4x multisampling where offered (not by a software renderer).
    static std::unique_ptr<GlContext> window(const std::string& title, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Samples of `framebuffer()`; below 2 the renderer smooths the edges of its own frame.
    int samples() const { return samples_; }
    virtual unsigned framebuffer() const = 0;
    virtual void makeCurrent() = 0;
    virtual void present() = 0;
    virtual SDL_Window* sdlWindow() const { return nullptr; }
    // Windows change size; headless targets are recreated at the new size.
    virtual void resize(int width, int height) = 0;

  protected:
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace qe::gfx
