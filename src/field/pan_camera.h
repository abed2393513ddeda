// The free pan camera on the main camera object: it slides over the island at
// its own height under a finger, keeps gliding a little when let go, and zooms
// by narrowing the field of view under a pinch or the mouse wheel. It starts
// switched off; the screen's camera switch turns it on in place of the orbit
// camera and off again.
#pragma once

#include <array>

#include "platform/core/world.h"
#include "platform/render/scene_render.h"

class CameraManager : public qe::Component {
  public:
    static constexpr float PanSpeed = 40;          // world units per full screen of finger movement
    static constexpr float ZoomSpeedTouch = 0.1f;  // degrees of view per pixel of pinch
    static constexpr float ZoomSpeedMouse = 10;    // degrees of view per step of the wheel
    static constexpr std::array<float, 2> BoundsX{-40, 40};
    static constexpr std::array<float, 2> BoundsZ{-50, 50};
    static constexpr std::array<float, 2> ZoomBounds{40, 75};
    static constexpr float zoomDamping = 5;
    static constexpr float kDefaultFov = 60;
    // Share of the glide speed kept after one second, once the finger is lifted.
    static constexpr float kGlideKeptPerSecond = 0.02f;
    static constexpr float kGlideStopSpeed = 0.05f;  // world units per second

    qe::Ref<qe::CameraView> cam;
    qe::Vec3 lastPanPosition{0};
    int panFingerId = 0;
    bool wasZoomingLastFrame = false;
    std::array<qe::Vec2, 2> lastZoomPositions{};
    float desiredZoomValue = kDefaultFov;
    qe::Vec3 glideVelocity{0};  // world units per second, carried on after the finger lifts

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void HandleTouch();
    void PanCamera(qe::Vec3 newPanPosition);
    void ZoomCamera(float offset, float speed);
    static void describe(qe::TypeBuilder<CameraManager>& t);

  private:
    void glide(float dt);
    void clampToIsland();
    bool panning_ = false;
};
