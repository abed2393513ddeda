/*
 * Checks how animals ask for food, get served, gain faith and leave the field, and above all that
 * the shared count of request places matches the food bubbles really open. Each test makes animals
 * through the field fixture, steps the engine in fixed frames, and often writes a state or stock
 * directly to reach a situation quickly. Results are then read from the animals, the shared record
 * and the screen hooks. Tests with a table of cases run them all in one world, so each case
 * destroys its animals and steps before the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "field/animal/animal_field.h"

namespace {

using animal_test::Field;
using animal_test::kEatAmount;
using animal_test::kMaxFaith;
using State = moveManager::AnimalState;

class Animals : public ::testing::Test, public Field {
  protected:
    // The field's count against the food bubbles really open.
    int openFoodRequests() {
        // An animal counts only when it both holds a place and shows a food picture. A sick or
        // play bubble is therefore left out, and so is a place still held after a reset closed the
        // bubble.
        int n = 0;
        for (const moveManager* m : engine.world().findComponents<moveManager>())
            n += m->holdsRequestPlace() && foodBubble(m) ? 1 : 0;
        return n;
    }
    // Walks an animal until its first food bubble opens.
    void untilBubble(moveManager* m) {
        // A failed ASSERT leaves only this helper, not the test that called it. The wait is on
        // isRequest, which a sick bubble sets as well, so call it for an animal that is healthy.
        ASSERT_TRUE(runUntil(30, [&] { return m->isRequest; })) << "no bubble opened";
    }
};

// Each case ends a bubble some way and checks that its place is free again.
TEST_F(Animals, EveryWayABubbleEndsGivesItsPlaceBack) {
    // The end step receives the fixture as an argument, so the table's lambdas capture nothing. An
    // empty one means that the setup, or the step after it, already does the work.
    struct Case {
        const char* what;
        int status;
        std::function<void(Animals&, moveManager*)> end;
    };
    const Case cases[] = {
        {"a family animal finds no food", Relation::Family, [](Animals&, moveManager*) {}},
        {"a friend becomes family", Relation::Friend,
         [](Animals& t, moveManager* m) {
             // Twice the scale, here 20, is what a friend needs to become family, and one step is
             // enough for the change.
             m->faithExp = 2 * kMaxFaith;
             t.step();
             EXPECT_EQ(m->statusType, Relation::Family);
         }},
        {"a meal at the food spot ends", Relation::Visitor,
         [](Animals& t, moveManager* m) {
             // The animal is sent to the food without a tap. The first wait ends when it starts
             // eating, the second when it stops, and only then must the place be free.
             m->animalState = State::RUN;
             EXPECT_TRUE(t.runUntil(60, [&] { return m->animalState == State::EAT; }));
             EXPECT_TRUE(t.runUntil(10, [&] { return m->animalState != State::EAT; }));
         }},
        {"a visitor's stay ends", Relation::Visitor,
         [](Animals& t, moveManager* m) {
             // Puts the counted stay one past the allowed stay: with 4 counted, the limit becomes
             // 4 and the count 5, so the very next step must end the visit.
             m->remainTime = m->lastTime;
             m->lastTime += 1;
             t.step();
             EXPECT_EQ(m->animalState, State::RETURN);
         }},
        {"the animal is penned", Relation::Friend, [](Animals&, moveManager* m) { m->disableAnimal(); }},
        // A reset drops the request but not its place; the animal's next bubble must reuse that
        // place, not take a second one that no meal gives back. Left so, the field's five
        // places filled up over hours and nobody asked for food until a restart.
        {"a reset drops the request and the animal asks again", Relation::Visitor,
         [](Animals& t, moveManager* m) {
             globalData& g = globalData::Instance();
             m->OnResetIdle();
             EXPECT_TRUE(t.runUntil(30, [&] { return m->isRequest; }));
             EXPECT_EQ(g.totalRequestCount, 1);
             // The stock is well above one meal and the request is pinned to the same farm, so the
             // tap is sure to be served.
             g.farmFood_Remain_1 = 100;
             m->requestType = RequestType::Farm1;
             m->On_Click_Request();
             EXPECT_TRUE(t.runUntil(30, [&] { return !m->isEating; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetPlayState();
        moveManager* m = animal(3, c.status);
        if (c.status != Relation::Family) untilBubble(m);
        if (c.status == Relation::Family) {
            // It serves itself the frame its bubble opens, and there is nothing to serve.
            step(static_cast<int>(5 / animal_test::kFrame));
        }
        // The count must already agree before the ending is applied; otherwise a zero afterwards
        // could hide an earlier mismatch.
        EXPECT_EQ(g.totalRequestCount, openFoodRequests());
        c.end(*this, m);
        step();
        EXPECT_EQ(g.totalRequestCount, 0);
        EXPECT_FALSE(foodBubble(m));
        // openFoodRequests scans the whole world, so an animal left over from this case would
        // disturb the next one.
        engine.world().destroy(&m->gameObject());
        step();
    }
}

TEST_F(Animals, FiveFamilyAnimalsWithoutFoodNeverStopAVisitorAsking) {
    // Five is also the limit set by resetPlayState. If each of these animals kept a place after
    // finding no food, the field would be full and the visitor could never ask.
    for (int i = 0; i < 5; ++i) animal(i % 4, Relation::Family, {i * 2.0f, 0, 0});
    step(static_cast<int>(20 / animal_test::kFrame));
    moveManager* visitor = animal(2, Relation::Visitor, {0, 0, 5});
    // The condition also carries the checks, so the count is compared before every step of the
    // wait and not just at its end.
    bool asked = runUntil(30, [&] {
        EXPECT_EQ(g.totalRequestCount, openFoodRequests());
        EXPECT_LE(g.totalRequestCount, g.totalRequestMaxCount);
        return visitor->isRequest;
    });
    EXPECT_TRUE(asked);
}

TEST_F(Animals, TheCountFollowsTheOpenBubblesThroughAFieldDay) {
    // The herd mixes three statuses. Those with status 1 start at 19 faith, one short of the 20
    // that makes a friend family, so a single point gained can promote them during the run.
    std::vector<moveManager*> herd;
    herd.reserve(8);
    for (int i = 0; i < 8; ++i)
        herd.push_back(animal(i % 8, i % 3, {i * 1.5f - 6, 0, 2}, i % 3 == 1 ? 2 * kMaxFaith - 1 : 0));
    // Fifteen units allow two tapped meals, not three: the stock goes 15, 10, 5, and a stock equal
    // to the meal is refused. The run thus covers both a filled and a spent stock.
    g.farmFood_Remain_1 = 3 * kEatAmount;
    int served = 0;
    for (int frame = 0; frame < static_cast<int>(120 / animal_test::kFrame); ++frame) {
        step();
        ASSERT_EQ(g.totalRequestCount, openFoodRequests()) << "frame " << frame;
        ASSERT_LE(g.totalRequestCount, g.totalRequestMaxCount);
        // Every 90 frames is every three seconds, starting with frame 0.
        if (frame % 90 == 0)  // the feed-all button now and then
            for (moveManager* m : herd)
                if (m->isRequest) {
                    m->On_Click_Request();
                    // Counts taps on open requests, including those refused for lack of food. It
                    // proves that bubbles came up during the run, not that meals were given.
                    ++served;
                }
    }
    EXPECT_GT(served, 0);
}

TEST_F(Animals, AMealUnderWayIsServedChargedAndCountedOnce) {
    moveManager* m = animal(2, Relation::Visitor);
    g.farmFood_Remain_1 = 100;
    untilBubble(m);
    m->requestType = RequestType::Farm1;
    m->On_Click_Request();
    EXPECT_TRUE(m->isEating);
    EXPECT_TRUE(m->isRequest) << "the bubble's request lasts until the meal ends";
    // The place is freed when the meal starts, while isRequest stays set until it ends. The flag
    // therefore can't be used to tell whether a place is held.
    EXPECT_EQ(g.totalRequestCount, 0);
    for (int tap = 0; tap < 3; ++tap) {  // taps and the feed-all button during the meal
        m->On_Click_Request();
        step();
    }
    EXPECT_EQ(g.farmFood_Remain_1, 100 - kEatAmount);
    EXPECT_EQ(g.totalFoodCount, 1);
    EXPECT_EQ(g.dailyRequestClick, 1);
    // The 100 units were put only into the shared record, so the saved amount shows the bare
    // charge of one meal.
    EXPECT_EQ(data->user.farm_1_Amount, -kEatAmount);
    // Faith is read only after the meal has run its course and the animal is idle again.
    EXPECT_TRUE(runUntil(10, [&] { return m->animalState == State::IDLE; }));
    EXPECT_FALSE(m->isRequest);
    EXPECT_EQ(m->faithExp, 1) << "food of farm 1 pays one faith";
}

TEST_F(Animals, FoodIsServedOnlyFromAStockAboveTheMeal) {
    struct Case {
        int farm;
        double stock;
        bool served;
    };
    // The stock must exceed the meal of 5: exactly 5 is refused, while 6 is served and leaves 1.
    const Case cases[] = {{1, kEatAmount, false}, {1, kEatAmount + 1, true}, {2, 0, false},
                          {2, 50, true},          {3, kEatAmount, false},    {3, 6, true}};
    std::string lastNotice;
    screen.showNotice = [&](const std::string& text) { lastNotice = text; };
    for (const Case& c : cases) {
        SCOPED_TRACE("farm " + std::to_string(c.farm) + " stock " + std::to_string(c.stock));
        resetPlayState();
        lastNotice.clear();
        moveManager* m = animal(2, Relation::Visitor);
        untilBubble(m);
        m->requestType = c.farm;
        double* stock[] = {&g.farmFood_Remain_1, &g.farmFood_Remain_2, &g.farmFood_Remain_3};
        *stock[c.farm - 1] = c.stock;
        m->On_Click_Request();
        // A served tap frees the place, takes one meal and stays silent. A refused one keeps the
        // place and the stock and shows a notice, so the player can tap again later.
        EXPECT_EQ(m->isEating, c.served);
        EXPECT_EQ(g.totalRequestCount, c.served ? 0 : 1);
        EXPECT_EQ(*stock[c.farm - 1], c.served ? c.stock - kEatAmount : c.stock);
        EXPECT_EQ(lastNotice.empty(), c.served);
        engine.world().destroy(&m->gameObject());
        // A refused animal is destroyed with its request still open, so the count is cleared by
        // hand.
        g.totalRequestCount = 0;
        step();
    }
}

TEST_F(Animals, ASickAnimalIsServedByTapOrFeedAllAndStopsWaitingOnceCured) {
    struct Case {
        const char* how;
        bool feedAll;
        int status;
        double herbs;
        int faithGain;
    };
    // The first case has exactly one dose. Unlike food, medicine is given when the stock equals
    // the amount, leaving 0.
    const Case cases[] = {{"a tap", false, Relation::Visitor, kEatAmount, 5},
                          {"the feed-all button", true, Relation::Friend, 20, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        resetPlayState();
        // This visitor holds one food place throughout, so the count would show 0 or 2 if the cure
        // touched it.
        moveManager* other = animal(2, Relation::Visitor, {5, 0, 5});
        untilBubble(other);
        moveManager* m = animal(3, c.status);
        step();
        // The animal has been stepped once before it is made sick, so its start can't overwrite
        // these values. The next step must then open the bubble.
        m->animalState = State::SICK;
        m->isSick = true;
        g.drugCount = c.herbs;
        step();
        ASSERT_TRUE(m->isRequest) << "the sick bubble can be reached";
        ASSERT_TRUE(bubbleShows(m));
        int faith = m->faithExp;
        if (c.feedAll) {
            // The waiting visitor is skipped, because serving it would free its place and spoil
            // the check for 1 below.
            for (moveManager* a : engine.world().findComponents<moveManager>())
                if (a->isRequest && a != other) a->On_Click_Request();
        } else {
            m->On_Click_Request();
        }
        EXPECT_EQ(m->faithExp, faith + c.faithGain);
        EXPECT_EQ(g.drugCount, c.herbs - kEatAmount);
        EXPECT_FALSE(m->isSick);
        EXPECT_FALSE(m->isRequest);
        EXPECT_FALSE(bubbleShows(m));
        EXPECT_EQ(g.totalRequestCount, 1) << "medicine neither takes nor frees a food place";
        // The tap clears the sick flag and the bubble at once; the state is checked only after a
        // further step.
        step();
        EXPECT_NE(m->animalState, State::SICK);
        EXPECT_EQ(g.totalRequestCount, openFoodRequests());
        engine.world().destroy(&m->gameObject());
        engine.world().destroy(&other->gameObject());
        step();
    }
}

TEST_F(Animals, PlayBubblesNeverLowerTheCount) {
    // With one real request open, a play that wrongly gave back a place would show as 0. Starting
    // from 0 could hide that behind a lower bound.
    moveManager* asking = animal(2, Relation::Visitor, {5, 0, 5});
    untilBubble(asking);
    moveManager* seeker = animal(3, Relation::Friend);
    step();
    seeker->requestType = RequestType::HideAndSeek;
    seeker->On_Click_Request();
    EXPECT_TRUE(g.isHideSeek);
    EXPECT_TRUE(seeker->isHideSeek);
    EXPECT_EQ(g.totalRequestCount, 1);
    moveManager* racer = animal(4, Relation::Friend);
    step();
    racer->requestType = RequestType::Racer;
    racer->On_Click_Request();
    EXPECT_TRUE(racer->isRaceCheck);
    EXPECT_EQ(g.totalRequestCount, 1);
    // Penning animals that are playing must not free anything either, since neither of them holds
    // a food place.
    seeker->disableAnimal();
    racer->disableAnimal();
    EXPECT_EQ(g.totalRequestCount, 1);
}

TEST_F(Animals, FaithPromotesAtHalfAndAtTwiceTheScale) {
    struct Case {
        int status, faith, scale;
        int afterOne, afterTwo;
    };
    // With a scale of 10, a visitor is promoted at 5 and a friend at 20. One step makes at most
    // one promotion, so a visitor with 20 is a friend after the first step and family after the
    // second. A scale of 0 puts both thresholds at 0, which even an animal without faith meets.
    const Case cases[] = {
        {Relation::Visitor, 4, 10, Relation::Visitor, Relation::Visitor},
        {Relation::Visitor, 5, 10, Relation::Friend, Relation::Friend},
        {Relation::DrawnVisitor, 3, 5, Relation::Friend, Relation::Friend},  // an odd scale rounds up
        {Relation::Friend, 19, 10, Relation::Friend, Relation::Friend},
        {Relation::Friend, 20, 10, Relation::Family, Relation::Family},
        {Relation::Visitor, 20, 10, Relation::Friend, Relation::Family},
        {Relation::Visitor, 0, 0, Relation::Friend, Relation::Family},
    };
    int friendPops = 0, familyPops = 0;
    screen.new_SetFriendPop = [&](qe::GameObject*) { ++friendPops; };
    screen.new_SetFamilyPop = [&](qe::GameObject*) { ++familyPops; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " with " + std::to_string(c.faith) + " of " +
                     std::to_string(c.scale));
        moveManager* m = animal(2, c.status);
        step();  // started with no faith; then the case's faith and scale
        m->faithExp = c.faith;
        m->faithMaxExp = c.scale;
        friendPops = familyPops = 0;
        step();
        EXPECT_EQ(m->statusType, c.afterOne);
        step();
        EXPECT_EQ(m->statusType, c.afterTwo);
        // The friend pop-up belongs to the change, not to the status: an animal that starts as a
        // friend must not raise it.
        EXPECT_EQ(friendPops, c.status != Relation::Friend && c.afterOne == Relation::Friend ? 1 : 0);
        EXPECT_EQ(familyPops, c.afterTwo == Relation::Family ? 1 : 0);
        step();
        // The mark for the last promotion is checked one step after the animal has become family.
        EXPECT_EQ(m->isLastUP, c.afterTwo == Relation::Family);
        engine.world().destroy(&m->gameObject());
        step();
    }
}

TEST_F(Animals, AVisitorLeavesForTheCaveAndComesBack) {
    moveManager* m = animal(2, Relation::Visitor, {-18, 0, -18});
    step();
    // Shortens the stay and the absence after the animal has started, so the whole trip fits in a
    // few seconds instead of the default stay of 1000.
    m->remainTime = 1;
    m->respawnTime = 2;
    ASSERT_TRUE(runUntil(3, [&] { return m->isTimeOver; }));
    EXPECT_EQ(m->animalState, State::RETURN);
    ASSERT_TRUE(runUntil(20, [&] { return m->isCave; }));
    EXPECT_EQ(lastFeedCode(), EventFeedCode::Cave);
    // Ten frames away must leave this value exactly as it was; on the return it starts again from
    // 0.
    float stayed = m->lastTime;
    step(10);
    EXPECT_EQ(m->lastTime, stayed) << "no stay is counted while away";
    ASSERT_TRUE(runUntil(3, [&] { return !m->isCave; }));
    EXPECT_EQ(lastFeedCode(), EventFeedCode::Return);
    EXPECT_EQ(m->lastTime, 0);
    step();
    EXPECT_FALSE(m->isTimeOver);
    EXPECT_EQ(m->animalState, State::IDLE);
}

TEST_F(Animals, AFamilyMealPaysNotesAndNoFaith) {
    g.heartUnitCount_Click = 3;
    struct Case {
        int status;
        int faithGain;
        double hearts;
    };
    const Case cases[] = {{Relation::Visitor, 1, 0}, {Relation::Family, 0, 5 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        resetPlayState();
        // resetPlayState has just set the unit to 0, so it must be set again for each case, or the
        // family's expected 5 * 3 = 15 would come out as 0.
        g.heartUnitCount_Click = 3;
        // Starts about 1.4 units from the food spot, so the run there is short.
        moveManager* m = animal(2, c.status, {9, 0, 9}, 0);
        step();
        m->animalState = State::RUN;
        ASSERT_TRUE(runUntil(20, [&] { return m->animalState == State::EAT; }));
        ASSERT_TRUE(runUntil(10, [&] { return m->animalState != State::EAT; }));
        // Two more seconds pass before the rewards are read, so that anything paid shortly after
        // the meal is included.
        step(static_cast<int>(2 / animal_test::kFrame));
        EXPECT_EQ(m->faithExp, c.faithGain);
        EXPECT_EQ(g.userLv_TotalExp, c.hearts);
        EXPECT_GT(g.acornCount, 0);
        engine.world().destroy(&m->gameObject());
        step();
    }
}

TEST_F(Animals, WayPointsAreDrawnFromTheSpeciesRangeAndTheOpenedAreas) {
    struct Case {
        int species;
        int mine, village, ranch;
        int low, high;  // the draw's range, upper bound excluded
    };
    // Opened areas widen or move the range. Species 10 draws 0 to 6 with all closed, up to 15 with
    // the village, and up to 23 with the mine as well. Species 21 draws 25 to 28 with only the
    // ranch open.
    const Case cases[] = {
        {2, 1, 1, 1, 0, 3},   {4, 0, 0, 0, 5, 7},  {10, 0, 0, 0, 0, 7},   {10, 0, 1, 0, 0, 16},
        {10, 1, 1, 0, 0, 24}, {22, 0, 0, 0, 3, 7}, {21, 0, 0, 1, 25, 29}, {21, 1, 1, 0, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("species " + std::to_string(c.species));
        // The areas are set before the animals are made, because the way point is drawn by the end
        // of their first step.
        data->user.openMine = c.mine;
        data->user.openIndian = c.village;
        data->user.openGreen = c.ranch;
        std::vector<moveManager*> herd;
        herd.reserve(40);
        for (int i = 0; i < 40; ++i)
            herd.push_back(animal(c.species, Relation::Friend, {0, 0, i * 0.5f - 10}));
        step();
        // Both start values lie outside every range in the table, so the first animal replaces
        // them.
        int lowest = 99, highest = -1;
        for (moveManager* m : herd) {
            lowest = std::min(lowest, m->wayPointIndex);
            highest = std::max(highest, m->wayPointIndex);
            engine.world().destroy(&m->gameObject());
        }
        EXPECT_GE(lowest, c.low);
        EXPECT_LT(highest, c.high);
        // The narrowest range, 5 to 7, leaves only 5 and 6. With forty animals, an even draw
        // almost surely yields both.
        EXPECT_GT(highest, lowest) << "the draw spreads over its range";
        step();
    }
}

}  // namespace
