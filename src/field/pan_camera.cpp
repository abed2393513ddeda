/*
 * Turns fingers, pinches and the wheel into camera position and field of view. Update reads the
 * touches first, then the wheel, then lets a glide run, and last eases the view toward
 * desiredZoomValue. A drag moves the object directly and also measures glideVelocity, which takes
 * over once no finger is down. Both ways of moving end in clampToIsland, so the bounds hold after
 * either. Zooming only sets a target, which Update approaches.
 */
#include "field/pan_camera.h"

#include "field/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/services/engine.h"
#include "state/global_data.h"

void CameraManager::Awake() {
    cam = gameObject().get<qe::CameraView>();
    if (qe::CameraView* c = cam.get()) desiredZoomValue = c->fov;
    // The orbit camera alone drives the view until the screen switches to this one.
    setEnabled(false);
}

void CameraManager::OnDisable() {
    desiredZoomValue = kDefaultFov;
    glideVelocity = qe::Vec3(0);
    panning_ = false;
    wasZoomingLastFrame = false;
}

void CameraManager::Update() {
    qe::Engine* engine = qe::Engine::current();
    float dt = world().time().deltaTime;
    // The mouse acts as the first finger, so touches serve both; the wheel zooms too.
    if (engine) {
        HandleTouch();
        ZoomCamera(engine->input().scrollDelta(), ZoomSpeedMouse);
    }
    glide(dt);
    // Comparing whole degrees ends the easing: on the way from 60 to 55 it rests once the view is
    // below 56. The cap of 1 keeps a long frame from overshooting, as 0.3 seconds times 5 would
    // give 1.5.
    if (qe::CameraView* c = cam.get(); c && static_cast<int>(desiredZoomValue) != static_cast<int>(c->fov))
        c->fov = std::lerp(c->fov, desiredZoomValue, std::min(1.0f, dt * zoomDamping));
}

void CameraManager::HandleTouch() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return;
    const qe::Input& in = engine->input();
    // A finger on a panel or a screen control is not meant for the field.
    bool onScreen = globalData::Instance().isPopMenu || cameraControllerManager::fingerOnScreen(in);
    if (in.touchCount() == 2) {
        // The finger left after a pinch sends no new Began, so panning stays off until a fresh
        // touch; otherwise the view would jump from an old lastPanPosition.
        panning_ = false;
        glideVelocity = qe::Vec3(0);
        std::array<qe::Vec2, 2> now{in.touch(0).position, in.touch(1).position};
        // The first frame of a pinch has nothing to compare with and only stores the positions.
        // They are stored over a panel as well, so leaving it brings no sudden change.
        if (wasZoomingLastFrame && !onScreen) {
            float change =
                glm::distance(now[0], now[1]) - glm::distance(lastZoomPositions[0], lastZoomPositions[1]);
            ZoomCamera(change, ZoomSpeedTouch);
        }
        lastZoomPositions = now;
        wasZoomingLastFrame = true;
        return;
    }
    wasZoomingLastFrame = false;
    if (in.touchCount() != 1) {
        panning_ = false;
        return;
    }
    const qe::Touch& t = in.touch(0);
    qe::Vec3 p(t.position, 0);
    if (t.phase == qe::TouchPhase::Began) {
        lastPanPosition = p;
        panFingerId = t.fingerId;
        // Decided once per touch: a drag begun on the field goes on across a panel, and one begun
        // on a panel does not pan.
        panning_ = !onScreen;
        glideVelocity = qe::Vec3(0);
    } else if (t.phase == qe::TouchPhase::Moved && t.fingerId == panFingerId && panning_) {
        // The move is measured after clamping, so pushing against a bound adds no speed. With 0.4
        // units in 0.02 seconds the speed is 20; from rest the glide becomes 10, then 15.
        qe::Vec3 before = gameObject().position();
        PanCamera(p);
        float dt = world().time().deltaTime;
        if (dt > 0) {
            // The last few moves set the glide, so a flick carries on and a stop stays put.
            constexpr float kFollow = 0.5f;
            glideVelocity = glm::mix(glideVelocity, (gameObject().position() - before) / dt, kFollow);
        }
    } else if (t.phase == qe::TouchPhase::Stationary && t.fingerId == panFingerId) {
        glideVelocity = qe::Vec3(0);
    }
}

