// The definition of how an object animates: parameters that game code sets, and on each layer a state
// machine whose states play clips and whose transitions cross-fade between them. Shared by every
// object that animates alike; a Player runs one instance. In YAML:
//
//   controller: animal
//   parameters: {animation: int, speed: {float: 0.5}, grounded: {bool: true}, jump: trigger}
//   clips:                                   # clips written in place; other names are clip files
//     ready: {length: 0.8, loop: true, curves: [...]}
//   states:                                  # the base layer
//     stand: {clip: animals/chicken_stand}
//     move: {blend: speed, motions: [[0.5, animals/chicken_walk], [2, animals/chicken_run]], speedBy: speed}
//     eat: {clip: animals/chicken_eat, speed: 1.5, loop: true}
//   default: stand                           # else the first state
//   transitions:                             # the soonest ready wins; ties go to from-any ones, then order
//     - {from: any, to: move, when: "animation == 1", blend: 0.2}
//     - {from: [stand, move], to: jump, when: jump, interrupt: false}
//     - {from: jump, to: stand, exit: 1, blend: 0.1}
//   layers:                                  # more state machines over the base
//     - {name: face, mode: additive, weight: 1, states: {blink: {clip: blink}}}
//
// Conditions: "n == 1", "n != 1", "n > 1", "n < 1" for ints, "f > 0.5", "f < 0.5" for floats,
// "b" and "!b" for bools, and a trigger's bare name.
#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/animation/clip_file.h"

namespace qe::anim {

enum class ParamType : std::uint8_t { Int, Bool, Float, Trigger };

struct Parameter {
    std::string name;
    ParamType type = ParamType::Int;
    int intValue = 0;  // the defaults a player starts from
    float floatValue = 0;
    bool boolValue = false;  // bool and trigger
};

enum class Test : std::uint8_t { Equals, NotEquals, Greater, Less, True, False, Trigger };

struct Condition {
    int parameter = 0;
    Test test = Test::True;
    int intValue = 0;
    float floatValue = 0;
};

inline constexpr int kAnyState = -1;
inline constexpr float kNoExitTime = -1;

struct Transition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;  // all must hold; taking the transition uses up its triggers
    // Normalised time of `from` to wait for: 1 is the end of its first play. Below 1 on a looping state
    // it is met each time a loop passes that point.
    float exitTime = kNoExitTime;
    float duration = 0;         // seconds of cross-fade
    bool interruptible = true;  // whether another transition may cut this one's cross-fade short
    // Lets a from-any transition restart the state it is already in; give it a trigger, or it restarts
    // on every update.
    bool toSelf = false;
};

// A clip placed on a 1D blend line at `threshold` of the state's blend parameter.
struct Motion {
    std::shared_ptr<const Clip> clip;
    float threshold = 0;
    std::vector<int> channels;  // channel index of each of the clip's curves
};

struct State {
    std::string name;
    std::vector<Motion> motions;  // one, or several ordered by threshold
    int blendParameter = -1;      // float parameter that picks between motions
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying `speed`, or none
    bool loop = false;
};

enum class BlendMode : std::uint8_t {
    Override,  // replaces what the layers below wrote, by the layer's weight
    Additive,  // adds each curve's change from its first key
};

struct Layer {
    std::string name;
    BlendMode mode = BlendMode::Override;
    float weight = 1;
    std::vector<State> states;
    std::vector<Transition> transitions;  // in order of priority; from-any ones are tried first
    int defaultState = 0;

    int findState(std::string_view name) const;
};

// One animated property of one object, shared by every clip of the controller that animates it.
// `index` is stable, so a binding may cache the object it resolves the path to.
struct Channel {
    std::string path;
    std::string property;
    ValueType type = ValueType::Float;
    int index = 0;
};

class Controller {
  public:
    // Starts with one empty override layer, "base".
    explicit Controller(std::string name = {});

    // Reads a controller; clips named by states are looked up first among the file's own `clips:`,
    // then in `library`. Throws LoadError naming file, line and path.
    static std::shared_ptr<Controller> load(const std::filesystem::path& file, ClipLibrary& library);
    static std::shared_ptr<Controller> parse(std::string_view text, const std::string& file,
                                             ClipLibrary& library);

    // Building in code; mistakes throw std::invalid_argument.
    int addParameter(Parameter parameter);
    int addLayer(std::string name, BlendMode mode = BlendMode::Override, float weight = 1);
    State& addState(int layer, std::string name, std::shared_ptr<const Clip> clip, float speed = 1);
    // A 1D blend: `motions` as (threshold, clip), by a float parameter.
    State& addBlendState(int layer, std::string name, std::string_view parameter,
                         std::vector<std::pair<float, std::shared_ptr<const Clip>>> motions, float speed = 1);
    // `from` is a state name or "any"; each condition reads like "animation == 1", "speed > 0.5",
    // "grounded", "!grounded" or, for a trigger, just its name.
    Transition& addTransition(int layer, std::string_view from, std::string_view to,
                              const std::vector<std::string>& conditions = {});
    Condition parseCondition(std::string_view text) const;
    void setDefaultState(int layer, std::string_view state);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    int findParameter(std::string_view name) const;  // -1 when unknown
    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<Channel>& channels() const { return channels_; }

  private:
    int stateIndex(int layer, std::string_view name) const;
    Motion bindMotion(std::shared_ptr<const Clip> clip, float threshold);

    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    std::vector<Channel> channels_;
};

}  // namespace qe::anim
