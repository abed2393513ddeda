/*
 * Checks how the menu controller turns the shared globalData record and the saved user data into
 * what the screen shows. The fixture wires a controller to plain labels and objects; a test then
 * changes the record and either steps a frame or calls a menu method directly. InitMenuManager is
 * the loading step, which opens the offline reward and resumes saved skills, while the frame
 * update caps hearts, writes counters and switches buttons.
 */
#include <gtest/gtest.h>

#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

class Hud : public ::testing::Test {
  protected:
    Hud() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("ui");
        w.create("AudioPooling")->add<AudioPooling>();
        data = w.create("DataManager")->add<DataManager>();
        // Unit i is worth 1000 to the power i and is lettered from A to Z, so A is a thousand, B a
        // million and Z 1e78.
        for (int i = 1; i <= 26; ++i)
            data->currencies.push_back({std::pow(1000.0, i), std::string(1, static_cast<char>('A' + i - 1))});
        qe::GameObject* canvas = w.create("Canvas");
        qe::GameObject* script = w.create("script", canvas);
        script->setActive(false);  // wired before it starts
        menu = script->add<MenuManager>();
        auto label = [&](const char* name) {
            qe::GameObject* o = w.create(name, canvas);
            o->add<qe::UiRect>();
            return qe::Ref<qe::Label>(o->add<qe::Label>());
        };
        menu->heartAmountText = label("hearts");
        menu->rewardAmountText_3 = label("jewels");
        menu->currentRaceTime = label("race");
        menu->rewardAmount = label("offline");
        menu->userLevelText = label("level");
        // allGet starts on and allFeed off, the reverse of what a day without ad views must show,
        // so the menu has to switch both.
        auto object = [&](const char* name, bool active) {
            qe::GameObject* o = w.create(name, canvas);
            o->setActive(active);
            return qe::ObjRef(o);
        };
        menu->rewardRestTimePop = object("offlinePop", false);
        menu->allGetBtn = object("allGet", true);
        menu->allFeedBtn = object("allFeed", false);
        menu->CheckPopForBuy_1 = object("woodCheck", false);
        menu->WoodBuy10Btn = object("wood10", false);
        menu->rainObj = object("rain", false);
        menu->sakuraObj = object("sakura", false);
        menu->indianNoteEffectObj = object("note", false);
        script->setActive(true);
        // The reset comes after the script is switched on, so anything its waking wrote into the
        // shared record is gone before the first frame.
        g = globalData{};  // a clean record for each case
        step();
    }
    void step() { engine.step(1.0f / 60); }
    qe::Engine engine;
    DataManager* data = nullptr;
    MenuManager* menu = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(Hud, TheOfflineRewardPaysMinutesAwayCappedAtThreeHoursAndNotDuringTheTutorial) {
    struct Case {
        int minutes;
        bool tutorial;
        double paidPerHeartASecond;
    } cases[] = {{1, false, 60}, {500, false, 10800}, {30, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        g.heartUnitCount = 2;
        g.userLv_TotalExp = 100;
        // Puts the saved total back to 100 as well. The tutorial case depends on it, since nothing
        // is paid there and the save would otherwise keep the sum of the case before.
        data->UpdateData_heartAmount(100);
        g.rewardRestTime = c.minutes;
        g.isTutorial = c.tutorial;
        menu->rewardRestTimePop->setActive(false);
        menu->OnRewardRestTimePop();
        // One minute pays 60 s * 2 hearts = 120, giving 220. 500 minutes are 30000 s, cut to
        // 10800, which gives 21700. The tutorial leaves 100.
        double expected = 100 + c.paidPerHeartASecond * 2;
        EXPECT_DOUBLE_EQ(g.userLv_TotalExp, expected);
        EXPECT_DOUBLE_EQ(data->user.myLevel_exp, expected) << "paid at once and saved";
        EXPECT_EQ(menu->rewardRestTimePop->activeSelf(), !c.tutorial);
    }
    // The load opens it only after time away.
    for (int minutes : {0, 5}) {
        g.isTutorial = false;
        g.rewardRestTime = minutes;
        menu->rewardRestTimePop->setActive(false);
        // isLoad must be set whether or not the reward opens, so it is checked with zero minutes
        // as well.
        menu->InitMenuManager();
        EXPECT_EQ(menu->rewardRestTimePop->activeSelf(), minutes > 0);
        EXPECT_TRUE(g.isLoad);
    }
}

TEST_F(Hud, EachFrameCapsHeartsShowsCountersAndTheRightButtons) {
    g.userLv_TotalExp = 1e81;
    g.heartUnitStr = "12.480B";
    g.juwelCount = 12345;
    g.dailyAdviewCount = 0;
    step();
    // The total is cut back to 9e80 in the record itself, not just in the label.
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 9e80);
    EXPECT_EQ(menu->heartAmountText->text, "12.480B");
    EXPECT_EQ(menu->rewardAmountText_3->text, "12,345");
    EXPECT_FALSE(menu->allGetBtn->activeSelf());
    EXPECT_TRUE(menu->allFeedBtn->activeSelf());
    // Two ad views are enough to bring the collect button back.
    g.dailyAdviewCount = 2;
    step();
    EXPECT_TRUE(menu->allGetBtn->activeSelf());

    g.juwelCount = 19;
    step();
    EXPECT_FALSE(menu->WoodBuy10Btn->activeSelf()) << "not touched while the confirmation is closed";
    menu->CheckPopForBuy_1->setActive(true);
    step();
    EXPECT_FALSE(menu->WoodBuy10Btn->activeSelf());
    // One jewel more than the 19 just tried: the button appears at 20, as long as the confirmation
    // is open.
    g.juwelCount = 20;
    step();
    EXPECT_TRUE(menu->WoodBuy10Btn->activeSelf());

    g.isRace = true;
    g.isTotalRace = true;
    g.recordRaceTimeLong = 12.5f;
    g.recordTotalRaceTimeLong = 1234.567f;
    step();
    // The figure has a thousands separator and two decimals, so 1234.567 is rounded to 1,234.57.
    EXPECT_EQ(menu->currentRaceTime->text, "1,234.57") << "the total race wins over the single race";
}

