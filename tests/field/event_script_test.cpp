/*
 * Exercises EventScript, which turns taps and passing time into income, selections, cards, sounds
 * and camera glides. The fixture builds a data manager, a camera facing one collider, and the
 * hidden popups, then wires them into the hub by hand. Tests set flags in the shared globalData,
 * tap or step the engine, and read the outcome from that state, the stored user data and the
 * popups. The melody, glide and building list tests call the hub directly.
 */
#include "field/event_script.h"

#include <gtest/gtest.h>

#include "field/animal/move_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "platform/services/pref_store.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

constexpr qe::Vec2 kCentre{640, 360};
// Away from the target's collider, so a tap here pays income without selecting anything.
constexpr qe::Vec2 kEmptySky{40, 700};

// A field with a camera looking along z at one object under the screen's centre.
class InputHub : public ::testing::Test {
  protected:
    InputHub() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        // Preferences and shared state are reset before DataManager exists, so nothing saved by an
        // earlier test can reach it. Assigning a fresh globalData keeps the instance in place, and
        // the reference g stays valid.
        clearPrefs();
        g = globalData();
        qe::World& w = engine.world();
        w.createScene("field");
        data = w.create("dataManager")->add<DataManager>();
        qe::GameObject* cam = w.create("MainCamera");
        cam->add<qe::CameraView>();
        cam->setPosition({0, 0, -10});
        target = w.create("target");
        target->add<qe::Collider>()->size = {2, 2, 2};
        card = w.create("card");
        card->setActive(false);
        buildPop = w.create("buildPop");
        buildPop->setActive(false);
        pivot = w.create("pivot");
        hub = w.create(EventScript::kObjectName)->add<EventScript>();
        hub->selectAnimalCard = card;
        hub->buildInforPop = buildPop;
        hub->CameraViewObj = pivot;
        // Taps pay nothing until this is set, as the income table below shows.
        g.isLoad = true;
        g.tapSoundIndex = 0;
        step();
    }
    // Reset again on the way out, since tests of other suites in the same process use the same
    // singleton and preferences.
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    void step(float dt = 1.0f / 60) { engine.step(dt); }
    void tap(qe::Vec2 at = kCentre) {
        engine.input().pointerDown(0, at);
        step();
        engine.input().pointerUp(0, at);
        step();
    }
    // Changing the tag field alone is not enough here; the object is indexed again under its new
    // tag.
    void tagTarget(const std::string& tag) {
        target->tag = tag;
        engine.world().indexTag(*target);
    }
    qe::Engine engine;
    DataManager* data = nullptr;
    EventScript* hub = nullptr;
    qe::GameObject *target = nullptr, *card = nullptr, *buildPop = nullptr, *pivot = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(InputHub, EachNewFirstFingerPaysTheTapIncomeAndCountsTheDay) {
    struct Case {
        const char* what;
        int dailyBefore;
        bool gacha, loaded;
        double paid;
        int dailyAfter;
    };
    // The limit of 1000 holds back only the counter: from 999 it reaches 1000 and then stays,
    // while the tap still pays 5. A draw show or an unloaded screen stops both the pay and the
    // count.
    const Case cases[] = {
        {"a tap", 0, false, true, 5, 1},
        {"the thousandth tap of a day", 999, false, true, 5, 1000},
        {"after a thousand taps", 1000, false, true, 5, 1000},
        {"during a draw show", 0, true, true, 0, 0},
        {"before the screen has loaded", 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both running totals and the stored balance start each case at zero, so the paid column
        // can be compared directly.
        g.userLv_TotalExp = g.heartCount = 0;
        data->user.myLevel_exp = 0;
        g.heartUnitCount_Click = 5;
        g.dailyHeartClick = c.dailyBefore;
        g.isGacha = c.gacha;
        g.isLoad = c.loaded;
        tap(kEmptySky);
        EXPECT_DOUBLE_EQ(g.userLv_TotalExp, c.paid);
        EXPECT_DOUBLE_EQ(g.heartCount, c.paid);
        EXPECT_EQ(g.dailyHeartClick, c.dailyAfter);
        EXPECT_DOUBLE_EQ(data->user.myLevel_exp, c.paid) << "the balance is stored";
    }
}

TEST_F(InputHub, ASecondFingerWhileTheFirstIsHeldPaysNothing) {
    g.heartUnitCount_Click = 1;
    qe::Input& in = engine.input();
    in.pointerDown(0, kEmptySky);
    step();
    in.pointerDown(1, {900, 600});
    step();
    in.pointerUp(1, {900, 600});
    step();
    // Still 1 after the second finger has come and gone; only the tap that follows the release of
    // the first finger brings it to 2.
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 1);
    in.pointerUp(0, kEmptySky);
    step();
    tap(kEmptySky);
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 2);
}

