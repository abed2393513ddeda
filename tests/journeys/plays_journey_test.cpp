// The plays in the real game: a battle from the ring to the bet, the fight, the
// result card and its close; hide and seek from the start card through a whole
// countdown that ends unfound. After each close no play is left running and
// the animals are back in their everyday life.
#include "play_steps.h"
#include "state/data_manager.h"

namespace {

using namespace plays;

TEST(PlaysOnTheIsland, ABattleIsBetOnFoughtShownAndClosed) {
    quenlory::Driver d(options());
    startIsland(d);
    globalData& g = globalData::Instance();
    moveManager* picked = animal(d, 2);
    moveManager* rival = animal(d, 1);
    ASSERT_TRUE(picked && rival);
    int faith = picked->faithExp, rivalFaith = rival->faithExp;

    // As the card's battle button does it: the opponent first, then the picked animal.
    g.isBattle = true;
    g.battleObject = &picked->gameObject();
    rival->battleOrder = 2;
    g.battleAnimal_2 = &rival->gameObject();
    rival->BattleSelect();
    picked->battleOrder = 1;
    g.battleAnimal_1 = &picked->gameObject();
    picked->BattleSelect();
    ASSERT_TRUE(waitFor(d, 30, [&] { return shown(d, "Canvas/plays/battle"); })) << "no bet card";
    ok(d, {"wait", 0.5});
    shot(d, "battle_bet");
    EXPECT_EQ(ok(d, {"get", "MenuManager.battleAnimalName_1"}), "Biscuit");
    EXPECT_EQ(ok(d, {"get", "MenuManager.battleAnimalName_2"}), "Mochi");
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_BattlePop_Win_1"}), true);
    EXPECT_FALSE(shown(d, "Canvas/plays/battle"));
    ok(d, {"wait", 3});
    shot(d, "battle_fight");

    bool result =
        waitFor(d, 70, [&] { return shown(d, "Canvas/plays/win") || shown(d, "Canvas/plays/lose"); });
    ASSERT_TRUE(result) << "the battle never ended";
    ok(d, {"wait", 0.6});
    shot(d, "battle_result");
    bool won = shown(d, "Canvas/plays/win");
    EXPECT_EQ(picked->faithExp, faith + (won ? 8 : 1));
    EXPECT_EQ(rival->faithExp, rivalFaith) << "the opponent gains nothing";
    ok(d, {"wait", 2});
    ok(d,
       {"press", won ? "MenuManager.On_Click_Result_Win_Close" : "MenuManager.On_Click_Result_Lose_Close"});
    ok(d, {"wait", 1});
    expectNoPlay(g);
    for (moveManager* m : {picked, rival}) EXPECT_EQ(m->battleOrder, -1);
    EXPECT_TRUE(waitFor(d, 20, [&] { return picked->animalState == moveManager::AnimalState::WALK; }))
        << "the fighter never went back to its walks";
}

TEST(PlaysOnTheIsland, AHideAndSeekNotFoundInAMinuteIsLostAndEnds) {
    quenlory::Driver d(options());
    startIsland(d);
    globalData& g = globalData::Instance();
    moveManager* hider = animal(d, 1);
    ASSERT_NE(hider, nullptr);
    int faith = hider->faithExp;
    hider->SeekSelect();
    ASSERT_TRUE(shown(d, "Canvas/plays/seekStart"));
    EXPECT_EQ(ok(d, {"get", "MenuManager.seekAnimalNmae"}), "Mochi");
    ok(d, {"wait", 0.5});
    shot(d, "seek_start");
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_HideSeekPop_OK"}), true);
    ok(d, {"wait", 10});
    EXPECT_EQ(ok(d, {"get", "MenuManager.hideSeekRemainTime"}), "50 sec");
    shot(d, "seek_countdown");
    ASSERT_TRUE(waitFor(d, 55, [&] { return shown(d, "Canvas/plays/lose"); })) << "no loss after the minute";
    EXPECT_EQ(ok(d, {"get", "MenuManager.hideSeekRemainTime"}), "00 sec");
    EXPECT_EQ(hider->faithExp, faith + 1);
    ok(d, {"wait", 0.6});
    shot(d, "seek_lost");
    ok(d, {"press", "MenuManager.On_Click_Result_Lose_Close"});
    EXPECT_TRUE(g.isHideSeek) << "the hider shows where it was for a while";
    ok(d, {"wait", 6});
    expectNoPlay(g);
    EXPECT_FALSE(hider->isHideSeek);
    EXPECT_EQ(hider->requestType, RequestType::None);
}

}  // namespace
