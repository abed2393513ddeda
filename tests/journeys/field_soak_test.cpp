// Two game hours of a grown island: a hundred animals of every species and
// relation, every area open. Every animal keeps living its day, the count of
// open food requests stays true the whole time, and no animal is ever sent
// somewhere it cannot go.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "driver.h"
#include "field_checks.h"
#include "field/animal/move_manager.h"
#include "grown_island.h"
#include "state/global_data.h"
#include "steps.h"

namespace {

using quenlory::foodBubbleOpen;

constexpr int kAnimals = 100;
constexpr float kHours = 2;
constexpr float kCheckEvery = 1;         // game seconds between checks of the count
constexpr float kDt = 1.0f / 20;         // coarser frames than a display, for a quicker test
constexpr float kStillAtMost = 10 * 60;  // game seconds an animal out of the cave may stand in one place
constexpr float kMoved = 0.5f;           // metres that count as having gone somewhere
constexpr int kLeastChanges = 8;         // changes of state in the two hours, cave visits included
constexpr float kFeedAllEvery = 30;      // the player feeds and cures every waiting animal now and then

TEST(FieldSoak, AHundredAnimalsLiveTwoHoursWithATrueRequestCount) {
    quenlory::Driver d;
    for (const qe::Value& line : quenlory::grown::plantLines(kAnimals))
        ASSERT_TRUE(d.run(line)["ok"].get<bool>());
    ASSERT_TRUE(d.run(qe::Value::array({"start"}))["ok"].get<bool>());
    d.wait(2);
    globalData& g = globalData::Instance();
    g.isPopMenu = g.isPopMenuForClick = false;  // the offline reward's pop-up stays unanswered
    d.run(qe::Value::array({"events"}));        // start from a clean log

    // Each animal's state, its last change, and where it last moved to.
    struct Life {
        int state = -1;
        bool cave = false;
        int changes = 0;
        qe::Vec3 at{0};
        float lastMove = 0;
    };
    std::map<int, Life> lives;
    float longestStill = 0;
    int longestStillSerial = 0;
    std::string stillWhat;
    std::string errors;
    int miscounts = 0, served = 0;
    for (int n = 0, checks = stepsFor(kHours * 3600, kCheckEvery); n < checks; ++n) {
        const float t = static_cast<float>(n) * kCheckEvery;
        d.wait(kCheckEvery, kDt);
        int open = 0;
        for (moveManager* m : d.engine().world().findComponents<moveManager>()) {
            if (m->isClone || m->isDisable) continue;
            open += m->holdsRequestPlace() && foodBubbleOpen(m) ? 1 : 0;
            Life& life = lives[m->animal_Unum];
            const int state = static_cast<int>(m->animalState);
            if (state != life.state || m->isCave != life.cave) {
                if (life.state >= 0) ++life.changes;
                life.state = state;
                life.cave = m->isCave;
            }
            // Still, and not waiting out its absence in the cave: how long.
            if (glm::distance(m->gameObject().position(), life.at) > kMoved || m->isCave) {
                life.at = m->gameObject().position();
                life.lastMove = t;
            }
            if (t - life.lastMove > longestStill) {
                longestStill = t - life.lastMove;
                longestStillSerial = m->animal_Unum;
                stillWhat = "species " + std::to_string(m->animal_id) + " relation " +
                            std::to_string(m->statusType) + " state " + std::to_string(state) + " request " +
                            std::to_string(m->requestType);
            }
        }
        if (g.totalRequestCount != open && miscounts++ < 5)
            ADD_FAILURE() << "at " << t << " s the count is " << g.totalRequestCount << " with " << open
                          << " food bubbles open";
        EXPECT_LE(g.totalRequestCount, g.totalRequestMaxCount);
        if (static_cast<int>(t) % static_cast<int>(kFeedAllEvery) == 0)
            for (moveManager* m : d.engine().world().findComponents<moveManager>())
                if (m->isRequest && !m->isClone &&
                    (foodBubbleOpen(m) || m->requestType == RequestType::Medicine)) {
                    m->On_Click_Request();
                    ++served;
                }
        if (static_cast<int>(t) % 60 == 0)
            for (const qe::Value& line : d.run(qe::Value::array({"events"}))["value"]["log"])
                if (line.get<std::string>().find("SetDestination error") != std::string::npos)
                    errors += line.get<std::string>() + "\n";
    }
    EXPECT_EQ(lives.size(), static_cast<size_t>(kAnimals));
    EXPECT_LT(longestStill, kStillAtMost) << "animal " << longestStillSerial << " stood still: " << stillWhat;
    for (const auto& [serial, life] : lives) EXPECT_GE(life.changes, kLeastChanges) << "animal " << serial;
    EXPECT_GT(served, 0);
    RecordProperty("longestStillSeconds", static_cast<int>(longestStill));
    EXPECT_EQ(errors, "");
}

}  // namespace
