/*
 * Builds a running game out of its parts and drives it frame by frame. The constructor creates the
 * systems over one shared world and ties them together through the world's hooks, so a single
 * step() moves input, interface, physics, navigation, animation and sound in turn. run() repeats
 * pumping events, stepping, drawing and presenting until the quit flag or a stop signal is seen.
 * Without a window the same object is driven from outside by calling step() and draw(). Setup
 * problems in the theme or the pictures surface as DataError from the constructor.
 */
#include "platform/services/engine.h"

#include <SDL.h>
#include <stb_image.h>
#include <yaml-cpp/yaml.h>

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cctype>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <thread>

#include "platform/animation/animator_component.h"
#include "platform/core/log.h"
#include "platform/core/theme_colors.h"
#include "platform/render/gl_context.h"
#include "platform/services/alerts.h"
#include "platform/services/paths.h"

namespace qe {

namespace {

// Unloading a map frees tens of megabytes in among what lives on. The allocator
// keeps such pages for itself unless asked, so without this the resident size
// would climb with every exchange of the maps before it levelled off.
void returnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The engine built last and still alive. Each engine remembers the one before it and puts it back
// when destroyed, so nested engines must end in the reverse order of their creation.
Engine* gEngine = nullptr;
// Keys by the lower-case name the game asks for: "w", "space", "left shift".
std::string keyName(SDL_Keycode key) {
    // Copied at once, because SDL may reuse the returned buffer at the next call. The cast below
    // matters too: tolower is undefined for negative char values.
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
// The handler does nothing but set this flag, in the one integer type the standard lets it write;
// run() looks at it once per frame.
volatile std::sig_atomic_t gStopSignal = 0;
void onSignal(int) {
    gStopSignal = 1;
}

// Ten frames a second.
constexpr double kBackgroundFrameSeconds = 0.1;   // out of focus or minimised, the game draws less
// About 8.3 ms per frame.
constexpr double kMinFrameSeconds = 1.0 / 120.0;  // never faster than a display would show

// Keeps what libraries write to the terminal away from it while it lives.
class QuietStderr {
  public:
    // Works on descriptor 2 itself and not just on the stderr stream, so output that C libraries
    // write directly is dropped as well. The descriptor belongs to the process, so other threads
    // are silenced for the same time. The flush first lets text that is already buffered still
    // reach the terminal.
    explicit QuietStderr(bool on) {
        if (!on) return;
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Flushed before the descriptor is put back, otherwise text buffered during the quiet time
        // would appear on the terminal after all.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }

  private:
    // Stays -1 when quieting is off, which tells the destructor there is nothing to restore.
    int saved_ = -1;
};

// A missing theme file is no error and leaves the colours as they are; a file that cannot be
// parsed is one.
void loadTheme(const std::filesystem::path& assets) {
    auto file = assets / "theme.yaml";
    if (!std::filesystem::exists(file)) return;
    YAML::Node doc;
    try {
        doc = YAML::LoadFile(file.string());
    } catch (const YAML::Exception& e) {
        throw DataError(file.string() + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
    for (auto c : doc["colors"]) {
        // Gives the decoder a place to name in its message, in the form "theme.yaml:5:
        // colors.accent" with the file's full path.
        LoadContext ctx{file.string() + ":" + std::to_string(c.second.Mark().line + 1) + ": colors." +
                        c.first.Scalar()};
        themeColors()[c.first.Scalar()] = decodeColor(Value(c.second.Scalar()), ctx);
    }
}
}  // namespace

// A missing folder is skipped, but a .png that does not decode stops the start with DataError.
// Subfolders are not entered, and the extension has to be lower case.
void Engine::loadPictures(const std::filesystem::path& folder) {
    // Every picture in the folder is a sprite named by its file name.
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        int w = 0, h = 0, channels = 0;
        // The final 4 asks for RGBA whatever the file holds, so channels is not used for the size:
        // a 64 x 32 picture always gives 64 * 32 * 4 = 8192 bytes.
        unsigned char* pixels = stbi_load(entry.path().c_str(), &w, &h, &channels, 4);
        if (!pixels) throw DataError(entry.path().string() + ": not a picture");
        std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        gfx::TextureId tex = renderer_->addTexture(w, h, std::move(rgba), gfx::Filter::Linear, false);
        // Rows are stored top first; the interface counts v upwards.
        ui_->registerSprite(
            entry.path().stem().string(),
            Sprite{tex, Rect{0, 1, 1, -1}, Vec2(static_cast<float>(w), static_cast<float>(h))});
    }
}

Engine* Engine::current() {
    return gEngine;
}

// screen_ is set from options_ and not from the parameter, which has been moved from by then; this
// relies on options_ being declared before screen_. previous_ takes the old gEngine before the
// body overwrites it.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)), screen_(options_.size), previous_(gEngine) {
    gEngine = this;
    language_ = options_.language.empty() ? systemLanguage() : options_.language;
    if (options_.assets.empty()) options_.assets = assetRoot();
    world_.random().reseed(options_.seed);
    loadTheme(options_.assets);
    scenes_ = std::make_shared<SceneFiles>(options_.assets);
    world_.setSceneSource(scenes_);
    ui_ = std::make_unique<UiSystem>(world_, input_);
    models_ = std::make_unique<ModelLibrary>((options_.assets / "models").string());
    audio_ = std::make_unique<audio::AudioDevice>(
        options_.window ? audio::BackendKind::Mixer : audio::BackendKind::Silent,
        std::vector<std::filesystem::path>{bakedRoot() / "sounds"});
    int w = static_cast<int>(screen_.x), h = static_cast<int>(screen_.y);
    bool window = options_.window;
    std::string title = options_.title;
    // Only a recipe for the context, which the renderer runs when drawing first needs it. Title
    // and size are captured by value because the constructor's locals are gone by that time.
    renderer_ = std::make_unique<gfx::Renderer>([window, title, w, h] {
        QuietStderr quiet(window);
        return window ? gfx::GlContext::window(title, w, h) : gfx::GlContext::headless(w, h);
    });
    sceneRenderer_ = std::make_unique<SceneRenderer>(world_, *renderer_, *models_);
    ui_->setScreen(screen_);
    input_.setScreenSize(screen_);
    ui_->hooks().uploadAtlas = [this](int, const text::AtlasPage& page, gfx::TextureId existing,
                                      const text::AtlasRect& dirty) {
        // An id of 0 means the atlas page has no texture yet, so the whole page is uploaded. Later
        // calls send just the changed rectangle and keep the id.
        if (existing == 0)
            return renderer_->addTexture(page.width, page.height, page.rgba, gfx::Filter::Nearest, false);
        renderer_->updateTexture(existing, page.rgba, dirty.x, dirty.y, dirty.w, dirty.h);
        return existing;
    };
    ui_->hooks().worldToScreen = [this](Vec3 p) { return worldToScreen(p); };
    loadPictures(options_.assets / "icons");
    loadPictures(bakedRoot() / "pictures");  // drawn at build time, such as the species' portraits
    physics_ = std::make_unique<PhysicsSystem>(world_);
    physics_->setCurrent();
    physics2d_ = std::make_unique<Physics2DSystem>(world_);
    physics2d_->setCurrent();
    navigation_ = std::make_unique<NavigationSystem>(world_);
    navigation_->setCurrent();
    // The world calls these hooks from its step. They capture this and reach the systems through
    // the members, so they may not run once those systems are gone; the destructor empties them.
    world_.hooks().fixedStep = [this](float dt) {
        physics_->fixedStep(dt);
        physics2d_->fixedStep(dt);
    };
    // Navigation steps first, so the animators update after it within the same frame.
    world_.hooks().afterUpdate = [this](float dt) {
        navigation_->step(dt);
        Animator::updateAll(world_, dt);
    };
    // Replaces whatever was in the hook. Code that chains itself here, as connectPrefStore does,
    // has to be connected after the engine is built.
    world_.hooks().afterLateUpdate = [this](float dt) { audio_->advance(dt); };
    world_.hooks().beforeUpdate = [this](float dt) {
        // Input opens its frame before the interface updates, so the interface works on this
        // frame's input.
        input_.beginFrame(world_.time().realTime);
        ui_->update(dt);
    };
}

Engine::~Engine() {
    resetAlerts();
    {
        QuietStderr quiet(options_.window);
        audio_.reset();
    }
    // world_ is declared before the systems and therefore destroyed after them. Emptying the hooks
    // keeps it from calling into systems that no longer exist.
    world_.hooks() = {};
    gEngine = previous_;
}

void Engine::setScreen(Vec2 size) {
    screen_ = size;
    ui_->setScreen(size);
    input_.setScreenSize(size);
    // There is no context to resize until drawing has started.
    if (auto* ctx = renderer_->context()) ctx->resize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void Engine::step(float dt) {
    size_t scenes = world_.loadedScenes().size();
    world_.step(dt);
    // Trims only when the step left fewer scenes than before, for example 2 after 3, so ordinary
    // frames do not pay for it.
    if (world_.loadedScenes().size() < scenes) returnFreedPages();
}

void Engine::draw() {
    // When the scene renderer starts no frame, an empty one is begun here, because the interface
    // still needs a frame to draw into and endFrame() needs one to end.
    if (!sceneRenderer_->begin(screen_.x / screen_.y)) {
        gfx::Camera none;
        renderer_->beginFrame(none, gfx::Lighting::day(), static_cast<float>(world_.time().time));
    }
    ui_->draw(renderer_->ui());
    renderer_->endFrame();
}

bool Engine::screenshot(const std::string& path) {
    // Draws first, so the picture shows the present state even if nothing was drawn since the last
    // step.
    draw();
    return renderer_->capture().writePng(path);
}

// Tests the 3D physics only; 2D colliders are not looked at.
std::optional<PhysicsSystem::Hit> Engine::raycastScreen(Vec2 point, float maxDistance, phys::LayerMask mask) {
    Vec3 origin, direction;
    screenRay(point, origin, direction);
    return physics_->raycast(origin, direction, maxDistance, mask);
}

Vec3 Engine::worldToScreen(Vec3 p) {
    return sceneRenderer_->worldToScreen(p, screen_);
}

void Engine::screenRay(Vec2 point, Vec3& origin, Vec3& direction) {
    sceneRenderer_->screenRay(point, screen_, origin, direction);
}

// Empties SDL's queue once per frame. SDL counts y downwards and the engine upwards, so pointer
// positions are flipped: on a screen 720 high, a mouse y of 100 becomes 620. The left button is
// pointer 0, while the right one is just a flag.
void Engine::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    // Asks for pixels, which is what GL draws in; on a dense display they can
                    // outnumber the window's own units.
                    SDL_GL_GetDrawableSize(SDL_GetWindowFromID(e.window.windowID), &w, &h);
                    setScreen({static_cast<float>(w), static_cast<float>(h)});
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Minimising stops drawing in run() and is reported through onBackground.
                    // Losing the focus merely slows the frames and is not reported.
                    minimised_ = true;
                    if (onBackground) onBackground(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    minimised_ = false;
                    if (onBackground) onBackground(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_.pointerDown(
                        0, {static_cast<float>(e.button.x), screen_.y - static_cast<float>(e.button.y)});
                if (e.button.button == SDL_BUTTON_RIGHT) input_.setSecondaryButton(true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_.pointerUp(
                        0, {static_cast<float>(e.button.x), screen_.y - static_cast<float>(e.button.y)});
                if (e.button.button == SDL_BUTTON_RIGHT) input_.setSecondaryButton(false);
                break;
            case SDL_MOUSEMOTION:
                input_.pointerMove(
                    0, {static_cast<float>(e.motion.x), screen_.y - static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEWHEEL:
                input_.wheel(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch fingers come after the mouse's finger 0.
                int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
                // SDL gives touches as fractions of the window: (0.25, 0.25) on 1280 x 720 becomes
                // (320, 540).
                Vec2 p{e.tfinger.x * screen_.x, (1 - e.tfinger.y) * screen_.y};
                if (e.type == SDL_FINGERDOWN)
                    input_.pointerDown(id, p);
                else if (e.type == SDL_FINGERUP)
                    input_.pointerUp(id, p);
                else
                    input_.pointerMove(id, p);
                break;
            }
            case SDL_TEXTINPUT:
                input_.textEntered(e.text.text);
                break;
            case SDL_KEYUP:
                input_.keyChanged(keyName(e.key.keysym.sym), false);
                break;
            case SDL_KEYDOWN:
                // Repeats of a held key do not count as new presses, yet they pass on to the lines
                // below, so holding backspace goes on deleting.
                if (!e.key.repeat) input_.keyChanged(keyName(e.key.keysym.sym), true);
                if (e.key.keysym.sym == SDLK_BACKSPACE) input_.keyPressed('\b');
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    input_.keyPressed('\r');
                if (e.key.keysym.sym == SDLK_ESCAPE) input_.keyPressed(27);
                break;
            default:
                break;
        }
    }
}

int Engine::run() {
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    // Keeps SDL from making mouse events out of touches and the reverse; otherwise one finger
    // would arrive both as itself and as pointer 0.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    ui_->hooks().textInput = [](bool on, Rect area) {
        if (on) {
            SDL_Rect r{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                       static_cast<int>(area.h)};
            // Tells the system's input method where the text field is, so that its candidate list
            // can appear next to it.
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    };
    SDL_StopTextInput();
    draw();  // opens the window
    renderer_->present();
    using clock = std::chrono::steady_clock;
    // Started after the first draw, so the time spent opening the window does not enter the first
    // step.
    auto last = clock::now();
    while (!quit_ && !gStopSignal) {
        pumpEvents();
        auto now = clock::now();
        // Runs from the start of one frame to the start of the next, the sleep included, so game
        // time keeps up with real time at any frame rate.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        step(static_cast<float>(dt));
        // The world was still stepped above; only drawing is left out.
        if (minimised_) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kBackgroundFrameSeconds));
            continue;
        }
        draw();
        renderer_->present();
        double spent = std::chrono::duration<double>(clock::now() - now).count();
        double floor = focused_ ? kMinFrameSeconds : kBackgroundFrameSeconds;
        // Work of 3 ms leaves about 5.3 ms to sleep with the focus and 97 ms without it. A present
        // that waits for the display counts as time spent.
        if (spent < floor) std::this_thread::sleep_for(std::chrono::duration<double>(floor - spent));
    }
    // Reached by a closed window, requestQuit() and the two signals alike, since all of them
    // merely end the loop.
    if (onExit) onExit();
    return 0;
}

}  // namespace qe
