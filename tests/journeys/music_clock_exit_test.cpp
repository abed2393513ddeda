// The music panel, the clock and the exit as a player uses them: a tune picked
// plays from its start (also the one already playing), a tap sound picked
// starts its melody from the first note, both choices outlast a restart; the
// panel stays shut while a challenge or hide and seek runs; the clock shows the
// time and closes the options; and leaving the game keeps it.
#include <gtest/gtest.h>

#include <regex>

#include "journey.h"
#include "field/event_script.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;

using journey::Folder;
using journey::ok;

void plant(Driver& d) {
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d,
       {"pref",
        "KEY_SAVE_DATA_QUENLORY",
        {{"myLevel", 3},
         {"questID", 2},
         {"acornAmount", 77},
         {"lastLoginTime", "2026-12-29 09:58:00"},
         {"myAnimals", qe::Value::array({{{"id", 0}, {"unum", 1}, {"type", 1}, {"friendName", "Pip"}}})}}});
}

void play(Driver& d) {
    journey::startRun(d, 3);
}

// The music panel opens from the options, behind the gear at the top right.
void openMusic(Driver& d) {
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Config"}).get<bool>());
    ok(d, {"wait", 0.4});
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Bgm"}).get<bool>());
    ok(d, {"wait", 0.4});
}

MenuManager* screen(Driver& d) {
    return d.engine().world().find("Canvas/script")->get<MenuManager>();
}

// The indexes of the choice buttons whose selection mark is shown.
std::vector<int> marked(const std::vector<qe::ObjRef>& buttons) {
    std::vector<int> out;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->child("select")->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
}

bool contains(const qe::Value& list, int n) {
    for (const qe::Value& v : list)
        if (v.get<int>() == n) return true;
    return false;
}

TEST(MusicClockExit, TheChosenTuneAndTapSoundPlayAtOnceAndOutlastARestart) {
    Folder folder;
    {
        Driver d(folder.options());
        plant(d);
        play(d);
        MenuManager* m = screen(d);
        openMusic(d);
        ASSERT_TRUE(m->bgmPop->activeSelf());
        EXPECT_TRUE(contains(ok(d, {"events"})["effects"], static_cast<int>(Sfx::PanelOpen)));
        EXPECT_EQ(marked(m->bgmBtn), std::vector<int>{1}) << "the first run's tune";
        EXPECT_EQ(marked(m->tapSoundBtn), std::vector<int>{1});

        EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_SelectBgm", 3}).get<bool>());
        EXPECT_EQ(ok(d, {"events"})["music"], qe::Value::array({3}));
        EXPECT_EQ(marked(m->bgmBtn), std::vector<int>{3});
        // The tune that plays starts over when picked again.
        ok(d, {"wait", 5});
        EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_SelectBgm", 3}).get<bool>());
        EXPECT_EQ(ok(d, {"events"})["music"], qe::Value::array({3}));

        // Half way through the first melody, the second is chosen: the tap that chooses it
        // still plays the first melody's eighth note (11, sound 111); the next taps play the
        // second melody from its start, notes 12 and 10 (sounds 112 and 110). Choosing plays
        // nothing of its own.
        ok(d, {"set", "EventScript.currentMusicClickIndex", 7});
        EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_SelectTapSound", 2}).get<bool>());
        EXPECT_EQ(ok(d, {"events"})["effects"], qe::Value::array({111}));
        EXPECT_EQ(marked(m->tapSoundBtn), std::vector<int>{2});
        EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Bgm_Close"}).get<bool>());
        EXPECT_FALSE(m->bgmPop->activeSelf());
        EXPECT_TRUE(contains(ok(d, {"events"})["effects"], 112));
        ok(d, {"tap", 640, 300});
        ok(d, {"wait", 0.1});
        EXPECT_TRUE(contains(ok(d, {"events"})["effects"], 110));
    }
    Driver again(folder.options());
    play(again);
    EXPECT_EQ(globalData::Instance().currentBgm, 3);
    EXPECT_EQ(globalData::Instance().tapSoundIndex, 2);
    openMusic(again);
    EXPECT_EQ(marked(screen(again)->bgmBtn), std::vector<int>{3});
    EXPECT_EQ(marked(screen(again)->tapSoundBtn), std::vector<int>{2});
}

