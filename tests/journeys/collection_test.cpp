// The collection through real taps: opened from the right menu, its tabs and
// sorts, every row action (details and a new name, the pen and back, manual
// control, a family invitation, a call back from the cave), and the four plays
// started from a row, won and lost, each with its countdown, result and record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"
#include "journey.h"
#include "field/animal/move_manager.h"
#include "play_outcomes.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "steps.h"

namespace {

// Every polling loop in these tests advances the game by this many seconds between looks, so a
// state that comes and goes within half a second can pass unseen.
constexpr float kStep = 0.5f;
// Root of all the collection's paths. It is used both to find single objects and, in nothingCut,
// as the prefix that picks the collection's texts out of the whole screen.
constexpr const char* kPanel = "Canvas/new_animalCollect";

using journey::ok;

// Presses a row's button, with the serial passed to the handler to say which row is meant. It uses
// run and reads the reply itself, so a refused press comes back as false and a test can expect it.
// The value is read only once the command is known to have succeeded.
bool press(quenlory::Driver& d, const char* handler, int serial) {
    qe::Value r = d.run({"press", handler, serial});
    return r["ok"].get<bool>() && r["value"].get<bool>();
}

// Finds the live animal with this serial. Copies made for a race are skipped, so the caller gets
// the owned animal and not one of its rivals. The result is null when no such animal is in the
// world, and most callers use it unchecked because startIsland has put serials 1 to 4 there.
moveManager* animal(quenlory::Driver& d, int serial) {
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->animal_Unum == serial && !m->isClone) return m;
    return nullptr;
}

// True only when the object and all its ancestors are active. A path that finds nothing also
// counts as hidden, so a mistyped path satisfies an EXPECT_FALSE.
bool shown(quenlory::Driver& d, const std::string& path) {
    qe::GameObject* o = d.engine().world().find(path);
    return o && o->activeInHierarchy();
}

// Counts the rows switched on in a list. It asks for each row's own state, not its ancestors', so
// the count does not depend on which tab is open. A list that is not found counts as 0.
size_t rows(quenlory::Driver& d, const char* list) {
    qe::GameObject* c = d.engine().world().find(std::string(kPanel) + "/body/" + list + "/content");
    size_t n = 0;
    for (size_t i = 0; c && i < c->childCount(); ++i) n += c->child(i)->activeSelf() ? 1 : 0;
    return n;
}

// Looks the animal up in the user record held in memory, not in a stored file. The pointer leads
// into the vector itself and ends with any change that moves its elements, so the tests look it up
// afresh for each check.
const save::MyAnimal* saved(int serial) {
    for (const save::MyAnimal& a : DataManager::Instance()->user.myAnimals)
        if (a.unum == serial) return &a;
    return nullptr;
}

// Lets the game run until the condition holds or the time is up. The condition is tested before
// the first step and once more at the end, so it must bear being called repeatedly. With 30
// seconds and a step of 0.5 there are at most 60 waits, and a condition that already holds costs
// none.
template <class Done>
bool waitFor(quenlory::Driver& d, float seconds, Done done) {
    for (float t = 0; t < seconds && !done(); t += kStep) ok(d, {"wait", kStep});
    return done();
}

// Takes a picture only when QUENLORY_SHOTS names a folder; otherwise it does nothing. Names have
// to differ between tests, as they all write to that one folder.
void shot(quenlory::Driver& d, const std::string& name) {
    if (const char* dir = std::getenv("QUENLORY_SHOTS"))
        ok(d, {"shot", std::string(dir) + "/" + name + ".png"});
}

