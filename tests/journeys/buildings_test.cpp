// A well-stocked island opens everything the buildings panel offers through real taps from the right menu on:
// farm 2, farm 3, the village, the mine and the ranch, each with its glide and its notice, and the home goes
// up a level; the game is closed and opened again, and the balances and levels are as the panel showed them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "driver.h"
#include "journey.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

constexpr int kDog = 6, kHorse = 17;

using journey::ok;
using journey::onScreen;
using journey::startGame;

// The buildings button of the right menu, unfolding the menu first when it is folded away.
void openPanel(quenlory::Driver& d) {
    if (!onScreen(d, "MenuManager.On_Click_TotalBuild")) ok(d, {"press", "MenuManager.On_Click_RightBtn"});
    ok(d, {"wait", 0.5});
    ASSERT_TRUE(ok(d, {"press", "MenuManager.On_Click_TotalBuild"}).get<bool>());
    ok(d, {"wait", 0.5});
    ASSERT_TRUE(ok(d, {"get", "buildCollectManager.buildCollectPop"}).get<bool>());
}

qe::Value animal(int id, int unum) {
    return {{"id", id}, {"unum", unum}, {"type", 1}, {"faithExp", 5}, {"lastTime", 0}, {"fieldInCount", 0}};
}

TEST(Journey, OpensEveryBuildingThroughThePanelAndFindsItAllAfterARestart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "quenlory-buildings-journey";
    std::filesystem::remove_all(folder);
    save::User before;
    std::string homeLevelShown;
    {
        quenlory::Driver d(quenlory::DriverOptions{folder.string()});
        ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
        ok(d, {"pref",
               "KEY_SAVE_DATA_QUENLORY",
               {{"myLevel", 8},
                {"questID", 3},
                {"homeLevel", 20},
                {"farmLevel_1", 10},
                {"farmLevel_2", 20},
                {"farmLevel_3", 30},
                {"acornAmount", 3.0e6},
                {"woodAmount", 3.0e6},
                {"farm_1_Amount", 15000},
                {"farm_2_Amount", 60000},
                {"farm_3_Amount", 120000},
                {"cowCount", 1},
                {"bonusIndex", 19},
                {"lastLoginTime", "2026-12-29 09:58:00"},
                {"myAnimals", qe::Value::array({animal(kDog, 1), animal(kHorse, 2)})}}});
        startGame(d, "2026-12-29 10:00:00");
        DataManager& data = *DataManager::Instance();
        globalData& g = globalData::Instance();

        struct Step {
            const char* handler;
            int save::User::*flag;
            bool area;  // an area ends with the fireworks and a notice
        };
        const Step steps[] = {
            {"buildCollectManager.On_Click_OpenFarm2", &save::User::openFarm_2, false},
            {"buildCollectManager.On_Click_OpenFarm3", &save::User::openFarm_3, false},
            {"buildCollectManager.On_Click_OpenIndian", &save::User::openIndian, true},
            {"buildCollectManager.On_Click_OpenMine", &save::User::openMine, true},
            {"buildCollectManager.On_Click_OpenGreen", &save::User::openGreen, true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.handler);
            openPanel(d);
            ok(d, {"events"});
            ASSERT_TRUE(ok(d, {"press", s.handler}).get<bool>());
            const qe::Value effects = ok(d, {"events"})["effects"];
            // An area also sends up its fireworks, with their sound.
            for (int sound : s.area ? std::vector<int>{67, 68} : std::vector<int>{97})
                EXPECT_NE(std::find(effects.begin(), effects.end(), sound), effects.end())
                    << sound << " in " << effects.dump();
            EXPECT_EQ(data.user.*s.flag, 1);
            EXPECT_FALSE(ok(d, {"get", "buildCollectManager.buildCollectPop"}).get<bool>())
                << "closed for the glide";
            if (s.area) {
                ok(d, {"wait", 4.5});
                ASSERT_TRUE(onScreen(d, "rewardNoticeManager.On_Click_OK"))
                    << "the opening ends with its notice";
                ok(d, {"press", "rewardNoticeManager.On_Click_OK"});
            } else {
                ok(d, {"wait", 1});
            }
        }
        EXPECT_DOUBLE_EQ(data.user.farm_1_Amount, 5000);
        EXPECT_DOUBLE_EQ(data.user.farm_2_Amount, 10000);
        EXPECT_DOUBLE_EQ(data.user.farm_3_Amount, 20000);

        // The home bonus at level 20, then a level-up; the panel stays for both.
        openPanel(d);
        const double acorns = g.acornCount;
        ok(d, {"press", "buildCollectManager.On_Click_Bonus"});
        EXPECT_DOUBLE_EQ(g.acornCount, acorns + 10000);
        ok(d, {"press", "buildCollectManager.On_Click_Upgrade_Home"});
        EXPECT_EQ(data.user.homeLevel, 21);
        homeLevelShown = ok(d, {"get", "buildCollectManager.home_level"}).get<std::string>();
        EXPECT_EQ(homeLevelShown, "Lv.21");
        ok(d, {"press", "buildCollectManager.On_Click_Close"});
        ok(d, {"wait", 1.5});
        before = data.user;
    }
    {
        quenlory::Driver d(quenlory::DriverOptions{folder.string()});
        startGame(d, "2026-12-29 10:05:00");
        const save::User& after = DataManager::Instance()->user;
        for (auto flag : {&save::User::openFarm_2, &save::User::openFarm_3, &save::User::openIndian,
                          &save::User::openMine, &save::User::openGreen})
            EXPECT_EQ(after.*flag, 1);
        EXPECT_EQ(after.homeLevel, before.homeLevel);
        EXPECT_EQ(after.bonusIndex, 39);
        EXPECT_DOUBLE_EQ(after.acornAmount, before.acornAmount);
        EXPECT_DOUBLE_EQ(after.woodAmount, before.woodAmount);
        EXPECT_DOUBLE_EQ(after.farm_1_Amount, before.farm_1_Amount);
        openPanel(d);
        EXPECT_EQ(ok(d, {"get", "buildCollectManager.home_level"}).get<std::string>(), homeLevelShown);
        for (const char* page :
             {"openFarm2Abilty", "openFarm3Abilty", "openIndianAbilty", "openMineAbilty", "openGreenAbilty"})
            EXPECT_TRUE(ok(d, {"get", std::string("buildCollectManager.") + page}).get<bool>()) << page;
        EXPECT_FALSE(onScreen(d, "buildCollectManager.On_Click_OpenFarm2")) << "an opening is offered once";

        // A tap on the village opens its card with the level the panel showed.
        ok(d, {"press", "buildCollectManager.On_Click_Close"});
        ok(d, {"wait", 0.5});
        ok(d, {"tap", "spots/buildings/village"});
        ok(d, {"wait", 0.2});
        EXPECT_TRUE(ok(d, {"get", "EventScript.buildInforPop"}).get<bool>());
        EXPECT_EQ(ok(d, {"get", "buildInfoManager.level"}).get<std::string>(),
                  "Lv." + std::to_string(after.indianLevel));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
