// The living field: a new game brings the tutorial's first friend onto the
// meadow; a saved game brings its animals back, they walk and ask, and a tap
// on a bubble serves what it asks for.
#include <gtest/gtest.h>

#include <map>

#include "driver.h"
#include "journey.h"
#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// Both polling loops below advance the game by this much between looks, so a wait of 240 game
// seconds takes at most 480 steps. Half a second is exact in a float, so the running sum does not
// drift.
constexpr float kStep = 0.5f;
constexpr float kPatience = 240;  // game seconds to wait for a request
// The save puts this much in all three farm stocks, so whichever of the three foods is asked for,
// the meal can be served.
constexpr double kStock = 500;

using journey::ok;

// Collects the animals really on the field, leaving out clones and inactive objects, so the size
// checks count each animal once. The pointers still belong to the world.
std::vector<moveManager*> animals(quenlory::Driver& d) {
    std::vector<moveManager*> out;
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->gameObject().activeInHierarchy() && !m->isClone) out.push_back(m);
    return out;
}

// One entry of myAnimals as the save holds it. A position of all zeros stands for no saved place:
// such an animal is expected at the entry instead.
qe::Value savedAnimal(int unum, int species, int type, qe::Vec3 at) {
    return {{"id", species},
            {"unum", unum},
            {"type", type},
            {"friendName", "Pal"},
            {"lastTime", 0},
            {"fieldInCount", 0},
            {"lastPosition", {{"x", at.x}, {"y", at.y}, {"z", at.z}}}};
}

TEST(LivingField, ANewGameBringsTheTutorialFriendOntoTheMeadow) {
    quenlory::Driver d;
    ok(d, {"start"});
    // The welcome, the first gift and its notice come before the first friend.
    ok(d, {"wait", 2});
    // Presses on until the dialogue object is gone, with ten sentences as the limit so that a
    // dialogue that never closes cannot hang the test.
    for (int sentence = 0; sentence < 10 && d.engine().world().find("Canvas/startDialogue"); ++sentence) {
        ok(d, {"press", "DialogueManager.DisplayNextSentence"});
        ok(d, {"wait", 1});
    }
    ok(d, {"press", "loginBonusManager.On_Click_GetBonus"});
    ok(d, {"press", "loginBonusManager.On_Click_GetBonusCheckPop_Close"});
    ok(d, {"press", "rewardNoticeManager.On_Click_OK"});
    ok(d, {"wait", 30});
    std::vector<moveManager*> field = animals(d);
    // Stops the test here on any other count, as the next line reads the first element.
    ASSERT_EQ(field.size(), 1u);
    moveManager* first = field[0];
    EXPECT_EQ(first->animal_id, 0);
    EXPECT_EQ(first->statusType, Relation::Friend);
    EXPECT_EQ(first->animal_Unum, 1);
    EXPECT_EQ(globalData::Instance().tutorialAnimal.get(), &first->gameObject());
    qe::GameObject* meadow = d.engine().world().find("Position/basicposition");
    ASSERT_NE(meadow, nullptr);
    // The bound comes from the animal's own roaming range, so it follows the data when that range
    // is changed.
    EXPECT_LT(glm::distance(first->gameObject().position(), meadow->position()), first->animalAreaRange * 2)
        << "it stays about the meadow";
    ASSERT_EQ(DataManager::Instance()->user.myAnimals.size(), 1u);
    EXPECT_EQ(DataManager::Instance()->user.myAnimals[0].type, Relation::Friend);
    ASSERT_NE(animalListManager::Instance(), nullptr);
    EXPECT_EQ(animalListManager::Instance()->activeAnimalObj.size(), 1u) << "its icon is in the bar";
}