TEST_F(Hud, SavedSkillTimesResumeOnlyTheSkillsThatWereRunning) {
    data->user.rainRemainTime = 0;
    data->user.sakuraRemainTime = 0;
    data->user.indianRemainTime = 12.5f;
    // Discards sounds started during set-up, so that the check below sees those of the load alone.
    engine.audio().takeStarted();
    menu->InitMenuManager();
    EXPECT_FALSE(g.isRainSkill);
    EXPECT_FALSE(g.isSakuraSkill);
    EXPECT_TRUE(g.isIndianNote);
    EXPECT_FLOAT_EQ(g.IndianRemainTime, 12.5f);
    // The Cooltime figures are set on loading even for rain, which is not running.
    EXPECT_FLOAT_EQ(g.RainRemainTime_Cooltime, 300);
    EXPECT_FLOAT_EQ(g.IndianRemainTime_Cooltime, 180);
    EXPECT_TRUE(menu->indianNoteEffectObj->activeSelf());
    EXPECT_FALSE(menu->rainObj->activeSelf());
    EXPECT_TRUE(engine.audio().takeStarted().empty()) << "the note skill resumes without a sound";
    // The saved note skill still has time left, so it resumes again here, and the one sound heard
    // must come from the rain.
    data->user.rainRemainTime = 30;
    menu->InitMenuManager();
    auto played = engine.audio().takeStarted();
    ASSERT_EQ(played.size(), 1u);
    // rfind from position 0 tests for a prefix, so the rest of the sound's name does not matter.
    EXPECT_EQ(played[0].rfind("se/080", 0), 0u) << played[0];
}

}  // namespace
