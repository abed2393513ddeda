/*
 * Plants preferences and stubbed clocks, runs the manager's init_dataManager, and compares the
 * stored record, globalData and the manager's own fields with what the start should leave.
 * Preferences and clocks must be set before init, which decides from them. The fixture's manager
 * lives through a whole test and globalData through the whole process, so looping tests put back
 * the state their cases depend on. The last test takes the same path through driver commands
 * instead of the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "driver.h"
#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// Lies months after the network dates used below, so a start that fell back to the device is
// recognisable by its date.
constexpr const char* kDeviceTime = "2026-06-06 06:06:06";
constexpr const char* kOffline = nullptr;

// The text must be a readable time, because the parse result is dereferenced at once.
qe::WallTime at(const char* local) {
    return qe::fromLocal(*qe::parseTime(local));
}

// A player past the tutorial with a daily count and some login bonuses taken.
save::User returningPlayer(const std::string& lastStart) {
    // The counters are non-zero so that a reset is visible: extra_1 drops from 7 to 0 on a new day
    // and stays 7 otherwise.
    save::User u = save::newGame();
    u.questID = 1;
    u.lastLoginBonusIndex = 3;
    u.extra_1 = 7;
    u.lastLoginTime = lastStart;
    return u;
}

class StartOfRun : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        // Copied before the manager is created, so the copy holds the globals as they were before
        // any component of this test ran.
        saved.emplace(globalData::Instance());
        world.createScene("main");
        data = world.create("dataManager")->add<DataManager>();
        // Offline is the starting state; a test that needs a network time calls clocks() again
        // before init.
        clocks(kOffline);
    }
    void TearDown() override {
        // Time sources, globals and preferences all outlive the fixture, so leaving one changed
        // would leak into the next test.
        qe::resetTimeSources();
        globalData::Instance() = *saved;
        clearPrefs();
    }

    // The network answers with this local time, or fails when it is null.
    void clocks(const char* network, const char* device = kDeviceTime) {
        // Both texts are parsed here and captured by value, so the sources give the same frozen
        // time on every read and hold no pointer to the arguments.
        qe::WallTime d = at(device);
        std::optional<qe::WallTime> n;
        if (network) n = at(network);
        // An empty optional travels with the error text "offline"; a present time travels with an
        // empty error text.
        qe::setTimeSources({[d] { return d; }, [n] { return qe::NetworkTime{n, n ? "" : "offline"}; }});
    }
    // A returning player needs both the marker and the record. The tests that write just one of
    // them do so to check that half-present state.
    void plant(const save::User& u) {
        setPrefInt(data->KEY_FIRST_DATA_QUENLORY, 1);
        setPrefString(data->KEY_SAVE_DATA_QUENLORY, save::toText(u));
    }
    // Parses the saved text again, so the checks see what was written and not what the manager
    // holds in memory. The save must be readable, since the result is dereferenced.
    save::User stored() { return *save::fromText(data->savedText()); }

    // A copy, so that it never becomes the registered record.
    std::optional<globalData> saved;
    qe::World world;
    DataManager* data = nullptr;
};

TEST_F(StartOfRun, DayCheckDecidesResetPopUpAndOfflineMinutes) {
    struct Case {
        const char* name;
        const char* previous;
        const char* network;
        int questID = 1, bonusIndex = 3;
        bool clockError, reset, popUp;
        int restMinutes;
        const char* savedStart;
    };
    // Resets follow the calendar date, not the time elapsed: two minutes across midnight reset,
    // seven hours within one date do not. Rest minutes have a ceiling and a floor: 02:00 to 09:00
    // is 420 minutes and gives 180, 07:30 to 09:00 gives its full 90, and 5 minutes give 0. The
    // pop-up also needs a finished tutorial and a bonus index below 31.
    const Case cases[] = {
        {"just after midnight", "2026-03-01 23:59:00", "2026-03-02 00:01:00", 1, 3, false, true, true, 0,
         "2026-03-02 00:01:00"},
        {"same date, 7 hours on", "2026-03-01 02:00:00", "2026-03-01 09:00:00", 1, 3, false, false, false,
         180, "2026-03-01 09:00:00"},
        {"same date, 90 minutes on", "2026-03-01 07:30:00", "2026-03-01 09:00:00", 1, 3, false, false, false,
         90, "2026-03-01 09:00:00"},
        {"same date, 5 minutes on", "2026-03-01 08:55:00", "2026-03-01 09:00:00", 1, 3, false, false, false,
         0, "2026-03-01 09:00:00"},
        {"same day and month, a year on", "2025-03-01 09:00:00", "2026-03-01 09:00:00", 1, 3, false, true,
         true, 180, "2026-03-01 09:00:00"},
        {"every login bonus taken", "2026-03-01 09:00:00", "2026-03-02 09:00:00", 1, 31, false, true, false,
         180, "2026-03-02 09:00:00"},
        {"a new day in the tutorial", "2026-03-01 09:00:00", "2026-03-02 09:00:00", 0, 3, false, true, false,
         180, "2026-03-02 09:00:00"},
        // Clock errors keep the planted values: 77 minutes and a reset flag.
        {"no network", "2026-03-01 09:00:00", kOffline, 1, 3, true, true, false, 77, "2026-03-01 09:00:00"},
        {"network before the last start", "2026-03-02 10:00:00", "2026-03-02 09:00:00", 1, 3, true, true,
         false, 77, "2026-03-02 09:00:00"},
        {"unreadable last start", "yesterday", "2026-03-02 09:00:00", 1, 3, false, false, false, 0,
         "2026-03-02 09:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPrefs();
        globalData::Instance() = *saved;
        globalData& g = globalData::Instance();
        // Neither value is what a plain same-day start yields, so a row expecting false and 0,
        // such as the unreadable last start, proves that init overwrote them.
        g.rewardRestTime = 77;
        g.isResetDaily = true;
        // This flag belongs to the manager, which is shared by the cases, so restoring preferences
        // and globals does not clear it.
        data->loginBonusShown = false;
        save::User u = returningPlayer(c.previous);
        u.questID = c.questID;
        u.lastLoginBonusIndex = c.bonusIndex;
        plant(u);
        clocks(c.network);

        data->init_dataManager();

        EXPECT_EQ(g.isErrorLoginTime, c.clockError);
        // checkTime is -1 exactly when the clock is in error; comparing two booleans checks both
        // directions at once.
        EXPECT_EQ(data->checkTime == -1, c.clockError);
        EXPECT_EQ(g.isResetDaily, c.reset);
        EXPECT_EQ(data->loginBonusShown, c.popUp);
        EXPECT_EQ(g.rewardRestTime, c.restMinutes);
        // Without a network the old start stays in the record. A network time before the last
        // start is stored all the same: 09:00 replaces 10:00.
        EXPECT_EQ(stored().lastLoginTime, c.savedStart);
        // After a clock error the flag is true just because it was planted, so those rows must
        // still show the counters at 7.
        bool resetNow = c.reset && !c.clockError;
        EXPECT_EQ(stored().extra_1, resetNow ? 0 : 7);
        EXPECT_EQ(g.dailyHeartClick, resetNow ? 0 : 7);
        // The bonus index reaches the globals on a real reset; on other starts the value from
        // before the test remains.
        EXPECT_EQ(g.lastLoginIndex, resetNow ? c.bonusIndex : saved->lastLoginIndex);
        EXPECT_TRUE(g.isCompletedData);
    }
}

TEST_F(StartOfRun, FirstRunMakesTheNewGameAndTakesTheNetworkOrDeviceTime) {
    for (const char* network : {"2026-03-01 09:00:00", kOffline}) {
        SCOPED_TRACE(network ? network : "offline");
        clearPrefs();
        globalData::Instance() = *saved;
        globalData& g = globalData::Instance();
        g.currentTime = "untouched";
        // The second pass would otherwise begin with the new game that the first one left in the
        // manager.
        data->user = {};
        data->loginBonusShown = false;
        clocks(network);

        data->init_dataManager();

        save::User u = stored();
        EXPECT_EQ(prefInt(data->KEY_FIRST_DATA_QUENLORY, -1), 1);
        EXPECT_TRUE(g.isFirstLogin);
        EXPECT_TRUE(g.isTutorial);
        EXPECT_TRUE(g.isTutorialAnimalAppear);
        for (int level : {u.myLevel, u.homeLevel, u.mineLevel, u.farmLevel_1, u.farmLevel_2, u.farmLevel_3,
                          u.rainLevel, u.sakuraLevel, u.noteLevel, u.indianLevel})
            EXPECT_EQ(level, 1);
        EXPECT_EQ(u.bonusIndex, DataManager::kFirstBonusIndex);
        EXPECT_EQ(u.fruitRemain, std::vector<int>(10, 0));
        EXPECT_EQ(u.lastLoginTime, network ? network : kDeviceTime);
        // Both passes expect 1: a first run without a network takes the device time and does not
        // count as a clock error, unlike an offline start of a returning player.
        EXPECT_EQ(data->checkTime, 1);
        // The manager's parsed last login stays at its default although the record's text of the
        // same name has just been filled.
        EXPECT_EQ(data->lastLoginTime, qe::CivilTime{});
        EXPECT_EQ(g.currentTime, "untouched");
        // The dailies start clean; the tutorial keeps the login pop-up shut.
        EXPECT_FALSE(g.isErrorLoginTime);
        EXPECT_TRUE(g.isResetDaily);
        EXPECT_FALSE(data->loginBonusShown);
        EXPECT_EQ(g.rewardRestTime, 0);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(prefInt(prefKey::kMuteSe, -1), 0);
        EXPECT_EQ(prefInt(prefKey::kMuteBgm, -1), 0);
    }
}

TEST_F(StartOfRun, ARecordIsNeverReplacedByFirstRunDefaults) {
    // Level 12, bonus index 4 and three animals differ from a fresh game, so a replaced record
    // would show in the checks below.
    save::User mine = returningPlayer("2026-03-01 09:00:00");
    mine.myLevel = 12;
    mine.bonusIndex = 4;
    mine.myAnimals.resize(3);
    setPrefString(data->KEY_SAVE_DATA_QUENLORY, save::toText(mine));  // the marker is missing
    clocks("2026-03-01 10:00:00");
    data->init_dataManager();
    EXPECT_EQ(stored().myLevel, 12);
    EXPECT_EQ(stored().bonusIndex, 4);
    EXPECT_EQ(stored().myAnimals.size(), 3u);
    EXPECT_FALSE(globalData::Instance().isFirstLogin);
    // Init also writes the missing marker, so the next start finds both parts.
    EXPECT_EQ(prefInt(data->KEY_FIRST_DATA_QUENLORY, -1), 1);
}

TEST_F(StartOfRun, AMarkerWithoutASaveBeginsANewGame) {
    setPrefInt(data->KEY_FIRST_DATA_QUENLORY, 1);
    // Level 0 in memory means that the stored 1 has to come from the new game made by init.
    data->user.myLevel = 0;
    data->init_dataManager();
    EXPECT_EQ(stored().myLevel, 1);
    EXPECT_EQ(stored().bonusIndex, DataManager::kFirstBonusIndex);
    EXPECT_TRUE(globalData::Instance().isFirstLogin);
}

TEST_F(StartOfRun, LevelsAreFlooredAndEveryLevelAndStockIsCopied) {
    auto levels = std::make_shared<userLevelData>();
    levels->sheets.resize(1);
    // Row i holds 100 * i and 1000 * i, so level 4 must give userLv_MaxExp 400 and
    // table_totalHeart 4000 whatever the shipped table says.
    for (int i = 0; i < 6; ++i) levels->sheets[0].list.push_back({i, 100 * i, 1000 * i, 0});
    data->_userLevelData = levels;

    save::User u = returningPlayer("2026-03-01 09:00:00");
    u.myLevel = 4;
    // Zero and a negative level are both raised to 1, in the stored record as well as in the
    // globals. Neighbouring fields get different numbers so that two swapped copies are noticed.
    u.homeLevel = 3, u.mineLevel = 0, u.farmLevel_1 = 2, u.farmLevel_2 = 4, u.farmLevel_3 = 5;
    u.indianLevel = -2, u.rainLevel = 6, u.sakuraLevel = 7, u.noteLevel = 8;
    u.questID = 9, u.myLevel_exp = 1.5e30;
    u.get_wood = 11, u.get_drug = 12, u.get_farm1 = 13, u.get_farm2 = 14, u.get_farm3 = 15, u.cowCount = 16;
    u.achievement_1 = 21, u.achievement_4 = 24, u.achievement_5 = 25;
    u.extra_1 = 31, u.extra_2 = 32, u.extra_3 = 33, u.extra_4 = 34, u.extra_5 = 35;
    u.fruitRemain = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    plant(u);
    clocks("2026-03-01 10:00:00");  // same day: the dailies stay
    data->init_dataManager();

    const globalData& g = globalData::Instance();
    EXPECT_EQ(stored().mineLevel, 1);
    EXPECT_EQ(stored().indianLevel, 1);
    // The pairs copy the values, so this array has to be built after init has run.
    const std::pair<int, int> copies[] = {
        {g.homeLv, 3},           {g.mineLv, 1},
        {g.farmLv_1, 2},         {g.farmLv_2, 4},
        {g.farmLv_3, 5},         {g.indianLv, 1},
        {g.rainLv, 6},           {g.sakuraLv, 7},
        {g.noteLv, 8},           {g.userLv, 4},
        {g.userLv_MaxExp, 400},  {data->table_totalHeart, 4000},
        {g.currentQuestId, 9},   {g.farmWood_Get, 11},
        {g.indianBox_Get, 12},   {g.farmFood_Get_1, 13},
        {g.farmFood_Get_2, 14},  {g.farmFood_Get_3, 15},
        {g.totalCowCount, 16},   {g.totalFoodCount, 21},
        {g.totalDrugCount, 24},  {g.totalJuwelCount, 25},
        {g.dailyHeartClick, 31}, {g.dailyRequestClick, 32},
        {g.dailyGetFarm, 34},    {g.dailyAdviewCount, 35},
    };
    for (size_t i = 0; i < std::size(copies); ++i)
        EXPECT_EQ(copies[i].first, copies[i].second) << "copy " << i;
    // Checked apart from the pairs because these are not ints; the play time is the record's
    // extra_3 of 33.
    EXPECT_EQ(g.dailyPlayTime, 33.0f);
    EXPECT_EQ(g.userLv_TotalExp, 1.5e30);
    EXPECT_EQ(g.fruitAmount, u.fruitRemain);
}

TEST_F(StartOfRun, ANewGameClearsTheOnceOnlyTutorialHints) {
    for (int questID : {0, 5}) {
        SCOPED_TRACE(questID);
        clearPrefs();
        save::User u = returningPlayer("2026-03-01 09:00:00");
        u.questID = questID;
        plant(u);
        for (const char* key : {"Quenlory_Tut1", "Quenlory_Tut2", "Quenlory_Tut3", prefKey::kMuteSe})
            setPrefInt(key, 1);
        data->init_dataManager();
        // Quest 0 counts as a new game even with a marker and a record present, and it clears the
        // sound effect mute along with the hints. Quest 5 leaves the four keys at 1.
        int want = questID == 0 ? 0 : 1;
        for (const char* key : {"Quenlory_Tut1", "Quenlory_Tut2", "Quenlory_Tut3", prefKey::kMuteSe})
            EXPECT_EQ(prefInt(key, -1), want) << key;
    }
}

TEST_F(StartOfRun, CameraReversePreferencesSetTheSwipeSigns) {
    struct Case {
        int reverseX, reverseY;
        float fromX, fromY, wantX, wantY;
    };
    // A preference of 0 gives the positive size, so -0.2 becomes 0.2 in the third row, while 1
    // negates what is there.
    const Case cases[] = {
        {0, 0, 0.2f, 0.1f, 0.2f, 0.1f},
        {1, 0, 0.2f, 0.1f, -0.2f, 0.1f},
        {0, 1, -0.2f, 0.1f, 0.2f, -0.1f},
        {1, 1, -0.2f, -0.1f, 0.2f, 0.1f},  // a reversal flips the present sign
    };
    for (const Case& c : cases) {
        // Clearing has to come before the reverse keys are written, or it would wipe them.
        clearPrefs();
        plant(returningPlayer("2026-03-01 09:00:00"));
        setPrefInt(DataManager::kCameraReverseX, c.reverseX);
        setPrefInt(DataManager::kCameraReverseY, c.reverseY);
        globalData& g = globalData::Instance();
        g.cameraSwipeSen_x = c.fromX;
        g.cameraSwipeSen_y = c.fromY;
        data->init_dataManager();
        EXPECT_EQ(g.cameraSwipeSen_x, c.wantX);
        EXPECT_EQ(g.cameraSwipeSen_y, c.wantY);
    }
}

TEST_F(StartOfRun, OddValuesInAReadableSaveStartWithoutLosingRecords) {
    setPrefInt(data->KEY_FIRST_DATA_QUENLORY, 1);
    // The save is valid text with odd contents: a level beyond the table, a short fruit list, an
    // impossible date, unknown animal ids and a word where a number belongs.
    setPrefString(
        data->KEY_SAVE_DATA_QUENLORY,
        R"({"myLevel":9999,"questID":3,"fruitRemain":[1,2,3],"lastLoginTime":"31/31/31 99:99",)"
        R"("myAnimals":[{"id":999,"unum":1,"type":2},{"id":-5,"unum":2,"type":1}],"homeLevel":"tall"})");
    clocks("2026-03-01 09:00:00");
    ASSERT_NO_THROW(data->init_dataManager());
    const globalData& g = globalData::Instance();
    EXPECT_TRUE(g.isCompletedData);
    ASSERT_EQ(data->user.myAnimals.size(), 2u);
    EXPECT_EQ(data->user.myAnimals[0].id, 999);
    EXPECT_EQ(data->user.myLevel, 9999);
    // The record keeps 9999, while the experience needed comes from the last row of the level
    // table.
    EXPECT_EQ(g.userLv_MaxExp, data->_userLevelData->sheets[0].list.back().need_heart);
    // Three stored fruits are kept and the list is padded with zeros to ten.
    EXPECT_EQ(g.fruitAmount, (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(data->user.lastLoginTime, "2026-03-01 09:00:00");
    EXPECT_FALSE(g.isErrorLoginTime);
    // Run with the unknown ids and the huge level still in place, to check that the heart figures
    // stay finite.
    data->Update_HeartUnit();
    EXPECT_TRUE(std::isfinite(g.heartUnitCount));
    EXPECT_TRUE(std::isfinite(g.heartUnitCount_Click));
}

// The test driver's clock and offline switch, through the real start of the game.
TEST(StartOfRunDriver, PlantedClockShowsSameDayNewDayAndClockError) {
    struct Case {
        const char* name;
        const char* previous;
        bool offline;
        float waitSeconds;
        bool reset, clockError;
        int restMinutes;
    };
    // The second row proves that waiting moves the clock: 08:00 to 09:00 is 60 minutes, and 120
    // seconds of game time make it 62. No flag or minutes are planted here, so the offline row
    // expects false and 0 where the fixture's row kept true and 77.
    const Case cases[] = {
        {"same day", "2026-03-01 07:30:00", false, 0, false, false, 90},
        {"the clock runs with game time", "2026-03-01 08:00:00", false, 120, false, false, 62},
        {"new day", "2026-02-27 09:00:00", false, 0, true, false, 180},
        {"offline", "2026-02-27 09:00:00", true, 0, false, true, 0},
    };
    const globalData saved = globalData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals go back before the driver is built, so a case does not start from the
        // results of the previous one.
        globalData::Instance() = saved;
        quenlory::Driver driver;
        auto ok = [&](const qe::Value& cmd) {
            qe::Value r = driver.run(cmd);
            EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " " << r.dump();
            return r["value"];
        };
        ok({"pref", "KEY_FIRST_DATA_QUENLORY", 1});
        ok({"pref", "KEY_SAVE_DATA_QUENLORY", save::toText(returningPlayer(c.previous))});
        ok({"clock", "2026-03-01 09:00:00"});
        ok({"offline", c.offline});
        // The wait must come before the start, so that the extra time is already on the clock when
        // the start reads it.
        if (c.waitSeconds > 0) ok({"wait", c.waitSeconds, 0.25});
        ok({"start"});
        EXPECT_EQ(ok({"get", "globalData.isResetDaily"}), c.reset);
        EXPECT_EQ(ok({"get", "globalData.isErrorLoginTime"}), c.clockError);
        EXPECT_EQ(ok({"get", "globalData.rewardRestTime"}), c.restMinutes);
        // Equal to the reset here because this player is past the tutorial and has bonuses left,
        // so nothing else holds the pop-up back.
        EXPECT_EQ(ok({"get", "DataManager.loginBonusShown"}), c.reset);
    }
    globalData::Instance() = saved;
    quenlory::Driver driver;
    // An unreadable clock text is answered with ok set to false, not with an exception.
    EXPECT_FALSE(driver.run(qe::Value{"clock", "tomorrow"})["ok"].get<bool>());
}

}  // namespace
