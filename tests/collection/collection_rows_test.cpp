// The collection's rules that a player reads off a row: the countdowns, the
// friendship line, the lock marks of the play choice, and what a row offers
// and refuses in the running game.
#include <gtest/gtest.h>

#include "collection/animal_collect.h"
#include "collection/play_pop.h"
#include "driver.h"
#include "field/animal/move_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;
using Row = animalCollectUI_family;

// Gives back only the reply's "value". The failure is recorded without stopping the test, so a
// later check may fail as a consequence.
qe::Value ok(Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

TEST(CollectionRow, CountdownShowsMinutesAndSecondsOfTheHour) {
    // Seconds are cut, not rounded, so 59.7 shows 00:59. Whole hours are dropped: 3661 is one
    // hour, one minute and one second and shows 01:01. Whatever would read 00:00 is left empty, as
    // with 0.6 and 3600, and so is a negative time.
    const std::pair<float, const char*> cases[] = {
        {59.7f, "00:59"}, {0.6f, ""}, {3661, "01:01"}, {3600, ""}, {61, "01:01"}, {-5, ""},
    };
    for (auto [seconds, shown] : cases) EXPECT_EQ(Row::countdown(seconds), shown) << seconds;
}

TEST(CollectionRow, FriendshipLineByStatus) {
    struct Case {
        int status, faith, max;
        const char* text;
        float bar;
    };
    // A visitor's goal is half the maximum: 45 gives 22.5, which prints as 22 while the bar still
    // divides by 22.5. A friend or family member aims at twice the maximum, so 30 of 200 fills
    // 0.15. Faith beyond the goal becomes the goal itself, as in 250/250, and the bar stops at 1.
    const Case cases[] = {
        {Relation::Visitor, 20, 45, "20/22", 20 / 22.5f},
        {Relation::DrawnVisitor, 3, 10, "3/5", 0.6f},
        {Relation::Friend, 30, 100, "30/200", 0.15f},
        {Relation::Family, 150, 100, "150/200", 0.75f},
        {Relation::Family, 250, 100, "250/250", 1.0f},
        {Relation::Family, 1234567, 1000, "1,234,567/1,234,567", 1.0f},
    };
    for (const Case& c : cases) {
        Row::FaithLine line = Row::faithLine(c.status, c.faith, c.max);
        EXPECT_EQ(line.text, c.text);
        EXPECT_FLOAT_EQ(line.bar, c.bar) << c.text;
    }
}

// Starts a game with the given plays opened, two family members, a friend and
// a visitor, and opens the collection.
struct Island {
    // By default every play is open and the notes are ample, so a test names only the condition it
    // wants to take away.
    int openRace = 1, openBattle = 1, openTotalRace = 1;
    double notes = 1e15;
    int invitations = 0;
};

// The shared run-time record is reset first, because flags left by an earlier game would otherwise
// carry into this one.
void start(Driver& d, const Island& s) {
    globalData::Instance() = globalData{};
    // The serial decides the rest: the species is its remainder by 5, and faith is ten times the
    // serial, except for a visitor, who gets 1. Serials 1 and 2 are family, 3 is the friend and 4
    // the visitor.
    auto pet = [](int unum, int type) {
        return qe::Value{{"id", unum % 5},
                         {"unum", unum},
                         {"type", type},
                         {"friendName", "Pal"},
                         {"faithExp", type == 0 ? 1 : 10 * unum},
                         {"fieldInCount", 0},
                         {"lastTime", 0}};
    };
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 8},
            {"questID", 5},
            {"openRace", s.openRace},
            {"openBattle", s.openBattle},
            {"openTotalRace", s.openTotalRace},
            {"inviteFamily", s.invitations},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array({pet(1, 2), pet(2, 2), pet(3, 1), pet(4, 0)})}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 5});
    // The notes are set after the game has run for five seconds, so the income of that time does
    // not blur the amount a test asks for.
    ok(d, {"set", "globalData.userLv_TotalExp", s.notes});
    // The button that opens the right menu is pressed only if the menu is not already out. The
    // collection's own button is reached through it.
    if (ok(d, {"get", "MenuManager.rightMenu"}) != true) ok(d, {"press", "MenuManager.On_Click_RightBtn"});
    ok(d, {"press", "MenuManager.On_Click_TotalAnimal"});
    ok(d, {"wait", 0.2});
}

// Finds the visible row of an animal by its serial. Rows of a closed tab or panel are passed over,
// and null means that none is showing, so callers assert on it before use.
Row* row(Driver& d, int serial) {
    for (Row* r : d.engine().world().findComponents<Row>())
        if (r->unum == serial && r->gameObject().activeInHierarchy()) return r;
    return nullptr;
}

