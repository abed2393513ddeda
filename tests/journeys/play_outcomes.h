// The four plays played to their results, won, lost or drawn, whichever way
// they are started: the animal card and the collection's rows share them. Each
// checks the price paid, the countdown, what the result card pays and records,
// and that closing it gives the field back.
#pragma once

#include <algorithm>
#include <cmath>

#include "play_steps.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"

namespace plays {

inline constexpr double kRich = 1e9;
inline constexpr float kSlow = 1.0f;  // a runner held back, so the race has a known winner

inline save::MyAnimal saved(int serial) {
    for (const save::MyAnimal& a : DataManager::Instance()->user.myAnimals)
        if (a.unum == serial) return a;
    return {};
}

// A press is a touch, and a touch earns its tap income: the price is what else went.
inline void expectPaid(double before, double price) {
    const globalData& g = globalData::Instance();
    EXPECT_NEAR(g.userLv_TotalExp, before - price, g.heartUnitCount_Click + g.heartUnitCount + 1);
}

inline bool resultShown(quenlory::Driver& d) {
    return shown(d, "Canvas/plays/win") || shown(d, "Canvas/plays/lose");
}

// A won play's card is cheered with a burst of confetti while it is fresh.
inline void expectConfetti(quenlory::Driver& d) {
    qe::GameObject* confetti = d.engine().world().find("Canvas/plays/win/box/confetti");
    EXPECT_TRUE(confetti && confetti->childCount() > 0) << "no confetti over the win card";
}

// Closes the result card with its OK button and checks that the field is back to everyday life.
inline void closeResult(quenlory::Driver& d, const std::vector<int>& serials) {
    const bool won = shown(d, "Canvas/plays/win");
    ok(d,
       {"press", won ? "MenuManager.On_Click_Result_Win_Close" : "MenuManager.On_Click_Result_Lose_Close"});
    ok(d, {"wait", 6});
    const globalData& g = globalData::Instance();
    expectNoPlay(g);
    EXPECT_FALSE(g.isWinFlag || g.isWinFlag_TotalRace);
    EXPECT_TRUE(shown(d, "Canvas/rightMenu")) << "the menus come back";
    for (int serial : serials) {
        moveManager* m = animal(d, serial);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->inPlay()) << serial << " is still in a play, state "
                                  << static_cast<int>(m->animalState);
    }
}

// One play from its start to its close.
struct Play {
    enum Kind { Race, TotalRace, Battle, Seek } kind;
    bool village;
    enum Outcome { Win, Lose, Draw } outcome;
    const char* name;
};

// Where a play is started: the steps up to its menu, and the press on the play's own button.
struct Start {
    void (*open)(quenlory::Driver& d, int serial);
    void (*press)(quenlory::Driver& d, int serial, Play::Kind kind);
};

inline const Island kFamily = {
    .pets = {{1, 2, 1, "Mochi"}, {2, 6, 2, "Biscuit"}, {3, 12, 2, "Truffle"}, {4, 17, 2, "Clover"}},
    .notes = kRich,
    .playsOpen = true};

