// From the title to the island, as a player starts the game.
#include <gtest/gtest.h>

#include "driver.h"
#include "journey.h"
#include "state/settings.h"
#include "state/title_script.h"

namespace {

using journey::ok;

TEST(TitleToIsland, LoadsBothScenesBehindTheBarThenFliesInAndHandsOverToTheOrbit) {
    quenlory::Driver d;
    ok(d, {"title"});
    qe::World& w = d.engine().world();
    EXPECT_TRUE(w.isSceneLoaded("title"));
    std::vector<std::string> percents;
    bool blackBeforeField = false;
    for (int i = 0; i < 600 && w.isSceneLoaded("title"); ++i) {
        if (qe::GameObject* p = w.find("Canvas/loading/percent"))
            percents.push_back(p->get<qe::Label>()->text);
        if (qe::GameObject* b = w.find("Canvas/blackScreen"); b && !w.isSceneLoaded("animal_main_day_new"))
            blackBeforeField = true;
        d.wait(1.0f / 60);
    }
    EXPECT_FALSE(blackBeforeField) << "the black cover comes only after the field has loaded";
    EXPECT_FALSE(w.isSceneLoaded("title"));
    EXPECT_TRUE(w.isSceneLoaded("animal_main_day_new"));
    EXPECT_TRUE(w.isSceneLoaded("animal_main_ui"));
    // The bar moves with the loads: it shows more than its start before the title goes.
    ASSERT_FALSE(percents.empty());
    EXPECT_NE(std::find_if(percents.begin(), percents.end(), [](const std::string& p) { return p != "0 %"; }),
              percents.end());
    // The sound player and the texts stay; the rest of the title is gone.
    EXPECT_NE(w.find("AudioPooling"), nullptr);
    EXPECT_NE(w.find("textManager"), nullptr);
    EXPECT_EQ(w.find("titleScript"), nullptr);

    EXPECT_FALSE(ok(d, {"get", "cameraControllerManager.isStartCamera"}).get<bool>())
        << "the intro is flying";
    ok(d, {"wait", 6});
    EXPECT_TRUE(ok(d, {"get", "cameraControllerManager.isStartCamera"}).get<bool>());
    qe::Value ev = ok(d, {"events"});
    EXPECT_NE(std::find(ev["effects"].begin(), ev["effects"].end(), 9), ev["effects"].end())
        << "the opening move plays its sound";
    // A swipe on the island turns the camera (once no tutorial pop-up holds the field and the
    // welcome, which takes a finger anywhere on the screen, is put aside).
    ok(d, {"set", "globalData.isPopMenu", false});
    if (qe::GameObject* welcome = w.find("Canvas/startDialogue")) welcome->setActive(false);
    ok(d, {"wait", 0.1});
    float yaw = ok(d, {"get", "cameraControllerManager.x"}).get<float>();
    ok(d, {"drag", 500, 400, 800, 420});
    EXPECT_GT(ok(d, {"get", "cameraControllerManager.x"}).get<float>(), yaw);
}

TEST(TitleToIsland, TheCornerButtonOpensTheStorePageWithOnePress) {
    quenlory::Driver d;
    ok(d, {"title"});
    ok(d, {"events"});
    ok(d, {"press", "titleScript.On_Click_VersionCheck"});
    const qe::Value ev = ok(d, {"events"});
    const std::string page = "https://quenlory.game/store/game.quenlory.island";
    ASSERT_EQ(settings().storePage, "https://quenlory.game/store/{0}") << "the test names the default page";
    EXPECT_EQ(ev["links"], qe::Value::array({page}));
    EXPECT_EQ(std::count(ev["effects"].begin(), ev["effects"].end(), 0), 1) << "one press sound, not two";
}

TEST(TitleToIsland, ProgressTextAndBar) {
    struct Case {
        float progress;
        float bar;
        const char* text;
    } cases[] = {{0, 0, "0 %"},
                 {0.45f, 0.5f, "50 %"},
                 {0.9f, 1, "100 %"},
                 {1.0f, 1, "100 %"},
                 {0.3f, 1.0f / 3, "33.33334 %"}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(titleScript::barValue(c.progress), c.bar);
        EXPECT_EQ(titleScript::progressText(c.progress), c.text);
    }
}

TEST(TitleToIsland, ABrokenCommandAnswersWithAnError) {
    quenlory::Driver d;
    for (const char* line :
         {"not json", "[]", "[\"fly\"]", "[\"get\", \"nothing\"]", "[\"press\", \"Nobody.Home\"]"}) {
        qe::Value r = d.run(std::string(line));
        EXPECT_FALSE(r["ok"].get<bool>()) << line;
        EXPECT_TRUE(r["error"].is_string());
    }
}

}  // namespace