TEST(CollectionRow, LockMarksFollowTheOpenedPlays) {
    struct Case {
        int race, battle, totalRace;
    };
    // The first two cases close one play and then the other two, which shows that each lock
    // follows its own flag. The last two close and open all three together.
    for (Case c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{0, 0, 0}, Case{1, 1, 1}}) {
        Driver d;
        start(d, {c.race, c.battle, c.totalRace});
        Row* r = row(d, 1);
        ASSERT_NE(r, nullptr);
        // The press must report true, meaning that the button was really there to be pressed,
        // before the pop-up's marks are read.
        ASSERT_EQ(ok(d, {"press", "animalCollectUI_family.OnClickComplete_playBtn", 1}), true);
        auto* pop = r->m_selectPlayPop.get()->get<playPopManager>();
        EXPECT_EQ(pop->racelockObj.get()->activeSelf(), c.race == 0);
        EXPECT_EQ(pop->battlelockObj.get()->activeSelf(), c.battle == 0);
        EXPECT_EQ(pop->totalRacelockObj.get()->activeSelf(), c.totalRace == 0);
        // The lock marks are already right when the pop-up opens, while the buttons are read only
        // after a few frames have run.
        ok(d, {"wait", 0.1});
        EXPECT_EQ(r->m_raceButton.get()->interactable, c.race == 1);
        EXPECT_EQ(r->m_battleButton.get()->interactable, c.battle == 1);
        EXPECT_EQ(r->m_totalRaceButton.get()->interactable, c.totalRace == 1);
        // Hide and seek has no opening flag among these, so its button stays on in all four cases.
        EXPECT_TRUE(r->m_seekButton.get()->interactable);
    }
}

TEST(CollectionRow, APlayTheNotesDoNotCoverStaysOffUntilTheTabIsBuiltAgain) {
    Driver d;
    // Only the notes are taken away here. All plays are open and serial 1 is family, so money
    // alone keeps the buttons off.
    start(d, {.notes = 0});
    Row* r = row(d, 1);
    ASSERT_NE(r, nullptr);
    ok(d, {"press", "animalCollectUI_family.OnClickComplete_playBtn", 1});
    // Money that arrives while the pop-up is open does not switch the buttons on. The row keeps
    // the answer it had until it is built again.
    ok(d, {"set", "globalData.userLv_TotalExp", 1e9});
    ok(d, {"wait", 0.2});
    EXPECT_FALSE(r->m_raceButton.get()->interactable);
    EXPECT_FALSE(r->m_totalRaceButton.get()->interactable);
    // Reached by another road, it still starts nothing.
    r->OnClickComplete_race();
    EXPECT_FALSE(globalData::Instance().isRace);
    // Sorting rebuilds the tab, so the row must be looked up again. The old pointer belongs to a
    // row that has been replaced.
    ok(d, {"press", "animalCollectManager.On_Click_SortFaith"});
    ok(d, {"wait", 0.1});
    r = row(d, 1);
    ok(d, {"press", "animalCollectUI_family.OnClickComplete_playBtn", 1});
    ok(d, {"wait", 0.1});
    EXPECT_TRUE(r->m_raceButton.get()->interactable);
}

TEST(CollectionRow, AFriendNeverOffersTheGrandRace) {
    Driver d;
    // The defaults open the grand race and give ample notes, so only the animal's status as a
    // friend can be what refuses it.
    start(d, {});
    ok(d, {"press", "animalCollectManager.On_Click_TapFriend"});
    ok(d, {"wait", 0.1});
    Row* r = row(d, 3);
    ASSERT_NE(r, nullptr);
    ok(d, {"press", "animalCollectUI_family.OnClickComplete_playBtn", 3});
    ok(d, {"wait", 0.1});
    EXPECT_FALSE(r->m_totalRaceButton.get()->interactable);
    EXPECT_TRUE(r->m_raceButton.get()->interactable);
}

TEST(CollectionRow, ARenameTakesOneToSixteenLetters) {
    Driver d;
    start(d, {});
    Row* r = row(d, 1);
    ASSERT_NE(r, nullptr);
    struct Case {
        std::string name;
        bool popStays;
        const char* saved;
    };
    // The cases run in order on one row and build on each other. Seventeen letters keep the pop-up
    // open for another try, while an empty name closes it, and in both cases the name saved before
    // stays.
    const Case cases[] = {
        {"Sixteen letters!", false, "Sixteen letters!"},
        {"Seventeen letters", true, "Sixteen letters!"},
        {"", false, "Sixteen letters!"},
        {"모모", false, "모모"},
    };
    for (const Case& c : cases) {
        r->OnClickComplete_ChangeName();
        r->changeNameInput.get()->text = c.name;
        r->OnClickComplete_ChangeNameOK();
        EXPECT_EQ(r->changeNamePop.get()->activeSelf(), c.popStays) << c.name;
        EXPECT_EQ(DataManager::Instance()->user.myAnimals[0].friendName, c.saved) << c.name;
    }
}