// Two family members, a friend and a visitor, with the plays open.
void startIsland(quenlory::Driver& d) {
    // Builds one saved animal. The serial also sets its x position, so the four stand apart, from
    // 1.5 for serial 1 to 4.5 for serial 4. A fieldInCount of 0 puts it on the field; the pen test
    // below sees -1 for a penned one.
    auto pet = [](int unum, int id, int type, const char* name, int faith) {
        return qe::Value{
            {"id", id},          {"unum", unum},
            {"type", type},      {"friendName", name},
            {"faithExp", faith}, {"lastTime", 0},
            {"fieldInCount", 0}, {"lastPosition", {{"x", 0.5 + unum}, {"y", 0.55}, {"z", -1.5}}}};
    };
    // The preferences and the clock are set before the start, so that the game comes up with this
    // save and at this time.
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 8},
            {"questID", 5},
            {"openRace", 1},
            {"openBattle", 1},
            {"openTotalRace", 1},
            {"inviteFamily", 1},
            {"juwelAmount", 5},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array({pet(1, 2, 2, "Mochi", 120), pet(2, 6, 2, "Biscuit", 90),
                                            pet(3, 9, 1, "Tofu", 40), pet(4, 0, 0, "Pip", 2)})}}});
    // Two minutes after the saved lastLoginTime and on the same day, so the game does not open as
    // on a new day.
    ok(d, {"clock", "2026-12-29 10:00:00"});
    // The global state is a singleton that outlives a driver, so whatever an earlier test left in
    // it is wiped here, except the language. Assigning a fresh value keeps the object in its
    // place, and references to it stay valid.
    globalData& g = globalData::Instance();
    const std::string language = g.sysLang;
    g = globalData();
    g.sysLang = language;
    ok(d, {"start"});
    ok(d, {"wait", 5});
    // Set after the start, once the save is loaded. The plays take their price from this amount,
    // and it is large enough that no test is turned away for want of it.
    ok(d, {"set", "globalData.userLv_TotalExp", 1e15});
}

// Works with the right menu open or closed, as it presses the menu's button only when the menu is
// hidden. The last check is an ASSERT in a helper: it leaves this function on failure, but the
// calling test goes on.
void openCollection(quenlory::Driver& d) {
    if (!shown(d, "Canvas/rightMenu")) ok(d, {"press", "MenuManager.On_Click_RightBtn"});
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_TotalAnimal"}), true);
    ok(d, {"wait", 0.5});
    ASSERT_TRUE(shown(d, kPanel));
}

// One game is carried through all the steps, so each step starts from what the one before left:
// the pen needs the family tab chosen earlier, and the invitation has to open the collection again
// after manual control closed it.
TEST(Collection, TabsSortsAndEveryRowAction) {
    quenlory::DriverOptions options;
    options.language = std::getenv("QUENLORY_LANG") ? std::getenv("QUENLORY_LANG") : "en";
    quenlory::Driver d(options);
    startIsland(d);
    globalData& g = globalData::Instance();
    openCollection(d);

    // It opens on the family, sorted by friendship, counted on the tabs.
    EXPECT_EQ(rows(d, "familyList"), 2u);
    // These follow from the types in startIsland: two of type 2, one of type 1 and one of type 0.
    EXPECT_EQ(ok(d, {"get", "animalCollectManager.familyCount"}), "2");
    EXPECT_EQ(ok(d, {"get", "animalCollectManager.friendCount"}), "1");
    EXPECT_EQ(ok(d, {"get", "animalCollectManager.animalCount"}), "1");
    shot(d, "collection_family");
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapFriend"}), true);
    EXPECT_EQ(rows(d, "friendList"), 1u);
    EXPECT_FALSE(shown(d, std::string(kPanel) + "/body/familyList"));
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapAnimals"}), true);
    EXPECT_EQ(rows(d, "animalList"), 1u);
    ok(d, {"wait", 0.3});
    shot(d, "collection_visitors");
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapFamily"}), true);
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_SortGetOrder"}), true);
    // Choosing one sort has to clear the other, so both marks are checked.
    EXPECT_EQ(ok(d, {"get", "animalCollectManager.getOrderSelect"}), true);
    EXPECT_EQ(ok(d, {"get", "animalCollectManager.faithSelect"}), false);
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_SortID"}), true);
    EXPECT_EQ(rows(d, "familyList"), 2u);

    // Details and a new name.
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_detail", 1));
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_ChangeName", 1));
    // The tap gives the input the keyboard, so it has to come before the typing.
    ok(d, {"tap", std::string(kPanel) + "/body/familyList/content/row1/rename/input"});
    ok(d, {"type", "Pudding"});
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_ChangeNameOK", 1));
    // The name is kept twice, in the save and on the live animal, and OK must change both.
    EXPECT_EQ(saved(1)->friendName, "Pudding");
    EXPECT_EQ(animal(d, 1)->friendName, "Pudding");
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_close", 1));

    // Into the pen and back: the field count comes back where it was.
    const int onField = g.totalFieldCount;
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_delete", 2));
    EXPECT_EQ(saved(2)->fieldInCount, -1);
    EXPECT_TRUE(animal(d, 2)->isDisable);
    ok(d, {"wait", 0.2});
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_infield", 2));
    EXPECT_EQ(saved(2)->fieldInCount, 0);
    EXPECT_FALSE(animal(d, 2)->isDisable);
    EXPECT_EQ(g.totalFieldCount, onField);

    // Manual control, ended by its own button.
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_ControlAnimal", 1));
    EXPECT_TRUE(g.isControlMode);
    EXPECT_TRUE(animal(d, 1)->isControlAnimal);
    EXPECT_FALSE(shown(d, kPanel));
    ok(d, {"wait", 0.3});
    shot(d, "collection_control");
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_ControlFree"}), true);
    EXPECT_FALSE(g.isControlMode);
    EXPECT_FALSE(animal(d, 1)->isControlAnimal);
    EXPECT_FALSE(shown(d, "Canvas/controlFree"));

    // The visitor joins the family by the one invitation.
    openCollection(d);
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapAnimals"}), true);
    // Serial 4 is a visitor, so this goes straight to family without the step of being a friend.
    // The save starts with inviteFamily at 1, and the 0 below shows that the invitation was used
    // up.
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_invite", 4));
    EXPECT_EQ(saved(4)->type, Relation::Family);
    EXPECT_EQ(DataManager::Instance()->user.inviteFamily, 0);
    EXPECT_EQ(animal(d, 4)->statusType, Relation::Family);
    EXPECT_FALSE(shown(d, kPanel));
}

