// The mission board as a player meets it: opened from the scroll at the top
// right, the day's missions claimed one by one and then the all-clear bonus;
// the board left open across midnight, and the new day found when it is shown
// again; achievements paid step by step; the quest line walked by its claim
// button to its end; the family quest paid once; and the board as it was left
// after the game is closed and started again.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "driver.h"
#include "journey.h"
#include "missions/mission_rules.h"
#include "platform/ui/widgets.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;

using journey::ok;

bool press(Driver& d, const char* handler, int arg) {
    qe::Value r = d.run(qe::Value{"press", handler, arg});
    EXPECT_TRUE(r["ok"].get<bool>()) << handler << " " << arg << " -> " << r.dump();
    return r["ok"].get<bool>() && r["value"].get<bool>();
}
bool press(Driver& d, const char* handler) {
    qe::Value r = d.run(qe::Value{"press", handler});
    EXPECT_TRUE(r["ok"].get<bool>()) << handler << " -> " << r.dump();
    return r["ok"].get<bool>() && r["value"].get<bool>();
}

bool shown(Driver& d, const std::string& path) {
    qe::GameObject* o = d.engine().world().find(path);
    return o != nullptr;
}

// A label's text, by a field of the board or by the label's path.
std::string text(Driver& d, const std::string& ref) {
    if (ref.find('/') == std::string::npos) return ok(d, {"get", ref}).get<std::string>();
    qe::GameObject* o = d.engine().world().find(ref);
    qe::Label* l = o ? o->get<qe::Label>() : nullptr;
    EXPECT_TRUE(l) << ref;
    return l ? l->text : std::string();
}

bool lit(Driver& d, const std::string& path) {
    qe::GameObject* o = d.engine().world().find(path);
    qe::Button* b = o ? o->get<qe::Button>() : nullptr;
    return b && b->interactable;
}

qe::Value animal(int unum, int species, int type) {
    return {{"id", species}, {"unum", unum}, {"type", type}, {"friendName", "Pip"}};
}

// A saved game started a minute after its last start, so no gift or offline reward covers the board.
void start(Driver& d, qe::Value save, const char* now) {
    globalData::Instance() = globalData{};  // the run-time record outlives a driver
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    save["myLevel"] = 3;
    save["homeLevel"] = 1;
    save["farmLevel_1"] = 1;
    if (!save.contains("questID")) save["questID"] = 5;
    if (!save.contains("myAnimals")) save["myAnimals"] = qe::Value::array({animal(1, 0, 1)});
    ok(d, {"pref", "KEY_SAVE_DATA_QUENLORY", save});
    ok(d, {"clock", now});
    ok(d, {"start"});
    ok(d, {"wait", 1});
}

void openBoard(Driver& d) {
    ASSERT_TRUE(press(d, "MenuManager.On_Click_Achievement"));
    ok(d, {"wait", 0.5});
    ASSERT_TRUE(shown(d, "Canvas/missionBoard/body/daily"));
}

void closeBoard(Driver& d) {
    ASSERT_TRUE(press(d, "MenuManager.On_Click_Achievement_Close"));
    ok(d, {"wait", 0.2});
}

const char* const kDaily = "Canvas/missionBoard/body/daily/d";

// The board keeps the camera still while it is open, and gives it back however it is
// closed: by its close button or by its own button pressed again.
TEST(Missions, TheBoardGivesTheCameraBackWhicheverWayItCloses) {
    for (const char* closer :
         {"MenuManager.On_Click_Achievement_Close", "MenuManager.On_Click_Achievement"}) {
        SCOPED_TRACE(closer);
        Driver d;
        start(d, {}, "2026-12-29 10:00:00");
        openBoard(d);
        EXPECT_TRUE(globalData::Instance().isPopMenu);
        ASSERT_TRUE(press(d, closer));
        ok(d, {"wait", 0.2});
        EXPECT_FALSE(shown(d, "Canvas/missionBoard"));
        EXPECT_FALSE(globalData::Instance().isPopMenu) << "the camera stays locked";
    }
}

