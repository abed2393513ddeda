// The first minutes of a new game: the owl's welcome, the first gift from the
// login calendar, its notice, and the first animal coming onto the meadow;
// in every language, with no text cut, and again after quitting half way.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// The second test comes back at 10:20 on this same date, so no new day begins between its two
// games.
constexpr const char* kToday = "2026-12-29 10:00:00";

// Holds one running game and the steps both tests share. Each Game owns its driver, so destroying
// it ends that game.
struct Game {
    explicit Game(quenlory::DriverOptions o) : d(std::move(o)) {}
    quenlory::Driver d;
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that has
    // to return one.
    qe::Value ok(const qe::Value& cmd) {
        qe::Value r = d.run(cmd);
        EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
        return r["value"];
    }
    bool shown(const char* path) { return d.engine().world().find(path) != nullptr; }
    // Each mover that is not a clone adds one, so copies do not count as animals that have
    // arrived.
    int animals() {
        int n = 0;
        for (moveManager* m : d.engine().world().findComponents<moveManager>()) n += !m->isClone;
        return n;
    }
    void noTextCut(const char* where) {
        for (const auto& t : ok({"screen"})["texts"])
            EXPECT_FALSE(t["overflows"].get<bool>()) << where << ": " << t.dump();
    }
    // Reads the welcome to its end, which opens the calendar.
    void readWelcome() {
        ASSERT_TRUE(shown("Canvas/startDialogue"));
        // The limit of ten presses ends the loop should the dialogue never close; the check after
        // it then fails instead of the test hanging.
        for (int sentence = 0; shown("Canvas/startDialogue") && sentence < 10; ++sentence) {
            // Each sentence has two seconds to come up before its texts are measured and the next
            // one is called.
            ok({"wait", 2});
            noTextCut("the welcome");
            ok({"press", "DialogueManager.DisplayNextSentence"});
        }
        EXPECT_FALSE(shown("Canvas/startDialogue"));
        ok({"wait", 0.5});
        EXPECT_TRUE(shown("Canvas/loginBonus"));
    }
};

// The folder is given only by the test that starts the game twice and needs its save in between.
quenlory::DriverOptions in(const char* lang, const std::string& folder = {}) {
    quenlory::DriverOptions o;
    o.language = lang;
    o.dataFolder = folder;
    return o;
}

TEST(Welcome, ANewPlayerIsWelcomedGivenTheFirstGiftAndMeetsTheFirstAnimal) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        Game game(in(lang));
        game.ok({"clock", kToday});
        game.ok({"start"});
        game.ok({"wait", 3});
        EXPECT_EQ(game.animals(), 0) << "the first animal waits for the welcome";
        game.readWelcome();
        game.noTextCut("the calendar");
        EXPECT_FALSE(game.shown("Canvas/loginBonus/panel/close")) << "no way round the first gift";
        globalData& g = globalData::Instance();
        DataManager* data = DataManager::Instance();
        // The calendar has counted the day as soon as it is open, before the button is pressed.
        // The carrots come only with the press: 0 before it, 1000 after it.
        EXPECT_EQ(data->user.lastLoginBonusIndex, 1);
        EXPECT_EQ(data->user.farm_1_Amount, 0) << "the tutorial's carrots come with the claim";
        game.ok({"press", "loginBonusManager.On_Click_GetBonus"});
        EXPECT_EQ(g.farmFood_Remain_1, 1000);
        EXPECT_EQ(data->user.farm_1_Amount, 1000);
        game.noTextCut("the claimed gift");
        game.ok({"press", "loginBonusManager.On_Click_GetBonusCheckPop_Close"});
        game.ok({"wait", 0.5});
        game.noTextCut("the notice");
        // Closing the claimed gift leads to the notice, and the animal is still held back; only
        // the OK on the notice lets it come.
        EXPECT_EQ(game.animals(), 0);
        game.ok({"press", "rewardNoticeManager.On_Click_OK"});
        game.ok({"wait", 5});
        EXPECT_EQ(game.animals(), 1) << "the first chicken comes";
        EXPECT_EQ(g.currentQuestId, 1);
        EXPECT_FALSE(g.isPopMenu || g.isPopMenuForClick) << "the field takes touches again";
        // The chicken's two welcome cards are read first.
        game.ok({"press", "tutorialManager.On_Click_Tutorial_1_OK"});
        game.ok({"wait", 1.5});
        game.ok({"press", "tutorialManager.On_Click_Tutorial_2_OK"});
        // Opened again from the screen, the calendar leads to no second notice of the day.
        game.ok({"press", "MenuManager.On_Click_LoginBonusPop"});
        game.ok({"wait", 0.5});
        // The notice was already answered today, so the button no longer leads on to it.
        EXPECT_FALSE(game.ok({"get", "loginBonusManager.getDailyBtn"}).get<bool>());
    }
}

TEST(Welcome, QuittingBeforeTheNoticeAndComingBackTheSameDayStillLeadsToTheFirstAnimal) {
    // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
    // pointer to a literal. From then on it names the folder for both games and for the removal at
    // the end.
    char pattern[] = "/tmp/quenlory-welcome-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    {
        // The inner block destroys this game before the second one opens the same folder.
        Game game(in("en", pattern));
        game.ok({"clock", kToday});
        game.ok({"start"});
        game.ok({"wait", 2});
        game.readWelcome();
        game.ok({"press", "loginBonusManager.On_Click_GetBonus"});
        game.ok({"press", "loginBonusManager.On_Click_GetBonusCheckPop_Close"});
        EXPECT_TRUE(game.shown("Canvas/rewardNotice"));
    }  // quit with the notice up
    Game game(in("en", pattern));
    game.ok({"clock", "2026-12-29 10:20:00"});
    game.ok({"start"});
    game.ok({"wait", 2});
    ASSERT_TRUE(globalData::Instance().isTutorial) << "the tutorial runs again";
    game.readWelcome();
    DataManager* data = DataManager::Instance();
    EXPECT_EQ(data->user.lastLoginBonusIndex, 1) << "today's gift was taken already";
    // Noted before the press, so the check holds whatever amount the save brought back.
    double carrots = data->user.farm_1_Amount;
    // True although today's gift is taken, because the tutorial still has to reach its notice. In
    // the test above it is false once the notice has been answered.
    EXPECT_TRUE(game.ok({"get", "loginBonusManager.getDailyBtn"}).get<bool>()) << "the button still leads on";
    game.ok({"press", "loginBonusManager.On_Click_GetBonus"});
    EXPECT_EQ(data->user.farm_1_Amount, carrots) << "nothing is claimed twice";
    game.ok({"press", "loginBonusManager.On_Click_GetBonusCheckPop_Close"});
    game.ok({"press", "rewardNoticeManager.On_Click_OK"});
    game.ok({"wait", 5});
    EXPECT_EQ(game.animals(), 1);
    // The saved quest has moved on to 1 as well, so the start that was broken off is now complete
    // in the player's data.
    EXPECT_EQ(data->user.questID, 1);
    std::filesystem::remove_all(pattern);
}

}  // namespace
