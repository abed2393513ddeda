// The shop, the pack counter, the running boosts and the fruit basket in every
// language: each page and card as the player sees it, and no text is cut.
#include <gtest/gtest.h>

#include "saved_game.h"

namespace {

using quenlory::ok;

// Every shown text fits its box.
void nothingCut(quenlory::Driver& d, const char* where) {
    // The trace adds the given place to each failure below, since the same check runs on many
    // screens.
    SCOPED_TRACE(where);
    const qe::Value screen = ok(d, {"screen"});
    // An empty list would let the loop below pass without measuring anything, so it counts as a
    // failure. ASSERT returns from this helper alone; the calling test goes on with its next step.
    ASSERT_FALSE(screen["texts"].empty());
    for (const auto& t : screen["texts"]) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
}

TEST(ShopLanguages, EveryShelfTheCounterAndTheBasketFitInEveryLanguage) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        // Built inside the loop, so each language plays its own game from the same save.
        quenlory::Driver d(quenlory::inLanguage(lang));
        ok(d, {"pref", "Quenlory_Tut4", 1});
        // Large amounts give the labels long numbers to hold: six digits for wood and acorns, five
        // for the first fruit. The ten entries of fruitRemain match the ten hints opened below, so
        // hints are also measured for the eight fruits with a count of zero.
        quenlory::startSavedGame(d, {{"juwelAmount", 1350},
                                     {"woodAmount", 123456},
                                     {"acornAmount", 654321},
                                     {"getNote", 1},
                                     {"autoGet", 1},
                                     {"autoGetRemainTime", 86400},
                                     {"autoFeed", 1},
                                     {"autoFeedRemainTime", 3600},
                                     {"fruitRemain", {12345, 0, 0, 0, 0, 0, 0, 0, 0, 3}}});
        ok(d, {"press", "MenuManager.On_Click_Shop"});
        ok(d, {"wait", 0.5});
        for (int page : {0, 1, 2}) {
            ok(d, {"press", "buildTabs.On_Click_Page", page});
            ok(d, {"wait", 0.1});
            nothingCut(d, page == 0 ? "draws" : page == 1 ? "goods" : "free gifts");
        }
        // The loop above ended on page 2, so the goods are opened again before buying.
        ok(d, {"press", "buildTabs.On_Click_Page", 1});
        ok(d, {"press", "MenuManager.On_Click_BuyAcorn"});
        ok(d, {"press", "MenuManager.On_Click_ContinueBuyAcorn10_OK"});
        ok(d, {"wait", 0.3});
        nothingCut(d, "the acorn counter");
        ok(d, {"press", "MenuManager.On_Click_BuyAcorn_NO"});
        ok(d, {"press", "MenuManager.On_Click_Shop_Close"});
        ok(d, {"wait", 0.3});
        nothingCut(d, "the boosts' badges");

        ok(d, {"press", "MenuManager.On_Click_Inventory"});
        ok(d, {"wait", 0.5});
        nothingCut(d, "the basket");
        for (int fruit = 0; fruit < 10; ++fruit) {
            ok(d, {"press", "inventoryManager.On_Click_FruitInfo", fruit});
            nothingCut(d, "a fruit's hint");
        }
        // Fruit 0 has 12345 in the save, so there is something to use.
        ok(d, {"press", "initFruit.On_Click_FruitUse", 0});
        ok(d, {"wait", 0.6});
        nothingCut(d, "the stop button");
    }
}

}  // namespace
