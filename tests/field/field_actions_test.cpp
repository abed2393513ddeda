// The field controller's smaller actions on the real field: the copies of
// the acorn tap challenge, and the skip of the simple tutorial.
#include <gtest/gtest.h>

#include <set>

#include "driver.h"
#include "field/main_controller.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

class FieldActions : public ::testing::Test {
  protected:
    void SetUp() override {
        // The whole game is started through the driver and given two seconds before the controller
        // is looked up, since find yields null for an object that does not exist yet.
        run({"start"});
        run({"wait", 2});
        field = d.engine().world().find("mainManager")->get<mainC>();
    }
    // A refused command is recorded with its reply but does not stop the test.
    void run(const qe::Value& cmd) {
        qe::Value r = d.run(cmd);
        EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    }
    size_t copies() { return field->burnningDir.get()->childCount(); }
    globalData& g() { return globalData::Instance(); }
    quenlory::Driver d;
    mainC* field = nullptr;
};

TEST_F(FieldActions, TheChallengeDrawsItsSpeciesUpToTheHighestMetAndAtMostTwenty) {
    struct Case {
        // The upper limit is included: 3 allows species 0 to 3, and 32 is cut to 20.
        int maxIndex, highest;
    } cases[] = {{3, 3}, {20, 20}, {32, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxIndex);
        std::set<int> seen;
        // With an even draw from 21 species, 200 rounds miss a given one about once in 17,000
        // runs, so both ends can be expected to turn up. The set is sorted, which makes its first
        // and last entries the lowest and highest drawn.
        for (int i = 0; i < 200; ++i) {
            // Cleared every round, because a start while a challenge runs does nothing and would
            // repeat the old species.
            g().isBurnningTime = false;
            g().currentMaxIndex = c.maxIndex;
            field->On_Click_BurnningTime(0);
            seen.insert(g().burnningType);
        }
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        EXPECT_EQ(copies(), 0u) << "no copies asked for, none made";
        EXPECT_TRUE(g().isBurnningTime) << "the challenge runs all the same";
    }
}

TEST_F(FieldActions, CopiesHopOutTapsTakeThemAndASecondStartOrTheClearingHasItsSay) {
    g().isBurnningTime = false;
    g().currentMaxIndex = 0;
    // A leftover count, there to show that a start sets it back to 0.
    g().burnningClickCount = 7;
    field->On_Click_BurnningTime(30);
    EXPECT_EQ(copies(), 30u);
    EXPECT_EQ(g().burnningClickCount, 0);
    field->On_Click_BurnningTime(30);
    EXPECT_EQ(copies(), 30u) << "a second start while one runs does nothing";
    run({"wait", 1});
    qe::GameObject* spot = field->burnningPos_1.get();
    float farthest = 0;
    // Only the farthest copy is measured: it must have left the spot by more than 1 unit, and
    // staying below 5 bounds all the others too.
    for (size_t i = 0; i < copies(); ++i) {
        qe::GameObject* c = field->burnningDir.get()->child(i);
        EXPECT_EQ(c->tag, "burnning");
        farthest = std::max(farthest, glm::distance(c->position(), spot->position()));
    }
    EXPECT_GT(farthest, 1.0f) << "they spread over the meadow";
    EXPECT_LT(farthest, 5.0f);
    field->On_Click_DeleteAnimal();
    // The copies are counted after a short wait, which gives the removal some frames to take
    // effect.
    run({"wait", 0.1});
    EXPECT_EQ(copies(), 0u);
}

TEST_F(FieldActions, SkippingTheSimpleTutorialStartsTheQuestsOpensTheBonusAndLooksAtTheFirstFriend) {
    // The welcome may still be up; the tutorial's first friend is on the meadow all the same.
    if (!g().tutorialAnimal.get()) field->NewSetAnimalPosition(-1);
    // Fatal on purpose: with no animal, the last check could pass by comparing null with null.
    ASSERT_NE(g().tutorialAnimal.get(), nullptr);
    g().isSimpleTutorial = true;
    MenuManager* menu = d.engine().world().find("Canvas/script")->get<MenuManager>();
    // A fresh hidden object takes the popup's place in the menu, so its turning active can only
    // come from the skip.
    qe::GameObject* bonus = d.engine().world().create("loginBonusPop");
    bonus->setActive(false);
    menu->loginBonusPop = bonus;
    field->On_Click_SkipSimpleTutorial();
    // Two seconds let the glide arrive; until then the camera's target is not yet the animal.
    run({"wait", 2});
    EXPECT_FALSE(g().isSimpleTutorial);
    // The quest number has to change both in the running state and in the stored user data.
    EXPECT_EQ(g().currentQuestId, 1);
    EXPECT_EQ(DataManager::Instance()->user.questID, 1);
    EXPECT_TRUE(bonus->activeSelf());
    EXPECT_FLOAT_EQ(g().camera_distance, 6);
    EXPECT_EQ(g().C_targetObj.get(), g().tutorialAnimal.get()) << "the glide ends on the tutorial's animal";
}

}  // namespace
