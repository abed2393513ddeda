// The shop's video offers and the boosts' countdown: the captions through the
// lock after a video, what each offer pays, the badge's clock, the end of a
// boost, and what a running auto-collect boost takes in.
#include <gtest/gtest.h>

#include "saved_game.h"
#include "screen/menu_manager.h"
#include "screen/shop_offers.h"
#include "state/ad_mob_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;
using quenlory::ok;

void startWith(Driver& d, const qe::Value& extra = qe::Value::object()) {
    quenlory::startSavedGame(d, extra);
}

// Walks to the offers as a player would: the shop button, then the tab with index 2, with a wait
// after each. The returned component belongs to the driver's world, so it must not be used after d
// is gone.
shopManager* openOffers(Driver& d) {
    ok(d, {"press", "MenuManager.On_Click_Shop"});
    ok(d, {"wait", 0.5});
    ok(d, {"press", "buildTabs.On_Click_Page", 2});
    ok(d, {"wait", 0.1});
    return d.engine().world().find("Canvas/shop")->get<shopManager>();
}

std::string caption(const shopManager* shop, size_t i) {
    return shop->shopAdText[i].get()->text;
}
bool open(const shopManager* shop, size_t i) {
    return shop->adBtn[i].get()->interactable;
}

TEST(ShopOffers, TheFoodOfferWaitsOutTheLockAfterAVideoAndTheNoteOfferNeverDoes) {
    Driver d;
    startWith(d);
    shopManager* shop = openOffers(d);
    globalData& g = globalData::Instance();
    // A round rate makes the note reward easy to check: 2000 a second * 43200 seconds = 86400000.
    g.heartUnitCount = 2000;
    ok(d, {"wait", 0.05});
    EXPECT_EQ(shop->NoteAmount.get()->text, DataManager::Instance()->ReturnNumber2Char(86400000))
        << "twelve hours of income";
    EXPECT_EQ(caption(shop, 1), "Watch");
    struct Step {
        float intoLock;
        const char* food;
    };
    // Both captions fit a 60 second lock with the time left rounded to the nearest second: 59.6
    // left reads 60 and 0.4 left reads 00. Rounding up would give 01 for the second, and cutting
    // off would give 59 for the first.
    for (Step s : {Step{0.4f, "60"}, Step{59.6f, "00"}}) {
        g.isADview = true;
        g.AdViewTime = s.intoLock;
        // A step of zero length refreshes the captions without moving the clock, so intoLock is
        // still exact when they are read.
        d.engine().world().step(0);
        EXPECT_EQ(caption(shop, 1), s.food);
        EXPECT_FALSE(open(shop, 1));
        EXPECT_EQ(caption(shop, 0), "Watch") << "the note offer keeps its own caption";
        EXPECT_TRUE(open(shop, 0));
    }
    ok(d, {"wait", 0.6});
    EXPECT_FALSE(g.isADview);
    EXPECT_EQ(caption(shop, 1), "Watch");
    EXPECT_TRUE(open(shop, 1));
}

TEST(ShopOffers, EachOfferPaysItsVideoAndTheNotesOnlyOnceADay) {
    Driver d;
    startWith(d);
    openOffers(d);
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // Income keeps running during the test, so balances are compared with one second of income as
    // the margin, not for equality.
    const double before = g.userLv_TotalExp, perSecond = g.heartUnitCount;
    EXPECT_EQ(ok(d, {"press", "shopManager.On_Click_AdviewForShop"}), true);
    // Twelve hours of income, and the few frames of the press.
    EXPECT_NEAR(g.userLv_TotalExp - before, perSecond * 43200, perSecond);
    EXPECT_EQ(data->user.getNote, 1);
    EXPECT_EQ(ok(d, {"get", "MenuManager.rewardNoticePop"}), true);
    // The notice is closed before the shop is opened again, so the later check for no notice
    // cannot see this one.
    ok(d, {"press", "rewardNoticeManager.On_Click_Close"});
    ok(d, {"wait", 0.3});
    shopManager* shop = openOffers(d);
    EXPECT_EQ(caption(shop, 0), "Claimed");
    const double paid = g.userLv_TotalExp;
    ok(d, {"press", "shopManager.On_Click_AdviewForShop"});
    EXPECT_NEAR(g.userLv_TotalExp, paid, perSecond) << "taken for today";
    EXPECT_EQ(ok(d, {"get", "MenuManager.rewardNoticePop"}), false);

    // Only the sum over all kinds is compared, so the check holds whichever fruit the offer gives.
    int fruitBefore = 0;
    for (int n : g.fruitAmount) fruitBefore += n;
    EXPECT_EQ(ok(d, {"press", "shopManager.On_Click_AdviewForShop_SpecialFood"}), true);
    EXPECT_EQ(g.rewardTypeforAD, 3);
    EXPECT_EQ(ok(d, {"get", "MenuManager.rewardNoticePop"}), true);
    int fruitAfter = 0;
    for (int n : g.fruitAmount) fruitAfter += n;
    EXPECT_EQ(fruitAfter, fruitBefore + 10) << "ten of one fruit";
    // The reward has to reach the saved record as well as the run-time counts.
    int saved = 0;
    for (int n : data->user.fruitRemain) saved += n;
    EXPECT_EQ(saved, fruitAfter);
}

