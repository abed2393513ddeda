/*
 * Holds the camera on an orbit round a target, with x as yaw, y as pitch and the shared
 * camera_distance as radius. LateUpdate picks the target, sets the pose and only then reads the
 * touches, so a swipe or pinch shows in the next frame. Other code steers the view through the
 * globals C_targetObj and camera_distance, or through faceRaceStart. Nothing moves until
 * isStartCamera is set.
 */
#include "field/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"

namespace {
constexpr int kOpeningSound = 9;
}

// Wraps by one turn at most and then clamps: 370 becomes 10 before the limits apply, while 350 is
// not wrapped.
float cameraControllerManager::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void cameraControllerManager::lookAlong(qe::Vec3 from, qe::Vec3 to) {
    const qe::Vec3 d = to - from;
    // Points straight above each other give no yaw, so the present one stays.
    if (d.x == 0 && d.z == 0) return;
    // Yaw 0 looks along +z: a step from (0, 0, 0) to (5, 0, 0) gives 90 degrees.
    x = glm::degrees(std::atan2(d.x, d.z));
}

void cameraControllerManager::faceRaceStart() {
    const qe::GameObject* start = world().find("racepoint/racePoint_1");
    const qe::GameObject* next = world().find("racepoint/racePoint_2");
    if (start && next) lookAlong(start->position(), next->position());
}

// True when a finger is on the interface rather than on the field. One such finger is enough to
// stop camera control for all touches of the frame.
bool cameraControllerManager::fingerOnScreen(const qe::Input& in) {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return false;
    const qe::UiSystem& ui = engine->ui();
    for (int i = 0; i < in.touchCount(); ++i) {
        const qe::Touch& t = in.touch(i);
        if (ui.isOverUi(t.fingerId) || (t.phase == qe::TouchPhase::Began && ui.isPointOverUi(t.position)))
            return true;
    }
    return false;
}

void cameraControllerManager::Start() {
    globalData& g = globalData::Instance();
    g.camera_distance = kStartDistance;
    qe::GameObject* farm = world().findWithTag("farm");
    // The farm may not be found yet; LateUpdate then looks for it again.
    target = farm;
    g.C_targetObj = farm;
    qe::log::info(">>>>>>>>resetViewBody.transform.eulerAngles.y: {}", farm ? farm->euler().y : 0.0f);
    qe::Vec3 e = gameObject().euler();
    x = ini_x = e.y;
    // Pitch is kept as a signed angle, 350 as -10, because ClampAngle would not wrap 350 and would
    // clamp it to the upper limit.
    y = ini_y = e.x > 180 ? e.x - 360 : e.x;
}

void cameraControllerManager::EventCameraEnd() {
    isStartCamera = true;
}

void cameraControllerManager::CamAniEnd() {
    if (qe::Animator* a = camAni.get()) a->setEnabled(false);
}

void cameraControllerManager::On_Start_Scend() {
    if (!globalData::Instance().isFirstCameraSound)
        if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(kOpeningSound);
}

// Sets the same flag as EventCameraEnd, but after five seconds.
qe::Routine cameraControllerManager::startGame() {
    co_await qe::seconds(5);
    isStartCamera = true;
}

void cameraControllerManager::LateUpdate() {
    if (!isStartCamera) return;
    globalData& g = globalData::Instance();
    // When the followed object is gone, both the target and the shared choice return to the farm.
    // Otherwise a shared choice takes over, and an empty one leaves the present target in place.
    if (!target.get()) {
        qe::GameObject* farm = world().findWithTag("farm");
        target = farm;
        g.C_targetObj = farm;
    } else if (qe::GameObject* t = g.C_targetObj.get()) {
        target = t;
    }
    qe::Quat rotation = qe::eulerDegrees({y, x, 0});
    if (qe::GameObject* t = target.get()) {
        // Steps back from the target along the view direction, then up by targetHeight. With both
        // angles at 0 and a distance of 9, the camera stands 9 units behind the target on the z
        // axis and looks along +z.
        qe::Vec3 pos =
            t->position() - rotation * qe::Vec3(0, 0, 1) * g.camera_distance + qe::Vec3(0, targetHeight, 0);
        gameObject().setRotation(rotation);
        gameObject().setPosition(pos);
    }
    readTouches();
}