// The family races: serial 2 is backed; the others are held back for a win, it for a loss.
inline void playTotalRace(quenlory::Driver& d, const Play& p, const Start& start) {
    globalData& g = globalData::Instance();
    const save::MyAnimal before = saved(2);
    start.open(d, 2);
    const double price = g.animalRacePrice;
    const double notes = g.userLv_TotalExp;
    start.press(d, 2, Play::TotalRace);
    expectPaid(notes, price);  // the family race costs the race price
    EXPECT_TRUE(g.isTotalRace);
    EXPECT_TRUE(shown(d, "Canvas/plays/raceRecord"));
    for (int serial : {2, 3, 4}) {
        moveManager* m = animal(d, serial);
        EXPECT_TRUE(m->isTotalRace) << serial;
        if ((serial == 2) == (p.outcome == Play::Lose)) m->runSpeed = kSlow;
    }
    EXPECT_FALSE(animal(d, 1)->isTotalRace) << "a friend stays out of the family race";
    ok(d, {"wait", 2});
    EXPECT_EQ(ok(d, {"get", "MenuManager.raceCountdownText"}), "2");
    shot(d, std::string("total_race_countdown_") + p.name);
    ASSERT_TRUE(waitFor(d, 150, [&] { return resultShown(d); })) << "the family race never ended";
    ok(d, {"wait", 0.6});
    shot(d, std::string("total_race_result_") + p.name);
    moveManager* backed = animal(d, 2);
    const save::MyAnimal after = saved(2);
    if (p.outcome == Play::Win) {
        ASSERT_TRUE(shown(d, "Canvas/plays/win"));
        expectConfetti(d);
        const int each = p.village ? 4 : 2;
        EXPECT_EQ(after.faithExp, before.faithExp + 3 * each) << "three family members out of the pen";
        EXPECT_EQ(backed->faithExp, after.faithExp);
        EXPECT_EQ(after.battleWinCount, before.battleWinCount + 1);
        EXPECT_EQ(backed->battleWinCount, after.battleWinCount) << "the live count follows the saved one";
        EXPECT_EQ(after.winCount, before.winCount) << "a family race win is not a race win";
        const std::string text = ok(d, {"get", "MenuManager.winFaithExpText"}).get<std::string>();
        EXPECT_NE(text.find(" 3 X " + std::to_string(each) + " =" + std::to_string(3 * each)),
                  std::string::npos)
            << text;
        EXPECT_EQ(DataManager::Instance()->user.raceWin, 1);
        const float best = DataManager::Instance()->user.bestTimeforTotalRace;
        if (p.village) {
            EXPECT_GT(best, 0) << "the long course keeps its best time";
            EXPECT_EQ(DataManager::Instance()->user.bestTimeforTotalRaceUnum, 2);
        } else {
            EXPECT_EQ(best, 0) << "the short course keeps none";
        }
    } else {
        ASSERT_TRUE(shown(d, "Canvas/plays/lose"));
        EXPECT_EQ(after.faithExp, before.faithExp + 1);
        EXPECT_EQ(after.battleWinCount, before.battleWinCount);
        EXPECT_EQ(DataManager::Instance()->user.raceWin, 0);
    }
    closeResult(d, {1, 2, 3, 4});
    for (int serial : {2, 3, 4}) EXPECT_FALSE(animal(d, serial)->isTotalRace);
}

// A single race against two tinted rivals, held back for a win or outrunning a slowed racer.
inline void playRace(quenlory::Driver& d, const Play& p, const Start& start) {
    globalData& g = globalData::Instance();
    const save::MyAnimal before = saved(2);
    start.open(d, 2);
    const double notes = g.userLv_TotalExp;
    ok(d, {"events"});
    start.press(d, 2, Play::Race);
    expectPaid(notes, g.animalRacePrice);
    EXPECT_FALSE(shown(d, "Canvas/selectCard/card")) << "the card makes way for the race";
    EXPECT_FALSE(shown(d, "Canvas/rightMenu"));
    moveManager* racer = animal(d, 2);
    ASSERT_TRUE(waitFor(d, 30, [&] { return racer->raceObj.get() && racer->raceObj1.get(); }))
        << "no rivals at the start";
    for (qe::GameObject* o : {racer->raceObj.get(), racer->raceObj1.get()})
        if (p.outcome == Play::Win) o->get<moveManager>()->runSpeed = kSlow;
    if (p.outcome == Play::Lose) racer->runSpeed = kSlow;
    shot(d, std::string("race_start_") + p.name);
    ASSERT_TRUE(waitFor(d, 150, [&] { return resultShown(d); })) << "the race never ended";
    // Each beat of the countdown sounds as it drops in: three ticks, then the start. The
    // press that entered the racer ticked once before them.
    const qe::Value sounds = ok(d, {"events"})["effects"];
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), static_cast<int>(Sfx::RaceCountdown)), 1 + 3)
        << sounds;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), static_cast<int>(Sfx::RaceStart)), 1) << sounds;
    ok(d, {"wait", 0.6});
    shot(d, std::string("race_result_") + p.name);
    const save::MyAnimal after = saved(2);
    const bool won = p.outcome == Play::Win;
    ASSERT_EQ(shown(d, "Canvas/plays/win"), won);
    if (won) expectConfetti(d);
    EXPECT_EQ(after.faithExp, before.faithExp + (won ? (p.village ? 10 : 5) : 1));
    EXPECT_EQ(after.winCount, before.winCount + (won ? 1 : 0));
    EXPECT_EQ(racer->raceWinCount, after.winCount);
    EXPECT_EQ(DataManager::Instance()->user.bestTimeforRace > 0, won && p.village);
    EXPECT_EQ(racer->raceObj.get(), nullptr) << "the rivals are gone";
    closeResult(d, {1, 2});
}

