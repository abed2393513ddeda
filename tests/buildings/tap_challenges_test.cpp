// The two tap challenges on the real screen and field: started from their
// buttons, counted down, paid and closed.
#include "buildings/tap_challenges.h"

#include <gtest/gtest.h>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/main_controller.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// Each test gets its own driver and a freshly started game, but globalData is a singleton shared
// by the whole process, so SetUp sets the fields these tests depend on itself.
class TapChallenge : public ::testing::Test {
  protected:
    void SetUp() override {
        // A saved game past the welcome, with one chicken, the challenge's species here.
        run({"pref", "KEY_FIRST_DATA_QUENLORY", 1});
        qe::Value chicken = {{"id", 0},        {"unum", 1},     {"type", 1},
                             {"faithExp", 40}, {"lastTime", 0}, {"fieldInCount", 0}};
        // The last login is two minutes before the clock set below, so the game starts after a
        // short absence. Home level 5 is the factor behind the prizes expected later.
        run({"pref",
             "KEY_SAVE_DATA_QUENLORY",
             {{"myLevel", 2},
              {"questID", 3},
              {"homeLevel", 5},
              {"lastLoginTime", "2026-12-29 09:58:00"},
              {"myAnimals", qe::Value::array({chicken})}}});
        run({"clock", "2026-12-29 10:00:00"});
        run({"start"});
        run({"wait", 3});
        qe::World& w = d.engine().world();
        // These raw pointers point into the driver's world, so they are good only while d lives
        // and the two challenge objects stay in the scene.
        acorn = w.find("Canvas/acornChallenge")->get<burnningManager>();
        herb = w.find("Canvas/herbChallenge")->get<burrnningHerbManager>();
        data = DataManager::Instance();
        g().isTutorial = false;
        g().currentMaxIndex = 0;  // the challenge's species is the chicken
        g().homeLv = 5;
    }
    // Returns the whole reply, so callers pick out "value" themselves. A failed command is
    // recorded with its text and the test goes on.
    qe::Value run(const qe::Value& cmd) {
        qe::Value r = d.run(cmd);
        EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
        return r;
    }
    bool press(const char* handler) { return run({"press", handler})["value"].get<bool>(); }
    static globalData& g() { return globalData::Instance(); }
    // A label that is not there reads as "?", so a missing reference fails the text comparison
    // instead of crashing the test.
    static std::string text(const qe::Ref<qe::Label>& l) { return l.get() ? l->text : "?"; }
    static bool shown(const qe::ObjRef& o) { return o.get() && o->activeSelf(); }
    // Charges the button, starts, lets the given number of taps be counted and waits for the result.
    void play(int taps) {
        // The charge is written directly to save ten minutes of game time. The short wait runs
        // some frames with it before the button is pressed.
        g().burnningBtnValue = burnningManager::kFullCharge;
        run({"wait", 0.1});
        ASSERT_TRUE(press("burnningManager.On_Click_StartBurnning"));
        ASSERT_TRUE(g().isBurnningTime);
        // The count is written after the start in place of real taps. The 51 seconds that follow
        // must outlast the challenge, since the result has to be showing by then. A failed ASSERT
        // leaves only this helper, and the calling test continues.
        g().burnningClickCount = taps;
        run({"wait", 51});
        ASSERT_TRUE(shown(acorn->burnningResult));
    }
    quenlory::Driver d;
    burnningManager* acorn = nullptr;
    burrnningHerbManager* herb = nullptr;
    DataManager* data = nullptr;
};