// Today's notes taken, the heart offer is shut, and even a press that gets
// through pays nothing: not the notes, nor the reward the last video paid.
TEST(ShopOffers, ATakenNoteOfferShowsItAndNeverReplaysTheLastVideosReward) {
    for (int last : {AdRewardType::LoginBonus, AdRewardType::Fruit, AdRewardType::LakeBox}) {
        SCOPED_TRACE(last);
        Driver d;
        // A getNote of 1 is the mark a paid note offer leaves, as the test above checks, so this
        // game starts with today's notes already taken.
        startWith(d, {{"getNote", 1}, {"lastLoginBonusIndex", 5}});
        shopManager* shop = openOffers(d);
        globalData& g = globalData::Instance();
        ok(d, {"wait", 0.05});
        EXPECT_EQ(caption(shop, 0), "Claimed");
        EXPECT_FALSE(open(shop, 0)) << "the used-up offer cannot be pressed";
        const double balance = g.userLv_TotalExp;
        const std::vector<int> fruit = g.fruitAmount;
        const int videos = g.totalAdCount;
        // Plants the reward kind of an earlier video, so that a video step that pays from this
        // field without a new request would show up in the checks below.
        g.rewardTypeforAD = last;
        // The button's two steps, as a press would run them.
        shop->On_Click_AdviewForShop();
        d.engine().world().find("admobManager")->get<AdMobManager>()->On_Click_AD();
        ok(d, {"wait", 0.1});
        EXPECT_NEAR(g.userLv_TotalExp, balance, g.heartUnitCount * 0.2) << "only the few frames' income";
        EXPECT_EQ(g.fruitAmount, fruit);
        EXPECT_EQ(g.totalAdCount, videos) << "no video was shown";
        EXPECT_EQ(ok(d, {"get", "MenuManager.rewardNoticePop"}), false);
    }
}

// The badge's clock and the end of a boost, tick by tick.
TEST(ShopOffers, ABoostCountsDownASecondATickAndEndsOnItsLastSecond) {
    struct Case {
        float left;
        const char* shows;  // the caption after the first tick; null: untouched
        float after;
        bool ends;
    };
    // The caption is written before the second is taken off, and it drops the fraction: 3661.5 is
    // 1 h 1 min 1.5 s, shown as 01:01:01, and 3660.5 is left. With 1 left the clock still shows
    // 00:00:01 on the tick that ends the boost. With 0 left the boost ends with no caption, and
    // the time stays at 0 instead of going below.
    const Case cases[] = {{86400, "24:00:00", 86399, false},
                          {3661.5f, "01:01:01", 3660.5f, false},
                          {1, "00:00:01", 0, true},
                          {0, nullptr, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Driver d;
        startWith(d, {{"autoFeed", 1}, {"autoFeedRemainTime", 5000}});
        DataManager* data = DataManager::Instance();
        globalData& g = globalData::Instance();
        auto* timers = d.engine().world().find("Canvas/boostTimers")->get<shopCoolTime>();
        qe::Label* clock = timers->remainTimeAutoFeed.get();
        clock->text = "untouched";
        // The saved 5000 only brings the boost up running; the time under test goes straight into
        // the live record.
        data->user.autoFeedRemainTime = c.left;
        // Clears the part of a second gathered since the start, so that the 1.02 s wait holds
        // exactly one tick.
        timers->f_time_2 = 0;
        ok(d, {"wait", 1.02});
        EXPECT_EQ(clock->text, c.shows ? c.shows : "untouched");
        EXPECT_FLOAT_EQ(data->user.autoFeedRemainTime, c.after);
        EXPECT_EQ(data->user.autoFeed, c.ends ? 0 : 1);
        EXPECT_EQ(g.isAutoFeed, !c.ends);
        EXPECT_EQ(timers->shopBtnAutoFeedTimer.get()->activeSelf(), !c.ends);
        // The closing quote after the name keeps the search from matching autoFeedRemainTime.
        EXPECT_NE(data->savedText().find(c.ends ? "\"autoFeed\":0" : "\"autoFeed\":1"), std::string::npos)
            << "the time left and the flag are saved on the tick";
    }
}

TEST(ShopOffers, AutoCollectTakesInWhatIsReadyEachSecondAndLeavesTheRestQuiet) {
    Driver d;
    startWith(d, {{"autoGet", 1}, {"autoGetRemainTime", 600}, {"get_wood", 0}});
    ok(d, {"wait", 1.1});
    // The result is dropped on purpose: the first tick may have collected something, and reading
    // the events here keeps that out of the list checked after the two quiet seconds.
    ok(d, {"events"});
    ok(d, {"wait", 2});
    const qe::Value events = ok(d, {"events"});
    for (const auto& e : events["effects"]) EXPECT_NE(e.get<int>(), 46) << "nothing was ready";
}

// The boost and the collect-all button take in the same places: the wood pile
// and the village's herb basket among them.
TEST(ShopOffers, AutoCollectAndCollectAllTakeInTheWoodPileAndTheHerbBasket) {
    for (bool boost : {true, false}) {
        SCOPED_TRACE(boost ? "auto-collect" : "collect-all");
        Driver d;
        startWith(d, {{"openIndian", 1},
                      {"autoGet", boost ? 1 : 0},
                      {"autoGetRemainTime", boost ? 600 : 0},
                      {"extra_5", 1}});  // a video today shows the collect-all button
        globalData& g = globalData::Instance();
        g.farmWood_Get = g.indianBox_Get = 5000;  // far over what raises their bubbles
        ok(d, {"wait", 0.2});
        if (!boost) {
            EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_TotalGet"}), true);
        }
        // The boost works on a one-second tick, so it needs 1.1 s; the button collects on the
        // press.
        ok(d, {"wait", boost ? 1.1f : 0.1f});
        EXPECT_LT(g.farmWood_Get, 100) << "the pile was collected, and has begun again";
        EXPECT_LT(g.indianBox_Get, 100);
        EXPECT_GE(g.woodCount, 5000);
        EXPECT_GE(g.drugCount, 5000);
        EXPECT_EQ(DataManager::Instance()->user.woodAmount, g.woodCount);
    }
}

}  // namespace
