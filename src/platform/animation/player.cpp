/*
 * Plays one controller for one object: an update moves the state machine of each layer through the
 * time step, then mixes the layers' clips into one value per channel and hands those to the sink.
 * Within a step, a layer repeatedly finds its next ready transition, advances up to that moment,
 * takes it and spends the remaining time in the new state. Parameters are shared by all layers,
 * while the playing states, their weights and the cross-fade clock belong to one layer. The state
 * at the back of a layer's playing list is the current one; those before it are fading out. Events
 * are collected while time advances and delivered after the values.
 */
#include "platform/animation/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qe::anim {

namespace {

// A chain of transitions whose conditions all hold could otherwise bounce for ever within one frame.
constexpr int kMaxTransitionsPerUpdate = 8;
// Interrupted cross-fades pile up states; beyond this the faintest one is let go.
constexpr size_t kMaxPlaying = 4;
// Stride of the flat value arrays: channel 3 starts at float 12, however few components its type
// uses.
constexpr int kFloatsPerChannel = 4;
// Infinite, so a transition that cannot become ready never beats the initial best wait in
// nextTransition and is not picked.
constexpr float kNever = std::numeric_limits<float>::infinity();
// Tells advance to keep the time it computed itself instead of landing on a given point.
constexpr float kNoSnap = -1;

float fraction(float n) {
    // Floor rather than truncation keeps the result from going negative: 2.25 gives 0.25 and -0.25
    // gives 0.75.
    return n - std::floor(n);
}

}  // namespace

Player::Player(std::shared_ptr<const Controller> controller, Sink* sink)
    : controller_(std::move(controller)), sink_(sink) {
    // Kept in the controller's order, so an index stored in a condition or state works on both
    // lists.
    for (const Parameter& p : controller_->parameters())
        params_.push_back({p.intValue, p.floatValue, p.boolValue});
    // Starts at 1 because motionWeights writes the first weight even for a state without motions.
    size_t mostMotions = 1;
    for (const Layer& layer : controller_->layers()) {
        LayerRun& run = layers_.emplace_back();
        run.weight = layer.weight;
        // A layer without states keeps an empty playing list, which the transition search, the
        // writing and the queries each check for.
        if (!layer.states.empty()) run.playing.push_back({layer.defaultState});
        for (const State& s : layer.states) mostMotions = std::max(mostMotions, s.motions.size());
        // Lists, for each state, the transitions that can leave it, so an update need not scan the
        // whole layer. The indices stay in the layer's order, which nextTransition relies on to
        // settle ties.
        std::vector<std::vector<int>>& leaving = leaving_.emplace_back(layer.states.size());
        std::vector<char>& calls = callsEvents_.emplace_back(layer.states.size(), 0);
        for (size_t st = 0; st < layer.states.size(); ++st) {
            const int state = static_cast<int>(st);
            for (size_t i = 0; i < layer.transitions.size(); ++i) {
                const Transition& t = layer.transitions[i];
                if (t.from != kAnyState && t.from != state) continue;
                // A from-any transition back into its own target is left out here, so
                // nextTransition needs no toSelf test.
                if (t.from == kAnyState && t.to == state && !t.toSelf) continue;
                leaving[st].push_back(static_cast<int>(i));
            }
            for (const Motion& m : layer.states[st].motions)
                if (m.clip && !m.clip->events().empty()) calls[st] = 1;
        }
    }
    size_t channels = controller_->channels().size();
    // The working arrays get their full size once, and write only refills them.
    layerSum_.resize(channels * kFloatsPerChannel);
    layerBase_.resize(channels * kFloatsPerChannel);
    out_.resize(channels * kFloatsPerChannel);
    layerWeight_.resize(channels);
    written_.resize(channels);
    motionWeights_.resize(mostMotions);
}

// ---- parameters ----

const Player::Param& Player::param(std::string_view name, ParamType type) const {
    int index = controller_->findParameter(name);
    if (index < 0) throw std::invalid_argument("no animation parameter '" + std::string(name) + "'");
    // Reading through the wrong type would silently use a field that this parameter's setter does
    // not touch, so a mismatch throws.
    if (controller_->parameters()[index].type != type) {
        throw std::invalid_argument("animation parameter '" + std::string(name) + "' is of another type");
    }
    return params_[index];
}