TEST_F(InputHub, SecondsPayThePassiveIncomeAndStandStillWhileIdle) {
    g.heartUnitCount = 3;
    for (int i = 0; i < 4; ++i) step(0.3f);  // 1.2 s: one step
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 3);
    EXPECT_FLOAT_EQ(g.dailyPlayTime, 1);
    g.isGacha = true;
    // 2.4 s would be worth two more payments of 3, yet the total stays at 3.
    for (int i = 0; i < 8; ++i) step(0.3f);
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 3);
    g.isGacha = false;
    // 1800 s is the half-hour limit; without it the next 1.2 s would count to 1801. Passive income
    // is set to 0 so the total stays comparable.
    g.dailyPlayTime = 1800;
    g.heartUnitCount = 0;
    for (int i = 0; i < 4; ++i) step(0.3f);
    EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 3);
    EXPECT_FLOAT_EQ(g.dailyPlayTime, 1800) << "at most half an hour a day is counted";
}

TEST_F(InputHub, TapsOnBuildingsOpenTheirCardOnlyWhenTheirAreaIsOpen) {
    struct Case {
        const char* tag;
        bool open;
        bool popMenu;
        bool opens;
    };
    // buildHome opens with every area closed, buildFarm2 needs its area, an open menu blocks
    // buildMine, and boat opens no card even with the areas open.
    const Case cases[] = {
        {"buildHome", false, false, true}, {"buildFarm2", false, false, false},
        {"buildFarm2", true, false, true}, {"buildMine", true, true, false},
        {"buildRanch", true, false, true}, {"boat", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        tagTarget(c.tag);
        data->user.openFarm_2 = data->user.openMine = data->user.openGreen = c.open;
        g.isPopMenuForClick = c.popMenu;
        // Selection and popup are cleared for each case, so a result cannot be carried over from
        // the case before.
        hub->old_selectObj = {};
        buildPop->setActive(false);
        tap();
        EXPECT_EQ(buildPop->activeSelf(), c.opens);
        EXPECT_EQ(hub->old_selectObj.get() == target, c.opens);
    }
}

TEST_F(InputHub, AnAnimalTapSelectsItAndOpensItsCardOnce) {
    tagTarget("animal");
    target->add<moveManager>();  // the card shows the animal's own behaviour
    tap();
    EXPECT_EQ(g.Select_targetObj.get(), target);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_TRUE(hub->isSelectAnimal);
    card->setActive(false);
    tap();
    EXPECT_FALSE(card->activeSelf()) << "a second tap on the same animal keeps its card closed";
    g.isBurnningTime = true;
    // Both selections are emptied first, so only the running challenge can keep this tap from
    // selecting the animal.
    hub->old_selectObj = {};
    g.Select_targetObj = {};
    tap();
    EXPECT_FALSE(g.Select_targetObj) << "during the acorn challenge an animal tap selects nothing";
}

TEST_F(InputHub, AChallengeAcornIsDestroyedAndGivesOneAcorn) {
    tagTarget("burnning");
    g.isBurnningTime = true;
    tap();
    // One tap is booked three times: in the running acorn count, in the challenge's counter and in
    // the stored user data.
    EXPECT_DOUBLE_EQ(g.acornCount, 1);
    EXPECT_EQ(g.burnningClickCount, 1);
    EXPECT_EQ(data->user.acornAmount, 1);
    // The tap destroys the target, so the fixture's pointer must not be used after this.
    EXPECT_EQ(engine.world().find("target"), nullptr);
}

TEST_F(InputHub, TheMelodyWalksItsNotesAndWrapsAfterTheLast) {
    g.tapSoundIndex = 1;
    for (int i = 0; i < EventScript::kMelody1Length; ++i) hub->On_Click_ClickSound();
    // The index already points to the next note while clickSoundIndex keeps the one just played,
    // so after a full round it reads 0 beside the last note's sound, 8.
    EXPECT_EQ(hub->currentMusicClickIndex, 0) << "the 43rd tap plays the first note again";
    EXPECT_EQ(hub->clickSoundIndex, 8);
    hub->On_Click_ClickSound();
    EXPECT_EQ(hub->currentMusicClickIndex, 1);
    g.tapSoundIndex = 7;
    hub->On_Click_ClickSound();
    EXPECT_EQ(hub->currentMusicClickIndex, 1) << "an unknown tap sound repeats the last note";
    g.tapSoundIndex = 2;
    // The position is set by hand to reach a note inside the second melody, whose sound is 5.
    hub->currentMusicClickIndex = 7;
    hub->On_Click_ClickSound();
    EXPECT_EQ(hub->clickSoundIndex, 5);
}

TEST_F(InputHub, AGlideCoversItsSpeedEachSecondAtAnyFrameRateThenFollowsTheDestination) {
    for (float dt : {1.0f / 60, 1.0f / 20}) {
        SCOPED_TRACE(dt);
        pivot->setPosition({0, 0, 0});
        qe::GameObject* place = engine.world().create("place");
        // The destination lies exactly one second of travel away, whatever the frame length.
        place->setPosition({EventScript::kGlideSpeed, 0, 0});
        hub->ESCameraMove(place);
        EXPECT_EQ(g.C_targetObj.get(), pivot);
        float t = 0;
        // The hub lowers flag when a glide starts and raises it on arrival; the 3 s limit ends the
        // loop if it never arrives.
        while (!hub->flag && t < 3) {
            step(dt);
            t += dt;
        }
        // Arrival can only be seen at a frame's end, so the tolerance is two frames: 0.1 s at 20
        // frames a second.
        EXPECT_NEAR(t, 1.0f, 2 * dt);
        EXPECT_EQ(g.C_targetObj.get(), place);
    }
}

TEST_F(InputHub, ANewGlideTakesThePivotFromTheOldOne) {
    qe::GameObject* a = engine.world().create("a");
    a->setPosition({100, 0, 0});
    qe::GameObject* b = engine.world().create("b");
    b->setPosition({0, 0, 10});
    hub->ESCameraMove(a);
    // One short step gets the first glide moving towards a point 100 units off, so the second has
    // something to take over.
    step(0.1f);
    hub->ESCameraMove(b);
    for (int i = 0; i < 40 && !hub->flag; ++i) step(0.1f);
    EXPECT_EQ(g.C_targetObj.get(), b);
    // If the old glide still pulled on the pivot, it would not rest on b.
    EXPECT_LT(glm::distance(pivot->position(), b->position()), 1e-4f);
}

TEST_F(InputHub, TheBuildingListIsHeldDuringPlaysAndOnlyHidesTheCardOutsideItsRows) {
    card->setActive(true);
    g.isRace = true;
    hub->On_Click_buildInfor(1);
    EXPECT_TRUE(card->activeSelf());
    g.isRace = false;
    // Row 10 opens no building popup, yet the call still closes the animal card.
    hub->On_Click_buildInfor(10);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(buildPop->activeSelf());
}

}  // namespace
