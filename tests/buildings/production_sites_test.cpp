/*
 * Puts farmManager through its Wood, Herb, Mine and Lake kinds in a real World. Wood and herbs
 * pile up by ticks in farmWood_Get and indianBox_Get as far as a cap, while the mine and the lake
 * box become due by elapsed time and pay a drawn prize. Balances are checked both in globalData
 * and in the DataManager's user record, since a payout has to reach the two of them. Each case
 * sets the shared state, builds a site with site(), and then steps frames or calls the click
 * methods directly.
 */
#include "buildings/production_sites.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// A building table whose level-1 rows of the home, the mine and the village
// give the production and cap under test.
std::shared_ptr<const buildData> tableWith(int producePerMin, int cap) {
    auto t = std::make_shared<buildData>();
    t->sheets.resize(8);
    for (BuildSheetIndex s : {BuildSheetIndex::Home, BuildSheetIndex::Mine, BuildSheetIndex::Indian})
        t->sheets[static_cast<size_t>(s)].list.push_back({1, 0, 0, 0, 0, producePerMin, cap});
    return t;
}

class ProductionSite : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        g = globalData();
        world.createScene("field");
        data = world.create("dataManager")->add<DataManager>();
        data->user.homeLevel = data->user.mineLevel = data->user.indianLevel = 1;
        data->user.openMine = data->user.openIndian = 1;
        g.homeLv = g.mineLv = g.indianLv = 1;
        g.isCompletedData = true;
    }
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    // The table goes into the shared DataManager before the component is added, and the fields are
    // set before the first frame runs. The fixture's pointers follow the latest site only.
    farmManager* site(int kind, int producePerMin = 10, int cap = 100) {
        data->_buildData = tableWith(producePerMin, cap);
        qe::GameObject* o = world.create("site" + std::to_string(kind));
        bubble = world.create("bubble", o);
        effect = world.create("effect", o);
        acornEffect = world.create("acornEffect", o);
        pop = world.create("pop", o);
        boxObj = world.create("box", o);
        pop->setActive(false);
        boxObj->setActive(false);
        auto* f = o->add<farmManager>();
        f->farmNo = kind;
        f->produceTime = 0.5f;
        f->displayObj = bubble;
        f->imageEffect = effect;
        f->imageEffect_acorn = acornEffect;
        f->AdViewPop = pop;
        // Both pop-ups share one object, so pop tells whether either of them opened, and a case
        // that opens it must hide it again before reuse.
        f->sellDrugPop = pop;
        f->box = boxObj;
        world.step(0.01f);
        return f;
    }
    // Frames are at most a third of a second long: a tick takes two of them.
    void tick() {
        world.step(0.3f);
        world.step(0.3f);
    }
    qe::World world;
    DataManager* data = nullptr;
    globalData& g = globalData::Instance();
    qe::GameObject *bubble = nullptr, *effect = nullptr, *acornEffect = nullptr, *pop = nullptr,
                   *boxObj = nullptr;
};

TEST_F(ProductionSite, WoodAndHerbsGrowAThirdOfProductionATickAndNeverPassTheCap) {
    struct Case {
        int kind, producePerMin, cap, startStock, ticks, expected;
    };
    // A third of 10 is cut to 3, so two ticks give 6. At 1 a minute each tick adds 0, and three
    // ticks do not add up to 1 because fractions are dropped. From 95, a tick of 10 would reach
    // 105 and stops at 100.
    const Case cases[] = {
        {farmManager::Wood, 10, 100, 0, 1, 3},     {farmManager::Herb, 10, 100, 0, 2, 6},
        {farmManager::Wood, 1, 100, 0, 3, 0},      {farmManager::Herb, 30, 100, 95, 1, 100},
        {farmManager::Wood, 30, 100, 100, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "site " << c.kind << " ppm " << c.producePerMin);
        int& stock = c.kind == farmManager::Wood ? g.farmWood_Get : g.indianBox_Get;
        int& saved = c.kind == farmManager::Wood ? data->user.get_wood : data->user.get_drug;
        stock = c.startStock;
        saved = -1;  // shows whether a tick stored anything
        farmManager* f = site(c.kind, c.producePerMin, c.cap);
        for (int i = 0; i < c.ticks; ++i) tick();
        EXPECT_EQ(stock, c.expected);
        EXPECT_EQ(saved, c.startStock == c.cap ? -1 : c.expected) << "a full stock stores nothing";
        EXPECT_LT(f->f_time, f->produceTime) << "the tick restarts even when full";
        world.destroy(&f->gameObject());
        world.step(0.01f);
    }
}