TEST(CollectionRow, ABattleFindsNoOpponentWhenTheOtherOneHides) {
    Driver d;
    start(d, {});
    globalData& g = globalData::Instance();
    // Every animal except serial 1 is set to hiding, which leaves the battle no one to choose.
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->animal_Unum != 1) m->isHideSeek = true;
    const double notes = g.userLv_TotalExp;
    Row* r = row(d, 1);
    ASSERT_NE(r, nullptr);
    r->OnClickComplete_battle();
    // The fee must not be taken when no opponent is found, and no half-started battle may be left
    // behind in the flags.
    EXPECT_EQ(g.userLv_TotalExp, notes);
    EXPECT_FALSE(g.isBattle || g.isBattleReady);
    EXPECT_EQ(g.battleAnimal_2.get(), nullptr);
}

// However often it is pressed, an invitation is spent only when one is left.
TEST(CollectionRow, AnInvitationNeedsOneLeft) {
    struct Case {
        int left;
        int leftAfter;
        int status;
    };
    for (Case c :
         {Case{0, 0, Relation::Visitor}, Case{1, 0, Relation::Family}, Case{2, 1, Relation::Family}}) {
        SCOPED_TRACE(c.left);
        Driver d;
        start(d, {.invitations = c.left});
        ok(d, {"press", "animalCollectManager.On_Click_TapAnimals"});
        ok(d, {"wait", 0.1});
        Row* r = row(d, 4);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_inviteButton.get()->gameObject().activeSelf(), c.left >= 1);
        // Two presses before the panel closes, the second one stale.
        r->OnClickComplete_invite(4);
        r->OnClickComplete_invite(4);
        // The visitor with serial 4 is the fourth saved animal, hence index 3.
        const save::User& user = DataManager::Instance()->user;
        EXPECT_EQ(user.inviteFamily, c.leftAfter);
        EXPECT_EQ(user.myAnimals[3].type, c.status);
    }
}

// An owned animal with no object on the field (the island holds only so many
// at once) still has its row, built from its save, with only what needs no
// object: its details and a new name.
TEST(CollectionRow, AnAnimalOffTheFieldShowsItsSaveAndOffersOnlyItsDetailsAndName) {
    Driver d;
    start(d, {});
    globalData& g = globalData::Instance();
    // The collection is already open from start(). Its button is pressed here and once more after
    // the record is added, so that the rows are built from the longer list.
    ok(d, {"press", "MenuManager.On_Click_TotalAnimal"});
    save::MyAnimal far{.id = 3, .unum = 9, .faithExp = 42, .type = Relation::Family, .friendName = "Far"};
    far.winCount = 3;
    far.battleWinCount = 2;
    // The record goes straight into the save without passing through the field, which is how the
    // animal comes to have no object there.
    DataManager::Instance()->user.myAnimals.push_back(far);
    ok(d, {"press", "MenuManager.On_Click_TotalAnimal"});
    ok(d, {"wait", 0.3});
    Row* r = row(d, 9);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(row(d, 1), nullptr) << "the other rows are built too";
    EXPECT_EQ(r->collectAnimal.get(), nullptr);
    EXPECT_EQ(r->m_name.get()->text, "Far");
    // Only the beginning of the line is compared, so the test checks the saved faith of 42 without
    // depending on the goal after the slash.
    EXPECT_EQ(r->detail_faith.get()->text.rfind("42/", 0), 0u) << r->detail_faith.get()->text;
    for (const qe::Ref<qe::Button>* b : {&r->m_playButton, &r->m_deleteButton, &r->m_infieldButton,
                                         &r->m_inviteButton, &r->m_returnButton, &r->m_controlAnimalButton})
        EXPECT_FALSE(b->get()->gameObject().activeSelf()) << b->get()->gameObject().name;
    ASSERT_EQ(ok(d, {"press", "animalCollectUI_family.OnClickComplete_detail", 9}), true);
    // The two win counts differ on purpose, 3 and 2, so a mix-up of the two labels would show.
    EXPECT_EQ(r->detail_raceWin.get()->text, "3");
    EXPECT_EQ(r->detail_battleWin.get()->text, "2");
    r->OnClickComplete_ChangeName();
    r->changeNameInput.get()->text = "Faraway";
    r->OnClickComplete_ChangeNameOK();
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.back().friendName, "Faraway");
    // Stale presses of what needs the animal on the field do nothing.
    const double notes = g.userLv_TotalExp;
    r->OnClickComplete_select();
    r->OnClickComplete_playBtn();
    r->OnClickComplete_race();
    r->OnClickComplete_totalRace();
    r->OnClickComplete_battle();
    r->OnClickComplete_seek();
    r->OnClickComplete_delete(9);
    r->OnClickComplete_ControlAnimal();
    ok(d, {"wait", 0.3});
    EXPECT_EQ(g.userLv_TotalExp, notes);
    // None of the refused presses may leave a mode switched on, since such a flag would mark a
    // play as running without any animal in it.
    EXPECT_FALSE(g.isRace || g.isTotalRace || g.isBattleReady || g.isHideSeek || g.isControlMode);
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.back().fieldInCount, 0);
}

}  // namespace
