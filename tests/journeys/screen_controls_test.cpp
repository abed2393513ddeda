// The screen's own controls by real touches: a finger that comes down on a
// panel, a card or a row of the feed leaves the camera where it is, while the
// same gesture on the field turns or zooms it; the options panel's thank-you
// card and notes page; the night sky of the buildings screen; the two views
// of the island beside home and herd; the island's news under the counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "field/camera_controller.h"
#include "field/main_controller.h"
#include "platform/services/engine.h"
#include "saved_game.h"
#include "field/animal/move_manager.h"
#include "screen/event_feed.h"
#include "screen/menu_manager.h"
#include "state/text_manager.h"
#include "state/settings.h"

namespace {

using quenlory::ok;

cameraControllerManager* orbitOf(quenlory::Driver& d) {
    qe::GameObject* camera = d.engine().world().find("Camera/RTSCamera");
    return camera ? camera->get<cameraControllerManager>() : nullptr;
}

TEST(ScreenControls, AFingerOnTheScreenNeverTurnsOrZoomsTheCamera) {
    quenlory::Driver d;
    quenlory::startSavedGame(d, qe::Value::object(), 6);
    cameraControllerManager* orbit = orbitOf(d);
    ASSERT_TRUE(orbit && orbit->isStartCamera);
    globalData& g = globalData::Instance();
    qe::World& w = d.engine().world();
    const auto opened = [&d, &w](const char* handler, const char* under) {
        ok(d, {"press", handler});
        ok(d, {"wait", 0.5});
        return w.find(under);
    };
    const auto feedRow = [&d, &w]() -> qe::GameObject* {
        auto* feed = eventPopManager::Instance();
        if (!feed) return nullptr;
        qe::GameObject* chicken = nullptr;
        for (moveManager* m : w.findComponents<moveManager>())
            if (!m->isClone) chicken = &m->gameObject();
        feed->AddAnimalID(1, 0, 1, EventFeedCode::Faith, 2, chicken);
        ok(d, {"wait", 0.5});
        return feed->eventAnimalObj.empty() ? nullptr : feed->eventAnimalObj.back().get();
    };

    struct Case {
        const char* where;
        std::function<qe::GameObject*()> open;  // brings up what the finger comes down on; none: the field
        const char* close;                      // the handler that puts it away again
    } cases[] = {
        {"the open field", [] { return nullptr; }, nullptr},
        {"the options panel", [&] { return opened("MenuManager.On_Click_Config", "Canvas/options"); },
         "MenuManager.On_Click_Config_Close"},
        {"a switch of the options",
         [&] { return opened("MenuManager.On_Click_Config", "Canvas/options/body/switches/music"); },
         "MenuManager.On_Click_Config_Close"},
        {"the login calendar",
         [&] { return opened("MenuManager.On_Click_LoginBonusPop", "Canvas/loginBonus/panel"); },
         "MenuManager.On_Click_LoginBonusPop_Close"},
        {"a row of the feed", feedRow, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        qe::GameObject* under = c.open();
        const bool onField = &c == &cases[0];
        qe::Vec2 at = d.engine().screen() * 0.5f;
        if (!onField) {
            ASSERT_TRUE(under && under->activeInHierarchy());
            at = under->get<qe::UiRect>()->rect.center() * d.engine().ui().scale();
        }
        const float x = orbit->x, y = orbit->y;
        ok(d, {"drag", at.x, at.y, at.x + 260, at.y - 120});
        ok(d, {"wait", 0.2});
        EXPECT_EQ(orbit->x != x || orbit->y != y, onField) << "the camera turns on the field only";
        EXPECT_FALSE(g.isPopMenu) << "the lifted finger gives the camera back";
        if (c.close) ok(d, {"press", c.close});
        ok(d, {"wait", 0.3});
    }

    // Two fingers: a pinch in the middle of the screen zooms, but not on the options panel there.
    for (bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "pinch on the options" : "pinch on the field");
        if (panel) ok(d, {"press", "MenuManager.On_Click_Config"});
        ok(d, {"wait", 0.5});
        const float distance = g.camera_distance;
        ok(d, {"pinch", 60, 360});
        EXPECT_EQ(g.camera_distance != distance, !panel);
        if (panel) ok(d, {"press", "MenuManager.On_Click_Config_Close"});
    }
}

TEST(ScreenControls, TheOptionsBringTheThankYouCardAndTheNotesPageInEveryLanguage) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        quenlory::Driver d(quenlory::inLanguage(lang));
        quenlory::startSavedGame(d, qe::Value::object(), 6);
        ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_Config"}), true);
        ok(d, {"wait", 0.5});
        // The store and community links are there only when the settings name their pages.
        EXPECT_EQ(ok(d, {"get", "optionManager.updateButton"}), !settings().storePage.empty());
        EXPECT_EQ(ok(d, {"get", "optionManager.faceBookButton"}), !settings().socialPage.empty());