void cameraControllerManager::readTouches() {
    globalData& g = globalData::Instance();
    qe::Engine* engine = qe::Engine::current();
    if (!engine || g.isPopMenu) return;
    const qe::Input& in = engine->input();
    if (in.touchCount() < 1 || g.isGacha || fingerOnScreen(in)) return;
    float dt = world().time().deltaTime;
    if (in.touchCount() == 2) {
        const qe::Touch& a = in.touch(0);
        const qe::Touch& b = in.touch(1);
        // A new finger restarts the measurement, so the first move is compared with the present
        // span and the zoom does not jump.
        if (a.phase == qe::TouchPhase::Began || b.phase == qe::TouchPhase::Began) {
            mOldFingerDelta = deltaFingerValue = glm::distance(a.position, b.position);
        } else if (a.phase == qe::TouchPhase::Moved && b.phase == qe::TouchPhase::Moved) {
            float d = glm::distance(a.position, b.position);
            deltaFingerValue = d;
            twodistance = (d - mOldFingerDelta) / 100.0f;
            mOldFingerDelta = d;
            // Spreading the fingers brings the camera nearer, in steps that grow with the
            // distance. A span going from 200 to 300 gives twodistance 1; at distance 10 and a
            // frame of 0.02 s the distance falls by 0.2 to 9.8.
            g.camera_distance -= twodistance * dt * std::fabs(g.camera_distance);
            g.camera_distance = std::clamp(g.camera_distance, minDistance, maxDistance);
        }
        // Ends every two-finger frame here, so a pinch does not also turn the camera.
        return;
    }
    const qe::Touch& t = in.touch(0);
    qe::Vec2 screen = in.screenSize();
    // Touches near the left, right and bottom edges are ignored; the top has no such strip. With
    // kDeadZone at 0.1 and a width of 1000, x must lie from 100 to 900.
    if (t.position.x < kDeadZone * screen.x || t.position.x > (1 - kDeadZone) * screen.x ||
        t.position.y < kDeadZone * screen.y)
        return;
    if (t.phase == qe::TouchPhase::Began) {
        oldTpos = t.position;
    } else if (t.phase == qe::TouchPhase::Moved) {
        deltaFingerValue = glm::distance(oldTpos, t.position);
        // The distance is measured from the touch-down point, so small tremors of a resting finger
        // turn nothing. The turn itself uses only this frame's movement.
        if (deltaFingerValue > kSwipeThreshold) {
            x += t.deltaPosition.x * ios_xSpeed * g.cameraSwipeSen_x;
            // Only the pitch is limited; the yaw may run past 360, since a full turn gives the
            // same rotation.
            y = ClampAngle(y - t.deltaPosition.y * ios_ySpeed * g.cameraSwipeSen_y, yMinLimit, yMaxLimit);
        }
    }
}

void cameraControllerManager::describe(qe::TypeBuilder<cameraControllerManager>& t) {
    t.field("isStartCamera", &cameraControllerManager::isStartCamera)
        .field("target", &cameraControllerManager::target)
        .field("targetHeight", &cameraControllerManager::targetHeight)
        .field("x", &cameraControllerManager::x)
        .field("y", &cameraControllerManager::y)
        .field("ini_x", &cameraControllerManager::ini_x)
        .field("ini_y", &cameraControllerManager::ini_y)
        .field("camAni", &cameraControllerManager::camAni)
        .field("minDistance", &cameraControllerManager::minDistance)
        .field("maxDistance", &cameraControllerManager::maxDistance)
        .handler("EventCameraEnd", &cameraControllerManager::EventCameraEnd)
        .handler("CamAniEnd", &cameraControllerManager::CamAniEnd)
        .handler("On_Start_Scend", &cameraControllerManager::On_Start_Scend);
}
QE_COMPONENT(cameraControllerManager);