void CameraManager::HandleMouse() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return;
    const qe::Input& in = engine->input();
    qe::Vec3 p(in.mousePosition(), 0);
    if (in.mouseButtonDown())
        lastPanPosition = p;
    else if (in.mouseButton())
        PanCamera(p);
    if (in.secondaryButton()) RotateCamera(p);
    ZoomCamera(in.scrollDelta(), ZoomSpeedMouse);
}

void CameraManager::RotateCamera(qe::Vec3 newPanPosition) {
    qe::GameObject& o = gameObject();
    qe::Vec3 e = o.euler();
    o.setEuler({e.x, e.y + newPanPosition.x * kRotateDegreesPerPixel, 0});
}

float CameraManager::ClampAngle(float angle, float min, float max) {
    return cameraControllerManager::ClampAngle(angle, min, max);
}

void CameraManager::PanCamera(qe::Vec3 newPanPosition) {
    qe::Engine* engine = qe::Engine::current();
    qe::Vec2 screen = engine ? engine->input().screenSize() : qe::Vec2(1280, 720);
    qe::Vec3 offset = newPanPosition - lastPanPosition;
    // A drag of 128 pixels on a screen 1280 wide is 0.1 of it, which moves the camera 4 units
    // along x.
    qe::Vec2 viewport{offset.x / std::max(1.0f, screen.x), offset.y / std::max(1.0f, screen.y)};
    gameObject().setPosition(gameObject().position() +
                             qe::Vec3(viewport.x * PanSpeed, 0, viewport.y * PanSpeed));
    clampToIsland();
    lastPanPosition = newPanPosition;
}

void CameraManager::ZoomCamera(float offset, float speed) {
    // Update passes the wheel's offset each frame; without this return a still wheel would reset
    // the target to the current view and end the easing.
    if (offset == 0) return;
    qe::CameraView* c = cam.get();
    if (!c) return;
    // Counts from the present view, not from the earlier target: one wheel step at 60 aims at 50,
    // and at 45 it is held at 40.
    desiredZoomValue = std::clamp(c->fov - offset * speed, ZoomBounds[0], ZoomBounds[1]);
}

void CameraManager::glide(float dt) {
    qe::Engine* engine = qe::Engine::current();
    bool held = engine && engine->input().touchCount() > 0;
    if (held || dt <= 0) return;
    if (glm::length(glideVelocity) < kGlideStopSpeed) {
        glideVelocity = qe::Vec3(0);
        return;
    }
    gameObject().setPosition(gameObject().position() + glideVelocity * dt);
    clampToIsland();
    // The power makes the slowing independent of the frame rate: half a second keeps about 0.14 of
    // the speed.
    glideVelocity *= std::pow(kGlideKeptPerSecond, dt);
}

void CameraManager::clampToIsland() {
    qe::Vec3 p = gameObject().position();
    qe::Vec3 inside{std::clamp(p.x, BoundsX[0], BoundsX[1]), p.y, std::clamp(p.z, BoundsZ[0], BoundsZ[1])};
    // Gliding into the shore stops along that side.
    if (inside.x != p.x) glideVelocity.x = 0;
    if (inside.z != p.z) glideVelocity.z = 0;
    if (inside != p) gameObject().setPosition(inside);
}

void CameraManager::describe(qe::TypeBuilder<CameraManager>& t) {
    t.field("desiredZoomValue", &CameraManager::desiredZoomValue)
        .field("panFingerId", &CameraManager::panFingerId)
        .field("wasZoomingLastFrame", &CameraManager::wasZoomingLastFrame);
}
QE_COMPONENT(CameraManager);