// The battle: the player bets on its animal and cheers it with taps; seeded games are tried
// until one ends the way the case asks. A draw comes when the two never meet for fifty seconds.
inline void playBattle(const Play& p, const Start& start) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        quenlory::Driver d(options(seed));
        startIsland(d, kFamily);
        globalData& g = globalData::Instance();
        const save::MyAnimal before = saved(2), rivalBefore = saved(1);
        start.open(d, 2);
        const double notes = g.userLv_TotalExp;
        start.press(d, 2, Play::Battle);
        expectPaid(notes, g.animalBattlePrice);
        EXPECT_TRUE(g.isBattleReady);
        moveManager* picked = animal(d, 2);
        EXPECT_EQ(picked->battleOrder, 1);
        EXPECT_EQ(animal(d, 1)->battleOrder, 2) << "the first friend on the field is the opponent";
        ASSERT_TRUE(waitFor(d, 40, [&] { return shown(d, "Canvas/plays/battle"); })) << "no bet card";
        ok(d, {"wait", 0.4});
        shot(d, "battle_bet");
        ok(d, {"events"});
        EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_BattlePop_Win_1"}), true);
        ok(d, {"wait", 0.2});
        const qe::Value sounds = ok(d, {"events"})["effects"];
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 65), 1) << "the ring's bell starts the fight";
        if (p.outcome == Play::Draw)
            for (int serial : {1, 2}) animal(d, serial)->battleDis = 0;
        // The player cheers: ninety-five taps on the field.
        for (int tap = 0; tap < 95 && !resultShown(d); ++tap) {
            ok(d, {"tap", 640, 650});
            ok(d, {"wait", 0.1});
        }
        ASSERT_TRUE(waitFor(d, 80, [&] { return resultShown(d); })) << "the battle never ended";
        ok(d, {"wait", 0.6});
        const bool won = shown(d, "Canvas/plays/win");
        const bool draw = shown(d, "Canvas/plays/lose/box/draw");
        if (p.outcome == Play::Draw) {
            ASSERT_TRUE(draw) << "the two never met, yet it was decided";
        }
        if (draw != (p.outcome == Play::Draw) || won != (p.outcome == Play::Win)) continue;  // another seed
        shot(d, std::string("battle_result_") + p.name);
        if (won) expectConfetti(d);
        const save::MyAnimal after = saved(2);
        EXPECT_EQ(after.faithExp, before.faithExp + (won ? 8 : draw ? 0 : 1)) << "a draw changes nothing";
        EXPECT_EQ(after.battleWinCount, before.battleWinCount + (won ? 1 : 0));
        EXPECT_EQ(picked->battleWinCount, after.battleWinCount);
        EXPECT_EQ(saved(1).faithExp, rivalBefore.faithExp) << "the opponent gains nothing";
        EXPECT_EQ(DataManager::Instance()->user.battleWin, won ? 1 : 0);
        closeResult(d, {1, 2, 3, 4});
        return;
    }
    FAIL() << "no seed gave a " << p.name;
}