// Every shown text of the collection fits its box.
void nothingCut(quenlory::Driver& d, const std::string& where) {
    SCOPED_TRACE(where);
    const qe::Value screen = ok(d, {"screen"});
    size_t texts = 0;
    for (const auto& t : screen["texts"]) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Texts elsewhere on the screen are left out.
        if (t["path"].get<std::string>().rfind(kPanel, 0) != 0) continue;
        ++texts;
        EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
    }
    // Without this, a collection that failed to open would pass, since the loop would have had
    // nothing to check.
    EXPECT_GT(texts, 0u) << "the collection shows no text";
}

// The three tabs, the sorts, a row's plays, details and new name with the
// keyboard up, in every language and on a narrow, a usual and a wide screen.
TEST(Collection, EveryTabAndRowFitsInEveryLanguageAndScreen) {
    // Three languages by three sizes make nine runs. Each has its own driver, because language and
    // size are given when the driver is made.
    for (const char* lang : {"en", "ko", "ja"})
        for (qe::Vec2 size : {qe::Vec2{1280, 720}, qe::Vec2{1024, 768}, qe::Vec2{1680, 720}}) {
            // Names the run in failure messages and picture files, for example ko_1024x768.
            const std::string where = std::string(lang) + "_" + std::to_string(static_cast<int>(size.x)) +
                                      "x" + std::to_string(static_cast<int>(size.y));
            SCOPED_TRACE(where);
            quenlory::DriverOptions options;
            options.language = lang;
            options.size = size;
            quenlory::Driver d(options);
            startIsland(d);
            openCollection(d);
            ok(d, {"wait", 0.5});
            const std::pair<const char*, const char*> tabs[] = {{"On_Click_TapFamily", "family"},
                                                                {"On_Click_TapFriend", "friends"},
                                                                {"On_Click_TapAnimals", "visitors"}};
            for (auto [tab, name] : tabs) {
                EXPECT_EQ(ok(d, {"press", std::string("animalCollectManager.") + tab}), true);
                ok(d, {"wait", 0.2});
                nothingCut(d, name);
                shot(d, "collection_" + where + "_" + name);
            }
            // The loop above ends on the visitors, and the sorts and rows below are those of the
            // family.
            EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapFamily"}), true);
            for (const char* sort : {"On_Click_SortID", "On_Click_SortGetOrder", "On_Click_SortFaith"}) {
                EXPECT_EQ(ok(d, {"press", std::string("animalCollectManager.") + sort}), true);
                ok(d, {"wait", 0.1});
                nothingCut(d, sort);
            }
            shot(d, "collection_" + where + "_sorted");
            ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_playBtn", 1));
            ok(d, {"wait", 0.3});
            nothingCut(d, "plays");
            shot(d, "collection_" + where + "_plays");
            // The plays are closed again before the details open, so each layout is measured by
            // itself.
            ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_playCloseBtn", 1));
            ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_detail", 1));
            ok(d, {"wait", 0.2});
            nothingCut(d, "details");
            shot(d, "collection_" + where + "_details");
            ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_ChangeName", 1));
            // Nothing is typed here: the tap alone brings up the keyboard, and the layout is
            // checked in that state.
            ok(d, {"tap", std::string(kPanel) + "/body/familyList/content/row1/rename/input"});
            ok(d, {"wait", 0.3});
            nothingCut(d, "rename");
            shot(d, "collection_" + where + "_rename");
        }
}

