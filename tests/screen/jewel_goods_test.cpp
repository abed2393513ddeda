// The jewel shop's goods by real taps: which boost and pack buttons take a
// press at which balance, what a purchase takes, gives and saves, and how the
// gain of a pack shows and hides.
#include <gtest/gtest.h>

#include "saved_game.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;
using quenlory::effectsPlayed;
using quenlory::ok;

// The pointer belongs to the driver's world and is valid only while that driver lives.
MenuManager* screen(Driver& d) {
    return d.engine().world().find("Canvas/script")->get<MenuManager>();
}

// Tests the whole chain of parents, so an object that is on inside a closed panel counts as
// hidden, and so does an empty reference.
bool shown(const qe::ObjRef& o) {
    return o.get() && o.get()->activeInHierarchy();
}

// Reads the amount from the gain's own child label, so the gain must have a child called
// txtReward.
std::string reward(const qe::ObjRef& gain) {
    return gain.get()->findRelative("txtReward")->get<qe::Label>()->text;
}

// A saved game with `jewels`, the shop open on its goods.
void startWith(Driver& d, int jewels, qe::Value extra = qe::Value::object()) {
    // The balance goes into the save before the game starts, so it arrives by the normal loading
    // path and overrides a juwelAmount passed in extra.
    extra["juwelAmount"] = jewels;
    quenlory::startSavedGame(d, extra);
    ok(d, {"press", "MenuManager.On_Click_Shop"});
    ok(d, {"wait", 0.5});
    ok(d, {"press", "buildTabs.On_Click_Page", 1});
    ok(d, {"wait", 0.1});
}

TEST(JewelGoods, ABoostCostsAHundredJewelsAndStartsItsDayOver) {
    struct Case {
        int jewels;
        int index;
        float leftBefore;
        bool buys;
    };
    // 99 and 100 stand on either side of the price. The third case buys a boost that still has
    // 80000 s left, and the last leaves 150 jewels over.
    const Case cases[] = {{99, 0, 0, false}, {100, 0, 0, true}, {100, 1, 80000, true}, {250, 1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jewels << " jewels, boost " << c.index);
        Driver d;
        // Index 1 is the feeding boost and index 0 the collecting one; the ternaries below choose
        // the matching fields from this.
        const bool feed = c.index == 1;
        startWith(d, c.jewels,
                  {{feed ? "autoFeed" : "autoGet", c.leftBefore > 0 ? 1 : 0},
                   {feed ? "autoFeedRemainTime" : "autoGetRemainTime", c.leftBefore}});
        // Events from opening the shop are read off first, so that the sound check below concerns
        // the purchase alone.
        ok(d, {"events"});
        EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Auto_Shop", c.index}), c.buys)
            << "the button is off while the jewels fall short";
        const DataManager::User& u = DataManager::Instance()->user;
        const globalData& g = globalData::Instance();
        const int left = c.jewels - (c.buys ? 100 : 0);
        EXPECT_EQ(g.juwelCount, left);
        EXPECT_EQ(u.juwelAmount, left) << "saved";
        EXPECT_EQ(feed ? u.autoFeed : u.autoGet, c.buys ? 1 : 0);
        // The time is set, not added: 80000 s left become 86400, not 166400.
        EXPECT_FLOAT_EQ(feed ? u.autoFeedRemainTime : u.autoGetRemainTime, c.buys ? 86400.0f : 0.0f)
            << "a boost bought again starts its 24 hours over";
        EXPECT_EQ(feed ? g.isAutoFeed : g.isAutoGet, c.buys);
        EXPECT_EQ(feed ? u.autoGet : u.autoFeed, 0) << "the other boost is untouched";
        EXPECT_TRUE(effectsPlayed(d).empty()) << "a boost is bought without a sound";
    }
}