// The goal is 80% of 200 taps, which is 160, and from there a run pays taps times home level: 160
// * 5 = 800 and 200 * 5 = 1000. One tap short, at 159, pays nothing. The failed run stands between
// two paid ones so that a prize left over from the first would show.
TEST_F(TapChallenge, AnimalResultPaysByTheHomeLevelFromEightyPercentAndNothingBelow) {
    struct Case {
        int taps;
        double acorns;
        bool success, perfect;
        const char* prize;
    } cases[] = {
        {160, 800, true, false, "800"}, {159, 0, false, false, "0"}, {200, 1000, true, true, "1,000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        // All three runs share one game and the acorns add up, so each prize is measured as a
        // difference.
        double before = g().acornCount;
        play(c.taps);
        EXPECT_DOUBLE_EQ(g().acornCount - before, c.acorns);
        // The saved amount must match the running one as soon as the prize is paid.
        EXPECT_DOUBLE_EQ(data->user.acornAmount, g().acornCount);
        EXPECT_EQ(shown(acorn->successMark), c.success);
        EXPECT_EQ(shown(acorn->failMark), !c.success);
        EXPECT_EQ(shown(acorn->perfectMark), c.perfect);
        EXPECT_EQ(text(acorn->goalCountText), "160 / 200");
        EXPECT_EQ(text(acorn->resultCountText), std::to_string(c.taps) + " / 200");
        EXPECT_EQ(text(acorn->resultAcorn), c.prize) << "a failed run shows no earlier run's prize";
        EXPECT_EQ(d.engine().world().find("burnningAnimals")->childCount(), 0u) << "the copies left are gone";
        // Closing the result ends the challenge and empties the charge, which the next round needs
        // for a clean start.
        EXPECT_TRUE(press("burnningManager.On_Click_EndBurnning"));
        EXPECT_FALSE(g().isBurnningTime);
        EXPECT_EQ(g().burnningBtnValue, 0);
    }
}

TEST_F(TapChallenge, APerfectRunGivesTheSpeciesFaithOnRecordAndOnTheField) {
    ASSERT_FALSE(animalListManager::Instance()->fieldAnimalObj.empty());
    moveManager* m = animalListManager::Instance()->fieldAnimalObj[0]->get<moveManager>();
    g().currentMaxIndex = 0;
    int species = m->animal_id;
    const DataManager::MyAnimal* saved = nullptr;
    for (const auto& a : data->user.myAnimals)
        if (a.unum == m->animal_Unum) saved = &a;
    ASSERT_TRUE(saved);
    // A copy is taken because saved points into the live list, whose record the perfect run
    // changes.
    DataManager::MyAnimal before = *saved;
    int fieldFaith = m->faithExp;
    ASSERT_EQ(species, 0);
    play(200);
    // The record is looked up again by its serial number. If it had vanished, after would keep its
    // default values and the comparisons below would fail.
    DataManager::MyAnimal after{};
    for (const auto& a : data->user.myAnimals)
        if (a.unum == before.unum) after = a;
    EXPECT_EQ(after.faithExp, before.faithExp + 10);
    EXPECT_EQ(m->faithExp, fieldFaith + 10) << "the animal's next meal writes its own faith back";
    // The one expected change is undone in the copy, so a single comparison covers every field
    // that the record's equality looks at.
    after.faithExp = before.faithExp;
    EXPECT_EQ(after, before) << "nothing else changes in the record";
}

TEST_F(TapChallenge, ChargeWaitsTenMinutesAndRestsWhileTheResultIsOpen) {
    g().burnningBtnValue = 0;
    // A step of charge every second and the first frame past it: about 59 a minute at 60 frames a second.
    run({"wait", 300});
    // Five minutes at about 59 steps each give 295. The tolerance of 2 absorbs the frame rounding.
    EXPECT_NEAR(g().burnningBtnValue, 295, 2);
    EXPECT_FALSE(acorn->burnningBtn->interactable);
    // 612 seconds in all would give about 602 steps, so the exact 600 below also shows that the
    // charge stops at its maximum.
    run({"wait", 312});
    EXPECT_EQ(g().burnningBtnValue, 600);
    EXPECT_TRUE(acorn->burnningBtn->interactable);
    EXPECT_TRUE(shown(acorn->selectImage));
    EXPECT_EQ(g().burnningBtnValue_herb, 0) << "the herb challenge waits for the village";
    play(10);
    // The result is still open during these five seconds, so the charge must stay at 0. Only after
    // the close below does it count again, reaching about 3 in three seconds.
    run({"wait", 5});
    EXPECT_EQ(g().burnningBtnValue, 0);
    EXPECT_TRUE(press("burnningManager.On_Click_EndBurnning"));
    run({"wait", 3});
    EXPECT_NEAR(g().burnningBtnValue, 3, 1);
}

TEST_F(TapChallenge, HerbResultPaysEveryTapAndDoubleFromThreeHundred) {
    // The herb challenge depends on this flag. In the charge test, which does not set it, the herb
    // charge stays at 0.
    data->user.openIndian = 1;
    struct Case {
        int taps;
        double herbs;
        bool perfect;
    } cases[] = {{299, 299, false}, {300, 600, true}, {450, 900, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        double before = g().drugCount;
        // play() drives only the acorn challenge, so the same steps are written out here with the
        // herb fields: charge, start, set the count, wait.
        g().burnningBtnValue_herb = burrnningHerbManager::kFullCharge;
        run({"wait", 0.1});
        ASSERT_TRUE(press("burrnningHerbManager.On_Click_StartBurnning_herb"));
        EXPECT_TRUE(g().isBurnningTime_herb);
        EXPECT_TRUE(g().isPopMenu);
        g().burnningClickCount_herb = c.taps;
        run({"wait", 51});
        EXPECT_DOUBLE_EQ(g().drugCount - before, c.herbs);
        EXPECT_EQ(shown(herb->perfectMark), c.perfect);
        EXPECT_EQ(text(herb->goalCountText), "300") << "the count that doubles the herbs";
        // At exactly 300 taps the bonus equals the tap count, and the two together make the 600
        // herbs paid.
        if (c.taps == 300) {
            EXPECT_EQ(text(herb->bonusText), "+ 300");
        }
        EXPECT_TRUE(press("burrnningHerbManager.On_Click_EndBurnning"));
        EXPECT_FALSE(g().isBurnningTime_herb);
        EXPECT_FALSE(g().isPopMenu);
    }
}

}  // namespace
