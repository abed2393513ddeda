#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/animal/animal_field.h"
#include "screen/menu_manager.h"

namespace {

using animal_test::Field;
using State = moveManager::AnimalState;

// The field with the race track, both battle rings and the hiding spots laid out on it.
class Plays : public ::testing::Test, public Field {
  protected:
    Plays() {
        qe::World& w = engine.world();
        auto place = [&](qe::GameObject* parent, const std::string& name, qe::Vec3 at) {
            w.create(name, parent)->setPosition(at);
        };
        qe::GameObject* track = w.create("racepoint");
        place(track, "racePoint_1", {0, 0, -20});
        place(track, "racePoint_1_2", {0, 0, -19});
        place(track, "racePoint_1_3", {0, 0, -21});
        place(track, "racePoint_2", {8, 0, -20});
        for (int k = 3; k <= 8; ++k) {
            qe::Vec3 at{16 - (k % 2) * 4.0f, 0, -20.0f + (k - 2) * 5.0f};
            place(track, "racePoint_" + std::to_string(k), at);
            place(track, "racePoint_" + std::to_string(k) + "_2", at + qe::Vec3(1, 0, 0));
            place(track, "racePoint_" + std::to_string(k) + "_3", at - qe::Vec3(1, 0, 0));
        }
        place(track, "racePoint_9", {4, 0, -12});
        qe::GameObject* position = w.find("Position");
        place(position, "battlePosition", {-10, 0, 20});
        place(position, "battleStartPosition_1", {-13, 0, 20});
        place(position, "battleStartPosition_2", {-7, 0, 20});
        place(position, "F_battlePosition", {4, 0, 6});
        place(position, "F_battleStartPosition_1", {1, 0, 6});
        place(position, "F_battleStartPosition_2", {7, 0, 6});
        place(position, "disableposition", {-25, 0, -25});
        place(position, "indianRestPosition", {-16, 0, 21});
        place(position, "ranchRestPosition", {-16, 0, -27});
        qe::GameObject* hiding = w.create("shadowpoint");
        for (int k = 1; k <= moveManager::kHidingSpotCount; ++k)
            place(hiding, "shadowPoint_" + std::to_string(k), {-20.0f + k * 2, 0, 25});

        screen.showPlayResult = [this](const PlayResult& r) { results.push_back(r); };
        screen.showRaceText = [this](bool on) { raceText = on; };
        screen.SetResultTotalRace = [this] { ++totalRaceResults; };
        screen.SetResultBattle = [this](int winType) { battleResults.push_back(winType); };
        screen.InitBattle = [this] { ++battlePops; };
        g.isWinFlag = g.isWinFlag_TotalRace = g.isHideSeekSuccess = g.isHideFailWait = false;
        g.isBattleStart = g.isBattleReady = false;
        g.battleAnimal_1 = g.battleAnimal_2 = g.racingObject = g.hideSeekObj = nullptr;
        g.BattleConflictCount = g.battleWinnerOrder = g.battleWinnerSelect = 0;
        g.isBattlePos_1 = g.isBattlePos_2 = false;
        g.raceTime = g.recordRaceTimeLong = g.recordTotalRaceTimeLong = 0;
        g.heartUnitCount = 2;
    }

    // An animal with its saved record, so that what a play saves can be read back.
    moveManager* owned(int species, int status, qe::Vec3 at = {0, 0, 0}) {
        moveManager* m = animal(species, status, at);
        save::MyAnimal record;
        record.unum = m->animal_Unum;
        record.id = species;
        record.type = status;
        data->user.myAnimals.push_back(record);
        step();  // started
        return m;
    }
    const save::MyAnimal& saved(const moveManager* m) const {
        for (const save::MyAnimal& a : data->user.myAnimals)
            if (a.unum == m->animal_Unum) return a;
        throw std::runtime_error("not saved");
    }
    void openVillage(bool open) { data->user.openIndian = open ? 1 : 0; }