TEST(LivingField, SavedAnimalsComeBackWalkAskAndATapOnABubbleServesIt) {
    quenlory::Driver d;
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    qe::Value mine = qe::Value::array();
    mine.push_back(savedAnimal(1, 0, Relation::Friend, {0.5f, 0.55f, -1.5f}));
    // The only one saved at the origin; the entry check below relies on it.
    mine.push_back(savedAnimal(2, 2, Relation::Visitor, {0, 0, 0}));
    mine.push_back(savedAnimal(3, 6, Relation::Family, {2.2f, 0.55f, -3}));
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3},
            {"questID", 5},
            {"farm_1_Amount", kStock},
            {"farm_2_Amount", kStock},
            {"farm_3_Amount", kStock},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", mine}}});
    // Two minutes after the saved lastLoginTime, so the time away is the same on every run. It has
    // to be set before the start.
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 2});
    ok(d, {"set", "globalData.isPopMenu", false});

    std::vector<moveManager*> field = animals(d);
    ASSERT_EQ(field.size(), 3u);
    globalData& g = globalData::Instance();
    EXPECT_TRUE(g.isDog) << "a shiba is on the field";
    qe::GameObject* entry = d.engine().world().find("Position/startPosition");
    ASSERT_NE(entry, nullptr);
    // Keyed by serial, because the list is fetched again after the stroll and its order need not
    // be the same.
    std::map<int, qe::Vec3> start;
    for (moveManager* m : field) start[m->animal_Unum] = m->gameObject().position();
    EXPECT_LT(glm::distance(start[2], entry->position()), 1.0f) << "no saved place: back at the entry";

    // They walk, and before long one asks for food.
    constexpr float kStroll = 10;
    ok(d, {"wait", kStroll});
    bool walked = false;
    // One animal more than half a unit from its start is enough; the others may be standing still.
    for (moveManager* m : animals(d))
        walked |= glm::distance(m->gameObject().position(), start[m->animal_Unum]) > 0.5f;
    EXPECT_TRUE(walked);
    moveManager* asking = nullptr;
    // Only a food request whose bubble is showing counts; other requests are passed over. If
    // several animals ask in the same step, the last one found is taken.
    for (float t = 0; t < kPatience && !asking; t += kStep) {
        ok(d, {"wait", kStep});
        for (moveManager* m : animals(d))
            if (m->isRequest && m->requestType >= RequestType::Farm1 &&
                m->requestType <= RequestType::Farm3 && m->requestObj.get() &&
                m->requestObj.get()->activeInHierarchy())
                asking = m;
    }
    ASSERT_NE(asking, nullptr) << "no animal asked for food";

    const double* stocks[] = {&g.farmFood_Remain_1, &g.farmFood_Remain_2, &g.farmFood_Remain_3};
    // Works only while the three farm request types are consecutive and in the order of the array:
    // Farm2 gives index 1, which is farmFood_Remain_2.
    const double* stock = stocks[asking->requestType - RequestType::Farm1];
    // A copy, whereas stock points at the live amount, so the two can be compared after the tap.
    const double stockBefore = *stock;
    const double heartsBefore = g.heartCount;
    const int faithBefore = asking->faithExp;
    ok(d, {"tap", "moveManager#" + std::to_string(asking->animal_Unum)});
    EXPECT_GT(g.heartCount, heartsBefore) << "the tap pays";
    EXPECT_LT(*stock, stockBefore) << "the meal comes out of the farm";
    EXPECT_FALSE(asking->requestObj.get()->activeSelf()) << "the bubble goes";
    // Hearts and stock change with the tap itself, but faith only once the meal is over, hence
    // this second wait. It ends at the first change or when the patience runs out, and the check
    // below decides.
    for (float t = 0; t < kPatience && asking->faithExp == faithBefore; t += kStep) ok(d, {"wait", kStep});
    EXPECT_GT(asking->faithExp, faithBefore) << "after the meal its faith grows";
}

}  // namespace

namespace {

// The ranch's milk waits for a cow on the field; a cow that arrives in play counts
// as much as one brought back from the save.
TEST(LivingField, EveryCowPlacedOnTheFieldOpensTheRanch) {
    constexpr int kCowReward = 4;  // the family quest's range, which always gives a cow
    quenlory::Driver d;
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3},
            {"questID", 5},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array()}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 2});
    globalData& g = globalData::Instance();
    // The run-time record outlives a driver, so a cow from an earlier test could have left this
    // true. Clearing it after the start means only the call below can set it.
    g.isCow = false;
    ok(d, {"call", "mainC.NewSetAnimalPosition", kCowReward});
    EXPECT_TRUE(g.isCow);
    // Guards the next line, since back() on an empty vector is undefined. The save began with no
    // animals, so whatever is here arrived in play.
    ASSERT_FALSE(DataManager::Instance()->user.myAnimals.empty());
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.back().id, moveManager::kCow);
}

}  // namespace