TEST(JewelGoods, TheWoodCounterOpensAtTenJewelsAndItsTenfoldButtonAtTwenty) {
    struct Case {
        int jewels;
        bool opens, tenfoldShown, tenfoldTakes;
    };
    // Nine jewels do not open the counter, 15 open it without the tenfold button, 50 show that
    // button but cannot pay for it, and 100 pay for it exactly.
    const Case cases[] = {
        {9, false, false, false}, {15, true, false, false}, {50, true, true, false}, {100, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jewels);
        Driver d;
        startWith(d, c.jewels);
        MenuManager* menu = screen(d);
        ok(d, {"events"});
        EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_BuyWood"}), c.opens);
        ok(d, {"wait", 0.1});
        EXPECT_EQ(shown(menu->CheckPopForBuy_1), c.opens);
        EXPECT_EQ(effectsPlayed(d), c.opens ? std::vector<int>{6} : std::vector<int>{})
            << "the counter opens with a chime";
        EXPECT_EQ(shown(menu->WoodBuy10Btn), c.tenfoldShown);
        // With the tenfold button hidden there is nothing more to press in this case.
        if (!c.tenfoldShown) continue;
        EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_ContinueBuyWood10_OK"}), c.tenfoldTakes);
        // A call that reaches the handler another way buys nothing either.
        menu->On_Click_ContinueBuyWood10_OK();
        const globalData& g = globalData::Instance();
        // With 100 jewels the press spends them all and the direct call after it finds none, so
        // the wood stays at 100000 and is not doubled. With 50 jewels neither the press nor the
        // call changes anything.
        EXPECT_EQ(g.juwelCount, c.tenfoldTakes ? 0 : c.jewels);
        EXPECT_EQ(g.woodCount, c.tenfoldTakes ? 100000 : 0);
        EXPECT_EQ(DataManager::Instance()->user.woodAmount, g.woodCount) << "saved";
        EXPECT_TRUE(shown(menu->CheckPopForBuy_1)) << "the counter stays open";
    }
}

TEST(JewelGoods, TheFirstPackClosesTheCounterAndFurtherOnesRestartTheirGainOverIt) {
    Driver d;
    startWith(d, 100);
    MenuManager* menu = screen(d);
    const globalData& g = globalData::Instance();
    ok(d, {"press", "MenuManager.On_Click_BuyAcorn"});
    ok(d, {"events"});
    // This confirmation buys one pack, 10 jewels for 10000 acorns, and shuts the counter. The
    // Continue button used further down buys the same pack but leaves the counter open.
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_BuyAcorn_OK"}), true);
    EXPECT_FALSE(shown(menu->CheckPopForBuy_2));
    EXPECT_TRUE(shown(menu->aniAcorn_one));
    // The letter A marks thousands, so 10.000A is 10000.
    EXPECT_EQ(reward(menu->aniAcorn_one), "10.000A");
    EXPECT_EQ(g.acornCount, 10000);
    EXPECT_EQ(g.juwelCount, 90);
    EXPECT_EQ(DataManager::Instance()->user.acornAmount, 10000);
    EXPECT_TRUE(effectsPlayed(d).empty()) << "a pack is bought without a sound";
    ok(d, {"wait", 1.55});
    EXPECT_FALSE(shown(menu->aniAcorn_one)) << "gone after a second and a half";

    // Two more within the gain's time: one gain, begun again by the second,
    // whose restart also cancels every other call waiting on the screen.
    ok(d, {"press", "MenuManager.On_Click_BuyAcorn"});
    ok(d, {"press", "MenuManager.On_Click_ContinueBuyAcorn_OK"});
    EXPECT_TRUE(shown(menu->aniAcorn));
    // This call is set 5 s ahead and cannot have run when it is looked for one second later. If it
    // is no longer waiting then, it was cancelled.
    menu->invoke("OffTuto_4", 5);
    ok(d, {"wait", 1});
    ok(d, {"press", "MenuManager.On_Click_ContinueBuyAcorn_OK"});
    EXPECT_FALSE(menu->isInvoking("OffTuto_4"));
    EXPECT_TRUE(shown(menu->CheckPopForBuy_2));
    // Two seconds have now passed since the first of these purchases, so a gain still timed from
    // that one would already be gone.
    ok(d, {"wait", 1});
    EXPECT_TRUE(shown(menu->aniAcorn)) << "1.5 s counts from the second purchase";
    // That makes 1.6 s since the second purchase, just past the gain's 1.5 s.
    ok(d, {"wait", 0.6});
    EXPECT_FALSE(shown(menu->aniAcorn));
    // Three packs in total: 3 * 10000 acorns for 3 * 10 jewels out of 100.
    EXPECT_EQ(g.acornCount, 30000);
    EXPECT_EQ(g.juwelCount, 70);
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_BuyAcorn_NO"}), true);
    EXPECT_FALSE(shown(menu->CheckPopForBuy_2));
}

}  // namespace