        for (bool open : {true, false}) {
            ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_InforNote"}), true);
            ok(d, {"wait", 0.2});
            EXPECT_EQ(ok(d, {"get", "MenuManager.inforNotePop"}), open);
            EXPECT_EQ(ok(d, {"get", "MenuManager.inforNoteOFF"}), open);
            EXPECT_EQ(ok(d, {"get", "MenuManager.inforNoteON"}), !open);
            for (const auto& t : ok(d, {"screen"})["texts"])
                EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
        }

        ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_GoodPop"}), true);
        ok(d, {"wait", 0.5});
        EXPECT_EQ(ok(d, {"get", "MenuManager.configPop"}), false);
        EXPECT_EQ(ok(d, {"get", "MenuManager.goodPop"}), true);
        for (const auto& t : ok(d, {"screen"})["texts"]) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
        ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_GoodPop_Close"}), true);
        EXPECT_EQ(ok(d, {"get", "MenuManager.goodPop"}), false);
        EXPECT_FALSE(globalData::Instance().isPopMenu);
        EXPECT_FALSE(globalData::Instance().isPopMenuForClick);
    }
}

TEST(ScreenControls, TheBuildingsScreenFadesTheSkyToNightAndBack) {
    quenlory::Driver d;
    quenlory::startSavedGame(d, qe::Value::object(), 6);
    ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_TotalBuild"}), true);
    ok(d, {"wait", 0.5});
    EXPECT_EQ(ok(d, {"get", "buildCollectManager.nightModeBtn"}), true) << "pressable";
    qe::GameObject* button = d.engine().world().find("Canvas/buildPop/header/nightSky");
    qe::GameObject* cover = button ? button->child("disable") : nullptr;
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->activeSelf()) << "its grey cover is off";
    for (const auto& t : ok(d, {"screen"})["texts"]) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
    struct Fade {
        bool night;
        float sky;
    } fades[] = {{true, MenuManager::kNightSky}, {false, MenuManager::kDaySky}};
    for (const Fade& f : fades) {
        SCOPED_TRACE(f.night ? "to night" : "to day");
        ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_NightMode"}), true);
        EXPECT_EQ(ok(d, {"get", "MenuManager.isDay"}), f.night);
        ok(d, {"wait", 7});
        EXPECT_NEAR(ok(d, {"get", "MenuManager.skyfalg"}).get<float>(), f.sky, 0.011f);
    }
    EXPECT_EQ(ok(d, {"get", "globalData.isDayChange"}), false) << "the map itself stays";
}