    std::vector<PlayResult> results;
    std::vector<int> battleResults;
    bool raceText = false;
    int totalRaceResults = 0;
    int battlePops = 0;
};

// An animal sent to a race or into hiding while its food bubble shows frees
// the bubble's place at once; once the play is over and it asks again, the
// field's count is the bubbles really open. A leaked place per play would
// leave the island without food requests after a handful of plays.
TEST_F(Plays, APlayStartedWhileTheAnimalAsksForFoodFreesTheRequestPlace) {
    for (bool race : {true, false}) {
        SCOPED_TRACE(race ? "race" : "hide and seek");
        resetPlayState();
        results.clear();
        g.isWinFlag = g.isHideSeekSuccess = false;
        g.racingObject = g.hideSeekObj = nullptr;
        moveManager* m = owned(2, Relation::Friend);
        auto openFood = [&] {
            int n = 0;
            for (const moveManager* a : engine.world().findComponents<moveManager>())
                n += a->holdsRequestPlace() && foodBubble(a) ? 1 : 0;
            return n;
        };
        ASSERT_TRUE(runUntil(30, [&] { return foodBubble(m); })) << "no bubble opened";
        EXPECT_EQ(g.totalRequestCount, 1);
        if (race) {
            m->requestType = RequestType::Racer;
            m->RaceSelect();
        } else {
            m->SeekSelect();
        }
        EXPECT_EQ(g.totalRequestCount, 0) << "the play took the bubble's place along";
        if (race) {
            ASSERT_TRUE(runUntil(120, [&] { return !results.empty(); })) << "the race never finished";
        } else {
            step(30);
            m->endHideSeek();
        }
        // What the result card's close does, then everyday life again.
        g.isRace = g.isHideSeek = g.isWinFlag = false;
        g.racingObject = g.hideSeekObj = nullptr;
        EXPECT_TRUE(runUntil(60, [&] { return foodBubble(m); })) << "it never asked again";
        EXPECT_EQ(g.totalRequestCount, openFood());
        engine.world().destroy(&m->gameObject());
        step();
    }
}

// A single race from the card or the collection: the runner goes to the start, counts down,
// runs the course, wins (it runs alone here), is paid and goes back to its life.
TEST_F(Plays, ARaceRunsTheCourseOfTheIslandAndPaysTheWinner) {
    struct Case {
        bool village;
        int faith;
        bool longCourse;
    } cases[] = {{false, 5, false}, {true, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.village ? "with the village" : "without the village");
        openVillage(c.village);
        data->user.bestTimeforRace = 0;
        results.clear();
        g.isRace = g.isWinFlag = false;
        g.racingObject = nullptr;
        g.raceTime = 0;
        moveManager* m = owned(2, Relation::Friend);
        g.userLv_TotalExp = 0;
        m->requestType = RequestType::Racer;
        m->RaceSelect();
        EXPECT_EQ(m->animalState, State::RACEREADY);
        EXPECT_TRUE(g.isRace);
        EXPECT_TRUE(raceText);

        ASSERT_TRUE(runUntil(40, [&] { return m->raceFlag == 4 || m->raceFlag == 7; }));
        EXPECT_EQ(m->raceFlag == 4, c.longCourse) << "the short course goes from point 3 to point 8";
        ASSERT_TRUE(runUntil(120, [&] { return !results.empty(); })) << "the race never finished";
        EXPECT_EQ(results[0].heading, PlayResult::WinRace);
        EXPECT_EQ(results[0].faithText, "+ " + std::to_string(c.faith));
        EXPECT_DOUBLE_EQ(g.userLv_TotalExp, 2 * 600.0);
        EXPECT_EQ(m->faithExp, c.faith);
        EXPECT_EQ(saved(m).winCount, 1);
        EXPECT_FALSE(raceText);
        // A time is kept only on the long course, and it becomes the best.
        EXPECT_EQ(data->user.bestTimeforRace > 0, c.longCourse);
        EXPECT_EQ(m->requestType, RequestType::None);
        EXPECT_FALSE(m->isRaceStart);
        step();
        EXPECT_NE(m->animalState, State::RACE);
        m->disableAnimal();
    }
}

// The total race: every family animal runs; only the first home is reported, the rest stand.
TEST_F(Plays, InATotalRaceOnlyTheFirstHomeIsReported) {
    openVillage(false);
    std::vector<moveManager*> family;
    family.reserve(3);
    for (int k = 0; k < 3; ++k) family.push_back(owned(3 + k, Relation::Family, {float(k) * 2, 0, 0}));
    g.isTotalRace = true;
    for (moveManager* m : family) m->OnTotalRace();
    for (moveManager* m : family) EXPECT_EQ(m->animalState, State::TOTALRACE);
    ASSERT_TRUE(runUntil(120, [&] {
        for (moveManager* m : family)
            if (m->raceFlag != 9) return false;
        return true;
    })) << "not every runner finished";
    step(10);
    EXPECT_EQ(totalRaceResults, 1);
    bool winnerRan = false;
    for (moveManager* m : family) {
        winnerRan = winnerRan || m->animal_Unum == g.RaceSelectWinUNum;
        EXPECT_EQ(m->requestType, RequestType::Racer) << "a finisher waits for the result's close";
        EXPECT_EQ(m->animalState, State::IDLE);
    }
    EXPECT_TRUE(winnerRan);
}

// The total race's result as the screen pays it: four faith for each family member out of the
// pen when the village is open, half an hour of income, and the time kept when it beats the best.
TEST_F(Plays, ATotalRaceWonPaysTheBackedAnimalForTheWholeFamily) {
    openVillage(true);
    std::vector<moveManager*> family;
    family.reserve(3);
    for (int k = 0; k < 3; ++k) family.push_back(owned(3 + k, Relation::Family, {float(k) * 2, 0, 0}));
    save::MyAnimal penned;
    penned.unum = 99;
    penned.type = Relation::Family;
    penned.fieldInCount = -1;
    data->user.myAnimals.push_back(penned);
    auto* screenSide = engine.world().create("screenSide")->add<MenuManager>();
    struct Case {
        float best, run;
        bool backedWins;
    } cases[] = {{0, 30, true}, {25, 30, true}, {40, 30, true}, {0, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "best " << c.best << (c.backedWins ? ", backed wins" : ", backed loses"));
        moveManager* backed = family[0];
        int faith = backed->faithExp, battleWins = saved(backed).battleWinCount;
        data->user.bestTimeforTotalRace = c.best;
        data->user.raceWin = 0;
        g.userLv_TotalExp = 0;
        g.TotalRaceAnimalObj = &backed->gameObject();
        g.TotalRaceSelectWin = backed->animal_Unum;
        g.RaceSelectWinUNum = c.backedWins ? backed->animal_Unum : family[1]->animal_Unum;
        g.recordTotalRaceTimeLong = c.run;
        screenSide->SetResultTotalRace();
        EXPECT_EQ(backed->faithExp - faith, c.backedWins ? 12 : 1);
        EXPECT_EQ(saved(backed).battleWinCount - battleWins, c.backedWins ? 1 : 0);
        EXPECT_DOUBLE_EQ(g.userLv_TotalExp, c.backedWins ? 2 * 1800.0 : 0);
        EXPECT_EQ(data->user.raceWin, c.backedWins ? 1 : 0);
        bool beaten = c.backedWins && (c.best == 0 || c.best > c.run);
        EXPECT_FLOAT_EQ(data->user.bestTimeforTotalRace, beaten ? c.run : c.best);
    }
}

// The battle: both run to the ring, the bet pop-up comes, the fight is decided, side 1 alone
// is rewarded, and both go back to their lives with nothing of the battle left set.
TEST_F(Plays, ABattleIsDecidedRewardsSideOneAndLeavesNothingSet) {
    openVillage(false);
    moveManager* one = owned(2, Relation::Friend, {0, 0, 0});
    moveManager* two = owned(3, Relation::Friend, {2, 0, 0});
    g.isBattle = true;
    g.battleObject = &one->gameObject();
    two->battleOrder = 2;
    g.battleAnimal_2 = &two->gameObject();
    two->BattleSelect();
    one->battleOrder = 1;
    g.battleAnimal_1 = &one->gameObject();
    one->BattleSelect();
    ASSERT_TRUE(runUntil(30, [&] { return battlePops > 0; })) << "the bet pop-up never came";
    EXPECT_EQ(one->animalState, State::BATTLEREADY2);
    g.battleWinnerSelect = 1;
    g.isBattleStart = true;
    ASSERT_TRUE(runUntil(60, [&] { return !battleResults.empty(); })) << "no result";
    EXPECT_EQ(battleResults[0], 1);
    int winner = g.battleWinnerOrder;
    ASSERT_TRUE(winner == 1 || winner == 2);
    ASSERT_TRUE(runUntil(5, [&] { return one->battleOrder == -1 && two->battleOrder == -1; }));
    EXPECT_EQ(one->faithExp, winner == 1 ? 8 : 1);
    EXPECT_EQ(saved(one).battleWinCount, winner == 1 ? 1 : 0);
    EXPECT_EQ(two->faithExp, 0);
    EXPECT_EQ(saved(two).battleWinCount, 0);
    EXPECT_EQ(g.battleAnimal_1.get(), nullptr);
    EXPECT_EQ(g.battleAnimal_2.get(), nullptr);
    EXPECT_FALSE(g.isBattleStart);
    EXPECT_EQ(g.BattleConflictCount, 0);
    for (moveManager* m : {one, two}) {
        EXPECT_FALSE(m->isConflict);
        EXPECT_EQ(m->animalState, State::IDLE);
    }
    // Back to its life: it walks again.
    EXPECT_TRUE(runUntil(10, [&] { return one->animalState == State::WALK; }));
}

// Fifty seconds of fighting without a winner is a draw that resets both.
TEST_F(Plays, AFightThatLastsFiftySecondsIsADraw) {
    moveManager* one = owned(2, Relation::Friend, {0, 0, 0});
    moveManager* two = owned(3, Relation::Friend, {2, 0, 0});
    two->battleOrder = 2;
    g.battleAnimal_2 = &two->gameObject();
    two->BattleSelect();
    one->battleOrder = 1;
    g.battleAnimal_1 = &one->gameObject();
    one->BattleSelect();
    ASSERT_TRUE(runUntil(30, [&] { return battlePops > 0; }));
    g.battleWinnerSelect = 2;
    g.isBattleStart = true;
    ASSERT_TRUE(runUntil(2, [&] { return one->animalState == State::BATTLE; }));
    one->battleTime = 49.95f;
    g.BattleConflictCount = -1000;  // no clash decides it
    ASSERT_TRUE(runUntil(1, [&] { return !battleResults.empty(); }));
    EXPECT_EQ(battleResults, std::vector<int>{0});
    for (moveManager* m : {one, two}) {
        EXPECT_EQ(m->battleOrder, -1);
        EXPECT_EQ(m->animalState, State::IDLE);
        EXPECT_EQ(m->faithExp, 0);
    }
    EXPECT_EQ(g.BattleConflictCount, 0);
    EXPECT_EQ(g.battleAnimal_1.get(), nullptr);
}

// Hide and seek: the animal hides among the spots the island has open; found, it is rewarded;
// not found, the play ends with every flag cleared and nothing saved.
TEST_F(Plays, HideAndSeekFoundOrNot) {
    struct Case {
        bool village, mine, found;
        int spots, faith;
    } cases[] = {
        {false, false, true, 7, 2},
        {true, false, true, 14, 5},
        {true, true, false, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spots) + " spots");
        openVillage(c.village);
        data->user.openMine = c.mine ? 1 : 0;
        data->user.seekWin = 0;
        results.clear();
        g.isHideSeek = g.isHideSeekSuccess = false;
        moveManager* m = owned(2, Relation::Friend);
        m->SeekSelect();
        EXPECT_TRUE(g.isHideSeek);
        EXPECT_TRUE(m->isHideSeek);
        float far = 0;
        for (int k = 0; k < moveManager::kHidingSpotCount; ++k)
            if (glm::distance(m->gameObject().position(), m->hideSeek[k].get()->position()) < 0.5f)
                far = k + 1;
        EXPECT_GE(far, 1);
        EXPECT_LE(far, c.spots);
        step(30);
        g.isHideSeekSuccess = c.found;
        m->endHideSeek();
        EXPECT_EQ(m->faithExp, c.faith);
        EXPECT_EQ(saved(m).winCount, c.found ? 1 : 0);
        EXPECT_EQ(data->user.seekWin, c.found ? 1 : 0);
        EXPECT_EQ(results.size(), c.found ? 1u : 0u);
        if (!c.found) {
            EXPECT_FALSE(g.isHideSeek || g.isRace || g.isBattle || g.isTotalRace);
            EXPECT_FALSE(m->isHideSeek);
            step(5);
            EXPECT_EQ(m->requestType, RequestType::None);
        }
        m->disableAnimal();
    }
}

}  // namespace