TEST(Collection, AVisitorInTheCaveIsCalledBackForAJewel) {
    quenlory::DriverOptions options;
    quenlory::Driver d(options);
    startIsland(d);
    globalData& g = globalData::Instance();
    moveManager* pip = animal(d, 4);
    ASSERT_NE(pip, nullptr);
    // Its stay is over and it rests in the cave.
    pip->lastTime = pip->remainTime + 1;
    ASSERT_TRUE(waitFor(d, 30, [&] { return pip->isCave; })) << "the visitor never went to the cave";
    // Exactly one jewel, so the 0 after the call back shows both that one is enough and that one
    // is taken.
    g.juwelCount = 1;
    openCollection(d);
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapAnimals"}), true);
    ok(d, {"wait", 0.2});
    EXPECT_FALSE(press(d, "animalCollectUI_family.OnClickComplete_invite", 4))
        << "no invitation from the cave";
    shot(d, "collection_cave");
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_return", 4));
    EXPECT_EQ(g.juwelCount, 0);
    EXPECT_FALSE(pip->isCave);
    // The stay starts again from 0 in the save as well.
    EXPECT_EQ(saved(4)->lastTime, 0);
}

// Nobody searches in this test, so the play runs out of time and ends on the lose card. The 70
// seconds below leave room for the whole search.
TEST(Collection, HideAndSeekFromARowEndsWithTheMenusBack) {
    quenlory::DriverOptions options;
    options.language = std::getenv("QUENLORY_LANG") ? std::getenv("QUENLORY_LANG") : "en";
    quenlory::Driver d(options);
    startIsland(d);
    globalData& g = globalData::Instance();
    openCollection(d);
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_playBtn", 2));
    ok(d, {"wait", 0.3});
    shot(d, "collection_plays");
    // Read just before the press, so that the drop afterwards can be put down to the price.
    const double hearts = g.userLv_TotalExp;
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_seek", 2));
    EXPECT_LT(g.userLv_TotalExp, hearts);
    EXPECT_FALSE(shown(d, kPanel));
    EXPECT_FALSE(shown(d, "Canvas/rightMenu"));
    ASSERT_TRUE(waitFor(d, 5, [&] { return shown(d, "Canvas/plays/seekStart"); }));
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_HideSeekPop_OK"}), true);
    ASSERT_TRUE(waitFor(d, 70, [&] { return shown(d, "Canvas/plays/lose"); }));
    ok(d, {"wait", 0.6});
    ok(d, {"press", "MenuManager.On_Click_Result_Lose_Close"});
    // The play's flag may stay up for a while after its card is closed, so the test waits for it
    // before looking for the menus.
    ASSERT_TRUE(waitFor(d, 10, [&] { return !g.isHideSeek; }));
    EXPECT_TRUE(shown(d, "Canvas/rightMenuBtn"));
    ok(d, {"wait", 0.1});  // the menu buttons wake in the next frame
    openCollection(d);
    EXPECT_EQ(rows(d, "familyList"), 2u);
}

}  // namespace

