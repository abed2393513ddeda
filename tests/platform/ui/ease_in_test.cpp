/*
 * Shows one panel three times and checks that its ease-in starts low and faint and finishes at the
 * authored place, even after a showing that was cut short.
 */
#include <gtest/gtest.h>

#include "platform/services/engine.h"
#include "platform/ui/ease_in.h"
#include "platform/ui/widgets.h"

namespace {

TEST(EaseIn, APanelSlidesAndFadesInEachTimeItIsShownAndEndsWhereItBelongs) {
    qe::Engine engine{qe::EngineOptions{}};
    qe::World& w = engine.world();
    w.createScene("ui");
    qe::GameObject* panel = w.create("panel");
    panel->setActive(false);
    auto* rect = panel->add<qe::UiRect>();
    rect->pos = {10, 20};
    auto* group = panel->add<qe::CanvasGroup>();
    auto* ease = panel->add<qe::EaseIn>();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine.step(1.0f / 60);
    };
    for (int showing = 0; showing < 3; ++showing) {
        SCOPED_TRACE(showing);
        panel->setActive(true);
        step(1);
        EXPECT_LT(rect->pos.y, 20) << "it starts below its place";
        EXPECT_LT(group->alpha, 1);
        EXPECT_GE(group->alpha, ease->startAlpha) << "and can be pressed at once";
        // The second showing ends after a single frame, with the panel still off its place. The
        // third must nevertheless finish at {10, 20}, so the part-way position may not be taken
        // for the resting one.
        if (showing == 1) {
            panel->setActive(false);  // hidden half way
            continue;
        }
        // Thirty frames are half a second, by which time the ease must be over.
        step(30);
        EXPECT_EQ(rect->pos, qe::Vec2(10, 20));
        EXPECT_FLOAT_EQ(group->alpha, 1);
        panel->setActive(false);
    }
}

}  // namespace