// Hide and seek: found with a tap on the hider, or not found in the minute.
inline void playSeek(quenlory::Driver& d, const Play& p, const Start& start) {
    globalData& g = globalData::Instance();
    const save::MyAnimal before = saved(1);
    start.open(d, 1);
    const double notes = g.userLv_TotalExp;
    start.press(d, 1, Play::Seek);
    expectPaid(notes, g.animalSeekPrice);
    ASSERT_TRUE(waitFor(d, 2, [&] { return shown(d, "Canvas/plays/seekStart"); }));
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_HideSeekPop_OK"}), true);
    ok(d, {"wait", 3});
    EXPECT_EQ(ok(d, {"get", "MenuManager.hideSeekRemainTime"}), "57 sec");
    moveManager* hider = animal(d, 1);
    EXPECT_TRUE(hider->isHideSeek);
    if (p.outcome == Play::Win) {
        // The player looks around the island until the hider is in view, and taps it.
        g.C_targetObj = &hider->gameObject();
        ok(d, {"wait", 3});
        shot(d, "seek_spotted");
        ok(d, {"tap", "moveManager#1"});
        ok(d, {"wait", 0.6});
        ASSERT_TRUE(shown(d, "Canvas/plays/win"));
        expectConfetti(d);
        const int gain = p.village ? 5 : 2;
        EXPECT_EQ(ok(d, {"get", "MenuManager.winFaithExpText"}), "+ " + std::to_string(gain));
        EXPECT_EQ(saved(1).faithExp, before.faithExp + gain);
        EXPECT_EQ(saved(1).winCount, before.winCount + 1);
        EXPECT_EQ(DataManager::Instance()->user.seekWin, 1);
        // The countdown of the game won says nothing more, however long the card stays up...
        ok(d, {"wait", 10});
        EXPECT_FALSE(shown(d, "Canvas/plays/lose"));
        closeResult(d, {1, 2});
        // ...nor in the next game, which has its own minute.
        start.open(d, 1);
        start.press(d, 1, Play::Seek);
        waitFor(d, 2, [&] { return shown(d, "Canvas/plays/seekStart"); });
        ok(d, {"press", "MenuManager.On_Click_HideSeekPop_OK"});
        ok(d, {"wait", 50});
        EXPECT_FALSE(shown(d, "Canvas/plays/lose")) << "an old countdown ended the new game";
        ASSERT_TRUE(waitFor(d, 12, [&] { return shown(d, "Canvas/plays/lose"); }));
    } else {
        ASSERT_TRUE(waitFor(d, 62, [&] { return shown(d, "Canvas/plays/lose"); }))
            << "no loss after the minute";
        EXPECT_EQ(saved(1).faithExp, before.faithExp + 1);
        ok(d, {"press", "MenuManager.On_Click_Result_Lose_Close"});
        ok(d, {"wait", 1});
        EXPECT_TRUE(shown(d, "seekCircle")) << "the ring shows where it hid";
        shot(d, "seek_where_it_hid");
        ok(d, {"wait", 5});
        EXPECT_FALSE(shown(d, "seekCircle"));
        expectNoPlay(g);
        EXPECT_FALSE(hider->inPlay());
        return;
    }
    closeResult(d, {1, 2});
}

// Plays one case to its close, on a fresh island (the battle tries seeds of its own).
inline void play(const Play& p, const Start& start) {
    if (p.kind == Play::Battle) {
        playBattle(p, start);
        return;
    }
    quenlory::Driver d(options());
    Island island = kFamily;
    island.village = p.village;
    startIsland(d, island);
    if (p.kind == Play::Race) playRace(d, p, start);
    if (p.kind == Play::TotalRace) playTotalRace(d, p, start);
    if (p.kind == Play::Seek) playSeek(d, p, start);
}

}  // namespace plays