TEST(ScreenControls, TheTwoFartherViewsGlideThereFromTheirButtons) {
    quenlory::Driver d;
    quenlory::startSavedGame(d, qe::Value::object(), 6);
    cameraControllerManager* orbit = orbitOf(d);
    ASSERT_NE(orbit, nullptr);
    struct View {
        int index;
        float x, y;
    } views[] = {{2, -102, -2}, {3, -230, -137}};
    for (const View& v : views) {
        SCOPED_TRACE(v.index);
        ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_resetView", v.index}), true);
        ok(d, {"wait", 6});
        EXPECT_EQ(static_cast<int>(orbit->x), static_cast<int>(v.x));
        EXPECT_EQ(static_cast<int>(orbit->y), static_cast<int>(v.y));
        EXPECT_FLOAT_EQ(globalData::Instance().camera_distance, MenuManager::kViewDistance);
    }
}

// A little after the start, once no tutorial holds the screen, the island's news comes up
// under the counters with the day's tip; a tap puts it away for the rest of the run, with
// the one press sound. An open panel and a game still in its tutorial keep it back.
TEST(ScreenControls, TheIslandsNewsComesOnceARunAfterTheTutorialAndGoesWithATap) {
    for (const char* lang : {"en", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        quenlory::Driver d(quenlory::inLanguage(lang));
        quenlory::startSavedGame(d, qe::Value::object(), 1);
        qe::World& w = d.engine().world();
        qe::GameObject* news = w.find("mainManager")->get<mainC>()->noticeButton.get();
        ASSERT_NE(news, nullptr);
        EXPECT_FALSE(news->activeSelf()) << "not before the field has settled";
        ok(d, {"wait", 4});
        ASSERT_TRUE(news->activeInHierarchy());
        const std::string tip = mainC::newsKey(qe::deviceNow());
        EXPECT_EQ(news->child("text")->get<qe::Label>()->text, textManager::Instance()->GetMessage(tip));
        for (const auto& t : ok(d, {"screen"})["texts"]) {
            if (t["path"].get<std::string>().starts_with("Canvas/islandNews")) {
                EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
                EXPECT_EQ(t["missing"].get<int>(), 0) << t.dump();
            }
        }
        if (const char* dir = std::getenv("QUENLORY_SHOTS"))
            ok(d, {"shot", std::string(dir) + "/" + lang + "_island_news.png"});
        // A panel over the field keeps it back; it comes again once the panel closes.
        ASSERT_EQ(ok(d, {"press", "MenuManager.On_Click_TotalBuild"}), true);
        ok(d, {"wait", 0.5});
        EXPECT_FALSE(news->activeSelf()) << "not under an open panel";
        ASSERT_EQ(ok(d, {"press", "buildCollectManager.On_Click_Close"}), true);
        ok(d, {"wait", 0.5});
        ASSERT_TRUE(news->activeSelf()) << "back once the panel is closed";
        ok(d, {"events"});
        EXPECT_EQ(ok(d, {"press", "mainC.On_Notice_Click"}), true);
        const qe::Value ev = ok(d, {"events"});
        EXPECT_EQ(std::count(ev["effects"].begin(), ev["effects"].end(), 0), 1) << ev["effects"].dump();
        EXPECT_FALSE(news->activeSelf());
        EXPECT_TRUE(globalData::Instance().isNotice);
        ok(d, {"wait", 10});
        EXPECT_FALSE(news->activeSelf()) << "once a run";
    }
    // The tips go round by the day.
    const auto day = [](int n) { return qe::WallTime{} + std::chrono::days(n); };
    EXPECT_NE(std::string(mainC::newsKey(day(0))), mainC::newsKey(day(1)));
    EXPECT_EQ(std::string(mainC::newsKey(day(0))), mainC::newsKey(day(3)));

    quenlory::Driver d;
    quenlory::startSavedGame(d, {{"questID", 0}}, 1);
    ASSERT_TRUE(globalData::Instance().isTutorial) << "this save starts the tutorial";
    ok(d, {"wait", 8});
    EXPECT_FALSE(d.engine().world().find("mainManager")->get<mainC>()->noticeButton.get()->activeSelf())
        << "not over a tutorial";
}

}  // namespace
