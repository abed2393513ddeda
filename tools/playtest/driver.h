// Drives the real game with no window, on its own clock, one JSON command at
// a time. The playtest tool reads the commands from standard input; journey
// tests and the pacing player use this class directly.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/services/data_lock.h"
#include "platform/services/engine.h"

namespace quenlory {

struct DriverOptions {
    std::string dataFolder;  // empty: a fresh temporary folder
    std::string language = "en";
    uint64_t seed = 1;
    qe::Vec2 size{1280, 720};
};

class Driver {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Driver(DriverOptions options = {});
    ~Driver();
    // Runs one command; the answer is {"ok":true,"value":...} or {"ok":false,"error":"..."}.
    qe::Value run(const qe::Value& command);
    qe::Value run(const std::string& jsonLine);
    qe::Engine& engine() { return *engine_; }
    // A control on screen and the first handler it is bound to.
    struct Control {
        std::string path;
        std::string handler;
        qe::Value arg;
        qe::Rect rect;
        bool interactable = false;
    };
    // The shown controls, as the screen command lists them, without its texts.
    std::vector<Control> controls();
    // Steps frames for a span of game time without drawing.
    void wait(float seconds, float dt = kFrame);
    void shutdown();

  private:
    qe::Value dispatch(const std::string& verb, const qe::Value& cmd);
    qe::Value start(const qe::Value& cmd);
    qe::Value press(const qe::Value& cmd);
    qe::Value tap(const qe::Value& cmd);
    qe::Value drag(const qe::Value& cmd);
    qe::Value pinch(const qe::Value& cmd);
    qe::Value get(const std::string& ref);
    qe::Value rawGet(const std::vector<std::string>& steps, bool* reference);
    qe::Value set(const std::string& ref, const qe::Value& value);
    qe::Value call(const qe::Value& cmd);
    qe::Value pref(const qe::Value& cmd);
    qe::Value screen();
    qe::Value events();
    qe::Value frames(int count);
    qe::Vec2 targetPoint(const std::string& target);
    void tapAt(qe::Vec2 p);
    void secondaryTapAt(qe::Vec2 p);

    DriverOptions options_;
    std::string tempFolder_;
    qe::DataLock lock_;
    std::unique_ptr<qe::Engine> engine_;
    bool started_ = false;
};

}  // namespace quenlory
