// The plays in the real game: a battle from the ring to the bet, the fight, the
// result card and its close; hide and seek from the start card through a whole
// countdown that ends unfound. After each close no play is left running and
// the animals are back in their everyday life.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

constexpr float kStep = 0.5f;

qe::Value ok(quenlory::Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

moveManager* animal(quenlory::Driver& d, int serial) {
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->animal_Unum == serial && !m->isClone) return m;
    return nullptr;
}

bool shown(quenlory::Driver& d, const char* path) {
    qe::GameObject* o = d.engine().world().find(path);
    return o && o->activeInHierarchy();
}

template <class Done>
bool waitFor(quenlory::Driver& d, float seconds, Done done) {
    for (float t = 0; t < seconds && !done(); t += kStep) ok(d, {"wait", kStep});
    return done();
}

void shot(quenlory::Driver& d, const std::string& name) {
    if (const char* dir = std::getenv("QUENLORY_SHOTS"))
        ok(d, {"shot", std::string(dir) + "/" + name + ".png"});
}

void startIsland(quenlory::Driver& d) {
    auto pet = [](int unum, int id, int type, const char* name) {
        return qe::Value{
            {"id", id},          {"unum", unum},
            {"type", type},      {"friendName", name},
            {"faithExp", 30},    {"lastTime", 0},
            {"fieldInCount", 0}, {"lastPosition", {{"x", 0.5 + unum}, {"y", 0.55}, {"z", -1.5}}}};
    };
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 6},
            {"questID", 5},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array({pet(1, 2, 1, "Mochi"), pet(2, 6, 2, "Biscuit")})}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    // Each game of this process starts from a fresh run-time record.
    globalData& g = globalData::Instance();
    const std::string language = g.sysLang;
    g = globalData();
    g.sysLang = language;
    ok(d, {"start"});
    ok(d, {"wait", 5});
}

// Nothing of a play is left once its result is closed.
void expectNoPlay(const globalData& g) {
    EXPECT_FALSE(g.isRace || g.isBattle || g.isTotalRace || g.isHideSeek || g.isHideSeekSuccess);
    EXPECT_FALSE(g.isHideFailWait || g.isBattleStart || g.isBattleReady || g.isPopMenuForClick);
    EXPECT_EQ(g.battleAnimal_1.get(), nullptr);
    EXPECT_EQ(g.battleAnimal_2.get(), nullptr);
    EXPECT_EQ(g.hideSeekObj.get(), nullptr);
}

TEST(PlaysOnTheIsland, ABattleIsBetOnFoughtShownAndClosed) {
    quenlory::DriverOptions options;
    options.language = std::getenv("QUENLORY_LANG") ? std::getenv("QUENLORY_LANG") : "en";
    quenlory::Driver d(options);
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
    quenlory::DriverOptions options;
    options.language = std::getenv("QUENLORY_LANG") ? std::getenv("QUENLORY_LANG") : "en";
    quenlory::Driver d(options);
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