TEST_F(ProductionSite, TheBubbleAndTheCollectionBothOpenAtFourFifthsOfTheCap) {
    farmManager* f = site(farmManager::Wood, 0, 100);
    g.farmWood_Get = 79;
    world.step(0.01f);
    EXPECT_FALSE(bubble->activeSelf());
    f->On_Click_Get();
    EXPECT_EQ(g.farmWood_Get, 79) << "below 80 only the sound plays";
    EXPECT_DOUBLE_EQ(g.woodCount, 0);
    g.farmWood_Get = 80;
    world.step(0.01f);
    EXPECT_TRUE(bubble->activeSelf());
    f->On_Click_Get();
    EXPECT_EQ(g.farmWood_Get, 0);
    EXPECT_EQ(data->user.get_wood, 0) << "a run ended now pays nothing twice";
    EXPECT_DOUBLE_EQ(g.woodCount, 80);
    EXPECT_DOUBLE_EQ(data->user.woodAmount, 80);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    world.step(0.3f);
    // With the frame above these make eight frames of 0.3 s, or 2.4 s, which is past the two
    // seconds.
    for (int i = 0; i < 7; ++i) world.step(0.3f);
    EXPECT_FALSE(effect->activeSelf()) << "the collect effect closes after two seconds";
}

TEST_F(ProductionSite, SakuraPoursThePileAndAMinutesWoodEveryThirdOfASecond) {
    // The first pour takes the 40 waiting plus 9, giving 49; the second finds no pile and adds 9,
    // giving 58. An ordinary tick would add only a third of the 9.
    farmManager* f = site(farmManager::Wood, 9, 1000);
    g.farmWood_Get = 40;
    g.isSakuraSkill = true;
    world.step(0.31f);
    EXPECT_DOUBLE_EQ(g.woodCount, 49);
    EXPECT_EQ(g.farmWood_Get, 0);
    EXPECT_EQ(data->user.get_wood, 0);
    world.step(0.31f);
    EXPECT_DOUBLE_EQ(g.woodCount, 58);
    EXPECT_DOUBLE_EQ(data->user.woodAmount, 58);
    EXPECT_FALSE(f->isShowFlag);
}

TEST_F(ProductionSite, EachMineFindPaysJewelsOrAcornsNeverBoth) {
    // The taps come with no frame between them, so a click on the mine pays without waiting for
    // its five minutes.
    farmManager* f = site(farmManager::Mine, 2, 20);
    int jewelFinds = 0, acornFinds = 0;
    for (int i = 0; i < 40; ++i) {
        const double jewels = g.juwelCount, acorns = g.acornCount;
        f->On_Click_Get();
        const bool gotJewels = g.juwelCount == jewels + 2, gotAcorns = g.acornCount == acorns + 2000;
        // Two bools are unequal exactly when one is true, so this fails for a tap that pays both
        // and for one that pays neither.
        EXPECT_NE(gotJewels, gotAcorns) << "tap " << i;
        jewelFinds += gotJewels;
        acornFinds += gotAcorns;
    }
    EXPECT_GT(jewelFinds, 0);
    EXPECT_GT(acornFinds, 0);
    // totalJuwelCount and achievement_5 count finds, not jewels: a find of 2 jewels raises them by
    // 1.
    EXPECT_EQ(g.totalJuwelCount, jewelFinds);
    EXPECT_EQ(data->user.achievement_5, jewelFinds);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, g.juwelCount);
    EXPECT_DOUBLE_EQ(data->user.acornAmount, g.acornCount);

    data->user.openMine = 0;
    const double jewels = g.juwelCount;
    f->On_Click_Get();
    EXPECT_DOUBLE_EQ(g.juwelCount, jewels) << "a closed mine pays nothing";
}

TEST_F(ProductionSite, TheMineOffersAFindFiveMinutesAfterTheLastOne) {
    farmManager* f = site(farmManager::Mine);
    // 899 frames of 0.3333 s come to about 299.6 s, just short of the 300 s needed; three more
    // bring it to about 300.6 s. The step stays under the longest frame allowed.
    for (int i = 0; i < 899; ++i) world.step(0.3333f);
    EXPECT_FALSE(bubble->activeSelf());
    for (int i = 0; i < 3; ++i) world.step(0.3333f);
    EXPECT_TRUE(bubble->activeSelf());
    f->On_Click_Get();
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_LT(f->f_time, 1);
}

TEST_F(ProductionSite, TheLakeBoxOffersAVideoOnlyOutsidePlaysAndItsFirstPrizeIsJewels) {
    farmManager* f = site(farmManager::Lake, 10, 120);
    f->f_time = 300;
    world.step(0.01f);
    EXPECT_TRUE(boxObj->activeSelf());
    EXPECT_TRUE(f->isShowFlag);
    g.isRace = true;
    f->On_Click_Get();
    EXPECT_FALSE(pop->activeSelf()) << "a race keeps the box shut";
    g.isRace = false;
    f->On_Click_Get();
    EXPECT_TRUE(pop->activeSelf());
    // Agreeing to the video only notes which reward is due; the prize is paid in OnResultADReward,
    // which the case calls itself in place of a finished video.
    f->On_Click_AdView_OK();
    EXPECT_EQ(g.rewardTypeforAD, 4);
    EXPECT_TRUE(boxObj->activeSelf()) << "without a video the box waits";

    f->OnResultADReward();
    EXPECT_DOUBLE_EQ(g.juwelCount, 5);
    EXPECT_DOUBLE_EQ(data->user.juwelAmount, 5);
    EXPECT_EQ(data->user.firstRandom, 1);
    EXPECT_FALSE(boxObj->activeSelf());
    EXPECT_FALSE(f->isShowFlag);
}

