// A running instance of a controller: its parameters, where each layer is in its state machine, and the
// blended values it writes to the animated object through a Sink.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/controller.h"

namespace qe::anim {

// Where a player's output goes: the scene side resolves channel paths to objects and calls handlers.
// Every channel the playing states animate is written on each update. Rotations are Euler degrees and
// blend as plain numbers, so clips that blend into each other keep their angles within half a turn.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void apply(const Channel& channel, const Value& value) = 0;
    virtual void event(const Event& event) = 0;
};

class Player {
  public:
    explicit Player(std::shared_ptr<const Controller> controller, Sink* sink = nullptr);

    void bind(Sink* sink) { sink_ = sink; }

    // Unknown names and wrong types throw std::invalid_argument: they are mistakes in game code.
    void setInt(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    // Stays set until a transition uses it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    int getInt(std::string_view name) const;
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool getTrigger(std::string_view name) const;

    // Advances time, takes transitions, fires every event passed on the way once, in order, and writes
    // the blended values. Transitions waiting for an exit time are taken at that moment within the frame,
    // so a long frame neither skips events nor leaves a state late.
    // Advances time, takes transitions and fires events; `writeValues` false leaves the
    // sampling of the curves to a later write(), for values nobody reads before then.
    void update(float dt, bool writeValues = true);
    // Samples every playing clip at the present time and hands the values to the sink.
    void write();

    // Jumps to a state at once, or cross-fades to it over `duration` seconds.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void crossFade(std::string_view state, float duration, int layer = 0);

    std::string_view stateName(int layer = 0) const;
    // Time in the current state in plays of its clip: 0.5 is halfway through the first, 2.25 a
    // quarter into the third loop. A clip that does not loop holds its last pose past 1.
    float normalizedTime(int layer = 0) const;
    bool inTransition(int layer = 0) const;
    // Share of the state's own pose in the layer's output; below 1 while it fades in.
    float stateWeight(int layer = 0) const;

    // A disabled player keeps its place and writes nothing, not even events.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void setLayerWeight(int layer, float weight) { layers_.at(layer).weight = weight; }

    const Controller& controller() const { return *controller_; }

  private:
    struct Playing {
        int state = 0;
        float time = 0;  // normalised, counting loops
        float weight = 1;
        float startWeight = 1;  // weight when the current cross-fade began
        bool fresh = true;      // events exactly at the start still to fire
    };
    struct LayerRun {
        std::vector<Playing> playing;  // the current state last; the others are fading out
        float blendTime = 0;
        float blendDuration = 0;
        bool interruptible = true;
        float weight = 1;
        bool blending() const { return blendTime < blendDuration; }
    };
    struct Param {
        int i = 0;
        float f = 0;
        bool b = false;
    };

    const Param& param(std::string_view name, ParamType type) const;
    Param& param(std::string_view name, ParamType type);
    bool holds(const Condition& c) const;
    float stateRate(const State& state) const;
    void motionWeights(const State& state, float* weights) const;
    int nextTransition(int layer, float within, float& wait, float& snap) const;
    float exitWait(int layer, const Transition& t, float from, float& snap) const;
    void advance(int layer, float dt, float snap);
    void queueEvents(const State& state, const Playing& p, float to);
    void take(int layer, const Transition& t);
    void startState(int layer, int state, float duration, bool interruptible, float normalizedTime);

    std::shared_ptr<const Controller> controller_;
    Sink* sink_;
    bool enabled_ = true;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    // Scratch buffers for blending, four floats for each channel.
    std::vector<float> layerSum_, layerBase_, layerWeight_, out_;
    std::vector<char> written_;
    mutable std::vector<float> motionWeights_;
    // By layer and state: the transitions that may leave the state, in priority order, and
    // whether any of its clips calls events.
    std::vector<std::vector<std::vector<int>>> leaving_;
    std::vector<std::vector<char>> callsEvents_;
    // Events passed during an update, called once it is done.
    std::vector<const Event*> pending_, dispatching_;
};

}  // namespace qe::anim
