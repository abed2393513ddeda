// The jewel shop's animal draws: which draw opens at which balance, what a
// confirmed draw pays and counts, and its show at the cave.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver.h"
#include "field/animal_list.h"
#include "platform/render/scene_render.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;

// A failed command is recorded without ending the test, so the caller still gets the reply's
// value; the message shows the command and the whole reply.
qe::Value ok(Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

// The looked-up object is used without a null check, so call this only once the scene is running;
// startWith does so after `start`.
MenuManager* screen(Driver& d) {
    return d.engine().world().find("Canvas/script")->get<MenuManager>();
}

// A saved game with one chicken and `jewels`, the jewel shop open.
void startWith(Driver& d, int jewels) {
    globalData::Instance() = globalData{};  // the run-time record outlives a driver
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d,
       {"pref",
        "KEY_SAVE_DATA_QUENLORY",
        {{"myLevel", 3},
         {"homeLevel", 1},
         {"farmLevel_1", 1},
         {"questID", 5},
         {"juwelAmount", jewels},
         {"lastLoginTime", "2026-12-29 09:58:00"},
         {"myAnimals", qe::Value::array({{{"id", 0}, {"unum", 1}, {"type", 1}, {"friendName", "Pip"}}})}}});
    // Set before the start and two minutes after the save's lastLoginTime, on the same day, so the
    // time away is the same in each run.
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 2});
    ok(d, {"set", "globalData.isPopMenu", false});
    // The right menu's button shows the jewel shop; here it is shown directly.
    screen(d)->shopPop.get()->setActive(true);
    // Gives the shop some running time before the first button is pressed.
    ok(d, {"wait", 0.2});
}

// An empty reference counts as hidden, and so does an object that is active itself but sits under
// an inactive parent.
bool shown(const qe::ObjRef& o) {
    return o.get() && o.get()->activeInHierarchy();
}

TEST(AnimalDraws, EachDrawOpensItsConfirmationFromItsOwnPrice) {
    struct Case {
        int jewels;
        bool lucky, wild;
    };
    // Each price is tried from both sides: 24 and 25 jewels around the lucky draw, 249 and 250
    // around the wild one.
    const Case cases[] = {{24, false, false}, {25, true, false}, {249, true, false}, {250, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jewels);
        Driver d;
        startWith(d, c.jewels);
        MenuManager* menu = screen(d);
        qe::GameObject* pop = menu->CheckPopForGacha.get();
        // Reading the events uses them up, so the count of effects below starts after the shop was
        // opened.
        ok(d, {"events"});
        int opened = 0;
        for (int kind : {1, 2}) {
            ok(d, {"press", "MenuManager.On_Click_buyGacha", kind});
            const bool opens = kind == 1 ? c.lucky : c.wild;
            EXPECT_EQ(pop->activeSelf(), opens) << "draw " << kind;
            // A refused draw leaves no confirmation to inspect or to answer with NO.
            if (!opens) continue;
            ++opened;
            EXPECT_TRUE(pop->findRelative("box/kind_" + std::to_string(kind))->activeSelf());
            // 3 - kind names the other draw: 2 for kind 1, 1 for kind 2.
            EXPECT_FALSE(pop->findRelative("box/kind_" + std::to_string(3 - kind))->activeSelf());
            ok(d, {"press", "MenuManager.On_Click_buyGacha_NO"});
            EXPECT_FALSE(pop->activeSelf());
        }
        EXPECT_EQ(DataManager::Instance()->user.juwelAmount, c.jewels) << "looking costs nothing";
        const qe::Value effects = ok(d, {"events"})["effects"];
        // The expected count follows the balance: none at 24 jewels, one at 25 and 249, two at
        // 250.
        EXPECT_EQ(std::count(effects.begin(), effects.end(), 6), opened)
            << "one chime for each draw that opens";
    }
}

// The balance equals the price of the wild draw, so paying must leave exactly 0 both in the
// run-time record and in the save. The waits then follow the show in steps, with the same animal
// object checked from the hidden model to the camera's target.
TEST(AnimalDraws, AConfirmedWildDrawPaysCountsSavesItsAnimalAndShowsItAtTheCave) {
    Driver d;
    startWith(d, 250);
    MenuManager* menu = screen(d);
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    ok(d, {"press", "MenuManager.On_Click_buyGacha", 2});
    ok(d, {"press", "MenuManager.On_Click_buyGacha_OK", 2});
    EXPECT_EQ(g.juwelCount, 0);
    EXPECT_EQ(data->user.juwelAmount, 0);
    EXPECT_EQ(g.totalGachaCount, 1);
    EXPECT_EQ(data->user.achievement_10, 1) << "the lifetime draw count";
    EXPECT_FALSE(shown(menu->shopPop));
    EXPECT_FALSE(shown(menu->CheckPopForGacha));
    EXPECT_TRUE(g.isGacha);
    // The drawn animal is saved with the payment, unseen until the show brings it out.
    ASSERT_EQ(data->user.myAnimals.size(), 2u);
    const save::MyAnimal drawn = data->user.myAnimals[1];
    EXPECT_GE(drawn.id, 22);
    EXPECT_EQ(drawn.type, 3) << "a visitor from a draw";
    qe::GameObject* animal = g.gacha_targetObj.get();
    ASSERT_NE(animal, nullptr);
    EXPECT_FALSE(animal->getInChildren<qe::MeshModel>(true)->enabled());
    // The newest icon is the last in the bar's list, so back() is the drawn animal's.
    qe::GameObject* icon = animalListManager::Instance()->activeAnimalObj.back().get();
    EXPECT_FALSE(icon->activeSelf()) << "the bar does not tell the surprise";

    // 0.9 seconds and then 0.2 more put one look on each side of the one-second mark.
    ok(d, {"wait", 0.9});
    EXPECT_FALSE(shown(menu->gachaEvent)) << "the show waits a second for the camera";
    ok(d, {"wait", 0.2});
    EXPECT_TRUE(shown(menu->gachaEvent));
    EXPECT_EQ(g.gachaIndex, 3);
    ok(d, {"wait", 2.5});
    EXPECT_TRUE(animal->getInChildren<qe::MeshModel>(true)->enabled()) << "out of the cave";
    EXPECT_TRUE(icon->activeSelf());
    ok(d, {"wait", 4});
    EXPECT_FALSE(g.isGacha) << "the show is over";
    EXPECT_FALSE(shown(menu->gachaEvent));
    EXPECT_EQ(g.C_targetObj.get(), animal) << "the camera is on the newcomer";
    // The size was already 2 at the confirmation, so a show that saved the animal again would give
    // 3.
    EXPECT_EQ(data->user.myAnimals.size(), 2u) << "the show makes no second animal";
}

}  // namespace