namespace {

// isBattleReady counts too, so that a battle with only that flag set is not taken for finished.
bool anyPlay(const globalData& g) {
    return g.isRace || g.isBattle || g.isTotalRace || g.isHideSeek || g.isBattleReady;
}

// Plays a running play to its end as a player would: picks the first animal
// of a battle's bet and closes the result card.
bool playToTheEnd(quenlory::Driver& d) {
    // Each round presses whatever card is up, then lets half a second pass, for about 240 seconds
    // of game time at most. Win or lose is left to the game, and both count as an end; false means
    // the time ran out.
    const globalData& g = globalData::Instance();
    for (int i = stepsFor(240, kStep); i > 0; --i) {
        // The presses here use run and ignore the reply, so one that is not accepted yet is simply
        // tried again in the next round.
        if (shown(d, "Canvas/plays/battle"))
            d.run(qe::Value::array({"press", "MenuManager.On_Click_BattlePop_Win_1"}));
        if (shown(d, "Canvas/plays/win"))
            d.run(qe::Value::array({"press", "MenuManager.On_Click_Result_Win_Close"}));
        if (shown(d, "Canvas/plays/lose"))
            d.run(qe::Value::array({"press", "MenuManager.On_Click_Result_Lose_Close"}));
        // Both the flags and the cards must be gone, as a card can still be up when the flags are
        // down, and the other way round.
        if (!anyPlay(g) && !shown(d, "Canvas/plays/win") && !shown(d, "Canvas/plays/lose")) return true;
        ok(d, {"wait", kStep});
    }
    return false;
}

// A pointer to member names the flag the play must raise, so one test body can serve all the
// plays.
struct RowPlay {
    const char* handler;
    bool globalData::*mode;
};

class PlaysFromARow : public ::testing::TestWithParam<RowPlay> {};

// Checks the start, the price and the way back, whatever the outcome. PlayFromARow below is the
// one that asks for a given result.
TEST_P(PlaysFromARow, StartsPaidAndEndsWithTheMenusBack) {
    quenlory::DriverOptions options;
    quenlory::Driver d(options);
    startIsland(d);
    globalData& g = globalData::Instance();
    openCollection(d);
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_playBtn", 1));
    const double hearts = g.userLv_TotalExp;
    ASSERT_TRUE(press(d, GetParam().handler, 1));
    EXPECT_TRUE(g.*GetParam().mode);
    EXPECT_LT(g.userLv_TotalExp, hearts);
    EXPECT_FALSE(shown(d, kPanel));
    ASSERT_TRUE(playToTheEnd(d)) << "the play never ended";
    ok(d, {"wait", 2});
    EXPECT_TRUE(shown(d, "Canvas/rightMenuBtn"));
    ok(d, {"wait", 0.1});  // the menu buttons wake in the next frame
    openCollection(d);
    EXPECT_EQ(rows(d, "familyList"), 2u);
}

// Hide and seek is not in this list: its start dialog waits for a press that playToTheEnd does not
// make, and it has a test of its own above. All cases use serial 1, a family member, which the
// family race asks for.
INSTANTIATE_TEST_SUITE_P(
    Collection, PlaysFromARow,
    ::testing::Values(RowPlay{"animalCollectUI_family.OnClickComplete_race", &globalData::isRace},
                      RowPlay{"animalCollectUI_family.OnClickComplete_totalRace", &globalData::isTotalRace},
                      RowPlay{"animalCollectUI_family.OnClickComplete_battle", &globalData::isBattle}),
    [](const auto& info) {
        // Test names allow no dot, so only the part after the last underscore is kept:
        // "animalCollectUI_family.OnClickComplete_race" becomes "race".
        const std::string h = info.param.handler;
        return h.substr(h.rfind('_') + 1);
    });

}  // namespace

