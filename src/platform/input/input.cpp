/*
 * Collects pointer, wheel, text and key events as they arrive and turns them into one snapshot per
 * frame. The event calls write to fingers_ and the pending fields; beginFrame() publishes these as
 * touches, mouse flags and lists and clears what it has shown, so it has to run before the game
 * reads a frame. Held keys and the mouse position skip this step and change as soon as the event
 * comes in.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

namespace qe {

void Input::pointerDown(int finger, Vec2 position) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
    if (it != fingers_.end() && !it->ended) return;  // already down
    Finger f{finger, position, position};
    // A quick tap near the last one counts up.
    if (now_ - lastTapTime_ <= kMultiTapSeconds && glm::distance(position, lastTapPos_) <= kMultiTapPixels)
        f.tapCount = lastTapCount_ + 1;
    // An entry that has shown its Ended phase stays listed until the next beginFrame().
    // Overwriting it clears ended, so the erase there does not take the new press away.
    if (it != fingers_.end())
        *it = f;
    else
        fingers_.push_back(f);
    if (finger == 0) {
        mouseDownPending_ = true;
        mousePos_ = position;
    }
}

void Input::pointerMove(int finger, Vec2 position) {
    // Set without asking whether the finger is down, so the mouse position and delta follow a
    // hovering pointer too.
    if (finger == 0) mousePos_ = position;
    for (Finger& f : fingers_)
        if (f.id == finger && f.down) f.position = position;
}

void Input::pointerUp(int finger, Vec2 position) {
    for (Finger& f : fingers_)
        if (f.id == finger && f.down) {
            f.position = position;
            f.down = false;
        }
    if (finger == 0) {
        mouseUpPending_ = true;
        mousePos_ = position;
    }
}

void Input::beginFrame(double now) {
    now_ = now;
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vec2(0) : f.position - f.lastPosition;
        t.tapCount = f.tapCount;
        if (f.began)
            t.phase = TouchPhase::Began;
        else if (!f.down)
            t.phase = TouchPhase::Ended;
        else if (t.deltaPosition != Vec2(0))
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        // The tap window runs from the frame that shows the end: with that at 1.0 s, a press while
        // now_ is 1.2 s and within 20 pixels counts one higher.
        if (!f.down && !f.began) {
            f.ended = true;
            lastTapTime_ = now;
            lastTapPos_ = f.position;
            lastTapCount_ = f.tapCount;
        }
        // A touch that went down and up between two frames shows its Began now and its End next frame.
        f.began = false;
        f.lastPosition = f.position;
        touches_.push_back(t);
    }
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    mouseDown_ = mouseDownPending_;
    // After a press and release between two frames the down shows first and the up waits a frame,
    // so mouseHeld_ is true for one frame.
    mouseUp_ = mouseUpPending_ && !mouseDownPending_;
    if (mouseDown_) mouseHeld_ = true;
    if (mouseUp_) mouseHeld_ = false;
    mouseDownPending_ = false;
    if (mouseUp_) mouseUpPending_ = false;
    wheel_ = wheelPending_;
    wheelPending_ = 0;
    text_ = std::exchange(textPending_, {});
    keys_ = std::exchange(keysPending_, {});
    secondaryDown_ = std::exchange(secondaryDownPending_, false);
    mouseDelta_ = mousePos_ - lastMousePos_;
    lastMousePos_ = mousePos_;
    keysDown_ = std::exchange(keysDownPending_, {});
}

void Input::keyChanged(const std::string& name, bool held) {
    auto it = std::find(keysHeld_.begin(), keysHeld_.end(), name);
    if (held && it == keysHeld_.end()) {
        keysHeld_.push_back(name);
        // Reached only on the change from up to down, so key repeat adds nothing. A key released
        // again before the frame still shows in keyDown().
        keysDownPending_.push_back(name);
    } else if (!held && it != keysHeld_.end()) {
        keysHeld_.erase(it);
    }
}

bool Input::key(std::string_view name) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), name) != keysHeld_.end();
}

bool Input::keyDown(std::string_view name) const {
    return std::find(keysDown_.begin(), keysDown_.end(), name) != keysDown_.end();
}

float Input::axis(std::string_view name) const {
    return name == kScrollWheelAxis ? wheel_ : 0;
}

}  // namespace qe
