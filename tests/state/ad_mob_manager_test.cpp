/*
 * Checks how AdMobManager turns the events of a rewarded video into rewards, daily counts and the
 * lock kept in globalData, and what DataManager records of them. In the fixture a scripted service
 * answers the manager: On_Click_AD asks it to show, and the test then raises the opened, started,
 * rewarded and closed events itself. The last test runs with no service set, where a click pays at
 * once. The service setting, the prefs and globalData all outlive a test, so they are put back
 * around it.
 */
#include "state/ad_mob_manager.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "steps.h"

namespace {

// A video service driven by the test: it says what it was asked and raises
// the events the test asks for.
class ScriptedVideos : public qe::RewardedVideoService {
  public:
    void initialize(const std::string& id) override { appId = id; }
    void load(const std::string& unit) override {
        ++loads;
        unitId = unit;
    }
    bool isLoaded() const override { return ready; }
    void show() override { ++shows; }
    // A video watched to the end, or closed before it.
    void watch(bool toTheEnd = true) {
        events.opened();
        events.started();
        // The kind and amount given here do not decide the payout: the tests expect rewards that
        // follow from rewardTypeforAD and globalData instead.
        if (toTheEnd) events.rewarded("coins", 5);
        events.closed();
    }
    std::string appId, unitId;
    bool ready = true;
    int loads = 0, shows = 0;
};

class RewardedVideo : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        g = globalData();
        world.createScene("run");
        data = world.create("dataManager")->add<DataManager>();
        qe::setRewardedVideoService(&service);
        ads = world.create("admobManager")->add<AdMobManager>();
        // The ids are set after add and still reach the service, so the manager starts it in the
        // first step and not while being added.
        ads->appId = "app";
        ads->android_reward_id = "unit";
        world.step(0.01f);
    }
    void TearDown() override {
        qe::setRewardedVideoService(nullptr);
        clearPrefs();
        g = globalData();
    }
    // Game time moves in quarter-second steps, so a time read afterwards can differ from the
    // wanted one by about a step.
    void run(float seconds) {
        for (int i = stepsFor(seconds, 0.25f); i > 0; --i) world.step(0.25f);
    }
    qe::World world;
    ScriptedVideos service;
    DataManager* data = nullptr;
    AdMobManager* ads = nullptr;
    // A reference to the one shared object: assigning globalData() to it resets that object in
    // place.
    globalData& g = globalData::Instance();
};

TEST_F(RewardedVideo, StartsTheServiceAndLoadsTheNextVideoAfterEachClose) {
    EXPECT_EQ(service.appId, "app");
    EXPECT_EQ(service.unitId, "unit");
    EXPECT_EQ(service.loads, 1);
    service.ready = false;
    ads->On_Click_AD();
    EXPECT_EQ(service.shows, 0) << "no video ready: nothing happens";
    service.ready = true;
    ads->On_Click_AD();
    EXPECT_EQ(service.shows, 1);
    service.watch();
    EXPECT_EQ(service.loads, 2);
}

TEST_F(RewardedVideo, AVideoClosedEarlyPaysNothingCountsNothingAndLocksNothing) {
    g.rewardTypeforAD = AdRewardType::Notes;
    g.heartUnitCount = 2;
    service.watch(false);
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 0);
    EXPECT_EQ(g.dailyAdviewCount, 0);
    EXPECT_EQ(g.totalAdCount, 0);
    EXPECT_FALSE(g.isADview);
    // One load at the start and one at the close: the next video is fetched although this one paid
    // nothing.
    EXPECT_EQ(service.loads, 2);
}

