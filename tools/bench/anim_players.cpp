// How long one frame of animation takes for a field of animals: 100 players, 20 curves each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/player.h"

namespace {

using namespace qe::anim;

constexpr int kPlayers = 100;
constexpr int kCurves = 20;
constexpr int kKeys = 6;
constexpr float kFrame = 1.0f / 60;

// Counts writes so that the work cannot be optimised away, as a scene binding would consume them.
struct CountingSink : Sink {
    float sum = 0;
    int events = 0;
    // Adds up just the x of a vector or the float itself, enough to make the total depend on what
    // the players write.
    void apply(const Channel& channel, const Value& value) override {
        if (const auto* v = std::get_if<qe::Vec3>(&value)) sum += v->x;
        if (const auto* f = std::get_if<float>(&value)) sum += *f;
    }
    void event(const Event&) override { ++events; }
};

// Gives clips of one shape whatever their length: keys and events are placed in proportion to it,
// so walk and run differ in duration and swing alone.
std::shared_ptr<Clip> strideClip(const std::string& name, float length, float swing) {
    auto clip = std::make_shared<Clip>(name);
    clip->setLength(length);
    clip->setLoop(true);
    for (int c = 0; c < kCurves; ++c) {
        std::string bone = "body/bone" + std::to_string(c);
        // Curves 3, 7, 11, 15 and 19 are float alphas; the other fifteen are vector rotations.
        bool rotation = c % 4 != 3;
        Curve& curve = rotation ? clip->addCurve(bone, "rotation", ValueType::Vec3, Interp::Smooth)
                                : clip->addCurve(bone, "alpha", ValueType::Float, Interp::Linear);
        for (int k = 0; k < kKeys; ++k) {
            // Dividing by kKeys - 1 puts the last key on the clip's end: a length of 3 gives 0,
            // 0.6, 1.2, 1.8, 2.4 and 3.
            float t = length * k / (kKeys - 1);
            // Keys alternate about c, so curves differ: swing 25 on curve 4 gives -21, 29, -21 and
            // so on.
            float a = (k % 2 ? swing : -swing) + c;
            if (rotation) {
                curve.key(t, qe::Vec3(a, a * 0.5f, 0));
            } else {
                curve.key(t, a);
            }
        }
    }
    clip->addEvent({0, "Step", 0});
    clip->addEvent({length * 0.5f, "Step", 1});
    return clip;
}

std::shared_ptr<Controller> animalController() {
    auto controller = std::make_shared<Controller>("bench");
    controller->addParameter({"animation", ParamType::Int});
    controller->addParameter({"speed", ParamType::Float, 0, 1.0f});
    controller->addState(0, "stand", strideClip("stand", 3.0f, 2));
    // Speed is declared with 1.0 and not set again here; it lies between 0.5 and 2.0, so walk and
    // run both take part.
    controller->addBlendState(0, "move", "speed",
                              {{0.5f, strideClip("walk", 1.0f, 25)}, {2.0f, strideClip("run", 0.5f, 45)}});
    controller->addTransition(0, "stand", "move", {"animation != 0"}).duration = 0.2f;
    controller->addTransition(0, "move", "stand", {"animation == 0"}).duration = 0.2f;
    return controller;
}

// `mode` 0: all standing; 1: all moving through a walk/run blend; 2: every player cross-fading.
void BM_AnimUpdate100Players(benchmark::State& state) {
    auto controller = animalController();
    // Declared before the players, which are given its address, so it is destroyed after them.
    CountingSink sink;
    std::vector<Player> players;
    players.reserve(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        Player& p = players.emplace_back(controller, &sink);
        p.setInt("animation", state.range(0) == 0 ? 0 : 1);
        p.update(i * 0.013f);  // spread the phases
    }
    int frame = 0;
    for ([[maybe_unused]] auto _ : state) {
        // Six frames last 0.1 s, half of the 0.2 s transition, so the target state flips before a
        // fade can finish.
        if (state.range(0) == 2 && frame % 6 == 0) {
            for (Player& p : players) p.setInt("animation", (frame / 6) % 2);
        }
        for (Player& p : players) p.update(kFrame);
        ++frame;
    }
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * kPlayers);
    // A total over the run, including the updates that spread the phases, not a figure per frame.
    state.counters["events"] = static_cast<double>(sink.events);
}
BENCHMARK(BM_AnimUpdate100Players)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
