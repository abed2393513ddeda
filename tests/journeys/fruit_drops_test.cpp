// Fruit for the animals, by real taps: the Fruit button of the right menu opens
// the basket, Give lets apples fall on the meadow half a second apart, the
// chickens run to them and eat them, and the fallen apples go when none is
// left; without apples the notice says so, and during a play nothing falls.
#include <gtest/gtest.h>

#include <algorithm>

#include "saved_game.h"
#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/fruit_drops.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;
using quenlory::ok;

// Two chickens (they love apples) and `apples`, the basket open.
void startWith(Driver& d, int apples) {
    ok(d, {"pref", "Quenlory_Tut4", 1});  // the basket's first-time hint has been seen
    quenlory::startSavedGame(
        d,
        {{"fruitRemain", {apples, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
         {"myAnimals",
          qe::Value::array(
              {{{"id", 0}, {"unum", 1}, {"type", 1}, {"friendName", "Pip"}, {"fieldInCount", 0}},
               {{"id", 1}, {"unum", 2}, {"type", 0}, {"friendName", "Bo"}, {"fieldInCount", 0}}})}},
        3);
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Inventory"}), true) << "the Fruit button";
    ok(d, {"wait", 0.5});
}

bool stopShown(Driver& d) {
    return d.engine().world().findComponent<initFruit>()->stopFruitBtn.get()->activeSelf();
}
size_t fallen(Driver& d) {
    return d.engine().world().find("fallenFruit")->childCount();
}
int effectCount(const qe::Value& events, int effect) {
    const qe::Value& e = events["effects"];
    return static_cast<int>(std::count(e.begin(), e.end(), effect));
}

TEST(FruitDrops, ApplesFallHalfASecondApartAndTheChickensEatThemAll) {
    Driver d;
    startWith(d, 3);
    globalData& g = globalData::Instance();
    ok(d, {"events"});
    EXPECT_EQ(ok(d, {"press", "initFruit.On_Click_FruitUse", 0}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.inventoryPop"}), false) << "the basket makes way";
    EXPECT_FALSE(g.isPopMenuForClick);
    EXPECT_FLOAT_EQ(g.camera_distance, 15);
    qe::GameObject* pivot = g.C_targetObj.get();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(stopShown(d), true);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ok(d, {"wait", 0.45});
        EXPECT_EQ(g.fruitFieldAmount[0], n - 1);
        ok(d, {"wait", 0.06});
        EXPECT_EQ(g.fruitFieldAmount[0], n);
        EXPECT_EQ(fallen(d), static_cast<size_t>(n));
    }
    EXPECT_EQ(effectCount(ok(d, {"events"}), 93), 3) << "a plop for each";
    EXPECT_EQ(stopShown(d), true);
    ok(d, {"wait", 0.5});
    EXPECT_EQ(stopShown(d), false) << "no more to fall";
    EXPECT_LT(glm::distance(pivot->position(), d.engine().world().findWithTag("farm")->position()), 0.5f)
        << "the camera went to the meadow";
    EXPECT_EQ(g.fruitFieldAmount[0], 3);

    // The apples land on the patch, and the chickens come running.
    ok(d, {"wait", 1.5});
    qe::GameObject* apple = d.engine().world().find("fallenFruit")->child(0);
    ASSERT_NE(apple, nullptr);
    EXPECT_TRUE(apple->get<moveFruit>()->landed());
    EXPECT_NEAR(apple->position().y, 0.55f, 0.3f) << "resting on the meadow";
    bool running = false;
    for (int i = 0; i < 30 && g.fruitFieldAmount[0] > 0; ++i) {
        for (const qe::ObjRef& a : animalListManager::Instance()->fieldAnimalObj)
            if (a.get() && a.get()->get<moveManager>()->isFavoritFood) running = true;
        ok(d, {"wait", 1});
    }
    EXPECT_TRUE(running) << "the chickens went for the apples";
    EXPECT_EQ(g.fruitFieldAmount[0], 0) << "all eaten";
    EXPECT_EQ(g.fruitAmount[0], 0);
    EXPECT_EQ(DataManager::Instance()->user.fruitRemain[0], 0) << "eating spends what is saved";
    ok(d, {"wait", 0.1});
    EXPECT_EQ(fallen(d), 0u) << "the fallen apples are gone";
}

TEST(FruitDrops, NineFallAUseAndTheStopStillLetsTheFruitOfItsWaitFall) {
    Driver d;
    startWith(d, 20);
    globalData& g = globalData::Instance();
    ok(d, {"press", "initFruit.On_Click_FruitUse", 0});
    ok(d, {"wait", 6});
    EXPECT_EQ(g.fruitFieldAmount[0], 9) << "at most nine a use";
    EXPECT_EQ(stopShown(d), false);

    // Reopened: a stop right after the give still lets the first apple fall.
    g.fruitFieldAmount[0] = 0;  // as if the first nine were eaten
    ok(d, {"press", "MenuManager.On_Click_Inventory"});
    ok(d, {"wait", 0.5});
    ok(d, {"press", "initFruit.On_Click_FruitUse", 0});
    EXPECT_EQ(ok(d, {"press", "initFruit.On_Click_StopFruit"}), true);
    EXPECT_EQ(stopShown(d), false);
    ok(d, {"wait", 2});
    EXPECT_EQ(g.fruitFieldAmount[0], 1);
}

TEST(FruitDrops, WithoutTheFruitTheNoticeSaysSoAndDuringAPlayNothingFalls) {
    Driver d;
    startWith(d, 0);
    globalData& g = globalData::Instance();
    ok(d, {"events"});
    ok(d, {"press", "initFruit.On_Click_FruitUse", 0});
    EXPECT_EQ(ok(d, {"get", "MenuManager.noticePop"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.noticePopText"}), "Not Enough Food..!");
    EXPECT_EQ(effectCount(ok(d, {"events"}), 64), 1);
    EXPECT_EQ(stopShown(d), false);
    EXPECT_EQ(ok(d, {"get", "MenuManager.inventoryPop"}), true) << "nothing else changes";
    ok(d, {"press", "MenuManager.On_Click_NoticePop_Close"});

    g.fruitAmount[2] = 5;
    for (bool globalData::*play :
         {&globalData::isRace, &globalData::isBattle, &globalData::isHideSeek, &globalData::isTotalRace}) {
        g.*play = true;
        ok(d, {"press", "initFruit.On_Click_FruitUse", 2});
        ok(d, {"wait", 1});
        g.*play = false;
        EXPECT_EQ(g.fruitFieldAmount[2], 0);
        EXPECT_EQ(ok(d, {"get", "MenuManager.inventoryPop"}), true);
    }
}

}  // namespace