TEST(Missions, EveryDailyMissionIsClaimedOnceAndTheBoardFindsTheNewDayWhenShownAgain) {
    Driver d;
    start(d,
          {{"lastLoginTime", "2026-12-29 23:54:00"},
           {"extra_1", 1000},
           {"extra_2", 73},
           {"extra_3", 1799},
           {"extra_4", 100},
           {"extra_5", 5}},
          "2026-12-29 23:55:00");
    DataManager* data = DataManager::Instance();
    openBoard(d);
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.1"), "73/50");
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.4"), "3/3") << "five videos read as the target";
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.5"), "0/5");

    // Playing on passes the half hour: the button lights on the next frames.
    ok(d, {"wait", 2});
    EXPECT_TRUE(ok(d, {"get", "missionManager.dailyGetReward.2"}).get<bool>());
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.2"), "30/30 Min");

    const double wood = data->user.woodAmount, acorns = data->user.acornAmount,
                 jewels = data->user.juwelAmount;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(press(d, "missionManager.On_Reward_Click", i));
        EXPECT_TRUE(shown(d, kDaily + std::to_string(i) + "/claim/clear"));
        EXPECT_TRUE(shown(d, kDaily + std::to_string(i) + "/effect"));
        ok(d, {"call", "missionManager.On_Reward_Click", i});  // a second claim pays nothing
    }
    EXPECT_EQ(text(d, "Canvas/missionBoard/body/daily/d0/effect/body/txtReward"), "1.000A");
    EXPECT_DOUBLE_EQ(data->user.woodAmount, wood + 2000);
    EXPECT_DOUBLE_EQ(data->user.acornAmount, acorns + 2000);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, jewels + 1);
    EXPECT_DOUBLE_EQ(globalData::Instance().woodCount, data->user.woodAmount);
    ok(d, {"wait", 2});
    EXPECT_FALSE(shown(d, "Canvas/missionBoard/body/daily/d0/effect")) << "the effect hides itself";
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.5"), "5/5");
    EXPECT_TRUE(press(d, "missionManager.On_DailyAllClearReward"));
    ok(d, {"call", "missionManager.On_DailyAllClearReward"});
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, jewels + 11);
    EXPECT_EQ(data->user.dailyClear, 1);

    // Left open across midnight the board keeps the time it fetched.
    ok(d, {"wait", 400, 0.25});
    EXPECT_EQ(data->user.extra_get_1, 1) << "the board has not fetched again";

    // Shown again after its period: it fetches, finds the new date and clears the day.
    closeBoard(d);
    openBoard(d);
    ok(d, {"wait", 0.1});
    EXPECT_EQ(data->user.extra_get_1, 0);
    EXPECT_EQ(data->user.dailyClear, 0);
    EXPECT_EQ(data->user.lastLoginTime.substr(0, 10), "2026-12-30");
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.0"), "0/1000");
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.5"), "0/5");
    // A button still lit from yesterday pays nothing and goes dark.
    const double before = data->user.woodAmount;
    ok(d, {"call", "missionManager.On_Reward_Click", 0});
    EXPECT_DOUBLE_EQ(data->user.woodAmount, before);
    EXPECT_FALSE(ok(d, {"get", "missionManager.dailyGetReward.0"}).get<bool>());
    EXPECT_FALSE(shown(d, "Canvas/missionBoard/body/daily/d0/claim/clear"));
}

TEST(Missions, TheDayCheckComparesTheWholeDateAndTrustsNoClockBeforeItsFirstFetch) {
    // The same day of the month in a later month is a new day.
    {
        Driver d;
        start(d, {{"lastLoginTime", "2026-11-05 09:00:00"}, {"extra_get_1", 1}}, "2026-11-05 09:01:00");
        ok(d, {"clock", "2026-12-05 09:00:00"});
        openBoard(d);
        EXPECT_EQ(DataManager::Instance()->user.extra_get_1, 0);
    }
    // Without a network the board finds no day at all; the day's missions stay claimable.
    {
        Driver d;
        start(d, {{"lastLoginTime", "2026-12-29 09:00:00"}, {"extra_2", 50}}, "2026-12-29 09:01:00");
        ok(d, {"offline", true});
        ok(d, {"clock", "2026-12-31 09:00:00"});
        openBoard(d);
        EXPECT_EQ(ok(d, {"get", "missionManager.currentLoginTime"}), "0001-01-01 00:00:00");
        EXPECT_EQ(text(d, "missionManager.dailyAmountText.1"), "50/50");
        EXPECT_TRUE(press(d, "missionManager.On_Reward_Click", 1));
        EXPECT_EQ(DataManager::Instance()->user.extra_get_2, 1);
    }
}