Player::Param& Player::param(std::string_view name, ParamType type) {
    // Shares the lookup and its checks with the const overload. The cast only removes the const
    // added by as_const, as this overload runs on a non-const player.
    return const_cast<Param&>(std::as_const(*this).param(name, type));
}

void Player::setInt(std::string_view name, int value) {
    param(name, ParamType::Int).i = value;
}
void Player::setBool(std::string_view name, bool value) {
    param(name, ParamType::Bool).b = value;
}
void Player::setFloat(std::string_view name, float value) {
    param(name, ParamType::Float).f = value;
}
void Player::setTrigger(std::string_view name) {
    // Stays set across updates until a transition that tests it is taken or resetTrigger clears
    // it.
    param(name, ParamType::Trigger).b = true;
}
void Player::resetTrigger(std::string_view name) {
    param(name, ParamType::Trigger).b = false;
}
int Player::getInt(std::string_view name) const {
    return param(name, ParamType::Int).i;
}
bool Player::getBool(std::string_view name) const {
    return param(name, ParamType::Bool).b;
}
float Player::getFloat(std::string_view name) const {
    return param(name, ParamType::Float).f;
}
bool Player::getTrigger(std::string_view name) const {
    return param(name, ParamType::Trigger).b;
}

bool Player::holds(const Condition& c) const {
    const Param& v = params_[c.parameter];
    // Greater and Less serve both ints and floats, so the parameter's type decides which pair of
    // values is compared.
    bool isInt = controller_->parameters()[c.parameter].type == ParamType::Int;
    switch (c.test) {
        case Test::Equals:
            return v.i == c.intValue;
        case Test::NotEquals:
            return v.i != c.intValue;
        case Test::Greater:
            return isInt ? v.i > c.intValue : v.f > c.floatValue;
        case Test::Less:
            return isInt ? v.i < c.intValue : v.f < c.floatValue;
        case Test::True:
        // A trigger tests like a bool; the difference comes in take, which clears only parameters
        // tested as triggers.
        case Test::Trigger:
            return v.b;
        case Test::False:
            return !v.b;
    }
    return false;
}

// ---- timing ----

void Player::motionWeights(const State& state, float* weights) const {
    const std::vector<Motion>& m = state.motions;
    size_t n = m.size();
    std::fill(weights, weights + n, 0.0f);
    if (n == 1 || state.blendParameter < 0) {
        weights[0] = 1;
        return;
    }
    float at = params_[state.blendParameter].f;
    // Outside the range of thresholds the nearest end motion plays alone; nothing is extrapolated.
    if (at <= m.front().threshold) {
        weights[0] = 1;
        return;
    }
    if (at >= m.back().threshold) {
        weights[n - 1] = 1;
        return;
    }
    // The loop stops in range because the last threshold lies above the value. It leaves the lower
    // threshold strictly below the value and the upper one at or above it, so the division has a
    // positive divisor even when some thresholds are equal.
    size_t i = 1;
    while (m[i].threshold < at) ++i;
    // With thresholds 0.5 and 2 and a parameter of 0.8, t is 0.3 / 1.5 = 0.2, giving weights 0.8
    // and 0.2.
    float t = (at - m[i - 1].threshold) / (m[i].threshold - m[i - 1].threshold);
    weights[i - 1] = 1 - t;
    weights[i] = t;
}

// Normalised time per second. A blend plays its clips in step, at their weighted mean length, so that
// walk and run cycles keep their feet together.
float Player::stateRate(const State& state) const {
    // This buffer is shared with queueEvents and write, so weights kept from an earlier call are
    // overwritten here.
    float* w = motionWeights_.data();
    motionWeights(state, w);
    float length = 0;
    for (size_t i = 0; i < state.motions.size(); ++i) length += w[i] * state.motions[i].clip->length();
    float speed = state.speed;
    if (state.speedParameter >= 0) speed *= params_[state.speedParameter].f;
    // Clips of 1 s and 0.6 s at equal weight have a mean length of 0.8 s, so speed 1 gives 1.25
    // plays per second. A negative speed holds the state still, and so does a zero length, which
    // also avoids dividing by zero.
    return length > 0 ? std::max(speed, 0.0f) / length : 0.0f;
}

