// The new-friend and new-family cards on the real screen: what they show,
// how a name is taken or refused, and what closing them does to the camera,
// the selection and the taps on buildings.
#include "collection/new_member_pops.h"

#include <gtest/gtest.h>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "platform/ui/widgets.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "steps.h"

namespace {

constexpr int kRabbit = 1, kHen = 2;  // serials: a white rabbit and a chicken named Pip, both friends

// Builds a saved friend (type 1) that stands on the field. Its own name can differ from the
// species name, which the tests use to tell the two apart.
qe::Value savedFriend(int unum, int species, const std::string& name) {
    return {{"id", species},     {"unum", unum},
            {"type", 1},         {"friendName", name},
            {"faithExp", 30},    {"lastTime", 0},
            {"fieldInCount", 0}, {"lastPosition", {{"x", 0.5}, {"y", 0.55}, {"z", -1.5}}}};
}

// Starts a game with two friends on the field for each test. The helpers open cards through the
// menu and then look at three separate places: the card, the live animal and the save.
class Cards : public ::testing::Test {
  protected:
    void SetUp() override {
        run({"pref", "KEY_FIRST_DATA_QUENLORY", 1});
        run({"pref",
             "KEY_SAVE_DATA_QUENLORY",
             {{"myLevel", 3},
              {"questID", 5},
              {"lastLoginTime", "2026-12-29 09:58:00"},
              {"myAnimals",
               qe::Value::array({savedFriend(kRabbit, 2, "White Rabbit"), savedFriend(kHen, 0, "Pip")})}}});
        run({"clock", "2026-12-29 10:00:00"});
        run({"start"});
        run({"wait", 2});
        // Both pop-up flags are cleared after the start, so a later true or false can be put down
        // to the cards alone.
        g().isPopMenuForClick = false;
        g().isPopMenu = false;
    }
    // Hands back the reply's "value" alone, and records a failed command without ending the test.
    qe::Value run(const qe::Value& cmd) {
        qe::Value r = d.run(cmd);
        EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
        return r["value"];
    }
    globalData& g() { return globalData::Instance(); }
    qe::World& world() { return d.engine().world(); }
    // Looks for the live animal itself. Clones carry the same serial and hidden objects may
    // remain, so both are skipped. Returns null when the animal is not on the field.
    qe::GameObject* animal(int serial) {
        for (moveManager* m : world().findComponents<moveManager>())
            if (m->animal_Unum == serial && !m->isClone && m->gameObject().activeInHierarchy())
                return &m->gameObject();
        return nullptr;
    }
    MenuManager* menu() { return world().find("Canvas/script")->get<MenuManager>(); }
    // Cards are children of one container, so its child count is the number of cards up. Tests run
    // a few frames after a close before they count.
    size_t openCards() { return menu()->familyPopTR.get()->childCount(); }
    // The card is looked up afresh at each call, because it is gone from the scene once closed.
    // The result is null when no friend card is up.
    friendManager* friendCard() {
        qe::GameObject* o = world().find("Canvas/familyPopTR/friendPop");
        return o ? o->get<friendManager>() : nullptr;
    }
    std::string label(const char* path) {
        qe::GameObject* o = world().find(path);
        return o && o->get<qe::Label>() ? o->get<qe::Label>()->text : std::string("(none)");
    }
    void openFriendCard(int serial) {
        menu()->new_SetFriendPop(animal(serial));
        run({"wait", 0.1});
    }
    // Reads the name from the save, which may differ from the one the live animal carries until
    // the next load.
    std::string savedName(int serial) {
        for (const auto& a : DataManager::Instance()->user.myAnimals)
            if (a.unum == serial) return a.friendName;
        return "(none)";
    }
    // Fetches the events gathered so far and looks for the text anywhere in a log line. Call it
    // once per step, since lines already fetched are not expected again.
    bool logged(const std::string& line) {
        const qe::Value events = run({"events"});
        for (const qe::Value& l : events["log"])
            if (l.get<std::string>().find(line) != std::string::npos) return true;
        return false;
    }
    quenlory::Driver d;
};

TEST_F(Cards, TheFriendCardShowsTheSpeciesItsBonusAndASuggestedName) {
    openFriendCard(kHen);
    ASSERT_NE(friendCard(), nullptr);
    qe::GameObject* card = world().find("Canvas/familyPopTR/friendPop/card");
    // Only a tenth of a second has passed, so the card must still be fading in. A second later it
    // has to be fully opaque and at rest.
    EXPECT_LT(card->get<qe::CanvasGroup>()->alpha, 1.0f) << "it comes in";
    run({"wait", 1});
    EXPECT_FLOAT_EQ(card->get<qe::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(card->get<qe::UiRect>()->pos.y, -22) << "and settles where the layout puts it";
    EXPECT_TRUE(g().isPopMenuForClick) << "taps on buildings wait while the card is up";
    EXPECT_EQ(label("Canvas/familyPopTR/friendPop/card/info/name"), "Chicken") << "the species, not Pip";
    EXPECT_EQ(label("Canvas/familyPopTR/friendPop/card/info/bonus/tap/value"), "1% UP");
    EXPECT_EQ(label("Canvas/familyPopTR/friendPop/card/info/bonus/second/value"), "1% UP");
    EXPECT_EQ(friendCard()->icon.get()->sprite, "card_0") << "the portrait drawn from the model";
    // The suggested name is checked only for being there, not for what it says.
    EXPECT_FALSE(friendCard()->nameInput.get()->text.empty());
    EXPECT_FALSE(friendCard()->freindNamePop.get()->activeSelf());
    run({"press", "friendManager.On_Click_FriendNamePop"});
    EXPECT_TRUE(friendCard()->freindNamePop.get()->activeSelf());
}

TEST_F(Cards, ANameOfUpToSixteenUtf16UnitsIsTakenAndALongerOneRefused) {
    struct Case {
        std::string name;
        bool taken;
        // The limit is 16 UTF-16 units, neither characters nor bytes. Each rabbit emoji takes two
        // units, so eight fit and nine do not. The sixteen Hangul syllables take one unit each and
        // fit, although they are 48 bytes in UTF-8.
        std::string log;
    } cases[] = {
        {"Sixteen letters!", true, ""},
        {"Seventeen letters", false, "Overflow"},
        {"🐰🐰🐰🐰🐰🐰🐰🐰", true, ""},            // 8 emoji are 16 units
        {"🐰🐰🐰🐰🐰🐰🐰🐰🐰", false, "Overflow"},  // 9 are 18, though only nine characters
        {"가나다라마바사아자차카타파하가나", true, ""},
        {"", false, "Too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases rename the same animal one after another, so a refused name must leave the one
        // from the previous case in place.
        const std::string before = savedName(kHen);
        openFriendCard(kHen);
        ASSERT_EQ(openCards(), 1u);
        // Clears the events of earlier steps, so that an Overflow line from a previous case cannot
        // satisfy this one.
        run({"events"});
        run({"press", "friendManager.On_Click_FriendNamePop"});
        friendCard()->nameInput.get()->text = c.name;
        run({"press", "friendManager.OnClickComplete_createNameOK"});
        if (!c.log.empty()) {
            EXPECT_TRUE(logged(c.log));
        }
        run({"wait", 0.1});
        moveManager* hen = animal(kHen)->get<moveManager>();
        EXPECT_EQ(savedName(kHen), c.taken ? c.name : before);
        EXPECT_EQ(hen->friendName, c.taken ? c.name : before);
        // An empty name is refused too, but it closes the card. Only one that is too long keeps it
        // open.
        bool stays = c.log == "Overflow";
        EXPECT_EQ(openCards(), stays ? 1u : 0u) << "a name too long leaves the card up for another try";
        if (stays) {
            // The card still up must be closed by hand, or the next case would count two.
            run({"press", "friendManager.On_Click_FriendPop_Close"});
            run({"wait", 0.1});
        } else {
            EXPECT_EQ(g().Select_targetObj.get(), animal(kHen));
        }
        EXPECT_FALSE(g().isPopMenuForClick);
        // The selection is emptied so that the next case cannot pass on the animal selected in
        // this one.
        g().Select_targetObj = {};
    }
}

TEST_F(Cards, TheNameFieldsOkSavesOnlyAndBackSavesTheSpeciesName) {
    openFriendCard(kHen);
    run({"press", "friendManager.On_Click_FriendNamePop"});
    friendCard()->nameInput.get()->text = "Biscuit";
    // Going back saves the species name over Pip and hides the field, but the card stays and the
    // typed text is kept, which is why the OK below can still save Biscuit.
    run({"press", "friendManager.On_Click_NameInput_Cancel"});
    EXPECT_EQ(savedName(kHen), "Chicken");
    EXPECT_FALSE(friendCard()->freindNamePop.get()->activeSelf());
    friendCard()->On_Click_NameInput_Ok();  // the field's Enter
    run({"wait", 0.1});
    EXPECT_EQ(savedName(kHen), "Biscuit");
    EXPECT_EQ(animal(kHen)->get<moveManager>()->friendName, "Pip") << "the live name waits for the next load";
    EXPECT_EQ(openCards(), 0u);
}

TEST_F(Cards, ClosingDuringAPlayLeavesTheCameraAndSelectionAlone) {
    struct Case {
        const char* close;
        bool play;
        bool selects;
    } cases[] = {
        {"friendManager.OnClickComplete_close", false, false},
        {"friendManager.On_Click_FriendPop_Close", false, true},
        {"friendManager.On_Click_FriendPop_Close", true, false},
        {"friendManager.OnClickComplete_close", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.close) + (c.play ? " in a race" : ""));
        g().Select_targetObj = {};
        // The camera's target is remembered before the card opens, for comparison after the close.
        qe::GameObject* target = g().C_targetObj.get();
        openFriendCard(kRabbit);
        // The race flag is raised only once the card is up, as when a play begins under an open
        // card. It is lowered again at the end of each case.
        g().isRace = c.play;
        run({"press", c.close});
        run({"wait", 0.5});
        EXPECT_EQ(openCards(), 0u);
        EXPECT_FALSE(g().isPopMenuForClick) << "building taps open their cards again";
        EXPECT_EQ(g().Select_targetObj.get(), c.selects ? animal(kRabbit) : nullptr);
        if (c.play) {
            EXPECT_EQ(g().C_targetObj.get(), target) << "the camera stays on the race";
        }
        g().isRace = false;
    }
}

TEST_F(Cards, TwoCardsAtOnceEachCloseByThemselvesAndTheFamilyCardShowsTheOwnName) {
    openFriendCard(kRabbit);
    // The second card goes into the same container on top of the first, so each close must remove
    // its own card and leave the other.
    menu()->new_SetFamilyPop(animal(kHen));
    run({"wait", 0.1});
    ASSERT_EQ(openCards(), 2u);
    EXPECT_EQ(label("Canvas/familyPopTR/familyPop/card/info/name"), "Pip");
    // Becoming family is worth twice the bonus that the friend card shows for this chicken, 2%
    // against 1%.
    EXPECT_EQ(label("Canvas/familyPopTR/familyPop/card/info/bonus/tap/value"), "2% UP");
    run({"press", "familyManager.OnClickComplete_close"});  // the family card is on top
    run({"wait", 0.1});
    ASSERT_EQ(openCards(), 1u);
    EXPECT_NE(friendCard(), nullptr);
    EXPECT_EQ(g().Select_targetObj.get(), animal(kHen));
    run({"press", "friendManager.OnClickComplete_close"});
    run({"wait", 0.1});
    EXPECT_EQ(openCards(), 0u);
    // A tap beside the family card closes it too.
    menu()->new_SetFamilyPop(animal(kHen));
    run({"wait", 0.1});
    run({"tap", 60, 360});  // on the dim beside the card
    run({"wait", 0.1});
    EXPECT_EQ(openCards(), 0u);
    EXPECT_FALSE(g().isPopMenuForClick);
}

TEST(CardTexts, ABonusShowsItsRateInTheShortestForm) {
    struct Case {
        float rate;
        // Trailing zeros and an empty fraction are dropped: 5 shows as 5% and not 5.0%, while 0.35
        // keeps both its decimals.
        const char* shown;
    } cases[] = {{5, "5% UP"}, {2.5f, "2.5% UP"}, {1.2f, "1.2% UP"}, {0.35f, "0.35% UP"}};
    for (const Case& c : cases) EXPECT_EQ(newMemberCard::bonusText(c.rate), c.shown);
}

// A result card is shown again at every win: each showing throws a fresh burst,
// and a card hidden mid-burst keeps no stale pieces for the next one.
TEST(CardConfetti, EveryShowingOfTheCardThrowsAFreshBurst) {
    // The confetti needs no game, so the test uses a bare engine with one scene and steps it by
    // hand.
    qe::Engine engine{qe::EngineOptions{}};
    qe::World& w = engine.world();
    w.createScene("screen");
    qe::GameObject* card = w.create("card");
    card->add<qe::UiRect>();
    auto* confetti = card->add<cardConfetti>();
    // The number of pieces is set before the first step, so every burst throws twelve and the
    // children of the card can be counted exactly.
    confetti->pieces = 12;
    // Turns seconds into whole steps of a sixtieth of a second, so the animation advances as it
    // would at 60 frames a second.
    auto step = [&](float seconds) {
        for (int i = stepsFor(seconds, 1.0f / 60); i > 0; --i) engine.step(1.0f / 60);
    };
    struct Showing {
        float shownFor;
        size_t piecesAfter;
    } showings[] = {{0.2f, 12}, {0.5f, 12}, {confetti->lifetime + 0.5f, 0}, {0.2f, 12}};
    for (const Showing& s : showings) {
        card->setActive(true);
        step(s.shownFor);
        EXPECT_EQ(card->childCount(), s.piecesAfter) << "after " << s.shownFor << " s";
        card->setActive(false);
        step(0.1f);
    }
}

}  // namespace
