/*
 * Tests the buttons that open, swap and fold the menu panels, including how running play modes
 * block them. The fixture wires the menu controller and the input hub to plain objects, and tests
 * call the button handlers directly. Two flags in globalData tie the panels to the rest of the
 * game: isPopMenuForClick is up while a menu panel is open, and isPopMenu holds the camera still.
 * What a handler changes can be checked at once, while the look of the buttons and the timed hint
 * need frames to pass.
 */
#include <gtest/gtest.h>

#include <map>

#include "field/event_script.h"
#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "steps.h"

namespace {

class RightMenu : public ::testing::Test {
  protected:
    RightMenu() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("ui");
        w.create("AudioPooling")->add<AudioPooling>();
        data = w.create("DataManager")->add<DataManager>();
        qe::GameObject* hub = w.create("event_main");
        // The hub and the script stay off until their references are filled in, so neither starts
        // with panels missing.
        hub->setActive(false);
        es = hub->add<EventScript>();
        canvas = w.create("Canvas");
        qe::GameObject* script = w.create("script", canvas);
        script->setActive(false);
        menu = script->add<MenuManager>();
        using Field = qe::ObjRef MenuManager::*;
        // Every panel field gets a closed object of its own. They all share one name, so tests
        // reach them through the fields and not by searching the scene.
        for (Field panel :
             {&MenuManager::buildPop, &MenuManager::collectAnimalPop, &MenuManager::AnimalBuyPop,
              &MenuManager::inventoryPop, &MenuManager::shopPop, &MenuManager::achievementPop,
              &MenuManager::configPop, &MenuManager::bgmPop, &MenuManager::WinPop, &MenuManager::LosePop,
              &MenuManager::noticePop, &MenuManager::GuidePop, &MenuManager::goodPop,
              &MenuManager::tutorial_1, &MenuManager::tutorial_2, &MenuManager::tutorialHand,
              &MenuManager::tutorial_4, &MenuManager::tutorial_4_Ani})
            menu->*panel = object(false);
        // These are the seven panels of kToggles, in the same order. The win, lose, notice, guide
        // and good panels are left out of the list.
        menu->rightMenuPopList = {menu->buildPop,     menu->collectAnimalPop, menu->AnimalBuyPop,
                                  menu->inventoryPop, menu->shopPop,          menu->achievementPop,
                                  menu->configPop};
        // Each marker sits on its menu button, as in the scene.
        for (int i = 0; i < 5; ++i) {
            qe::GameObject* button = w.create("button", canvas);
            button->add<qe::Button>();
            qe::GameObject* marker = w.create("active", button);
            marker->setActive(false);
            // The position in this list is the marker number used in kToggles: 0 for the buildings
            // up to 4 for the jewel shop.
            menu->rightMenuActive.push_back(qe::ObjRef(marker));
        }
        menu->rightMenu = object(true);
        menu->leftMenu = object(true);
        menu->center = object(true);
        menu->rightMenuBtn = object(true);
        es->selectAnimalCard = object(false);
        es->buildInforPop = object(false);
        script->setActive(true);
        hub->setActive(true);
        // Cleared after both scripts are switched on, so flags raised by their waking do not reach
        // a test.
        g = globalData{};
        // Preferences are stored apart from globalData, so the reset above does not touch them.
        // Without this, a hint seen in an earlier test would not show again.
        deletePref(prefKey::kInventoryHint);
        step();
    }
    qe::ObjRef object(bool active) {
        qe::GameObject* o = engine.world().create("o", canvas);
        o->setActive(active);
        return qe::ObjRef(o);
    }
    // Runs whole frames of a sixtieth of a second; without an argument it is a single frame.
    void step(float seconds = 1.0f / 60) {
        for (int i = stepsFor(seconds, 1.0f / 60); i > 0; --i) engine.step(1.0f / 60);
    }
    bool shown(const qe::ObjRef& o) { return o->activeSelf(); }
    // Gives the index of the lit marker, -1 for none and -2 for more than one, so a single
    // comparison also proves that no second marker is lit.
    int markerOn() {
        int on = -1, count = 0;
        for (size_t i = 0; i < menu->rightMenuActive.size(); ++i)
            if (shown(menu->rightMenuActive[i])) {
                on = static_cast<int>(i);
                ++count;
            }
        return count > 1 ? -2 : on;
    }

