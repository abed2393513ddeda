/*
 * Drives displayManager, the farm plot component, inside a real World and checks growth, bubble,
 * stages, harvest and rain. A case sets globalData and the DataManager's user record, builds a
 * plot with plot(), lets frames pass, then reads the results from those same two places. Waiting
 * food sits in farmFood_Get_N with a saved copy in get_farmN, and a payout moves it to
 * farmFood_Remain_N and farm_N_Amount. globalData is a singleton, so the fixture resets it before
 * and after each case.
 */
#include "buildings/crop_plots.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// A farm table whose level-1 rows give the cap and production under test.
std::shared_ptr<const buildData> tableWith(int cap, int producePerMin) {
    // Sheets 0 and 1 stay empty. The leading 1 in the row is the level, which matches the level
    // SetUp gives all three farms.
    auto t = std::make_shared<buildData>();
    t->sheets.resize(5);
    for (int s = 2; s <= 4; ++s)
        t->sheets[static_cast<size_t>(s)].list.push_back({1, 0, 0, 0, 0, producePerMin, cap});
    return t;
}

class CropPlot : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        g = globalData();
        world.createScene("field");
        data = world.create("dataManager")->add<DataManager>();
        data->user.farmLevel_1 = data->user.farmLevel_2 = data->user.farmLevel_3 = 1;
        data->user.openFarm_2 = data->user.openFarm_3 = 1;
        g.isCompletedData = true;
    }
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    // The fields are set before the short step at the end, so the first frame sees a complete
    // plot. bubble and stages follow the latest plot only.
    displayManager* plot(int farm, int cap, int producePerMin, float produceTime = kTick) {
        qe::GameObject* o = world.create("farm" + std::to_string(farm));
        bubble = world.create("bubble", o);
        auto* d = o->add<displayManager>();
        d->farmNo = farm;
        d->produceTime = produceTime;
        d->displayObj = bubble;
        for (int i = 0; i < 4; ++i) {
            stages[i] = world.create("stage" + std::to_string(i), o);
            d->farmStep.push_back(stages[i]);
        }
        d->buildTable = tableWith(cap, producePerMin);
        world.step(0.01f);
        return d;
    }
    // Frames are at most a third of a second long: a tick takes two of them.
    static constexpr float kTick = 0.5f;
    void tick() {
        world.step(0.3f);
        world.step(0.3f);
    }
    std::vector<bool> shownStages() const {
        std::vector<bool> out;
        for (auto* s : stages) out.push_back(s->activeSelf());
        return out;
    }
    qe::World world;
    DataManager* data = nullptr;
    globalData& g = globalData::Instance();
    qe::GameObject* bubble = nullptr;
    qe::GameObject* stages[4] = {};
};

// Shares are cut to whole numbers on each tick: 10 a minute gives 3 on farm 2 and 2 on farm 3. The
// last case shows that the lost fraction is not carried over, as three ticks at 4 a minute still
// leave 0. Four ticks of 30 would make 120, so the cap holds farm 1 at 100.
TEST_F(CropPlot, EachFarmGrowsByItsShareOfProductionUpToTheCap) {
    struct Case {
        int farm, producePerMin, cap, ticks, expected;
    };
    const Case cases[] = {
        {1, 10, 100, 1, 10}, {2, 10, 100, 1, 3}, {3, 10, 100, 1, 2}, {1, 30, 100, 4, 100}, {3, 4, 100, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "farm " << c.farm << " ppm " << c.producePerMin);
        g.farmFood_Get_1 = g.farmFood_Get_2 = g.farmFood_Get_3 = 0;
        displayManager* d = plot(c.farm, c.cap, c.producePerMin);
        for (int i = 0; i < c.ticks; ++i) tick();
        int stock = c.farm == 1 ? g.farmFood_Get_1 : c.farm == 2 ? g.farmFood_Get_2 : g.farmFood_Get_3;
        int saved = c.farm == 1   ? data->user.get_farm1
                    : c.farm == 2 ? data->user.get_farm2
                                  : data->user.get_farm3;
        EXPECT_EQ(stock, c.expected);
        EXPECT_EQ(saved, c.expected);
        // Farm 1 comes up twice in the table, and an old plot still alive would feed the same
        // stock, so it goes before the next is built.
        world.destroy(&d->gameObject());
        world.step(0.01f);
    }
}

TEST_F(CropPlot, CarrotBubbleRisesAtSeventyButHarvestWaitsForEighty) {
    displayManager* d = plot(1, 100, 0);
    g.farmFood_Get_1 = 69;
    world.step(0.01f);
    EXPECT_FALSE(bubble->activeSelf());
    g.farmFood_Get_1 = 75;
    world.step(0.01f);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(d->isShowFlag);
    d->On_Click_Get();
    EXPECT_EQ(g.farmFood_Get_1, 75) << "below 80 % only the sound plays";
    EXPECT_EQ(g.dailyGetFarm, 0);
    g.farmFood_Get_1 = 80;
    d->On_Click_Get();
    EXPECT_EQ(g.farmFood_Get_1, 0);
    EXPECT_EQ(data->user.get_farm1, 0);
    EXPECT_DOUBLE_EQ(g.farmFood_Remain_1, 80);
    EXPECT_DOUBLE_EQ(data->user.farm_1_Amount, 80);
    EXPECT_EQ(g.dailyGetFarm, 1);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(shownStages(), std::vector<bool>(4, false));
}

