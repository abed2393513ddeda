// The building card and the list of the island's places, through real taps: a
// card closed with its button opens again on the next tap of its building, and
// each place of the list glides the camera there and shows or hides the card;
// a tap on an apple tree beside the cottage shakes it and turns the camera to it.
#include <gtest/gtest.h>

#include "platform/animation/animator_component.h"

#include "saved_game.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;
using quenlory::ok;

bool cardShown(Driver& d) {
    return ok(d, {"get", "EventScript.buildInforPop"}).get<bool>();
}

TEST(BuildingCard, OpensAgainOnTheSameBuildingAfterItsCloseButton) {
    Driver d;
    quenlory::startSavedGame(d);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ok(d, {"tap", "spots/buildings/home"});
        ok(d, {"wait", 0.3});
        ASSERT_TRUE(cardShown(d)) << "the tap on the home opens its card";
        EXPECT_EQ(ok(d, {"press", "EventScript.On_Click_SelectBuildCard_Close"}), true);
        ok(d, {"wait", 0.3});
        EXPECT_FALSE(cardShown(d));
    }
}

TEST(PlaceList, GlidesToEachPlaceAndOpensTheCardsOfItsBuildings) {
    Driver d;
    quenlory::startSavedGame(d, {{"openIndian", 1}, {"openFarm_2", 1}});
    globalData& g = globalData::Instance();
    qe::World& world = d.engine().world();
    struct Case {
        int place;
        const char* tag;   // where the camera ends up
        const char* card;  // the building card's name, null: no card
    };
    const Case cases[] = {{2, "wood", "Village"},
                          {4, "lake", nullptr},
                          {1, "farm", "Home"},
                          {8, "buildFarm2", nullptr},
                          {5, "cave", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // The building card sits over the camera buttons: the player closes it first.
        if (cardShown(d)) ok(d, {"press", "EventScript.On_Click_SelectBuildCard_Close"});
        EXPECT_EQ(ok(d, {"press", "placeList.On_Click_Toggle"}), true);
        ok(d, {"wait", 0.3});
        EXPECT_EQ(ok(d, {"press", "placeList.On_Click_Place", c.place}), true);
        ok(d, {"wait", 3});
        EXPECT_FALSE(world.findAny("Canvas/placeList", -1)->activeSelf()) << "the list makes way";
        EXPECT_EQ(g.C_targetObj.get(), world.findWithTag(c.tag)) << "the camera glided there";
        ASSERT_EQ(cardShown(d), c.card != nullptr);
        if (c.card) {
            EXPECT_EQ(ok(d, {"get", "buildInfoManager.buildName"}), c.card);
        }
    }
    // Areas not open yet stay locked: the mine, the ranch, the straw farm.
    ok(d, {"press", "placeList.On_Click_Toggle"});
    ASSERT_TRUE(world.findAny("Canvas/placeList", -1)->activeSelf());
    ok(d, {"wait", 0.3});
    for (int locked : {3, 7, 9}) {
        SCOPED_TRACE(locked);
        EXPECT_EQ(ok(d, {"press", "placeList.On_Click_Place", locked}), false);
    }
    EXPECT_TRUE(world.findAny("Canvas/placeList/grid/row0/mine/lock", -1)->activeSelf());
    EXPECT_FALSE(world.findAny("Canvas/placeList/grid/row0/village/lock", -1)->activeSelf());
    // The list goes with the left menu, as when the free camera takes over.
    ok(d, {"press", "MenuManager.On_Click_ChangeCamera"});
    ok(d, {"wait", 0.3});
    EXPECT_FALSE(world.findAny("Canvas/placeList", -1)->activeSelf());
}

TEST(FruitTrees, ATapShakesTheTreeAndTurnsTheCameraToIt) {
    Driver d;
    quenlory::startSavedGame(d);
    globalData& g = globalData::Instance();
    for (const char* tree : {"Map/home/fruitTree_1", "Map/home/fruitTree_2"}) {
        SCOPED_TRACE(tree);
        ok(d, {"press", "MenuManager.On_Click_home"});
        ok(d, {"wait", 2});
        qe::GameObject* o = d.engine().world().find(tree);
        ASSERT_NE(o, nullptr);
        auto* shake = o->get<qe::Animator>();
        EXPECT_EQ(shake->state(), "still");
        ok(d, {"tap", tree});
        ok(d, {"wait", 0.2});
        EXPECT_EQ(shake->state(), "shake");
        EXPECT_EQ(g.C_targetObj.get(), o) << "the camera follows the tree";
        EXPECT_FALSE(cardShown(d)) << "a tree opens no card";
        ok(d, {"wait", 1.2});
        EXPECT_EQ(shake->state(), "still") << "the shake dies away";
    }
}

}  // namespace
