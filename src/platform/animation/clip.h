// Animation clips: curves of property values over time, and calls at set times.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/animation/value.h"

namespace qe::anim {

enum class Interp : std::uint8_t {
    Step,    // holds each key until the next
    Linear,  // straight lines between keys
    Smooth,  // cubic Hermite; ends and turning points are flat, so it eases and never overshoots
};

// One animated property of one object. `path` is relative to the animated object ("" is the object
// itself, "body/head" a grandchild).
class Curve {
  public:
    Curve(std::string path, std::string property, ValueType type, Interp interp = Interp::Linear);

    // Keys go in in increasing time; a value of another type or an earlier time throws
    // std::invalid_argument.
    Curve& key(float time, const Value& value);

    // Writes componentCount(type()) floats; before the first key and after the last the end values hold.
    void sample(float time, float* out) const;
    Value valueAt(float time) const;

    const std::string& path() const { return path_; }
    const std::string& property() const { return property_; }
    ValueType type() const { return type_; }
    Interp interp() const { return interp_; }
    int keyCount() const { return static_cast<int>(times_.size()); }
    float keyTime(int i) const { return times_[i]; }
    float endTime() const { return times_.empty() ? 0.0f : times_.back(); }
    // The first key, which additive layers measure their offsets from.
    const float* firstKey() const { return values_.data(); }

  private:
    void updateTangent(int i);
    void updateSegment(int i);

    std::string path_;
    std::string property_;
    ValueType type_;
    Interp interp_;
    int width_;
    std::vector<float> times_;
    std::vector<float> values_;    // width_ floats per key
    std::vector<float> tangents_;  // slope per second at each key, same layout
    // Each segment as a cubic in its own 0..1 time, four coefficients per component, so sampling is
    // a few multiply-adds whatever the interpolation.
    std::vector<float> cubics_;
    std::vector<float> inverseSpans_;
};

using EventArg = std::variant<std::monostate, int, float, std::string>;

// A call by name to a handler of the animated object, when playback passes `time`.
struct Event {
    float time = 0;
    std::string function;
    EventArg arg;
    bool operator==(const Event&) const = default;
};

class Clip {
  public:
    explicit Clip(std::string name = {}) : name_(std::move(name)) {}

    Curve& addCurve(std::string path, std::string property, ValueType type, Interp interp = Interp::Linear);
    // Events stay ordered by time; equal times keep the order they were added in.
    void addEvent(Event event);

    // Without an explicit length a clip lasts until its last key or event.
    void setLength(float seconds) { length_ = seconds; }
    float length() const;
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    const std::string& name() const { return name_; }
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }

  private:
    std::string name_;
    float length_ = -1;
    bool loop_ = false;
    std::vector<Curve> curves_;
    std::vector<Event> events_;
};

}  // namespace qe::anim