TEST(MusicClockExit, ThePanelStaysShutDuringChallengesHideAndSeekAndTheTutorial) {
    Folder folder;
    Driver d(folder.options());
    plant(d);
    play(d);
    MenuManager* m = screen(d);
    for (const char* mode : {"isBurnningTime", "isBurnningTime_herb", "isHideSeek", "isTutorial"}) {
        SCOPED_TRACE(mode);
        ok(d, {"set", std::string("globalData.") + mode, true});
        ok(d, {"call", "MenuManager.On_Click_Bgm"});
        EXPECT_FALSE(m->bgmPop->activeSelf());
        ok(d, {"set", std::string("globalData.") + mode, false});
    }
}

TEST(MusicClockExit, ThePanelFitsInEveryLanguage) {
    for (const char* language : {"en", "ko", "ja"}) {
        SCOPED_TRACE(language);
        Folder folder;
        Driver d(folder.options(language));
        plant(d);
        play(d);
        openMusic(d);
        int texts = 0;
        const qe::Value screen = ok(d, {"screen"});
        for (const qe::Value& t : screen["texts"]) {
            if (!t["path"].get<std::string>().starts_with("Canvas/musicPop")) continue;
            ++texts;
            EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
            EXPECT_FALSE(t["text"].get<std::string>().empty()) << t.dump();
        }
        EXPECT_GE(texts, 20);
    }
}

TEST(MusicClockExit, TheClockShowsTheTimeAndClosesTheOptions) {
    Folder folder;
    Driver d(folder.options());
    plant(d);
    play(d);
    MenuManager* m = screen(d);
    ASSERT_FALSE(m->timeObj->activeSelf()) << "off in a new run";
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Config"}).get<bool>());
    ok(d, {"wait", 0.4});
    EXPECT_EQ(ok(d, {"get", "MenuManager.timeText"}), "OFF");
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_timeBtn_Click"}).get<bool>());
    ok(d, {"wait", 0.1});
    EXPECT_TRUE(m->timeObj->activeSelf());
    EXPECT_FALSE(m->configPop->activeSelf()) << "the options close at once";
    EXPECT_TRUE(globalData::Instance().isTimeDisplay);
    EXPECT_EQ(ok(d, {"get", "MenuManager.timeText"}), "ON");
    const std::string shown = ok(d, {"get", "MenuManager.currentTime"}).get<std::string>();
    // The game's own clock, a few seconds after ten in the morning.
    EXPECT_TRUE(std::regex_match(shown, std::regex(R"(10:00:0\d AM)"))) << shown;

    // Turning it off leaves the options open.
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Config"}).get<bool>());
    ok(d, {"wait", 0.4});
    EXPECT_TRUE(ok(d, {"press", "MenuManager.On_timeBtn_Click"}).get<bool>());
    EXPECT_FALSE(m->timeObj->activeSelf());
    EXPECT_TRUE(m->configPop->activeSelf());
    EXPECT_FALSE(globalData::Instance().isTimeDisplay);
    EXPECT_EQ(ok(d, {"get", "MenuManager.timeText"}), "OFF");
}

TEST(MusicClockExit, LeavingTheGameKeepsIt) {
    Folder folder;
    {
        Driver d(folder.options());
        plant(d);
        play(d);
        ok(d, {"call", "DataManager.UpdateData_rewardAmount", 5, 0, 0});
        ok(d, {"events"});
        EXPECT_TRUE(ok(d, {"press", "MenuManager.On_Click_Config"}).get<bool>());
        ok(d, {"wait", 0.4});
        EXPECT_TRUE(ok(d, {"press", "MenuManager.On_ClickExit"}).get<bool>());
        const qe::Value events = ok(d, {"events"});
        EXPECT_TRUE(events["quit"].get<bool>());
        EXPECT_TRUE(d.engine().quitRequested());
    }
    Driver again(folder.options());
    EXPECT_EQ(ok(again, {"pref", "KEY_FIRST_DATA_QUENLORY"}), 1) << "the next run is not a first run";
    play(again);
    EXPECT_EQ(DataManager::Instance()->user.acornAmount, 82);
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), 1u);
    EXPECT_EQ(DataManager::Instance()->user.myAnimals[0].friendName, "Pip");
}

}  // namespace