// Seconds from now until the exit time of `t` is met, counting from `from` seconds ahead. `snap` gets
// the normalised time it is met at, so the state lands on it exactly.
float Player::exitWait(int layer, const Transition& t, float from, float& snap) const {
    const Playing& cur = layers_[layer].playing.back();
    const State& state = controller_->layers()[layer].states[cur.state];
    float rate = stateRate(state);
    float e = t.exitTime;
    // An exit time on a state that does not loop, or one of 1 or more, is a threshold that stays
    // met once passed. A looping state with an exit below 1 has to meet it afresh in each pass.
    bool once = !state.loop || e >= 1;
    // A stopped state gets no nearer to its exit, so it either has passed the point already or
    // waits for ever.
    if (rate <= 0) return once && cur.time >= e ? from : kNever;
    float ahead = cur.time + from * rate;
    if (once && ahead >= e) return from;
    float point = e;
    if (!once) {
        // Takes the exit point in the current pass, or in the next one if that is already behind.
        // With exit 0.25, time 1.5 and rate 2, the point 1.25 is past, so it becomes 2.25 and the
        // wait is 0.75 / 2 = 0.375 s.
        point = std::floor(ahead) + e;
        if (point < ahead) point += 1;
    }
    snap = point;
    return (point - cur.time) / rate;
}

// Finds the transition that is ready soonest within the given seconds and returns its index, or -1
// with wait and snap untouched. It changes no state; update must first advance by the wait and
// then take the transition.
int Player::nextTransition(int layer, float within, float& wait, float& snap) const {
    const LayerRun& run = layers_[layer];
    if (run.playing.empty()) return -1;
    const Playing& cur = run.playing.back();
    // Seconds until an uninterruptible cross-fade ends: a 0.3 s fade that has run 0.1 s blocks for
    // 0.2 s. Exit times are then looked for from that moment on, not from now.
    float blocked = run.blending() && !run.interruptible ? run.blendDuration - run.blendTime : 0.0f;
    if (blocked > within) return -1;
    const std::vector<Transition>& transitions = controller_->layers()[layer].transitions;
    int best = -1;
    float bestWait = kNever;
    float bestSnap = kNoSnap;
    for (int i : leaving_[layer][cur.state]) {
        const Transition& t = transitions[i];
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [&](const Condition& c) { return holds(c); })) {
            continue;
        }
        float s = kNoSnap;
        float w = t.exitTime < 0 ? blocked : exitWait(layer, t, blocked, s);
        // The strict comparison lets the earlier transition in the list win when two are ready at
        // the same moment.
        if (w < bestWait) {
            best = i;
            bestWait = w;
            bestSnap = s;
        }
    }
    if (best < 0 || bestWait > within) return -1;
    wait = bestWait;
    snap = bestSnap;
    return best;
}

// ---- playing ----

void Player::queueEvents(const State& state, const Playing& p, float to) {
    float* w = motionWeights_.data();
    motionWeights(state, w);
    // Of a blend, only the leading clip calls, so footsteps do not sound twice.
    size_t lead = std::max_element(w, w + state.motions.size()) - w;
    const Clip& clip = *state.motions[lead].clip;
    if (clip.events().empty()) return;
    float length = clip.length();
    // The window runs from the time before this step up to and including the new one. Leaving out
    // its start keeps an event on the boundary from being called by two steps; a fresh state
    // includes it, so an event at time 0 is not lost.
    float from = p.time;
    auto inWindow = [&](float x) { return (p.fresh ? x >= from : x > from) && x <= to; };
    if (!state.loop) {
        // Time keeps counting past 1 in a state that does not loop, but its events ended there. A
        // fresh state may still start exactly at 1 and call an event at the clip's end.
        if (!p.fresh && from >= 1) return;
        to = std::min(to, 1.0f);
        for (const Event& e : clip.events()) {
            if (inWindow(e.time / length)) pending_.push_back(&e);
        }
        return;
    }
    // Each pass of the loop the window touches.
    for (int k = static_cast<int>(std::floor(from)); k <= static_cast<int>(std::floor(to)); ++k) {
        for (const Event& e : clip.events()) {
            // For a window from 0.9 to 2.1, an event halfway through the clip is tried at 0.5, 1.5
            // and 2.5, and only 1.5 is queued.
            if (inWindow(static_cast<float>(k) + e.time / length)) pending_.push_back(&e);
        }
    }
}

