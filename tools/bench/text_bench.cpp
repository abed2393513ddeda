// Laying out interface labels once their glyphs are in the atlas: the cost a
// screen pays each time a label's text changes.
#include <benchmark/benchmark.h>

#include "platform/ui/text/layout.h"

namespace {

using namespace qe::text;

constexpr float kUiScale = 1.5f;

FontSystem& fonts() {
    static FontSystem f;
    return f;
}

void layoutLabel(benchmark::State& state, const char* text, TextStyle style, qe::Vec2 box) {
    GlyphAtlas atlas;
    layoutText(fonts(), atlas, text, style, box, kUiScale);  // fills the atlas
    for ([[maybe_unused]] auto _ : state) {
        TextLayout l = layoutText(fonts(), atlas, text, style, box, kUiScale);
        benchmark::DoNotOptimize(l.quads.data());
    }
    state.counters["glyphs"] =
        static_cast<double>(layoutText(fonts(), atlas, text, style, box, kUiScale).quads.size());
}

TextStyle labelStyle() {
    TextStyle s;
    s.size = 18;
    s.align = HAlign::Center;
    s.valign = VAlign::Middle;
    return s;
}

// 40 characters, as a building card's production line.
void BM_LayoutLabel40(benchmark::State& state) {
    layoutLabel(state, "Carrot Farm Lv.9 - 270/900 Carrot.45/sec", labelStyle(), {420, 30});
}
BENCHMARK(BM_LayoutLabel40);

void BM_LayoutLabel40Mixed(benchmark::State& state) {
    layoutLabel(state, "버섯 농장 Lv.10 · きのこ農場 🍄 10.000A 🥕 3.6A", labelStyle(),
                {520, 30});
}
BENCHMARK(BM_LayoutLabel40Mixed);

void BM_LayoutLabel40Wrapped(benchmark::State& state) {
    layoutLabel(state, "Carrot Farm Lv.9 - 270/900 Carrot.45/sec", labelStyle(), {150, 90});
}
BENCHMARK(BM_LayoutLabel40Wrapped);

void BM_ShrinkToFitLabel(benchmark::State& state) {
    TextStyle s = labelStyle();
    s.bestFit = true;
    s.minSize = 14;
    s.maxSize = 24;
    layoutLabel(state, "Carrot Farm Lv.9 - 270/900 Carrot.45/sec", s, {300, 30});
}
BENCHMARK(BM_ShrinkToFitLabel);

}  // namespace