    qe::Engine engine;
    qe::GameObject* canvas = nullptr;
    DataManager* data = nullptr;
    EventScript* es = nullptr;
    MenuManager* menu = nullptr;
    globalData& g = globalData::Instance();
};

// Ties a button's handler to the panel it toggles and to its marker; -1 means that the button has
// no marker.
struct Toggle {
    const char* name;
    void (MenuManager::*press)();
    qe::ObjRef MenuManager::*panel;
    int marker;
};
const Toggle kToggles[] = {
    {"buildings", &MenuManager::On_Click_TotalBuild, &MenuManager::buildPop, 0},
    {"collection", &MenuManager::On_Click_TotalAnimal, &MenuManager::collectAnimalPop, 1},
    {"animal shop", &MenuManager::On_Click_AnimalBuy, &MenuManager::AnimalBuyPop, 2},
    {"inventory", &MenuManager::On_Click_Inventory, &MenuManager::inventoryPop, 3},
    {"jewel shop", &MenuManager::On_Click_Shop, &MenuManager::shopPop, 4},
    {"missions", &MenuManager::On_Click_Achievement, &MenuManager::achievementPop, -1},
    {"options", &MenuManager::On_Click_Config, &MenuManager::configPop, -1},
};

// Presses each of the seven buttons in each of the eight modes, always from a fresh record, and
// expects the panel to open or stay shut as the table says.
TEST_F(RightMenu, RunningModesKeepTheirButtonsStill) {
    // Which panels still open in each mode, in the order of kToggles.
    struct Mode {
        const char* name;
        bool globalData::*flag;
        // One entry for each row of kToggles, so a button added there needs a value in every mode
        // here.
        std::vector<bool> opens;
    } modes[] = {
        {"nothing running", nullptr, {true, true, true, true, true, true, true}},
        {"tutorial", &globalData::isTutorial, {false, false, true, false, false, false, true}},
        {"race", &globalData::isRace, {false, false, false, false, false, true, true}},
        {"battle", &globalData::isBattle, {false, false, false, false, false, true, true}},
        {"total race", &globalData::isTotalRace, {false, false, false, false, false, true, true}},
        {"hide and seek", &globalData::isHideSeek, {false, false, false, false, false, false, false}},
        {"acorn challenge", &globalData::isBurnningTime, {false, false, false, false, false, false, false}},
        {"herb challenge",
         &globalData::isBurnningTime_herb,
         {false, false, false, false, false, false, false}},
    };
    for (const Mode& m : modes) {
        for (size_t i = 0; i < std::size(kToggles); ++i) {
            const Toggle& t = kToggles[i];
            SCOPED_TRACE(std::string(m.name) + ": " + t.name);
            // An earlier press may have changed the record, so it is cleared before this mode's
            // flag is raised. The panel is closed too, because the handlers toggle and would shut
            // one left open.
            g = globalData{};
            // The first mode has a null flag and runs on the cleared record as it is.
            if (m.flag) g.*m.flag = true;
            (menu->*t.panel)->setActive(false);
            (menu->*t.press)();
            EXPECT_EQ(shown(menu->*t.panel), m.opens[i]);
            // A refused press must not raise the flag either, or building taps would stay blocked
            // with no panel on the screen.
            EXPECT_EQ(g.isPopMenuForClick, m.opens[i]);
            if (t.marker < 0) continue;
            // A menu button looks pressable exactly while its panel would open.
            step();
            // The list holds the markers, not the buttons; the button is the marker's parent, as
            // wired in the fixture.
            qe::GameObject* button = menu->rightMenuActive[static_cast<size_t>(t.marker)]->parent();
            EXPECT_EQ(button->get<qe::Button>()->interactable, m.opens[i]);
        }
    }
}

