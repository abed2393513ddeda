// A sink that keeps what a player wrote, for checking it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/player.h"

namespace qe::anim::testing {

struct Recorder : Sink {
    std::map<std::pair<std::string, std::string>, Value> values;
    std::vector<std::string> calls;
    std::vector<EventArg> args;
    int writes = 0;

    void apply(const Channel& channel, const Value& value) override {
        values[{channel.path, channel.property}] = value;
        ++writes;
    }
    void event(const Event& event) override {
        calls.push_back(event.function);
        args.push_back(event.arg);
    }
    template <typename T>
    T get(const std::string& path, const std::string& property) const {
        return std::get<T>(values.at({path, property}));
    }
};

// A clip holding one float property "x" at `value` for `length` seconds.
inline std::shared_ptr<Clip> holdClip(const std::string& name, float value, float length = 1,
                                      bool loop = true) {
    auto clip = std::make_shared<Clip>(name);
    clip->addCurve("", "x", ValueType::Float).key(0, value);
    clip->setLength(length);
    clip->setLoop(loop);
    return clip;
}

}  // namespace qe::anim::testing
