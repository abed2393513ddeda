// A day on a small island through real taps only: the carrot plot ripens and is
// picked, the chicken asks, is fed, pays its acorns and grows fond enough to
// become a friend; the game is closed and opened again, and everything is as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "driver.h"
#include "journey.h"
#include "field/animal/move_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/tables.h"
#include "steps.h"

namespace {

constexpr float kStep = 0.5f;
constexpr float kPatience = 600;  // game seconds to wait for a plot or a bubble
constexpr int kChicken = 0;
constexpr int kSerial = 1;
// A visitor becomes a friend at half its species' faith scale.
const int kFriendAt = loadTable<animalData>("Data/animalData").sheets[0].list[kChicken].maxFaith / 2;
const int kFaithBefore = kFriendAt - 1;

using journey::ok;
using journey::onScreen;
using journey::startGame;

bool waitFor(quenlory::Driver& d, const std::function<bool()>& done) {
    for (int i = stepsFor(kPatience, kStep); i > 0; --i) {
        if (done()) return true;
        d.wait(kStep);
    }
    return done();
}

// A small island of level 2 with one animal, opened on the morning of the test day.
void startWith(quenlory::Driver& d, const qe::Value& animal) {
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 2},
            {"questID", 3},
            {"farmLevel_1", 1},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array({animal})}}});
    startGame(d, "2026-12-29 10:00:00");
}

// How often an effect played since the last look.
long played(quenlory::Driver& d, Sfx effect) {
    const qe::Value effects = ok(d, {"events"})["effects"];
    return std::count(effects.begin(), effects.end(), static_cast<int>(effect));
}

TEST(Journey, FromThePlotToAFriendAndBackAfterARestart) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenlory-harvest-journey";
    std::filesystem::remove_all(folder);
    save::User before;
    {
        quenlory::Driver d(quenlory::DriverOptions{folder.string()});
        startWith(d, {{"id", kChicken},
                      {"unum", kSerial},
                      {"type", Relation::Visitor},
                      {"faithExp", kFaithBefore},
                      {"lastTime", 0},
                      {"fieldInCount", 0}});
        globalData& g = globalData::Instance();
        DataManager& data = *DataManager::Instance();

        // The carrot plot ripens; its bubble picks the harvest into the stock. The bubble
        // rises a little before the crop can be picked, so the player taps until it is.
        ASSERT_TRUE(waitFor(d, [&] {
            if (!onScreen(d, "displayManager.On_Click_Get")) return false;
            ok(d, {"press", "displayManager.On_Click_Get"});
            return g.farmFood_Remain_1 > 0;
        })) << "the plot never ripened";
        EXPECT_DOUBLE_EQ(data.user.farm_1_Amount, g.farmFood_Remain_1) << "the harvest is saved";
        EXPECT_EQ(g.dailyGetFarm, 1) << "the day's harvests count it";

        // The chicken asks for carrots; a tap on it serves them from the stock.
        moveManager* m = nullptr;
        ASSERT_TRUE(waitFor(d, [&] {
            for (moveManager* a : d.engine().world().findComponents<moveManager>())
                if (a->animal_Unum == kSerial) m = a;
            return m && m->isRequest && m->requestType == RequestType::Farm1;
        })) << "the chicken never asked for carrots";
        const double stock = g.farmFood_Remain_1;
        const double acorns = g.acornCount;
        ok(d, {"tap", "moveManager#" + std::to_string(kSerial)});
        EXPECT_LT(g.farmFood_Remain_1, stock) << "the meal comes out of the stock";
        ok(d, {"events"});

        // After the meal: acorns, faith, and a friend.
        ASSERT_TRUE(waitFor(d, [&] { return m->faithExp > kFaithBefore; })) << "the meal never ended";
        EXPECT_GT(g.acornCount, acorns);
        EXPECT_GE(m->faithExp, kFriendAt);
        ASSERT_TRUE(waitFor(d, [&] { return m->statusType == Relation::Friend; }));
        ok(d, {"wait", 0.2});
        EXPECT_NE(d.engine().world().find("Canvas/familyPopTR/friendPop"), nullptr)
            << "the new friend's card";
        EXPECT_EQ(played(d, Sfx::Promotion), 1) << "the card's arrival sounds the promotion, once";
        ASSERT_EQ(data.user.myAnimals.size(), 1u);
        EXPECT_EQ(data.user.myAnimals[0].type, Relation::Friend);
        EXPECT_EQ(data.user.myAnimals[0].faithExp, m->faithExp);
        before = data.user;
        d.shutdown();
    }
    {
        // Opened again a minute later.
        quenlory::Driver d(quenlory::DriverOptions{folder.string()});
        startGame(d, "2026-12-29 10:30:00");
        const save::User& after = DataManager::Instance()->user;
        EXPECT_EQ(after.farm_1_Amount, before.farm_1_Amount);
        EXPECT_EQ(after.acornAmount, before.acornAmount);
        EXPECT_GE(after.myLevel_exp, before.myLevel_exp);
        ASSERT_EQ(after.myAnimals.size(), 1u);
        EXPECT_EQ(after.myAnimals[0].type, Relation::Friend);
        EXPECT_EQ(after.myAnimals[0].faithExp, before.myAnimals[0].faithExp);
        int onField = 0;
        for (moveManager* a : d.engine().world().findComponents<moveManager>())
            if (a->animal_Unum == kSerial && !a->isClone) {
                ++onField;
                EXPECT_EQ(a->statusType, Relation::Friend);
                EXPECT_EQ(a->faithExp, before.myAnimals[0].faithExp);
            }
        EXPECT_EQ(onField, 1) << "the friend is back on the field";
        d.shutdown();
    }
    std::filesystem::remove_all(folder);
}

// A ripe plot's bubble fades in with the harvest-ready sound, and a tap on it collects with
// the one collect sound (the bubble itself makes none).
TEST(Journey, APlotsBubbleSoundsOnceAsItRisesAndOnceWhenTapped) {
    quenlory::Driver d;
    // A family member alone: it asks without the request sound.
    startWith(d, {{"id", kChicken}, {"unum", kSerial}, {"type", Relation::Family}});
    globalData& g = globalData::Instance();
    ASSERT_FALSE(onScreen(d, "displayManager.On_Click_Get"));
    g.farmWood_Get = 0;  // the wood pile's bubble stays down meanwhile
    ok(d, {"events"});
    g.farmFood_Get_1 = 1000;
    ok(d, {"wait", 0.3});
    ASSERT_TRUE(onScreen(d, "displayManager.On_Click_Get"));
    EXPECT_EQ(played(d, Sfx::FarmReady), 1);
    EXPECT_EQ(ok(d, {"press", "displayManager.On_Click_Get"}), true);
    EXPECT_EQ(played(d, Sfx::Collect), 1);
    EXPECT_GT(g.farmFood_Remain_1, 0);
}

}  // namespace
