// A rain skill of level 5 started from its button runs five minutes; the game
// is closed two minutes in and opened again, and the rain goes on for the
// three minutes left, then rests its button and is ready again. Started anew
// after that, it runs the whole five minutes once more.
#include <gtest/gtest.h>

#include <filesystem>

#include "buildings/skill_timers.h"
#include "driver.h"
#include "journey.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using journey::ok;

// Looked up afresh at each use and null when the button is not there, so no pointer is carried
// from one game into the next.
coolTimeManager* rainTimer(quenlory::Driver& d) {
    qe::GameObject* o = d.engine().world().find("Canvas/leftMenu/skills/rain");
    return o ? o->get<coolTimeManager>() : nullptr;
}

// The clock is set before the start, so the game already loads its save at the given time. The two
// seconds of waiting count as playing time.
void startGame(quenlory::Driver& d, const char* now) {
    ok(d, {"clock", now});
    ok(d, {"start"});
    ok(d, {"wait", 2});
}

TEST(Journey, ALevelFiveRainRunsFiveMinutesAcrossARestart) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenlory-rain-journey";
    // A folder left by a run that broke off would otherwise be loaded as the save.
    std::filesystem::remove_all(folder);
    {
        // Each game lives in its own block, so the first is gone before the second opens the same
        // folder.
        quenlory::Driver d(quenlory::DriverOptions{folder.string()});
        ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
        qe::Value chicken = {{"id", 0}, {"unum", 1}, {"type", 0}, {"faithExp", 1}};
        ok(d, {"pref",
               "KEY_SAVE_DATA_QUENLORY",
               {{"myLevel", 3},
                {"questID", 3},
                {"rainLevel", 5},
                {"lastLoginTime", "2026-12-29 09:58:00"},
                {"myAnimals", qe::Value::array({chicken})}}});
        startGame(d, "2026-12-29 10:00:00");
        ASSERT_TRUE(ok(d, {"press", "MenuManager.On_Click_Rain"}).get<bool>());
        globalData& g = globalData::Instance();
        EXPECT_TRUE(g.isRainSkill);
        ASSERT_TRUE(rainTimer(d));
        EXPECT_NEAR(rainTimer(d)->leftTime, 300, 0.1f) << "level 5: five minutes";
        EXPECT_TRUE(d.engine().world().findAny("weather/rain", -1)->activeSelf()) << "rain falls";
        ok(d, {"wait", 120});
        // 300 s less the 120 s played.
        EXPECT_NEAR(DataManager::Instance()->user.rainRemainTime, 180, 0.5f);
        d.shutdown();
    }
    {
        quenlory::Driver d(quenlory::DriverOptions{folder.string()});
        startGame(d, "2026-12-29 10:03:00");
        globalData& g = globalData::Instance();
        EXPECT_TRUE(g.isRainSkill) << "the rain goes on after the restart";
        // The time away does not count. The first game closed at about 10:02 with 180 s left; the
        // second starts at 10:03 and has played 2 s, which leaves 178. Had the minute between them
        // been taken off, only about 120 would be left.
        EXPECT_NEAR(rainTimer(d)->leftTime, 178, 1.5f);
        EXPECT_TRUE(d.engine().world().findAny("weather/rain", -1)->activeSelf());
        // Of about 178 s, some 3 are left after this wait, so it still rains; the next 5 s go past
        // the end.
        ok(d, {"wait", 175});
        EXPECT_TRUE(g.isRainSkill);
        ok(d, {"wait", 5});
        EXPECT_FALSE(g.isRainSkill);
        EXPECT_FALSE(d.engine().world().findAny("weather/rain", -1)->activeSelf());
        EXPECT_FALSE(ok(d, {"press", "MenuManager.On_Click_Rain"}).get<bool>()) << "the button rests";
        ok(d, {"wait", 302});
        ASSERT_TRUE(ok(d, {"press", "MenuManager.On_Click_Rain"}).get<bool>());
        EXPECT_TRUE(g.isRainSkill);
        EXPECT_NEAR(rainTimer(d)->leftTime, 300, 0.1f) << "level 5: five minutes";
        // One second short of the full 300, which shows that the new rain does not take over the
        // shorter time of the resumed one.
        ok(d, {"wait", 299});
        EXPECT_TRUE(g.isRainSkill);
        d.shutdown();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
