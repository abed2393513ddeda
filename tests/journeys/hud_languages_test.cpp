// The heads-up display in every language: the balances of a planted save show,
// and no text of the screen is cut.
#include <gtest/gtest.h>

#include "driver.h"
#include "saved_game.h"

namespace {

TEST(HudLanguages, ASavedGameShowsItsBalancesAndNoTextIsCut) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        quenlory::Driver d(quenlory::inLanguage(lang));
        auto ok = [&](const qe::Value& cmd) {
            qe::Value r = d.run(cmd);
            EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
            return r["value"];
        };
        ok({"pref", "KEY_FIRST_DATA_QUENLORY", 1});
        ok({"pref",
            "KEY_SAVE_DATA_QUENLORY",
            {{"myLevel", 12},
             {"myLevel_exp", 12480000000.0},
             {"juwelAmount", 1350},
             {"acornAmount", 8420},
             {"questID", 5},
             {"lastLoginTime", "2026-12-29 09:58:00"}}});
        ok({"clock", "2026-12-29 10:00:00"});
        ok({"start"});
        ok({"wait", 2});
        EXPECT_EQ(ok({"get", "MenuManager.heartAmountText"}), "12.480C");
        EXPECT_EQ(ok({"get", "MenuManager.rewardAmountText_1"}), "8.420A");
        EXPECT_EQ(ok({"get", "MenuManager.rewardAmountText_3"}), "1,350");
        EXPECT_EQ(ok({"get", "MenuManager.userLevelText"}), "Lv.12");
        // Kept in a variable: a range over a part of a temporary would outlive it.
        qe::Value screen = ok({"screen"});
        ASSERT_FALSE(screen["texts"].empty());
        for (const auto& t : screen["texts"]) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
    }
}

}  // namespace