// Moves every playing state, including those fading out, by dt seconds and then updates the
// cross-fade weights. The caller must not pass a transition's moment, as no transition is looked
// for here.
void Player::advance(int layer, float dt, float snap) {
    LayerRun& run = layers_[layer];
    const std::vector<State>& states = controller_->layers()[layer].states;
    for (size_t k = 0; k < run.playing.size(); ++k) {
        Playing& p = run.playing[k];
        const State& state = states[p.state];
        float to = p.time + dt * stateRate(state);
        // Only the current state lands on the exit point. Rounding could otherwise stop it just
        // short, and an event at the end of the clip would be missed as the state is left.
        if (k + 1 == run.playing.size() && snap != kNoSnap) to = snap;
        // Must come before the time is stored, since queueEvents reads the old time as the start
        // of its window.
        if (callsEvents_[layer][p.state]) queueEvents(state, p, to);
        p.time = to;
        p.fresh = false;
    }
    if (!run.blending()) return;
    run.blendTime += dt;
    if (run.blendTime >= run.blendDuration) {
        // The fade is complete, so the older states go and the current one carries the full
        // weight.
        run.playing.erase(run.playing.begin(), run.playing.end() - 1);
        run.playing.back().weight = 1;
        run.blendTime = run.blendDuration = 0;
        return;
    }
    float f = run.blendTime / run.blendDuration;
    // The older states share 1 - f in the proportions they had when the fade began, so the total
    // stays 1: starts of 0.25 and 0.75 at f = 0.4 become 0.15 and 0.45 beside the new state's 0.4.
    // The last entry is then set to f itself.
    for (Playing& p : run.playing) p.weight = p.startWeight * (1 - f);
    run.playing.back().weight = f;
}

void Player::startState(int layer, int state, float duration, bool interruptible, float normalizedTime) {
    LayerRun& run = layers_[layer];
    Playing next{state, normalizedTime};
    // Without a duration, or with nothing to fade from, the new state replaces the whole list at
    // once.
    if (duration <= 0 || run.playing.empty()) {
        run.playing.assign(1, next);
        run.blendTime = run.blendDuration = 0;
        return;
    }
    if (run.playing.size() >= kMaxPlaying) {
        auto faintest =
            std::min_element(run.playing.begin(), run.playing.end(),
                             [](const Playing& a, const Playing& b) { return a.weight < b.weight; });
        float lost = faintest->weight;
        run.playing.erase(faintest);
        // Restores a total of 1 after the removal: dropping 0.1 from 0.1, 0.2, 0.3 and 0.4 divides
        // the others by 0.9.
        for (Playing& p : run.playing) p.weight /= 1 - lost;
    }
    // Freezes the weights as they are now, so interrupting a fade continues from the current mix
    // without a jump.
    for (Playing& p : run.playing) p.startWeight = p.weight;
    next.weight = next.startWeight = 0;
    run.playing.push_back(next);
    run.blendTime = 0;
    run.blendDuration = duration;
    run.interruptible = interruptible;
}

void Player::take(int layer, const Transition& t) {
    for (const Condition& c : t.conditions) {
        // Cleared before any later search, so one trigger drives one transition. As layers share
        // parameters, a layer updated afterwards no longer sees it set.
        if (c.test == Test::Trigger) params_[c.parameter].b = false;
    }
    startState(layer, t.to, t.duration, t.interruptible, 0);
}

