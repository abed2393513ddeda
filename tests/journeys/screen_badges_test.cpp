// The badges as a player sees them: the adoption button is marked while a new
// species waits that the notes can pay, and the mark goes once the adoption has
// spent them; the buildings button is marked while a level-up is paid for, and
// the mark goes once the level-up has spent the stock.
#include <gtest/gtest.h>

#include "journey.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;

using journey::ok;

qe::Value chicken(int unum) {
    return {{"id", 0}, {"unum", unum}, {"type", 1}, {"friendName", "Pip"}};
}

// Two chickens and farm 1 at level 2 let the shop offer the chick; a third
// animal costs 25.4 million notes, a fourth 78 million. Quest 2 (two chicken
// friends) is done and waits on the board; quest 3 wants a chick.
void start(Driver& d, double notes, double acorns, double wood, int quest = 2, int requestsServed = 0) {
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 4},
            {"homeLevel", 3},
            {"farmLevel_1", 2},
            {"farmLevel_2", 1},
            {"farmLevel_3", 1},
            {"mineLevel", 1},
            {"indianLevel", 1},
            {"rainLevel", 1},
            {"sakuraLevel", 1},
            {"noteLevel", 1},
            {"questID", quest},
            {"achievement_1", requestsServed},
            {"myLevel_exp", notes},
            {"acornAmount", acorns},
            {"woodAmount", wood},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array({chicken(1), chicken(2)})}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 3});
}

// A badge is shown when its "!" is among the texts on the screen.
bool markShown(Driver& d, const std::string& badge) {
    const qe::Value screen = ok(d, {"screen"});
    for (const qe::Value& c : screen["texts"])
        if (c["path"].get<std::string>().starts_with(badge)) return true;
    return false;
}

bool badgeShown(Driver& d, const char* button) {
    return markShown(d, std::string("Canvas/rightMenu/") + button + "/badge");
}

TEST(ScreenBadges, TheAdoptionMarkShowsWhileTheNotesBuyANewSpeciesAndGoesWhenTheyAreSpent) {
    Driver d;
    start(d, 3e7, 0, 0);
    EXPECT_TRUE(badgeShown(d, "adopt")) << "the chick can be adopted";
    EXPECT_FALSE(badgeShown(d, "build")) << "nothing to build without acorns and wood";

    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_AnimalBuy"}).get<bool>());
    ok(d, {"wait", 0.3});
    EXPECT_TRUE(ok(d, {"press", "animalCollectUI_Buy.OnClickComplete_all", 1}).get<bool>());
    ok(d, {"wait", 8});
    ASSERT_EQ(DataManager::Instance()->user.myAnimals.size(), 3u) << "the chick came out of the cave";
    ok(d, {"press", "rewardNoticeManager.On_Click_OK"});
    ok(d, {"wait", 1.5});
    EXPECT_LT(globalData::Instance().userLv_TotalExp, globalData::Instance().animalBuyPrice);
    EXPECT_FALSE(badgeShown(d, "adopt")) << "the notes left do not buy the next animal";
}

TEST(ScreenBadges, TheBuildingsMarkShowsWhileALevelUpIsPaidForAndGoesWhenItIsBought) {
    Driver d;
    // Farm 1 at level 2 costs 58 acorns and 58 wood; at level 3, 110 of each; the home, 165 and 221.
    start(d, 0, 100, 100);
    EXPECT_TRUE(badgeShown(d, "build"));
    EXPECT_FALSE(badgeShown(d, "adopt"));

    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_TotalBuild"}).get<bool>());
    ok(d, {"wait", 0.5});
    EXPECT_TRUE(ok(d, {"press", "buildCollectManager.On_Click_Upgrade_Farm_1"}).get<bool>());
    ASSERT_EQ(DataManager::Instance()->user.farmLevel_1, 3);
    EXPECT_TRUE(ok(d, {"press", "buildCollectManager.On_Click_Close"}).get<bool>());
    ok(d, {"wait", 1.5});
    EXPECT_FALSE(badgeShown(d, "build")) << "the 42 acorns and wood left pay for nothing";

    // The stock grown again, the next level of farm 1 is paid for.
    ok(d, {"set", "globalData.acornCount", 120});
    ok(d, {"set", "globalData.woodCount", 120});
    ok(d, {"wait", 1.2});
    EXPECT_TRUE(badgeShown(d, "build"));
}

TEST(ScreenBadges, TheMissionMarksShowWhileAnAchievementWaitsAndGoWhenItIsClaimed) {
    Driver d;
    start(d, 0, 0, 0, 3, 5000);  // 5000 requests served: the first step of the first achievement
    EXPECT_TRUE(markShown(d, "Canvas/missionButton/badge"));

    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Achievement"}).get<bool>());
    ok(d, {"wait", 1.2});
    EXPECT_TRUE(markShown(d, "Canvas/missionBoard/body/tabs/achievements/badge"));
    EXPECT_FALSE(markShown(d, "Canvas/missionBoard/body/tabs/daily/badge"));
    EXPECT_FALSE(markShown(d, "Canvas/missionBoard/body/tabs/quests/badge")) << "quest 3 wants a chick";

    EXPECT_TRUE(ok(d, {"press", "missionManager.On_Click_ToatalMissionTab"}).get<bool>());
    EXPECT_TRUE(ok(d, {"press", "missionManager.On_Click_TotalMissionReward", 0}).get<bool>());
    ASSERT_EQ(DataManager::Instance()->user.achievement_get_1, 1);
    ok(d, {"wait", 1.2});
    EXPECT_FALSE(markShown(d, "Canvas/missionBoard/body/tabs/achievements/badge"))
        << "the next step wants 10000";
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Achievement_Close"}).get<bool>());
    ok(d, {"wait", 1.2});
    EXPECT_FALSE(markShown(d, "Canvas/missionButton/badge"));
}

}  // namespace