// Panels are not closed between presses, so every new one has to shut the panel before it and move
// the marker along.
TEST_F(RightMenu, OnePanelAndOneMarkerAtATimeAndASecondPressClosesQuietly) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.name);
        // Lowered by hand, so that the check at the end of the loop shows what this press alone
        // did to it.
        g.isPopMenu = false;
        (menu->*t.press)();
        EXPECT_TRUE(shown(menu->*t.panel));
        for (const Toggle& other : kToggles)
            if (&other != &t) {
                EXPECT_FALSE(shown(menu->*other.panel)) << other.name;
            }
        // For the missions and the options this expects -1, so opening them must also put out the
        // marker of the panel they replace.
        EXPECT_EQ(markerOn(), t.marker);
        EXPECT_TRUE(g.isPopMenuForClick);
        EXPECT_EQ(g.isPopMenu, t.panel == &MenuManager::achievementPop)
            << "only the mission board stills the camera";
    }
    // The options are open now; the mission board opened with the camera flag.
    menu->On_Click_Achievement();
    ASSERT_TRUE(g.isPopMenu);
    menu->On_Click_Achievement();
    EXPECT_FALSE(shown(menu->achievementPop));
    EXPECT_FALSE(g.isPopMenuForClick);
    EXPECT_FALSE(g.isPopMenu) << "the board gives back the camera it stilled, with nothing left open";
    // So does a panel opened over the board, which hides it.
    menu->On_Click_Achievement();
    menu->On_Click_Shop();
    EXPECT_FALSE(shown(menu->achievementPop));
    EXPECT_FALSE(g.isPopMenu) << "the shop does not still the camera, and the board is gone";
    // The shop is open at this point, so three presses close, open and close it again. The marker
    // must follow and end up off.
    menu->On_Click_Shop();
    menu->On_Click_Shop();
    menu->On_Click_Shop();
    EXPECT_EQ(markerOn(), -1);

    // Close buttons clear both flags; the marked panels' also every marker.
    menu->On_Click_Inventory();
    // The inventory does not raise the camera flag itself, so it is raised here to show that the
    // close button lowers it as well.
    g.isPopMenu = true;
    menu->On_Click_Inventory_Close();
    EXPECT_FALSE(shown(menu->inventoryPop));
    EXPECT_FALSE(g.isPopMenu || g.isPopMenuForClick);
    EXPECT_EQ(markerOn(), -1);
    menu->noticePop->setActive(true);
    // Both flags are up as if another panel still needed them, since a notice may lie over one.
    g.isPopMenu = g.isPopMenuForClick = true;
    menu->On_Click_NoticePop_Close();
    EXPECT_FALSE(shown(menu->noticePop));
    EXPECT_TRUE(g.isPopMenu && g.isPopMenuForClick) << "the notice leaves the flags alone";
}

TEST_F(RightMenu, TheShopButtonEndsTheTutorialAndOpensTheShopInOnePress) {
    // The state in which the tutorial waits for the shop button, with its hand and second page
    // showing.
    g.isTutorial = true;
    g.isTutorialAnimalBuy = true;
    menu->tutorialHand->setActive(true);
    menu->tutorial_2->setActive(true);
    menu->On_Click_AnimalBuy();
    EXPECT_TRUE(shown(menu->AnimalBuyPop));
    EXPECT_FALSE(g.isTutorial);
    EXPECT_FALSE(g.isTutorialAnimalBuy);
    EXPECT_FALSE(shown(menu->tutorialHand));
    EXPECT_FALSE(shown(menu->tutorial_2));
    // From now on the tutorial no longer blocks the other buttons.
    menu->On_Click_TotalBuild();
    // The buildings button is refused during a tutorial, so its panel opening shows that the mode
    // has really ended.
    EXPECT_TRUE(shown(menu->buildPop));
}

TEST_F(RightMenu, TheFirstInventoryOpeningShowsItsHintAndGivesFiveApplesOnce) {
    menu->On_Click_Inventory();
    EXPECT_TRUE(shown(menu->tutorial_4));
    // The hint appears at once but the apples come later, so the count is still zero here.
    EXPECT_EQ(g.fruitAmount[0], 0);
    // A little more than two seconds, by which time the second picture is up and the gift has been
    // made.
    step(2.1f);
    EXPECT_TRUE(shown(menu->tutorial_4_Ani));
    EXPECT_EQ(g.fruitAmount[0], 5);
    // The saved list starts out empty in this fixture, so it is checked before its first entry is
    // read.
    ASSERT_FALSE(data->user.fruitRemain.empty());
    EXPECT_EQ(data->user.fruitRemain[0], 5) << "the apples are saved";
    // The hint goes by itself; about 5.1 s have passed since the opening.
    step(3);
    EXPECT_FALSE(shown(menu->tutorial_4));
    menu->On_Click_Inventory();  // closes
    menu->On_Click_Inventory();  // opens again
    EXPECT_FALSE(shown(menu->tutorial_4));
    // Waits past the moment when the first gift came, so a second gift would show up as ten
    // apples.
    step(3);
    EXPECT_EQ(g.fruitAmount[0], 5);

    // During the tutorial the inventory does not open, so the hint waits too.
    deletePref(prefKey::kInventoryHint);
    // The inventory was left open above, so this press closes it and the next one would be an
    // opening.
    menu->On_Click_Inventory();
    g.isTutorial = true;
    menu->On_Click_Inventory();
    EXPECT_FALSE(shown(menu->tutorial_4));
}

