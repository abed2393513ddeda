/*
 * Runs coolTimeManager and MenuManager together: a click method on the menu starts a skill, and
 * the timer counts it down, then keeps the button shut through a rest until it can be used again.
 * Flags, levels and rest lengths in globalData link the two, and the time left is kept in
 * data->user so that a skill can resume. A case calls timer() before it presses anything, because
 * that is where the menu receives the skill's object.
 */
#include "buildings/skill_timers.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "steps.h"

namespace {

class SkillTimer : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        g = globalData();
        world.createScene("screen");
        data = world.create("dataManager")->add<DataManager>();
        g.isCompletedData = true;
        g.RainRemainTime_Cooltime = g.SakuraRemainTime_Cooltime = 300;
        menu = world.create("script")->add<MenuManager>();
    }
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    // Wires one skill object with its clock texts, fill and wait panel, then hands it to the menu
    // slot that belongs to the type. A type other than Rain or Sakura takes the note skill's
    // slots.
    coolTimeManager* timer(int type) {
        qe::GameObject* o = world.create("skill" + std::to_string(type));
        auto* t = o->add<coolTimeManager>();
        t->type = type;
        t->btn = qe::Ref<qe::Button>(o->add<qe::Button>());
        text = world.create("clock", o)->add<qe::Label>();
        text2 = world.create("rest", o)->add<qe::Label>();
        fill = world.create("fill", o)->add<qe::Image>();
        wait = world.create("wait", o);
        wait->setActive(false);
        t->remainTimeText = qe::Ref<qe::Label>(text);
        t->remainTimeText_2 = qe::Ref<qe::Label>(text2);
        t->img = qe::Ref<qe::Image>(fill);
        (type == SkillType::Rain     ? t->rainWait
         : type == SkillType::Sakura ? t->sakuraWait
                                     : t->indianWait) = wait;
        (type == SkillType::Rain     ? menu->rainBtn
         : type == SkillType::Sakura ? menu->sakuraBtn
                                     : menu->indianNoteObj) = o;
        world.step(0.01f);
        return t;
    }
    void run(float seconds, float dt = 0.25f) {
        for (int i = stepsFor(seconds, dt); i > 0; --i) world.step(dt);
    }
    qe::World world;
    DataManager* data = nullptr;
    MenuManager* menu = nullptr;
    globalData& g = globalData::Instance();
    qe::Label *text = nullptr, *text2 = nullptr;
    qe::Image* fill = nullptr;
    qe::GameObject* wait = nullptr;
};

TEST_F(SkillTimer, RainAtLevelThreeRunsThreeMinutesThenRestsFiveThenIsReady) {
    g.rainLv = 3;
    coolTimeManager* t = timer(SkillType::Rain);
    menu->On_Click_Rain();
    EXPECT_TRUE(g.isRainSkill);
    EXPECT_FLOAT_EQ(t->leftTime, 180);
    // 100 differs from the full 180, so a restart by the second press would show.
    t->leftTime = 100;
    menu->On_Click_Rain();
    EXPECT_FLOAT_EQ(t->leftTime, 100) << "a second press while it runs changes nothing";
    t->leftTime = 180;
    run(179.5f);
    EXPECT_TRUE(g.isRainSkill);
    // Only 0.5 s is left after 179.5 s; the tolerance of 0.3 covers one 0.25 s frame.
    EXPECT_NEAR(data->user.rainRemainTime, 0.5f, 0.3f) << "the time left is saved as it runs";
    EXPECT_FALSE(text->text.empty());
    run(1);
    EXPECT_FALSE(g.isRainSkill);
    EXPECT_FALSE(t->isCanUse);
    EXPECT_FALSE(t->btn->interactable);
    run(1);
    EXPECT_TRUE(wait->activeSelf());
    EXPECT_FALSE(text2->text.empty());
    run(300);
    EXPECT_TRUE(t->isCanUse);
    EXPECT_TRUE(t->btn->interactable);
    EXPECT_FALSE(wait->activeSelf());
    EXPECT_TRUE(text->text.empty() && text2->text.empty());
}

TEST_F(SkillTimer, ASavedRunningSkillResumesWithItsTimeLeftAndItsFill) {
    g.sakuraLv = 2;
    data->user.sakuraRemainTime = 42.5f;
    coolTimeManager* t = timer(SkillType::Sakura);
    menu->InitMenuManager();
    EXPECT_TRUE(g.isSakuraSkill);
    world.step(0.01f);
    EXPECT_NEAR(t->leftTime, 42.5f, 0.05f);
    // Level 2 runs 120 s, so 42.5 s left means a fill of about 0.65: it grows as the time runs
    // out.
    EXPECT_NEAR(fill->fillAmount, 1 - 42.5f / 120, 0.01f);
    EXPECT_FALSE(wait->activeSelf());
}

TEST_F(SkillTimer, NoteSkillNeedsTheVillageAndTapsNotesEveryThirdOfASecond) {
    g.noteLv = 1;
    g.heartUnitCount_Click = 10;
    coolTimeManager* t = timer(SkillType::Note);
    menu->On_Click_IndianNoteStart();
    EXPECT_FALSE(g.isIndianNote) << "the village is closed";
    run(2);
    EXPECT_TRUE(text->text.empty());
    EXPECT_FLOAT_EQ(t->leftTime, 0);

    data->user.openIndian = 1;
    menu->On_Click_IndianNoteStart();
    EXPECT_TRUE(g.isIndianNote);
    EXPECT_FLOAT_EQ(t->leftTime, 60);
    // Sixty seconds at 0.3 s a tap is 200 taps of 10, or 2000. Frames of 0.02 s keep each tap
    // close to its due moment; at 0.25 s a tap would slip to every 0.5 s. The margin of 150 covers
    // the taps lost to waiting for a whole frame.
    run(59.9f, 0.02f);
    EXPECT_NEAR(g.userLv_TotalExp, 2000, 150) << "a tap every 0.3 s, each on the first frame after its wait";
    EXPECT_DOUBLE_EQ(data->user.myLevel_exp, g.userLv_TotalExp);
    run(0.2f, 0.02f);
    EXPECT_FALSE(g.isIndianNote);
    double after = g.userLv_TotalExp;
    run(2);
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, after) << "the taps stop with the skill";
}

TEST_F(SkillTimer, TheNoteSkillsBalanceTextStaysFiniteAboveSinglePrecision) {
    data->user.openIndian = 1;
    g.noteLv = 1;
    g.heartUnitCount_Click = 1e30;
    // 5e38 is above the float maximum of about 3.4e38 but well within a double, so passing the
    // total through a float on the way to the text would give inf.
    g.userLv_TotalExp = 5e38;
    timer(SkillType::Note);
    menu->On_Click_IndianNoteStart();
    EXPECT_EQ(g.heartUnitStr.find("inf"), std::string::npos) << g.heartUnitStr;
    EXPECT_EQ(g.heartUnitStr, data->ReturnNumber2Char(g.userLv_TotalExp));
}

TEST_F(SkillTimer, TimeSpansShowTheFractionOnlyWhenThereIsOne) {
    EXPECT_EQ(coolTimeManager::timeSpan(180), "00:03:00");
    // 42.5 and 3723.25 are exact in binary, so the seven digits hold no rounding noise.
    EXPECT_EQ(coolTimeManager::timeSpan(42.5f), "00:00:42.5000000");
    EXPECT_EQ(coolTimeManager::timeSpan(3723.25f), "01:02:03.2500000");
}

}  // namespace