TEST_F(ProductionSite, LakePrizesFollowTheDrawAndFruitStaysWithinTheKindsOpened) {
    farmManager* f = site(farmManager::Lake, 10, 120);
    // With firstRandom at 1 the fixed first prize of 5 jewels is out of the way, and the calls
    // below draw their prizes.
    data->user.firstRandom = 1;
    for (int maxIndex : {15, 0}) {
        g.currentMaxIndex = maxIndex;
        std::vector<int> fruitBefore = g.fruitAmount;
        int prizes = 0;
        for (int i = 0; i < 60; ++i) {
            const double jewels = g.juwelCount, wood = g.woodCount, acorns = g.acornCount;
            std::vector<int> fruit = g.fruitAmount;
            f->OnResultADReward();
            int fruitGot = 0;
            for (size_t k = 0; k < fruit.size(); ++k) {
                const int got = g.fruitAmount[k] - fruit[k];
                if (got == 0) continue;
                EXPECT_TRUE(got >= 5 && got <= 19) << got;
                if (maxIndex == 0) {
                    EXPECT_EQ(k, 0u) << "only the first fruit is open";
                }
                // Counts the kinds that changed, not the pieces, so one fruit prize adds 1 whether
                // it brought 5 or 19.
                ++fruitGot;
            }
            // Each comparison adds 1 for its exact amount, so 60 videos with one prize each sum to
            // 60. A wrong amount would count as nothing and lower the total.
            prizes += (g.juwelCount == jewels + 5) + (g.woodCount == wood + 12000) +
                      (g.acornCount == acorns + 5000) + fruitGot;
        }
        EXPECT_EQ(prizes, 60) << "one prize a video";
        EXPECT_EQ(g.currentMaxIndex, maxIndex);
        EXPECT_NE(g.fruitAmount, fruitBefore);
    }
    EXPECT_DOUBLE_EQ(data->user.woodAmount, g.woodCount);
    EXPECT_EQ(data->user.fruitRemain, g.fruitAmount);
}

TEST_F(ProductionSite, HerbsSellInBatchesOfFiveThousandForOneJewel) {
    farmManager* f = site(farmManager::Herb);
    qe::GameObject* sell = world.create("sell");
    f->sellDrug = sell;
    struct Case {
        double herbs;
        bool offered;
        double herbsAfter, jewelsAfter;
    };
    // 12000 holds two batches, yet one sale takes 5000 and pays 1 jewel, leaving 7000. With 4999
    // the confirm call is still made, and it must refuse by itself, since no pop-up stands in
    // front of it.
    const Case cases[] = {{4999, false, 4999, 0}, {5000, true, 0, 1}, {12000, true, 7000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.herbs);
        g.drugCount = data->user.drugAmount = c.herbs;
        g.juwelCount = data->user.juwelAmount = 0;
        pop->setActive(false);
        world.step(0.01f);
        EXPECT_EQ(sell->activeSelf(), c.offered);
        g.isBattle = true;
        // The sell button follows isBattle on the next frame, so each change needs a step. The
        // click is then called directly to show that it checks the battle on its own.
        world.step(0.01f);
        EXPECT_FALSE(sell->activeSelf()) << "no offer over a battle";
        f->On_Click_SellDrug();
        EXPECT_FALSE(pop->activeSelf());
        g.isBattle = false;
        world.step(0.01f);
        f->On_Click_SellDrug();
        EXPECT_EQ(pop->activeSelf(), c.offered);
        f->On_Click_SellDrug_OK();
        EXPECT_DOUBLE_EQ(g.drugCount, c.herbsAfter);
        EXPECT_DOUBLE_EQ(data->user.drugAmount, c.herbsAfter);
        EXPECT_DOUBLE_EQ(g.juwelCount, c.jewelsAfter);
        EXPECT_DOUBLE_EQ(data->user.juwelAmount, c.jewelsAfter);
    }
}

TEST_F(ProductionSite, HerbsStandStillWhileTheVillageIsClosedOrAChallengeRuns) {
    site(farmManager::Herb, 10, 100);
    data->user.openIndian = 0;
    tick();
    EXPECT_EQ(g.indianBox_Get, 0);
    data->user.openIndian = 1;
    g.isBurnningTime_herb = true;
    tick();
    EXPECT_EQ(g.indianBox_Get, 0);
    g.isBurnningTime_herb = false;
    // After two blocked ticks, one open tick yields 3 and not 9, so time spent blocked is not made
    // good later.
    tick();
    EXPECT_EQ(g.indianBox_Get, 3);
}

}  // namespace