TEST_F(RightMenu, FoldingTheMenuHidesPanelsAndCardsButNotNoticesOrGuides) {
    // Opening the collection lights a marker and raises the click flag, so folding has both to
    // undo.
    menu->On_Click_TotalAnimal();
    using Field = qe::ObjRef MenuManager::*;
    for (Field pop :
         {&MenuManager::WinPop, &MenuManager::noticePop, &MenuManager::GuidePop, &MenuManager::goodPop})
        (menu->*pop)->setActive(true);
    // The two cards belong to the input hub, not to the menu, and folding must reach them there as
    // well.
    es->selectAnimalCard->setActive(true);
    es->buildInforPop->setActive(true);
    menu->On_Click_RightBtn();
    EXPECT_FALSE(shown(menu->rightMenu) || shown(menu->leftMenu) || shown(menu->center));
    EXPECT_FALSE(shown(menu->collectAnimalPop) || shown(menu->WinPop));
    EXPECT_FALSE(shown(es->selectAnimalCard) || shown(es->buildInforPop));
    // These three panels were on before the fold and have to survive it, although the win panel
    // opened along with them does not.
    EXPECT_TRUE(shown(menu->noticePop) && shown(menu->GuidePop) && shown(menu->goodPop));
    EXPECT_EQ(markerOn(), -1);
    EXPECT_FALSE(g.isPopMenuForClick);

    // The mission board stilled the camera; folding the menu over it gives the camera back.
    menu->On_Click_RightBtn();
    // The menu was unfolded again by the press above, so the board is opened over a visible menu.
    menu->On_Click_Achievement();
    ASSERT_TRUE(g.isPopMenu);
    menu->On_Click_RightBtn();
    EXPECT_FALSE(shown(menu->achievementPop));
    EXPECT_FALSE(g.isPopMenu) << "nothing is open, so the field must move again";

    // Unfolding with the pan camera in use leaves the camera column hidden.
    menu->isMainCam = false;
    // The menu is folded at this point, so this press unfolds it; the left column stays hidden
    // because isMainCam is off.
    menu->On_Click_RightBtn();
    EXPECT_TRUE(shown(menu->rightMenu) && shown(menu->center));
    EXPECT_FALSE(shown(menu->leftMenu));

    // A draw show or a play keeps the button still.
    for (bool globalData::*mode : {&globalData::isGacha, &globalData::isTutorial, &globalData::isRace}) {
        // The flags are tried one at a time on a cleared record. The race comes last and stays on
        // for the button check that follows.
        g = globalData{};
        g.*mode = true;
        menu->On_Click_RightBtn();
        EXPECT_TRUE(shown(menu->rightMenu));
    }
    // ...and looks off meanwhile.
    auto* button = menu->rightMenuBtn->add<qe::Button>();
    // The button's look is refreshed by the frame and not by the press, so a step is needed after
    // each change of mode.
    step();
    EXPECT_FALSE(button->interactable);
    g.isRace = false;
    step();
    EXPECT_TRUE(button->interactable);
}

TEST_F(RightMenu, TheNoteInformationToggleSwapsItsTwoImages) {
    // The fixture leaves these three references empty, so the test creates them itself, in the
    // closed state: the ON image showing and the OFF image hidden.
    menu->inforNotePop = object(false);
    menu->inforNoteON = object(true);
    menu->inforNoteOFF = object(false);
    menu->On_Click_InforNote();
    EXPECT_TRUE(shown(menu->inforNotePop) && shown(menu->inforNoteOFF));
    EXPECT_FALSE(shown(menu->inforNoteON));
    // A second press must restore the starting state exactly, with the panel shut and the images
    // swapped back.
    menu->On_Click_InforNote();
    EXPECT_FALSE(shown(menu->inforNotePop) || shown(menu->inforNoteOFF));
    EXPECT_TRUE(shown(menu->inforNoteON));
}

}  // namespace
