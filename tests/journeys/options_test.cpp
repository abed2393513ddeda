// The options panel by real presses: the sound switches mute at once and are
// remembered at the next start, a camera switch pressed twice gives the swipe
// back as it was, the animal-card switch lasts the run, and a stored mute
// flag the game never writes leaves its switch alone.
#include <gtest/gtest.h>

#include "driver.h"
#include "journey.h"
#include "platform/services/dav_servers.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"

namespace {

namespace fs = std::filesystem;

using journey::ok;

// Both runs plant the same save through here, which touches none of the option keys. Any switch
// found changed in a second run was therefore carried over by its own stored key. The prefs and
// the clock are set before "start" so that the game begins with them.
void startAndOpen(quenlory::Driver& d) {
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3}, {"questID", 5}, {"lastLoginTime", "2026-12-29 09:58:00"}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 6});
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Config"}), true);
    ok(d, {"wait", 0.5});
}

TEST(Options, SwitchesActAtOnceAndTheStoredOnesOutliveTheRun) {
    fs::path folder = testing_servers::tempFolder("quenlory-options");
    float swipeX = 0;
    {
        quenlory::Driver d({folder.string()});
        startAndOpen(d);
        EXPECT_EQ(ok(d, {"get", "optionManager.BGMText"}), "ON");
        EXPECT_EQ(ok(d, {"get", "optionManager.CameraRevText_X"}), "OFF");
        // Taken before any camera switch is pressed, as the baseline for the double press below.
        swipeX = ok(d, {"get", "globalData.cameraSwipeSen_x"}).get<float>();

        ok(d, {"press", "optionManager.SetMuteBGM"});
        EXPECT_EQ(ok(d, {"get", "optionManager.BGMText"}), "OFF");
        EXPECT_TRUE(AudioPooling::Instance()->volume.MuteBGM) << "the music stops at once";
        // "pref" with a name alone reads the stored value. The stored flag means muted, so 1 goes
        // with a label of OFF.
        EXPECT_EQ(ok(d, {"pref", "Quenlory_MuteBGM"}), 1);

        ok(d, {"press", "optionManager.On_Click_CameraReverse_Y"});
        EXPECT_EQ(ok(d, {"get", "optionManager.CameraRevText_Y"}), "ON");
        // A reversed axis shows as a negative sensitivity.
        EXPECT_LT(ok(d, {"get", "globalData.cameraSwipeSen_y"}).get<float>(), 0);
        ok(d, {"press", "optionManager.On_Click_CameraReverse_X"});
        ok(d, {"press", "optionManager.On_Click_CameraReverse_X"});
        EXPECT_EQ(ok(d, {"get", "globalData.cameraSwipeSen_x"}).get<float>(), swipeX) << "twice is as before";
        EXPECT_EQ(ok(d, {"get", "optionManager.CameraRevText_X"}), "OFF");
        // The second press must also store 0, or the next start would reverse the axis again.
        EXPECT_EQ(ok(d, {"pref", "isCameraReverseX_Quenlory"}), 0);

        ok(d, {"press", "optionManager.On_Click_SelectPop"});
        EXPECT_EQ(ok(d, {"get", "globalData.isSelectPopOn"}), false);
        EXPECT_EQ(ok(d, {"get", "optionManager.setSelectPopText"}), "OFF");
    }
    {
        // Same folder, new driver: the values expected below were left by the presses of the first
        // run.
        quenlory::Driver d({folder.string()});
        startAndOpen(d);
        EXPECT_EQ(ok(d, {"get", "optionManager.BGMText"}), "OFF");
        EXPECT_TRUE(AudioPooling::Instance()->volume.MuteBGM);
        // This switch was never pressed, so it shows that muting the music does not spill over to
        // the effects.
        EXPECT_EQ(ok(d, {"get", "optionManager.SEText"}), "ON");
        EXPECT_EQ(ok(d, {"get", "optionManager.CameraRevText_Y"}), "ON");
        EXPECT_LT(ok(d, {"get", "globalData.cameraSwipeSen_y"}).get<float>(), 0) << "reversed from the start";
        EXPECT_EQ(ok(d, {"get", "globalData.isSelectPopOn"}), true) << "the card switch lasts one run";
    }
    fs::remove_all(folder);
}

TEST(Options, AStoredMuteFlagOtherThanZeroOrOneLeavesTheSwitchAlone) {
    quenlory::Driver d;
    // Stored before the start, so the game meets the odd value while it loads.
    ok(d, {"pref", "Quenlory_MuteSE", 2});
    startAndOpen(d);
    // isSE is true when the effects are muted, so false goes with the label ON.
    EXPECT_EQ(ok(d, {"get", "optionManager.isSE"}), false);
    EXPECT_EQ(ok(d, {"get", "optionManager.SEText"}), "ON") << "as the panel was laid out";
    ok(d, {"press", "optionManager.SetMuteSE"});
    EXPECT_EQ(ok(d, {"get", "optionManager.isSE"}), true) << "the first press mutes";
    // The press replaces the odd 2 with a regular flag.
    EXPECT_EQ(ok(d, {"pref", "Quenlory_MuteSE"}), 1);
}

}  // namespace