namespace {

// A race's two rivals are copies of the racer that live only for the race:
// whatever befalls them, they never join the friends or the family, write a
// save, sit down to eat or go to the cave.
TEST(Collection, ARaceRivalIsNeverPromotedSavedFedOrSentToTheCave) {
    // Serial 3 is a friend, so there is still a step up to family that a copy of it could wrongly
    // take. The rivals are pushed past every limit at once, and the race is then watched for what
    // must not happen.
    quenlory::Driver d(quenlory::DriverOptions{});
    startIsland(d);
    openCollection(d);
    EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapFriend"}), true);
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_playBtn", 3));
    // A full copy, not a reference, so that later changes to the save show up against it.
    const std::vector<save::MyAnimal> before = DataManager::Instance()->user.myAnimals;
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_race", 3));
    moveManager* racer = animal(d, 3);
    ASSERT_TRUE(waitFor(d, 30, [&] { return racer->raceObj.get() && racer->raceObj1.get(); }));
    // Holds the status each rival had at the start, for comparison. The pointers do not own the
    // rivals and may be used only while the race keeps them.
    struct Rival {
        moveManager* m;
        int status;
    };
    std::vector<Rival> rivals;
    for (qe::GameObject* o : {racer->raceObj.get(), racer->raceObj1.get()}) {
        moveManager* m = o->get<moveManager>();
        rivals.push_back({m, m->statusType});
        // The max keeps this above zero even when faithMaxExp is 0, giving 10 in that case.
        m->faithExp = 10 * std::max(1, m->faithMaxExp);  // past any promotion
        m->lastTime = m->remainTime + 60;                // past any stay
        m->isEating = true;                              // as if a fruit had reached it
    }
    for (float t = 0; t < 6 && racer->raceObj.get(); t += kStep) {
        ok(d, {"wait", kStep});
        for (const Rival& r : rivals) {
            // The wait above may have ended the race and with it the rivals, so this is asked
            // again before each one is touched.
            if (!racer->raceObj.get()) break;
            EXPECT_EQ(r.m->statusType, r.status);
            EXPECT_FALSE(r.m->isCave);
            EXPECT_NE(r.m->animalState, moveManager::AnimalState::EAT);
        }
        EXPECT_EQ(DataManager::Instance()->user.myAnimals, before) << "a rival wrote the save";
    }
    qe::GameObject* welcomes = d.engine().world().find("Canvas/familyPopTR");
    ASSERT_NE(welcomes, nullptr);
    EXPECT_EQ(welcomes->childCount(), 0u) << "a rival was welcomed as a friend or into the family";
    ASSERT_TRUE(plays::waitFor(d, 150, [&] { return plays::resultShown(d); })) << "the race never ended";
    // The whole records are compared only while the race runs. After its end the number of animals
    // is what must be unchanged: no rival was added.
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), before.size());
    plays::closeResult(d, {1, 2, 3, 4});
}

// The collection's way to a play: Animals in the right menu, the animal's tab,
// the play button of its row, then the play's own button on the row.
void openRowPlays(quenlory::Driver& d, int serial) {
    // The collection opens on the family tab, so only a friend needs another tab. Visitors are not
    // handled here.
    openCollection(d);
    const save::MyAnimal* a = saved(serial);
    ASSERT_NE(a, nullptr);
    if (a->type == Relation::Friend) {
        EXPECT_EQ(ok(d, {"press", "animalCollectManager.On_Click_TapFriend"}), true);
    }
    ok(d, {"wait", 0.2});
    ASSERT_TRUE(press(d, "animalCollectUI_family.OnClickComplete_playBtn", serial));
    ok(d, {"wait", 0.3});
    shot(d, "row_plays_" + std::to_string(serial));
}

void pressRowPlay(quenlory::Driver& d, int serial, plays::Play::Kind kind) {
    // Indexed by the kind of play, so the order must follow Play::Kind: race, family race, battle,
    // hide and seek.
    const char* buttons[] = {
        "animalCollectUI_family.OnClickComplete_race", "animalCollectUI_family.OnClickComplete_totalRace",
        "animalCollectUI_family.OnClickComplete_battle", "animalCollectUI_family.OnClickComplete_seek"};
    EXPECT_TRUE(press(d, buttons[kind], serial)) << buttons[kind];
    EXPECT_FALSE(shown(d, kPanel)) << "the collection makes way for the play";
}

class PlayFromARow : public ::testing::TestWithParam<plays::Play> {};

// The shared play function does the checking; these two helpers give it only the way in through a
// row, as the animal card's test gives it the way through the card.
TEST_P(PlayFromARow, IsPaidPlayedToItsResultAndRecorded) {
    plays::play(GetParam(), {openRowPlays, pressRowPlay});
}

using plays::Play;
// Each of the four kinds appears once won and once lost. The last value becomes the test's name,
// so it has to be unique in this list and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Collection, PlayFromARow,
                         ::testing::Values(Play{Play::Race, false, Play::Win, "RaceWon"},
                                           Play{Play::Race, true, Play::Lose, "RaceLost"},
                                           Play{Play::TotalRace, true, Play::Win, "FamilyRaceWon"},
                                           Play{Play::TotalRace, false, Play::Lose, "FamilyRaceLost"},
                                           Play{Play::Battle, false, Play::Win, "BattleWon"},
                                           Play{Play::Battle, false, Play::Lose, "BattleLost"},
                                           Play{Play::Seek, false, Play::Win, "Found"},
                                           Play{Play::Seek, false, Play::Lose, "NotFound"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