void Player::update(float dt, bool writeValues) {
    if (!enabled_) return;
    // A negative step counts as zero. A zero step moves no time but can still take transitions
    // that are ready now.
    dt = std::max(dt, 0.0f);
    const std::vector<Layer>& layers = controller_->layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        int layer = static_cast<int>(l);
        float remaining = dt;
        for (int hop = 0; hop < kMaxTransitionsPerUpdate; ++hop) {
            float wait = 0, snap = kNoSnap;
            int t = nextTransition(layer, remaining, wait, snap);
            if (t < 0) break;
            // The old state first plays up to the moment of the transition, so its last events are
            // queued and its weights are current when the new fade starts. With a step of 0.1 s
            // and a wait of 0.04 s, the new state receives the other 0.06 s.
            advance(layer, wait, snap);
            remaining = std::max(remaining - wait, 0.0f);
            take(layer, layers[l].transitions[t]);
        }
        // Spends what is left of the step, also when the limit on transitions ended the loop.
        advance(layer, remaining, kNoSnap);
    }
    if (writeValues) write();
    // Handlers run last, once the frame's values are in place; they may call back into this player.
    dispatching_.swap(pending_);
    pending_.clear();
    // Without a sink the queued events are dropped rather than kept for a later update.
    if (sink_) {
        for (const Event* e : dispatching_) sink_->event(*e);
    }
    dispatching_.clear();
}

void Player::write() {
    if (!sink_) return;
    const std::vector<Channel>& channels = controller_->channels();
    // The marks are per frame: the lowest layer that reaches a channel sets it outright, and later
    // layers combine with that.
    std::fill(written_.begin(), written_.end(), 0);
    float sample[kFloatsPerChannel];
    float* mw = motionWeights_.data();
    const std::vector<Layer>& layers = controller_->layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& layer = layers[l];
        const LayerRun& run = layers_[l];
        // A layer with no weight writes nothing, though update still advances it and calls its
        // events.
        if (run.playing.empty() || run.weight <= 0) continue;
        bool additive = layer.mode == BlendMode::Additive;
        // Puts this layer's value of a channel over what the layers below left there.
        auto merge = [&](int ch, const float* value, const float* reference) {
            int width = componentCount(channels[ch].type);
            float* out = &out_[ch * kFloatsPerChannel];
            if (!written_[ch]) {
                // Nothing below to blend with or add to.
                for (int i = 0; i < width; ++i) out[i] = value[i];
                written_[ch] = 1;
            } else if (additive && channels[ch].type != ValueType::Bool) {
                // With a value of 5, a first key of 3 and weight 0.5, this adds 1 to what lies
                // below. A Bool has no meaningful difference to add, so it takes the override
                // branch even on an additive layer.
                for (int i = 0; i < width; ++i) out[i] += (value[i] - reference[i]) * run.weight;
            } else {
                // Moves the result towards this layer's value: 2 below, 10 here and weight 0.25
                // give 4.
                for (int i = 0; i < width; ++i) out[i] += (value[i] - out[i]) * run.weight;
            }
        };
        auto clipTime = [](const State& state, const Motion& motion, float n) {
            float length = motion.clip->length();
            // A looping state wraps its time, while any other holds its first or last pose outside
            // 0 to 1.
            return state.loop ? fraction(n) * length : std::clamp(n, 0.0f, 1.0f) * length;
        };

        // Most of the time a layer plays one clip unblended: sample straight through.
        const Playing& only = run.playing.back();
        const State& onlyState = layer.states[only.state];
        if (run.playing.size() == 1 && onlyState.motions.size() == 1) {
            const Motion& motion = onlyState.motions[0];
            float t = clipTime(onlyState, motion, only.time);
            const std::vector<Curve>& curves = motion.clip->curves();
            for (size_t c = 0; c < curves.size(); ++c) {
                curves[c].sample(t, sample);
                merge(motion.channels[c], sample, curves[c].firstKey());
            }
            continue;
        }

        std::fill(layerSum_.begin(), layerSum_.end(), 0.0f);
        std::fill(layerWeight_.begin(), layerWeight_.end(), 0.0f);
        // Refilled only for additive layers; on the others merge ignores the reference computed
        // from it.
        if (additive) std::fill(layerBase_.begin(), layerBase_.end(), 0.0f);
        for (const Playing& p : run.playing) {
            if (p.weight <= 0) continue;
            const State& state = layer.states[p.state];
            motionWeights(state, mw);
            for (size_t m = 0; m < state.motions.size(); ++m) {
                // A motion's share is its state's cross-fade weight times its place in the blend:
                // 0.6 times 0.5 gives 0.3.
                float w = p.weight * mw[m];
                if (w <= 0) continue;
                const Motion& motion = state.motions[m];
                float t = clipTime(state, motion, p.time);
                const std::vector<Curve>& curves = motion.clip->curves();
                for (size_t c = 0; c < curves.size(); ++c) {
                    int ch = motion.channels[c];
                    int width = componentCount(curves[c].type());
                    curves[c].sample(t, sample);
                    float* sum = &layerSum_[ch * kFloatsPerChannel];
                    for (int i = 0; i < width; ++i) sum[i] += w * sample[i];
                    if (additive) {
                        // First keys are averaged with the same weights as the samples, so an
                        // additive layer adds the blended change from a matching blended start.
                        const float* first = curves[c].firstKey();
                        float* base = &layerBase_[ch * kFloatsPerChannel];
                        for (int i = 0; i < width; ++i) base[i] += w * first[i];
                    }
                    layerWeight_[ch] += w;
                }
            }
        }
        float value[kFloatsPerChannel], reference[kFloatsPerChannel];
        for (size_t ch = 0; ch < channels.size(); ++ch) {
            // No playing clip of this layer animates the channel, so what lies below stays, and
            // the division that follows is avoided.
            if (layerWeight_[ch] <= 0) continue;
            // Curves missing from some of the blended states leave the others to share the whole weight.
            float inv = 1 / layerWeight_[ch];
            for (int i = 0; i < kFloatsPerChannel; ++i) {
                // If a state weighing 0.6 sets 10 and the other, weighing 0.4, lacks the curve,
                // the sum of 6 divided by 0.6 gives 10 again.
                value[i] = layerSum_[ch * kFloatsPerChannel + i] * inv;
                reference[i] = layerBase_[ch * kFloatsPerChannel + i] * inv;
            }
            merge(static_cast<int>(ch), value, reference);
        }
    }
    for (size_t ch = 0; ch < channels.size(); ++ch) {
        // Channels that no layer reached this time are not sent to the sink at all, rather than
        // being sent as zero.
        if (written_[ch]) {
            sink_->apply(channels[ch], fromFloats(channels[ch].type, &out_[ch * kFloatsPerChannel]));
        }
    }
}

