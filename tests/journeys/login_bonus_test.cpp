// The login calendar of a returning player: a new day grants the day's gift
// once, the claim brings it to the counters once, and the notice follows; a
// same-day opening only shows the calendar.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver.h"
#include "journey.h"
#include "screen/login_bonus.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using journey::ok;

// A saved game whose last start was at `last`, started at `now`.
void startSaved(quenlory::Driver& d, int bonusesTaken, const char* last, const char* now) {
    // With this flag at 1 the run does not count as a first run, so the save planted next is what
    // the game starts from. Both prefs and the clock have to be in place before "start"; the
    // second of waiting after it gives the calendar time to open.
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3},
            {"questID", 5},
            {"juwelAmount", 100},
            {"myLevel_exp", 10},
            {"lastLoginBonusIndex", bonusesTaken},
            {"lastLoginTime", last},
            {"myAnimals", qe::Value::array()}}});
    ok(d, {"clock", now});
    ok(d, {"start"});
    ok(d, {"wait", 1});
}

// False covers both a hidden object and a path that does not exist, so an EXPECT_FALSE on a
// mistyped path passes too.
bool shown(quenlory::Driver& d, const char* path) {
    qe::GameObject* o = d.engine().world().find(path);
    return o != nullptr;
}

// The save counts gifts taken and the cycle is ten days long: 14 taken gives 14 % 10 = 4, counted
// from zero, whose gift is 50 jewels. Two figures are followed throughout: data->user is the save,
// g holds the counter on screen.
TEST(LoginBonus, ANewDayGrantsTheGiftOnceAndTheClaimBringsItToTheCountersOnce) {
    quenlory::Driver d;
    startSaved(d, 14, "2026-12-28 21:00:00", "2026-12-29 08:00:00");
    DataManager* data = DataManager::Instance();
    globalData& g = globalData::Instance();
    ASSERT_TRUE(shown(d, "Canvas/loginBonus")) << "a new day opens the calendar";
    // Day 4 of the cycle: the days before it ticked, today open, the rest covered; each box
    // shows its gift's amount.
    const char* amounts[] = {"1.000A", "2.000A", "20", "3.000A", "50", "600.000C", "10", "10", "10", "50"};
    for (int day = 0; day < 10; ++day) {
        SCOPED_TRACE(day);
        // Five boxes make a row, so day 4 is row0/day4 and day 6 is row1/day6.
        std::string box =
            "Canvas/loginBonus/panel/days/row" + std::to_string(day / 5) + "/day" + std::to_string(day);
        // The cover and the tick are checked apart because the tick sits inside the cover: days 0
        // to 3 have both, day 4 neither, days 5 to 9 the cover alone.
        EXPECT_EQ(shown(d, (box + "/Disable").c_str()), day != 4);
        EXPECT_EQ(shown(d, (box + "/Disable/imgChecked").c_str()), day < 4);
        const qe::GameObject* count = d.engine().world().find(box + "/Reward/txtRewardCnt");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->get<qe::Label>()->text, amounts[day]);
    }
    // 100 saved jewels plus the gift of 50. The grant comes with the opening of the calendar,
    // before a button is pressed.
    EXPECT_EQ(data->user.juwelAmount, 150) << "granted to the save at once";
    EXPECT_EQ(data->user.lastLoginBonusIndex, 15);
    EXPECT_EQ(g.juwelCount, 100) << "the counter follows on the claim";

    // Reading the events also empties them, so the chimes counted below come from the claim and
    // not from the start.
    ok(d, {"events"});
    ok(d, {"press", "loginBonusManager.On_Click_GetBonus"});
    // The button then says so and takes no more; its handler, called anyway, adds nothing.
    ok(d, {"call", "loginBonusManager.On_Click_GetBonus"});
    ok(d, {"call", "loginBonusManager.On_Click_GetBonus"});
    ok(d, {"wait", 0.1});
    // Each call drains the events, so a second call sees just the sounds played since the first.
    // Call it once per step and after the wait.
    const auto times = [&d](int sound) {
        const qe::Value played = ok(d, {"events"})["effects"];
        return std::count(played.begin(), played.end(), sound);
    };
    EXPECT_EQ(times(static_cast<int>(Sfx::RewardTaken)), 1) << "the gift's card chimes as it comes, once";
    EXPECT_EQ(g.juwelCount, 150);
    EXPECT_EQ(data->user.juwelAmount, 150);
    EXPECT_FALSE(ok(d, {"get", "loginBonusManager.getDailyBtn"}).get<bool>());
    EXPECT_EQ(ok(d, {"get", "loginBonusManager.bonusAmount"}), "50");
    ok(d, {"press", "loginBonusManager.On_Click_GetBonusCheckPop_Close"});
    ok(d, {"wait", 0.1});
    EXPECT_EQ(times(static_cast<int>(Sfx::RewardShown)), 1) << "the notice's card chimes as it comes, once";
    EXPECT_FALSE(shown(d, "Canvas/loginBonus")) << "the notice takes over";
    EXPECT_EQ(ok(d, {"get", "rewardNoticeManager.dailyLoginBonus_text"}), "Jewels + 50");
    ok(d, {"press", "rewardNoticeManager.On_Click_OK"});

    // Opened again from the screen: the same calendar, nothing granted.
    ok(d, {"call", "MenuManager.On_Click_LoginBonusPop"});
    ok(d, {"wait", 0.5});
    // Both handlers are called directly, past the buttons. The index staying at 15 and the two
    // jewel figures at 150 show that reopening leads to no second grant.
    ok(d, {"call", "loginBonusManager.OnGetLoginBonus"});
    ok(d, {"call", "loginBonusManager.On_Click_GetBonus"});
    EXPECT_EQ(data->user.lastLoginBonusIndex, 15);
    EXPECT_EQ(data->user.juwelAmount, 150);
    EXPECT_EQ(g.juwelCount, 150);
}

