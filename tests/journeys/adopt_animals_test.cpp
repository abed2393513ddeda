// Adopting animals as a player does: a second animal adopted in the shop by
// taps arrives through the show at the cave and is there after a restart; a
// wild draw left in the middle of its show keeps both the jewels spent and the
// animal drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver.h"
#include "journey.h"
#include "field/animal/move_manager.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;

using journey::ok;

using journey::Folder;

// Writes the save into the prefs, so it has to run before the game starts and reads them. The
// island gets one animal, the given notes as experience and the given jewels.
void plant(Driver& d, double notes, int jewels) {
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d,
       {"pref",
        "KEY_SAVE_DATA_QUENLORY",
        {{"myLevel", 2},
         {"homeLevel", 1},
         {"farmLevel_1", 1},
         {"questID", 2},
         {"myLevel_exp", notes},
         {"juwelAmount", jewels},
         {"lastLoginTime", "2026-12-29 09:58:00"},
         {"myAnimals", qe::Value::array({{{"id", 0}, {"unum", 1}, {"type", 1}, {"friendName", "Pip"}}})}}});
}

void play(Driver& d) {
    journey::startRun(d, 2);
    ok(d, {"set", "globalData.isPopMenu", false});
}

std::vector<moveManager*> onField(Driver& d) {
    std::vector<moveManager*> out;
    // Clones and animals hidden themselves or through a parent are left out, so the count can be
    // held against the saved list of animals.
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->gameObject().activeInHierarchy() && !m->isClone) out.push_back(m);
    return out;
}

// Belongs to the driver's world: ask for it after play, and do not keep it beyond the driver.
MenuManager* screen(Driver& d) {
    return d.engine().world().find("Canvas/script")->get<MenuManager>();
}

TEST(AdoptAnimals, ASecondChickenAdoptedByTapsComesOutOfTheCaveAndIsThereAfterARestart) {
    Folder folder;
    {
        // The braces end this driver before the next one opens the same folder, so the second run
        // knows only what was saved.
        Driver d(folder.options());
        plant(d, 5e6, 0);
        play(d);
        // The right menu's button shows the shop; here it is shown directly.
        screen(d)->AnimalBuyPop.get()->setActive(true);
        ok(d, {"wait", 0.2});
        globalData& g = globalData::Instance();
        // Copied before the tap, because the price follows the number of animals owned, which the
        // purchase changes.
        const double price = g.animalBuyPrice;
        ASSERT_GT(price, 0);
        EXPECT_TRUE(ok(d, {"press", "animalCollectUI_Buy.OnClickComplete_all", 0}).get<bool>());
        EXPECT_FALSE(screen(d)->AnimalBuyPop.get()->activeSelf()) << "the shop makes way for the show";
        EXPECT_TRUE(g.isGacha);
        EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), 1u) << "it comes when the show brings it";
        ok(d, {"wait", 8});
        EXPECT_FALSE(g.isGacha);
        ASSERT_EQ(onField(d).size(), 2u);
        ASSERT_EQ(DataManager::Instance()->user.myAnimals.size(), 2u);
        EXPECT_EQ(DataManager::Instance()->user.myAnimals[1].id, 0);
        // Only an upper bound: 100000 leaves room for notes earned during the 8 s of the show.
        EXPECT_LT(DataManager::Instance()->user.myLevel_exp, 5e6 - price + 1e5) << "paid in notes";
        EXPECT_EQ(g.C_targetObj.get(), g.gacha_targetObj.get());
        ASSERT_TRUE(screen(d)->rewardNoticePop.get()->activeSelf()) << "the new-animal notice";
        EXPECT_TRUE(ok(d, {"press", "rewardNoticeManager.On_Click_OK"}).get<bool>());
        EXPECT_FALSE(screen(d)->rewardNoticePop.get()->activeSelf());
    }
    Driver again(folder.options());
    play(again);
    EXPECT_EQ(onField(again).size(), 2u);
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), 2u);
    // The shop counts both chickens and asks the price of a third animal.
    screen(again)->AnimalBuyPop.get()->setActive(true);
    ok(again, {"wait", 0.2});
    const qe::Value shown = ok(again, {"screen"});
    bool counted = false;
    for (const qe::Value& t : shown["texts"])
        counted |= t["path"].get<std::string>().ends_with("owned/count") && t["text"] == "2";
    EXPECT_TRUE(counted);
    // Rows count from 0, so with two animals owned the third one's price is in row 2.
    EXPECT_EQ(globalData::Instance().animalBuyPrice,
              DataManager::Instance()->priceAnimal->sheets[0].list[2].price);
}

TEST(AdoptAnimals, LeavingDuringAWildDrawShowKeepsTheJewelsSpentAndTheAnimalDrawn) {
    Folder folder;
    {
        Driver d(folder.options());
        // 260 jewels pay for one draw of 250 and leave the 10 found after the restart.
        plant(d, 0, 260);
        play(d);
        screen(d)->shopPop.get()->setActive(true);
        ok(d, {"wait", 0.2});
        ok(d, {"press", "MenuManager.On_Click_buyGacha", 2});
        ok(d, {"press", "MenuManager.On_Click_buyGacha_OK", 2});
        // Long enough for the show to begin and too short for it to end; the driver is then
        // dropped in the middle of it.
        ok(d, {"wait", 1.5});
        ASSERT_TRUE(globalData::Instance().isGacha) << "still in the show";
    }
    Driver again(folder.options());
    play(again);
    const auto& mine = DataManager::Instance()->user.myAnimals;
    // The drawn animal is already saved while the show runs, unlike one bought in the shop, which
    // joins the list only when the show brings it.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_GE(mine[1].id, 22);
    EXPECT_EQ(DataManager::Instance()->user.juwelAmount, 10);
    EXPECT_EQ(onField(again).size(), 2u);
}

}  // namespace