TEST(Missions, AnAchievementPaysOneStepPerClaimUntilItsFifthIsTaken) {
    Driver d;
    start(d,
          {{"achievement_1", 20000}, {"achievement_10", 50}, {"achievement_get_10", 4}, {"juwelAmount", 0}},
          "2026-12-29 10:00:00");
    DataManager* data = DataManager::Instance();
    openBoard(d);
    EXPECT_TRUE(press(d, "missionManager.On_Click_ToatalMissionTab"));
    EXPECT_EQ(text(d, "missionManager.totalAmountText.0"), "20000/5000");
    EXPECT_EQ(text(d, "Canvas/missionBoard/body/achievements/content/a0/claim/txtReward/Text"), "+10");
    // 20000 passes three targets: three claims, one step each.
    for (int step = 1; step <= 3; ++step)
        EXPECT_TRUE(press(d, "missionManager.On_Click_TotalMissionReward", 0));
    ok(d, {"call", "missionManager.On_Click_TotalMissionReward", 0});
    EXPECT_EQ(data->user.achievement_get_1, 3);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, 10 + 10 + 20);
    EXPECT_EQ(text(d, "missionManager.totalAmountText.0"), "20000/50000");
    EXPECT_FALSE(ok(d, {"get", "missionManager.totalGetReward.0"}).get<bool>());
    for (int star = 1; star <= 5; ++star) {
        qe::GameObject* o = d.engine().world().find(
            "Canvas/missionBoard/body/achievements/content/a0/stars/star" + std::to_string(star));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->get<qe::Image>()->color.r == 0, star <= 3) << "green for a step taken, star " << star;
    }

    EXPECT_TRUE(press(d, "missionManager.On_Click_TotalMissionReward", 9));
    EXPECT_EQ(data->user.achievement_get_10, 5);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, 40 + 300);
    EXPECT_EQ(text(d, "missionManager.totalAmountText.9"), "50/50");
    EXPECT_TRUE(shown(d, "Canvas/missionBoard/body/achievements/content/a9/claim/imgCheck"));
    ok(d, {"call", "missionManager.On_Click_TotalMissionReward", 9});
    EXPECT_EQ(data->user.achievement_get_10, 5);
}

TEST(Missions, TheQuestLineIsWalkedByItsClaimButtonToAFinishedCard) {
    Driver d;
    start(d,
          {{"questID", 2},
           {"juwelAmount", 0},
           {"myAnimals", qe::Value::array({animal(1, 0, 1), animal(2, 0, 2), animal(3, 1, 3)})}},
          "2026-12-29 10:00:00");
    DataManager* data = DataManager::Instance();
    globalData& g = globalData::Instance();
    openBoard(d);
    EXPECT_TRUE(press(d, "missionManager.On_Click_QuestTab"));
    const std::string card = "Canvas/missionBoard/body/quests/card/";
    EXPECT_EQ(text(d, card + "txtName"), "Two chicken friends");
    EXPECT_EQ(text(d, card + "number/txtNumber"), "2/25");
    ok(d, {"wait", 0.2});
    EXPECT_TRUE(shown(d, card + "story/q2")) << "Hazel tells the quest's story";
    EXPECT_FALSE(shown(d, card + "story/q3"));
    EXPECT_EQ(text(d, card + "conditions/condition1/ImgInfoRect/txtAmount"), "(2/2)")
        << "family counts as friend";
    EXPECT_FALSE(shown(d, card + "conditions/condition2"));

    const double notes = g.userLv_TotalExp;
    EXPECT_TRUE(press(d, "missionManager.On_Click_Reward"));
    EXPECT_GE(g.userLv_TotalExp, notes + 5e6);
    EXPECT_EQ(data->user.questID, 3);
    EXPECT_TRUE(shown(d, card + "story/q3")) << "and goes on with the next one";
    // Quest 3 wants a chick friend: the drawn chick does not count.
    EXPECT_EQ(text(d, card + "conditions/condition1/ImgInfoRect/txtAmount"), "(0/1)");
    EXPECT_FALSE(lit(d, card + "btnBGM"));
    ok(d, {"call", "missionManager.On_Click_Reward"});
    EXPECT_EQ(data->user.questID, 3) << "a claim tests the quest again";

    // A chick befriended while the board is open redraws the card; its jewels bring the notice.
    ok(d, {"set", "DataManager.user.myAnimals.2.type", 1});
    ok(d, {"call", "missionManager.Quest_Normal", 3});
    EXPECT_TRUE(press(d, "missionManager.On_Click_Reward"));
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, 5);
    EXPECT_TRUE(shown(d, "Canvas/rewardNotice"));

    // Past the last quest (the table's closing row, then an id with no row at all) the card says the
    // line is done, and its claim pays nothing.
    ok(d, {"press", "rewardNoticeManager.On_Click_OK"});
    for (int id : {26, 27}) {
        SCOPED_TRACE(id);
        g.currentQuestId = id;
        data->UpdateData_userQuest(id);
        openBoard(d);
        EXPECT_TRUE(press(d, "missionManager.On_Click_QuestTab"));
        EXPECT_TRUE(shown(d, card + "done"));
        EXPECT_FALSE(shown(d, card + "btnBGM"));
        EXPECT_FALSE(shown(d, card + "number"));
        EXPECT_FALSE(shown(d, card + "effect")) << "the notice closed the board within the effect's time";
        EXPECT_FALSE(shown(d, "Canvas/missionBoard/body/tabs/quests/badge"));
        EXPECT_EQ(text(d, card + "txtName"), "The island is yours");
        ok(d, {"call", "missionManager.On_Click_Reward"});
        EXPECT_EQ(data->user.questID, id);
        EXPECT_DOUBLE_EQ(data->user.juwelAmount, 5);
        closeBoard(d);
    }
}