// Both times fall on the same date, so 7 gifts taken must stay 7. Today is then the gift already
// taken, 7 - 1 = 6, in the second row since 6 / 5 = 1.
TEST(LoginBonus, ASameDayOpeningGrantsNothingAndNeverLowersTheCount) {
    quenlory::Driver d;
    startSaved(d, 7, "2026-12-29 07:00:00", "2026-12-29 08:00:00");
    DataManager* data = DataManager::Instance();
    EXPECT_FALSE(shown(d, "Canvas/loginBonus")) << "no gift is owed today";
    ok(d, {"call", "MenuManager.On_Click_LoginBonusPop"});
    ok(d, {"wait", 0.5});
    EXPECT_EQ(data->user.lastLoginBonusIndex, 7);
    EXPECT_EQ(data->user.juwelAmount, 100);
    EXPECT_EQ(globalData::Instance().currentLoginIndex, 6) << "today is the gift last taken";
    EXPECT_TRUE(shown(d, "Canvas/loginBonus/panel/days/row1/day6/Stamp"));
    EXPECT_FALSE(ok(d, {"get", "loginBonusManager.getDailyBtn"}).get<bool>());
    ok(d, {"call", "loginBonusManager.On_Click_GetBonus"});
    EXPECT_EQ(globalData::Instance().juwelCount, 100);
}

// Notes differ from jewels in that the grant reaches the balance without waiting for the claim.
// With 15 taken the day is 15 % 10 = 5, whose 600.000C is 6e11 notes.
TEST(LoginBonus, TheNotesDayPaysTheBalanceAtOnceAndTheLastGiftEndsTheCalendar) {
    {
        quenlory::Driver d;
        startSaved(d, 15, "2026-12-28 21:00:00", "2026-12-29 08:00:00");
        globalData& g = globalData::Instance();
        EXPECT_DOUBLE_EQ(DataManager::Instance()->user.myLevel_exp, 10 + 6e11);
        // Read after the start, so the 6e11 is already inside; the claim must leave this figure as
        // it is.
        double balance = g.userLv_TotalExp;
        ok(d, {"press", "loginBonusManager.On_Click_GetBonus"});
        EXPECT_DOUBLE_EQ(g.userLv_TotalExp, balance) << "the notes are in the balance already";
        EXPECT_EQ(ok(d, {"get", "loginBonusManager.bonusAmount"}), "600.000C");
        // A finished video pays the day's gift once more, to the balance and the save alike.
        g.OnGetLoginBonus_AdViewResult();
        EXPECT_DOUBLE_EQ(g.userLv_TotalExp, balance + 6e11);
        EXPECT_DOUBLE_EQ(DataManager::Instance()->user.myLevel_exp, g.userLv_TotalExp);
        g.currentLoginIndex = 12;  // day 2 of a later cycle
        g.OnGetLoginBonus_AdViewResult();
        // The video's gift follows currentLoginIndex: 12 % 10 = 2 pays 20 jewels, so 100 becomes
        // 120 in the counter and in the save.
        EXPECT_EQ(g.juwelCount, 120);
        EXPECT_EQ(DataManager::Instance()->user.juwelAmount, 120);
    }
    // The calendar holds 31 gifts. With 30 taken the last one is granted and the index moves to
    // 31; with 31 taken nothing opens and the index stays, so both cases end on the same number.
    for (auto [taken, opens] : {std::pair{30, true}, {31, false}}) {
        quenlory::Driver d;
        startSaved(d, taken, "2026-12-28 21:00:00", "2026-12-29 08:00:00");
        EXPECT_EQ(shown(d, "Canvas/loginBonus"), opens) << taken;
        EXPECT_EQ(DataManager::Instance()->user.lastLoginBonusIndex, 31);
    }
}

}  // namespace
