/*
 * Polls the input once per frame from Update. newTouch passes the touch at index 0 to the listener
 * lists, and mouseaction moves the shared camera_distance by the wheel. Start adds the component's
 * own listener to the begin, move and end lists. The touch-down point kept in delta links the
 * phases of one finger, so a begin has to be seen before a later displacement means anything.
 */
#include "field/animal/touch_listener.h"

#include <algorithm>

#include "field/pan_camera.h"
#include "platform/services/engine.h"
#include "state/global_data.h"

QE_COMPONENT(touchControllerManager);

void touchControllerManager::describe(qe::TypeBuilder<touchControllerManager>& t) {
    t.field("mainCamera", &touchControllerManager::mainCamera)
        .handler("mouseaction", &touchControllerManager::mouseaction);
}

void touchControllerManager::Start() {
    auto self = [this](const std::string& type, int id, float x, float y, float dx, float dy) {
        onTouch(type, id, x, y, dx, dy);
    };
    begin0.push_back(self);
    end0.push_back(self);
    move0.push_back(self);
}

void touchControllerManager::Update() {
    newTouch();
    // The mouse wheel zooms the orbit camera; the pan camera takes the wheel itself while it drives.
    qe::Engine* engine = qe::Engine::current();
    // Checking the wheel first limits the search for pan cameras to frames in which it turns.
    if (!engine || engine->input().axis(qe::kScrollWheelAxis) == 0) return;
    for (const CameraManager* pan : world().findComponents<CameraManager>())
        if (pan->isActiveAndEnabled()) return;
    mouseaction();
}

void touchControllerManager::newTouch() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine || engine->input().touchCount() == 0) return;
    // Index 0 is a place in the current touch list, not a finger number, so the finger id is
    // checked before it indexes delta.
    const qe::Touch& t = engine->input().touch(0);
    // Only fingers 0 to 4 have a touch-down point; a sixth finger is not followed.
    if (t.fingerId < 0 || t.fingerId >= kFingers) return;
    if (t.phase == qe::TouchPhase::Began) delta[t.fingerId] = t.position;
    // The displacement is the total since touch-down, not the step since the last frame: down at
    // (100, 200) and now at (130, 190) gives (30, -10).
    qe::Vec2 d = t.phase == qe::TouchPhase::Began ? qe::Vec2(0) : t.position - delta[t.fingerId];
    auto fire = [&](const std::vector<listener>& list, const char* type) {
        for (const listener& l : list) l(type, t.fingerId, t.position.x, t.position.y, d.x, d.y);
    };
    switch (t.phase) {
        case qe::TouchPhase::Began:
            fire(begin0, "begin");
            break;
        case qe::TouchPhase::Moved:
            fire(move0, "move");
            break;
        case qe::TouchPhase::Ended:
            fire(end0, "end");
            break;
        // Other phases send no notice.
        default:
            break;
    }
}

void touchControllerManager::onTouch(const std::string&, int, float, float, float, float) {
    // Nothing in the game listens here; the input hub and the cameras read touches themselves.
}

// Each call moves the distance by one unit, however far the wheel turned, and stops at the limits:
// 24.5 goes to 25, not 25.5.
void touchControllerManager::mouseaction() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return;
    float wheel = engine->input().axis(qe::kScrollWheelAxis);
    globalData& g = globalData::Instance();
    if (wheel < 0) g.camera_distance = std::min(g.camera_distance + 1, kMaxZoomOut);
    if (wheel > 0) g.camera_distance = std::max(g.camera_distance - 1, kMinZoomIn);
}
