/*
 * Steps a bare engine by hand to pin down two small screen pieces: a fade that moves a canvas
 * group's alpha over time, and a card that keeps a fixed offset from its target.
 */
#include "screen/screen_pieces.h"

#include <gtest/gtest.h>

#include "platform/services/engine.h"

namespace {

TEST(ScreenPieces, AFadeTakesHalfASecondAndACardFollowsItsTargetOnly) {
    qe::Engine engine{qe::EngineOptions{}};
    qe::World& w = engine.world();
    w.createScene("ui");
    qe::GameObject* o = w.create("group");
    auto* group = o->add<qe::CanvasGroup>();
    auto* fader = o->add<UIFader>();
    fader->uiElement = group;
    engine.step(0.1f);
    group->alpha = 0.5f;
    fader->FadeIn();
    for (int i = 0; i < 2; ++i) engine.step(0.1f);
    // The way left is 0.5 and 0.2 of 0.5 seconds are gone, so alpha is 0.5 + 0.5 * 0.4 = 0.7.
    EXPECT_NEAR(group->alpha, 0.7f, 0.01f) << "a fifth of the way each tenth of a second";
    for (int i = 0; i < 4; ++i) engine.step(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    group->alpha = 0;
    fader->FadeOut();
    engine.step(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "already out stays out";

    qe::GameObject* card = w.create("card");
    auto* info = card->add<inforcardManager>();
    card->setPosition({5, 5, 5});
    engine.step(0.1f);
    EXPECT_EQ(card->position(), qe::Vec3(5, 5, 5)) << "no target: it stays";
    qe::GameObject* target = w.create("target");
    target->setPosition({2, 0, 3});
    info->InitPos(target);
    // The offset is one along x and one along y: (2, 0, 3) gives (3, 1, 3).
    EXPECT_EQ(card->position(), qe::Vec3(3, 1, 3));
    target->setPosition({-1, 0, 0});
    engine.step(0.1f);
    EXPECT_EQ(card->position(), qe::Vec3(0, 1, 0));
}

}  // namespace