// With a cap of 10 the quarters end at 2.5, 5 and 7.5, so 8 shows four stages, 6 three, 3 two, and
// 2 or 1 a single one. Zero or less gives -1.
TEST_F(CropPlot, GrowthStagesFollowTheQuartersOfTheCap) {
    struct Case {
        int harvest;
        int shown;  // -1: unchanged
    };
    const Case cases[] = {{8, 4}, {6, 3}, {3, 2}, {2, 1}, {1, 1}, {0, -1}, {-4, -1}};
    for (const Case& c : cases) EXPECT_EQ(displayManager::stagesShown(c.harvest, 10), c.shown) << c.harvest;
    displayManager* d = plot(2, 10, 0);
    g.farmFood_Get_2 = 6;
    d->DisplayFarm(2);
    EXPECT_EQ(shownStages(), (std::vector<bool>{true, true, true, false}));
    g.farmFood_Get_2 = 0;
    d->DisplayFarm(2);
    EXPECT_EQ(shownStages(), (std::vector<bool>{true, true, true, false}))
        << "an empty plot leaves the stages";
}

TEST_F(CropPlot, RainPoursPayoutAndUncollectedHarvestIntoTheStockWithoutCountingAHarvest) {
    // A produceTime of 10 s keeps ordinary growth out of the two short frames, so what arrives
    // comes from the rain: 27 at first, then 7 more because nothing is waiting any longer.
    displayManager* d = plot(3, 100, 5, 10);
    g.farmFood_Get_3 = 20;
    g.isRainSkill = true;
    world.step(0.31f);
    EXPECT_EQ(g.farmFood_Get_3, 0);
    EXPECT_DOUBLE_EQ(g.farmFood_Remain_3, 27) << "int(5 x 1.5) = 7 plus the 20 waiting";
    EXPECT_DOUBLE_EQ(data->user.farm_3_Amount, 27);
    world.step(0.31f);
    EXPECT_DOUBLE_EQ(g.farmFood_Remain_3, 34);
    EXPECT_EQ(g.dailyGetFarm, 0);
    EXPECT_FALSE(d->isShowFlag);
}

TEST_F(CropPlot, ClosedFarmsNeitherGrowNorTakeRainAndLevelZeroIsRaised) {
    data->user.openFarm_2 = 0;
    data->user.farmLevel_3 = 0;
    // Only farm 2 has a plot here, yet farm 3's level goes from 0 to 1, so the raise does not
    // depend on farm 3 having a component.
    plot(2, 100, 10);
    tick();
    EXPECT_EQ(g.farmFood_Get_2, 0);
    g.isRainSkill = true;
    world.step(0.31f);
    EXPECT_DOUBLE_EQ(g.farmFood_Remain_2, 0);
    EXPECT_EQ(g.farmLv_3, 1);
    EXPECT_EQ(data->user.farmLevel_3, 1);
}

TEST_F(CropPlot, DailyHarvestCountStopsAtAHundredAndTheTutorialStepEndsOnce) {
    displayManager* d = plot(1, 10, 0);
    g.dailyGetFarm = 99;
    g.isTutorial = g.isTutorialFarm = true;
    g.farmFood_Get_1 = 10;
    d->On_Click_Get();
    EXPECT_EQ(g.dailyGetFarm, 100);
    EXPECT_EQ(prefInt(prefKey::kFarmHint, 0), 1);
    EXPECT_FALSE(g.isTutorialFarm);
    EXPECT_TRUE(g.isTutorialAnimalBuy);
    g.isTutorialFarm = true;
    g.farmFood_Get_1 = 10;
    d->On_Click_Get();
    EXPECT_EQ(g.dailyGetFarm, 100);
    EXPECT_TRUE(g.isTutorialFarm) << "the farm step ends only at the first harvest";
}

TEST_F(CropPlot, TheTutorialHandFindsABubbleThatRoseBeforeTheFarmStep) {
    // 6000 a minute fills the cap of 100 in one tick, so the bubble is up before isTutorialFarm is
    // set. The hand must appear for a bubble already standing, not just at the moment one rises.
    displayManager* d = plot(1, 100, 6000);
    qe::GameObject* hand = world.create("hand");
    hand->setActive(false);
    d->tutorialHandFarm1 = hand;
    g.isTutorial = true;
    tick();
    tick();
    ASSERT_TRUE(bubble->activeSelf());
    EXPECT_FALSE(hand->activeSelf()) << "no hand before the farm step";
    g.isTutorialFarm = true;  // the first meal is over
    tick();
    EXPECT_TRUE(hand->activeSelf());
}

}  // namespace
