// The engine as a whole: the world, input, interface, drawing and the frame
// loop, in a window or with none at all (tests and the test driver).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_components.h"
#include "platform/physics/physics2d_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_render.h"
#include "platform/scene/scene_files.h"
#include "platform/ui/ui_system.h"

namespace qe {

struct EngineOptions {
    bool window = false;
    Vec2 size{1280, 720};
    uint64_t seed = 1;
    std::string language;  // empty: the device's
    std::filesystem::path assets;
    std::string title = "Quenlory";
};

class Engine {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();
    static Engine* current();

    World& world() { return world_; }
    Input& input() { return input_; }
    UiSystem& ui() { return *ui_; }
    SceneFiles& scenes() { return *scenes_; }
    gfx::Renderer& renderer() { return *renderer_; }
    ModelLibrary& models() { return *models_; }
    // The sound card in a window, silent without one; clips from the baked sounds.
    audio::AudioDevice& audio() { return *audio_; }
    PhysicsSystem& physics() { return *physics_; }
    Physics2DSystem& physics2d() { return *physics2d_; }
    NavigationSystem& navigation() { return *navigation_; }
    // The object under a screen point, by a ray from the camera through the colliders.
    std::optional<PhysicsSystem::Hit> raycastScreen(Vec2 point, float maxDistance = 500,
                                                    phys::LayerMask mask = phys::kAllLayers);
    const EngineOptions& options() const { return options_; }
    const std::string& language() const { return language_; }
    Vec2 screen() const { return screen_; }
    void setScreen(Vec2 size);

    // One frame of game time, without drawing.
    void step(float dt);
    // Draws the present state into the frame buffer (GL starts on the first call).
    void draw();
    gfx::FrameStats stats() const { return renderer_->stats(); }
    bool screenshot(const std::string& path);

    // Runs the window until it is closed or the process is asked to stop.
    int run();
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Called on every orderly exit (window closed, terminate, interrupt, background).
    std::function<void()> onExit;
    std::function<void(bool background)> onBackground;

    // Camera helpers for input and world widgets.
    Vec3 worldToScreen(Vec3 p);
    void screenRay(Vec2 point, Vec3& origin, Vec3& direction);

  private:
    void pumpEvents();
    void loadPictures(const std::filesystem::path& folder);
    EngineOptions options_;
    std::string language_;
    World world_;
    Input input_;
    std::shared_ptr<SceneFiles> scenes_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<gfx::Renderer> renderer_;
    std::unique_ptr<ModelLibrary> models_;
    std::unique_ptr<audio::AudioDevice> audio_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<Physics2DSystem> physics2d_;
    std::unique_ptr<NavigationSystem> navigation_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    Vec2 screen_;
    bool quit_ = false;
    bool minimised_ = false, focused_ = true;
    Engine* previous_ = nullptr;
};

}  // namespace qe
