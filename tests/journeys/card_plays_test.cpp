// The animal card and the four plays it starts, through real taps: a tap on
// the animal opens its card, the play button its menu, a play's tile pays the
// price and starts it; the play is won, lost or drawn, its result card pays and
// records what it says, and its close gives the field back.
#include "platform/services/alerts.h"
#include "play_outcomes.h"

namespace {

using namespace plays;

void openCard(quenlory::Driver& d, int serial) {
    ok(d, {"tap", "moveManager#" + std::to_string(serial)});
    ok(d, {"wait", 0.4});
    ASSERT_EQ(ok(d, {"get", "EventScript.selectAnimalCard"}), true) << "no card for " << serial;
}

void openPlays(quenlory::Driver& d, int serial) {
    openCard(d, serial);
    EXPECT_EQ(ok(d, {"press", "EventScript.On_Click_PlayPopOpen"}), true);
    ok(d, {"wait", 0.3});
}

TEST(AnimalCard, ShowsItsAnimalAndOffersThePlaysAFriendOrFamilyCanPay) {
    quenlory::Driver d(options());
    // A visitor, a friend, and a family member past its full friendship.
    startIsland(d, {.pets = {{1, 2, 0, "Pip", 3}, {2, 4, 1, "Mochi", 20}, {3, 6, 2, "Biscuit", 500}},
                    .notes = kRich,
                    .playsOpen = true});
    globalData& g = globalData::Instance();
    shot(d, "card_closed");

    struct Case {
        int serial;
        bool plays, familyRace;
        const char* mark;
    } cases[] = {{1, false, false, nullptr}, {2, true, false, "friendMark"}, {3, true, true, "familyMark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        openCard(d, c.serial);
        moveManager* m = animal(d, c.serial);
        EXPECT_EQ(ok(d, {"get", "EventScript.selectAnimalCard_name"}), m->friendName);
        EXPECT_EQ(ok(d, {"get", "EventScript.selectAnimalCard_favoriteFood"}),
                  g.FavoriteFood(m->favorityFood));
        EXPECT_EQ(ok(d, {"get", "EventScript.playOpenBtn"}), c.plays);
        EXPECT_EQ(ok(d, {"get", "EventScript.totalRaceBtn"}), c.familyRace);
        for (const char* mark : {"friendMark", "familyMark"})
            EXPECT_EQ(shown(d, (std::string("Canvas/selectCard/card/") + mark).c_str()),
                      c.mark && std::string(c.mark) == mark);
        const int x = m->faithMaxExp;
        const std::string line = ok(d, {"get", "EventScript.selectAnimalCard_faith"}).get<std::string>();
        const float bar = ok(d, {"get", "EventScript.selectAnimalCard_Slider"}).get<float>();
        if (c.serial == 1) {  // a visitor counts to half its friendship, truncated
            EXPECT_EQ(line, "3/" + std::to_string(x / 2));
            EXPECT_NEAR(bar, 3.0f / (x * 0.5f), 1e-4f);
        } else if (c.serial == 3) {  // past twice its friendship: the line and the bar are full
            EXPECT_EQ(line, "500/500");
            EXPECT_FLOAT_EQ(bar, 1);
        } else {
            EXPECT_EQ(line, "20/" + std::to_string(2 * x));
        }
        shot(d, "card_" + std::to_string(c.serial));
        EXPECT_EQ(ok(d, {"press", "EventScript.On_Click_SelectAnimalCard_Close"}), true);
        EXPECT_EQ(ok(d, {"get", "EventScript.selectAnimalCard"}), false);
    }

    // The prices come from the price row of three owned animals.
    openPlays(d, 3);
    shot(d, "card_plays");
    const auto& row = DataManager::Instance()->priceAnimal->sheets[0].list[3];
    EXPECT_EQ(g.animalRacePrice, row.race);
    EXPECT_EQ(ok(d, {"get", "EventScript.battlePrice"}),
              DataManager::Instance()->ReturnNumber2Char(row.battle));
    EXPECT_TRUE(shown(d, "Canvas/selectCard/card/plays"));
    ok(d, {"press", "EventScript.On_Click_PlayPopOpen"});
    EXPECT_FALSE(shown(d, "Canvas/selectCard/card/plays"));
}

TEST(AnimalCard, APlayThatCostsMoreNotesThanThePlayerHasIsRefused) {
    quenlory::Driver d(options());
    startIsland(d, {.notes = 1000, .playsOpen = true});
    globalData& g = globalData::Instance();
    openPlays(d, 2);
    for (const char* tile : {"raceBtn", "totalRaceBtn", "battleBtn", "hideBtn"})
        EXPECT_EQ(ok(d, {"get", std::string("EventScript.") + tile}), false) << tile;
    // A press that reaches a handler anyway (a stale button) starts and takes nothing.
    const double notes = g.userLv_TotalExp;
    qe::takeShownAlerts();
    for (const char* handler : {"On_Click_RaceBtn", "On_Click_TotalRaceStartFromCard", "On_Click_BattleBtn",
                                "On_Click_HideSeekBtn"}) {
        ok(d, {"call", std::string("EventScript.") + handler});
        EXPECT_EQ(qe::takeShownAlerts().size(), 1u) << handler << ": the player is told why";
        ok(d, {"answer", "Ok"});
    }
    EXPECT_GE(g.userLv_TotalExp, notes);
    EXPECT_FALSE(g.isRace || g.isTotalRace || g.isBattle || g.isHideSeek || g.isBattleReady);
}

// A battle needs a partner on the field: the only other friend hiding, penned or
// away in the cave leaves the battle unstarted and the notes untouched.
TEST(AnimalCard, ABattleWithTheOnlyPartnerAwayFindsNoMatchAndTakesNothing) {
    struct Case {
        const char* what;
        void (*away)(moveManager&);
    };
    const Case cases[] = {{"hiding", [](moveManager& m) { m.isHideSeek = true; }},
                          {"penned", [](moveManager& m) { m.disableAnimal(); }},
                          {"in the cave", [](moveManager& m) { m.isCave = true; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenlory::Driver d(options());
        startIsland(d, {.notes = kRich, .playsOpen = true});
        globalData& g = globalData::Instance();
        c.away(*animal(d, 1));
        openPlays(d, 2);
        const double notes = g.userLv_TotalExp;
        EXPECT_EQ(ok(d, {"press", "EventScript.On_Click_BattleBtn"}), true);
        ok(d, {"wait", 0.2});
        expectPaid(notes, 0);
        EXPECT_FALSE(g.isBattle || g.isBattleReady);
        EXPECT_EQ(g.battleAnimal_2.get(), nullptr);
        EXPECT_LT(animal(d, 1)->battleOrder, 1) << "it was not picked";
    }
}

TEST(AnimalCard, LockedPlaysShowTheirLocksAndTheTutorialOpensNoCard) {
    quenlory::Driver d(options());
    startIsland(d, {.notes = kRich});
    openPlays(d, 2);
    for (const char* play : {"race", "totalRace", "battle"}) {
        EXPECT_TRUE(shown(d, (std::string("Canvas/selectCard/card/plays/") + play + "/lock").c_str()))
            << play;
        EXPECT_FALSE(ok(d, {"get", std::string("EventScript.") + play + "Btn"}).get<bool>()) << play;
    }
    EXPECT_FALSE(shown(d, "Canvas/selectCard/card/plays/seek/lock"));
    EXPECT_EQ(ok(d, {"get", "EventScript.hideBtn"}), true);
    ok(d, {"press", "EventScript.On_Click_SelectAnimalCard_Close"});

    globalData::Instance().isTutorial = true;
    ok(d, {"tap", "moveManager#1"});
    ok(d, {"wait", 0.3});
    EXPECT_EQ(ok(d, {"get", "EventScript.selectAnimalCard"}), false);
}

// The card's own way in: a tap on the animal, its play button, then the play's tile.
void pressTile(quenlory::Driver& d, int, Play::Kind kind) {
    const char* tiles[] = {"EventScript.On_Click_RaceBtn", "EventScript.On_Click_TotalRaceStartFromCard",
                           "EventScript.On_Click_BattleBtn", "EventScript.On_Click_HideSeekBtn"};
    EXPECT_EQ(ok(d, {"press", tiles[kind]}), true);
}

class PlayFromTheCard : public ::testing::TestWithParam<Play> {};

TEST_P(PlayFromTheCard, IsPaidPlayedToItsResultAndClosed) {
    play(GetParam(), {openPlays, pressTile});
}

INSTANTIATE_TEST_SUITE_P(Plays, PlayFromTheCard,
                         ::testing::Values(Play{Play::Race, false, Play::Win, "RaceWonShort"},
                                           Play{Play::Race, true, Play::Win, "RaceWonLong"},
                                           Play{Play::Race, true, Play::Lose, "RaceLost"},
                                           Play{Play::TotalRace, false, Play::Win, "FamilyRaceWonShort"},
                                           Play{Play::TotalRace, true, Play::Win, "FamilyRaceWonLong"},
                                           Play{Play::TotalRace, true, Play::Lose, "FamilyRaceLost"},
                                           Play{Play::Battle, false, Play::Win, "BattleWon"},
                                           Play{Play::Battle, false, Play::Lose, "BattleLost"},
                                           Play{Play::Battle, false, Play::Draw, "BattleDrawn"},
                                           Play{Play::Seek, true, Play::Win, "FoundLong"},
                                           Play{Play::Seek, false, Play::Win, "FoundShort"},
                                           Play{Play::Seek, false, Play::Lose, "NotFound"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