TEST(Missions, TheFamilyQuestListsTheIslandSpeciesAndPaysTenCowsOnce) {
    Driver d;
    qe::Value animals = qe::Value::array();
    for (int species = 0; species < 22; ++species) animals.push_back(animal(species + 1, species, 2));
    animals.push_back(animal(40, 0, 2));   // a second hen counts once
    animals.push_back(animal(41, 22, 2));  // a fox is not on the list
    start(d, {{"myAnimals", animals}}, "2026-12-29 10:00:00");
    openBoard(d);
    EXPECT_TRUE(press(d, "missionManager.On_Click_QuestTab"));
    EXPECT_EQ(text(d, "missionManager.familyAmount"), "(22/22)");
    EXPECT_EQ(d.engine().world().find("Canvas/missionBoard/body/quests/family/list/content")->childCount(),
              22u);
    const size_t owned = DataManager::Instance()->user.myAnimals.size();
    EXPECT_TRUE(lit(d, "Canvas/missionBoard/body/quests/family/claim"));
    EXPECT_TRUE(missions::familyQuestReady());
    EXPECT_TRUE(shown(d, "Canvas/missionBoard/body/tabs/quests/badge"));

    // Should the pig be family no more while the album is open, its lit button pays nothing.
    ok(d, {"set", "DataManager.user.myAnimals.12.type", 1});
    EXPECT_FALSE(missions::familyQuestReady());
    ok(d, {"call", "missionManager.On_Click_FamilyQuestClear"});
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), owned);
    EXPECT_FALSE(lit(d, "Canvas/missionBoard/body/quests/family/claim"));

    ok(d, {"set", "DataManager.user.myAnimals.12.type", 2});
    EXPECT_TRUE(press(d, "missionManager.On_Click_QuestTab"));
    EXPECT_TRUE(press(d, "missionManager.On_Click_FamilyQuestClear"));
    ok(d, {"call", "missionManager.On_Click_FamilyQuestClear"});
    const auto& mine = DataManager::Instance()->user.myAnimals;
    ASSERT_EQ(mine.size(), owned + 10);
    for (size_t i = owned; i < mine.size(); ++i) EXPECT_EQ(mine[i].id, 21);
    EXPECT_EQ(DataManager::Instance()->user.familyQuestClear, 1);
    EXPECT_FALSE(missions::familyQuestReady());
    EXPECT_FALSE(lit(d, "Canvas/missionBoard/body/quests/family/claim"));
    EXPECT_TRUE(shown(d, "Canvas/missionBoard/body/quests/family/claim/clear"));
}

TEST(Missions, TheBoardReopensAfterARestartAsItWasLeft) {
    char folder[] = "/tmp/quenlory-missions-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    quenlory::DriverOptions options;
    options.dataFolder = folder;
    {
        Driver d(options);
        start(d,
              {{"lastLoginTime", "2026-12-29 10:00:00"},
               {"extra_1", 1000},
               {"achievement_1", 5000},
               {"questID", 1}},
              "2026-12-29 10:01:00");
        openBoard(d);
        EXPECT_TRUE(press(d, "missionManager.On_Reward_Click", 0));
        EXPECT_TRUE(press(d, "missionManager.On_Click_ToatalMissionTab"));
        EXPECT_TRUE(press(d, "missionManager.On_Click_TotalMissionReward", 0));
        EXPECT_TRUE(press(d, "missionManager.On_Click_QuestTab"));
        EXPECT_TRUE(press(d, "missionManager.On_Click_Reward"));
    }
    globalData::Instance() = globalData{};
    Driver d(options);
    ok(d, {"clock", "2026-12-29 10:03:00"});
    ok(d, {"start"});
    ok(d, {"wait", 1});
    openBoard(d);
    EXPECT_TRUE(shown(d, std::string(kDaily) + "0/claim/clear")) << "claimed this morning";
    EXPECT_FALSE(lit(d, std::string(kDaily) + "0/claim"));
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.0"), "1000/1000");
    EXPECT_EQ(text(d, "missionManager.dailyAmountText.5"), "1/5");
    EXPECT_TRUE(press(d, "missionManager.On_Click_ToatalMissionTab"));
    EXPECT_EQ(text(d, "missionManager.totalAmountText.0"), "5000/10000");
    EXPECT_FALSE(lit(d, "Canvas/missionBoard/body/achievements/content/a0/claim"));
    EXPECT_TRUE(press(d, "missionManager.On_Click_QuestTab"));
    EXPECT_EQ(text(d, "Canvas/missionBoard/body/quests/card/txtName"), "Two chicken friends");
    d.shutdown();
    std::filesystem::remove_all(folder);
}

}  // namespace
