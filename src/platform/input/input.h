// Touch and mouse input. The left mouse button acts as the first finger,
// with tap counts; the wheel zooms. Platform events are fed in between
// frames and become touches with phases at the start of the next frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace qe {

constexpr std::string_view kScrollWheelAxis = "Mouse ScrollWheel";

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // screen pixels, from the bottom left
    Vec2 deltaPosition{0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
  public:
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapPixels = 20.0f;

    // Platform side.
    void pointerDown(int finger, Vec2 position);
    void pointerMove(int finger, Vec2 position);
    void pointerUp(int finger, Vec2 position);
    void wheel(float delta) { wheelPending_ += delta; }
    void setSecondaryButton(bool held) {
        if (held && !secondaryHeld_) secondaryDownPending_ = true;
        secondaryHeld_ = held;
    }
    // Keyboard keys by lower-case name: "w", "space", "left shift".
    void keyChanged(const std::string& name, bool held);
    void textEntered(const std::string& utf8) { textPending_ += utf8; }
    void keyPressed(int key) { keysPending_.push_back(key); }
    // Text the input method is still composing (Hangul syllables, kana before conversion).
    void setComposition(const std::string& utf8) { composition_ = utf8; }
    const std::string& composition() const { return composition_; }
    void setScreenSize(Vec2 size) { screen_ = size; }
    // Turns what came in since the last frame into this frame's touches.
    void beginFrame(double now);

    // Game side.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseButton() const { return mouseHeld_; }
    bool mouseButtonDown() const { return mouseDown_; }
    bool mouseButtonUp() const { return mouseUp_; }
    bool secondaryButton() const { return secondaryHeld_; }      // the right mouse button, held
    bool secondaryButtonDown() const { return secondaryDown_; }  // went down this frame
    // How far the pointer moved since the last frame, with or without a button held.
    Vec2 mouseDelta() const { return mouseDelta_; }
    bool key(std::string_view name) const;      // held
    bool keyDown(std::string_view name) const;  // went down this frame
    Vec2 mousePosition() const { return mousePos_; }
    float scrollDelta() const { return wheel_; }
    // A named axis: "Mouse ScrollWheel" is the wheel's turn this frame; an unknown name reads 0.
    float axis(std::string_view name) const;
    const std::string& text() const { return text_; }  // typed this frame
    const std::vector<int>& keys() const { return keys_; }
    Vec2 screenSize() const { return screen_; }

  private:
    struct Finger {
        int id;
        Vec2 position, lastPosition;
        bool down = true, began = true, ended = false, moved = false;
        int tapCount = 1;
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    double lastTapTime_ = -10;
    Vec2 lastTapPos_{0};
    int lastTapCount_ = 0;
    double now_ = 0;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    bool secondaryHeld_ = false;
    bool secondaryDown_ = false, secondaryDownPending_ = false;
    Vec2 mouseDelta_{0}, lastMousePos_{0};
    std::vector<std::string> keysHeld_, keysDown_, keysDownPending_;
    bool mouseDownPending_ = false, mouseUpPending_ = false;
    Vec2 mousePos_{0};
    float wheel_ = 0, wheelPending_ = 0;
    std::string text_, textPending_, composition_;
    std::vector<int> keys_, keysPending_;
    Vec2 screen_{1280, 720};
};

}  // namespace qe