// ---- control and queries ----

void Player::play(std::string_view state, int layer, float normalizedTime) {
    // An unknown layer throws std::out_of_range from at(), while an unknown state throws
    // std::invalid_argument below.
    int index = controller_->layers().at(layer).findState(state);
    if (index < 0) throw std::invalid_argument("no animation state '" + std::string(state) + "'");
    // Cuts to the state even in the middle of an uninterruptible fade, and uses up no triggers.
    startState(layer, index, 0, true, normalizedTime);
}

void Player::crossFade(std::string_view state, float duration, int layer) {
    int index = controller_->layers().at(layer).findState(state);
    if (index < 0) throw std::invalid_argument("no animation state '" + std::string(state) + "'");
    // Starts the state at its beginning, and transitions may interrupt the fade. A duration of 0
    // or less cuts as play does.
    startState(layer, index, duration, true, 0);
}

std::string_view Player::stateName(int layer) const {
    const LayerRun& run = layers_.at(layer);
    if (run.playing.empty()) return {};
    // During a cross-fade this is the state fading in. The view points into the controller's own
    // string, so it must not outlive the controller.
    return controller_->layers()[layer].states[run.playing.back().state].name;
}

float Player::normalizedTime(int layer) const {
    const LayerRun& run = layers_.at(layer);
    // Counts whole plays too: 2.5 is halfway through the third pass of a loop, and a state that
    // does not loop also runs on past 1.
    return run.playing.empty() ? 0.0f : run.playing.back().time;
}

bool Player::inTransition(int layer) const {
    return layers_.at(layer).blending();
}

float Player::stateWeight(int layer) const {
    const LayerRun& run = layers_.at(layer);
    return run.playing.empty() ? 0.0f : run.playing.back().weight;
}

}  // namespace qe::anim