TEST_F(RewardedVideo, TheNotesVideoPaysTwelveHoursOnceADay) {
    g.rewardTypeforAD = AdRewardType::Notes;
    g.heartUnitCount = 2.5;
    ads->On_Click_AD();
    service.watch();
    // 43200 is twelve hours in seconds, so 2.5 a second pays 108000.
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 2.5 * 43200);
    EXPECT_DOUBLE_EQ(data->user.myLevel_exp, g.userLv_TotalExp);
    EXPECT_EQ(data->user.getNote, 1);
    ads->On_Click_AD();
    EXPECT_EQ(service.shows, 1) << "refused once the day's notes video is paid";
}

TEST_F(RewardedVideo, EveryVideoCountsAndLocksEvenWithNothingChosen) {
    // Calling watch without a click passes by the checks in On_Click_AD, so the event handlers
    // have to count correctly by themselves.
    for (int i = 1; i <= 4; ++i) service.watch();
    EXPECT_EQ(g.dailyAdviewCount, 4) << "the service has no daily bound";
    EXPECT_EQ(data->user.extra_5, 4);
    EXPECT_EQ(g.totalAdCount, 4);
    EXPECT_EQ(data->user.achievement_9, 4);
    EXPECT_TRUE(g.isADview);
}

TEST_F(RewardedVideo, AFruitRewardRestartsTheLockWhileALoginRewardLetsItRun) {
    service.watch();
    run(30);
    g.rewardTypeforAD = AdRewardType::LoginBonus;
    service.watch();
    EXPECT_NEAR(g.AdViewTime, 30, 0.5f) << "a login reward keeps the running lock's time";
    g.rewardTypeforAD = AdRewardType::Fruit;
    service.watch();
    EXPECT_FLOAT_EQ(g.AdViewTime, 0);
    // Counted from the fruit reward, the lock still holds at 59.5 seconds and is gone at 60.5. Had
    // the fruit reward not restarted it, it would have ended about 30 seconds into this run.
    run(59.5f);
    EXPECT_TRUE(g.isADview);
    run(1);
    EXPECT_FALSE(g.isADview);
    EXPECT_FLOAT_EQ(g.AdViewTime, 0);
}

TEST_F(RewardedVideo, TheFruitVideoGivesTenOfAnyOfTheTenFruits) {
    g.rewardTypeforAD = AdRewardType::Fruit;
    std::vector<int> times(10, 0);
    for (int i = 0; i < 500; ++i) {
        // A fresh copy each round, so the differences belong to one video and not to the sum so
        // far.
        std::vector<int> before = g.fruitAmount;
        service.watch();
        int changed = 0;
        for (size_t f = 0; f < 10; ++f)
            if (g.fruitAmount[f] != before[f]) {
                EXPECT_EQ(g.fruitAmount[f] - before[f], 10);
                ++times[f];
                ++changed;
            }
        ASSERT_EQ(changed, 1);
    }
    // 500 draws over ten fruits average 50 each, so a bound of 20 leaves wide room for chance.
    for (int n : times) EXPECT_GT(n, 20) << "each fruit comes up";
}

TEST(OfflineRewardedVideo, PaysAtOnceWithoutALockAndCountsTheDayUpToThree) {
    clearPrefs();
    globalData& g = globalData::Instance();
    g = globalData();
    qe::World world;
    world.createScene("run");
    DataManager* data = world.create("dataManager")->add<DataManager>();
    AdMobManager* ads = world.create("admobManager")->add<AdMobManager>();
    world.step(0.01f);
    g.rewardTypeforAD = AdRewardType::Notes;
    g.heartUnitCount = 1;
    ads->On_Click_AD();
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 43200);
    EXPECT_EQ(data->user.getNote, 1);
    g.rewardTypeforAD = 0;
    for (int i = 0; i < 4; ++i) ads->On_Click_AD();
    // Five clicks in all, one for notes and four with type 0: the total reaches 5 while the day's
    // count stops at 3.
    EXPECT_EQ(g.dailyAdviewCount, 3);
    EXPECT_EQ(g.totalAdCount, 5);
    EXPECT_FALSE(g.isADview);
    g = globalData();
    clearPrefs();
}

}  // namespace
