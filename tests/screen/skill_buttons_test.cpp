// Feed-all of the left menu, on bare animals.
#include <gtest/gtest.h>

#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "platform/core/world.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// Ten inactive animals, of which 1, 5 and 9 wait to be served, in a bare world with only the
// managers that feed-all needs. A served animal loses its request, so the number still waiting
// tells how far a walk has come.
class FeedAll : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        // g is a reference to the one shared record, so this resets it in place for everything
        // that uses it.
        g = globalData();
        world.createScene("screen");
        world.create("dataManager")->add<DataManager>();
        list = world.create("animalBar")->add<animalListManager>();
        menu = world.create("script")->add<MenuManager>();
        // Animals stay inactive: their own life does not run, only the service of a request.
        // A request of no known kind is withdrawn when served, which shows the service came.
        for (int i = 0; i < 10; ++i) {
            qe::GameObject* o = world.create("animal" + std::to_string(i));
            o->setActive(false);
            auto* m = o->add<moveManager>();
            m->isRequest = i % 4 == 1;  // 1, 5 and 9
            m->requestType = RequestType::None;
            animals.push_back(m);
            list->fieldAnimalObj.push_back(o);
        }
        world.step(0.01f);
    }
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    int waiting() const {
        int n = 0;
        for (auto* m : animals) n += m->isRequest;
        return n;
    }
    qe::World world;
    animalListManager* list = nullptr;
    MenuManager* menu = nullptr;
    std::vector<moveManager*> animals;
    globalData& g = globalData::Instance();
};

TEST_F(FeedAll, ServesEachWaitingAnimalAFifthOfASecondApartAndPassesTheOthers) {
    // Animal 1 is served at once, 5 after 0.2 s and 9 after 0.4 s. The steps stop at 0.1, 0.22 and
    // 0.43 s, so the checks fall between these moments.
    menu->On_Click_TotalFood();
    EXPECT_EQ(waiting(), 2) << "the first at once";
    world.step(0.1f);
    EXPECT_EQ(waiting(), 2);
    world.step(0.12f);
    EXPECT_EQ(waiting(), 1) << "the next 0.2 s later, the six between passed over";
    world.step(0.21f);
    EXPECT_EQ(waiting(), 0);
}

TEST_F(FeedAll, TwoPressesWalkApartAndAChangedListEndsTheWalk) {
    menu->On_Click_TotalFood();
    // The first press takes animal 1, so the second starts with 5. When both walks go on, only 9
    // is left for them.
    menu->On_Click_TotalFood();
    EXPECT_EQ(waiting(), 1) << "each press serves the first still waiting when it comes";
    world.step(0.21f);
    EXPECT_EQ(waiting(), 0);

    for (auto* m : animals) m->isRequest = true;
    menu->On_Click_TotalFood();
    EXPECT_EQ(waiting(), 9);
    // The animal leaves only the list; the fixture's own vector still holds it, so waiting()
    // counts it among the 9.
    list->fieldAnimalObj.pop_back();  // an animal leaves the field
    world.step(0.21f);
    world.step(0.21f);
    EXPECT_EQ(waiting(), 9) << "the walk ends when the list changes";
}

TEST_F(FeedAll, NothingDuringTheTutorial) {
    g.isTutorial = true;
    menu->On_Click_TotalFood();
    // A full second is longer than the 0.4 s a whole walk needs.
    world.step(1);
    EXPECT_EQ(waiting(), 3);
}

}  // namespace
