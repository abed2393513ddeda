#include <benchmark/benchmark.h>

#include <cstdlib>

#include "driver.h"
#include "grown_island.h"
#include "screen/menu_manager.h"
#include "state/global_data.h"

namespace {

constexpr int kOwned = 150;
constexpr float kSettle = 20;         // game seconds for the herd to come out
constexpr float kScrollSpeed = 1800;  // canvas units per second, a brisk flick

// A grown island whose 150 animals are all family, so that the collection
// opens on one tab of 150 rows.
quenlory::Driver* island = nullptr;

quenlory::Driver& bigFamily() {
    if (island) return *island;
    island = new quenlory::Driver(quenlory::DriverOptions{});
    qe::Value save = quenlory::grown::save(kOwned);
    for (qe::Value& a : save["myAnimals"]) a["type"] = 2;
    island->run(qe::Value::array({"pref", "KEY_FIRST_DATA_QUENLORY", 1}));
    island->run(qe::Value::array({"pref", "KEY_SAVE_DATA_QUENLORY", save}));
    island->run(qe::Value::array({"clock", quenlory::grown::kNow}));
    island->run(qe::Value::array({"start"}));
    island->wait(kSettle);
    std::atexit([] {
        island->shutdown();
        delete island;
    });
    return *island;
}

qe::GameObject* collection(quenlory::Driver& d) {
    qe::GameObject* s = d.engine().world().find("Canvas/script");
    return s ? s->get<MenuManager>()->collectAnimalPop.get() : nullptr;
}

// Showing the collection: counting, sorting and building the 150 rows, and
// the frame step that lays them out.
void BM_CollectionOpens(benchmark::State& state) {
    quenlory::Driver& d = bigFamily();
    qe::GameObject* panel = collection(d);
    for ([[maybe_unused]] auto _ : state) {
        panel->setActive(true);
        d.engine().step(quenlory::Driver::kFrame);
        state.PauseTiming();
        panel->setActive(false);
        d.engine().step(quenlory::Driver::kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectionOpens)->Unit(benchmark::kMillisecond)->Iterations(20);

// The game step with the collection shown and its rows following their
// animals, against the same island with the collection hidden.
void BM_CollectionStep(benchmark::State& state) {
    quenlory::Driver& d = bigFamily();
    collection(d)->setActive(state.range(0) == 1);
    d.engine().step(quenlory::Driver::kFrame);
    for ([[maybe_unused]] auto _ : state) d.engine().step(quenlory::Driver::kFrame);
}
BENCHMARK(BM_CollectionStep)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Frames drawn with the collection hidden, to set the scrolling against.
void BM_CollectionHiddenDrawn(benchmark::State& state) {
    quenlory::Driver& d = bigFamily();
    collection(d)->setActive(false);
    for ([[maybe_unused]] auto _ : state) d.run(qe::Value::array({"frames", 1}));
}
BENCHMARK(BM_CollectionHiddenDrawn)->Unit(benchmark::kMillisecond)->Iterations(120);

// Frames drawn while the list scrolls from end to end.
void BM_CollectionScrollDrawn(benchmark::State& state) {
    quenlory::Driver& d = bigFamily();
    qe::GameObject* panel = collection(d);
    panel->setActive(true);
    d.engine().step(quenlory::Driver::kFrame);
    auto* list = panel->child("body")->child("familyList")->get<qe::ScrollList>();
    float direction = 1;
    for ([[maybe_unused]] auto _ : state) {
        list->velocity = {0, direction * kScrollSpeed};
        qe::Value r = d.run(qe::Value::array({"frames", 1}));
        auto* content = list->content.get()->get<qe::UiRect>();
        if (content->pos.y > content->size.y - 600) direction = -1;
        if (content->pos.y < 0) direction = 1;
        state.counters["triangles"] = r["value"]["triangles"].get<double>();
    }
}
BENCHMARK(BM_CollectionScrollDrawn)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
