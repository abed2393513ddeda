// The screen's tutorial pieces in the real scene: each tutorial card's OK and
// close buttons, the pages of the guide and the cards of the short tutorial.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "screen/tutorial.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// A failed command is reported but does not stop the test; the caller goes on with whatever value
// came back.
qe::Value ok(quenlory::Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

// A value other than true counts as not shown. A read that fails is still reported by ok, so an
// EXPECT_FALSE on this result does not hide it.
bool shown(quenlory::Driver& d, const std::string& ref) {
    return ok(d, {"get", ref}) == true;
}

std::string pop(int n) {
    return "tutorialManager.tutorialPop_" + std::to_string(n);
}

// Brings a new game up to the first tutorial card before each test, with a driver of its own.
class TutorialScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh run-time record, as at a launch, in the driver's language.
        globalData& g = globalData::Instance();
        // The driver is a member and is built before SetUp runs, so its language has to be carried
        // over the reset below or it would be lost.
        const std::string language = g.sysLang;
        g = globalData();
        g.sysLang = language;
        ok(d, {"start"});
        // The welcome, the first gift and its notice come before the first chicken.
        ok(d, {"wait", 2});
        // find gives null once the dialogue is gone, which ends the loop. The limit of ten keeps a
        // dialogue that never closes from hanging the test.
        for (int sentence = 0; sentence < 10 && d.engine().world().find("Canvas/startDialogue"); ++sentence) {
            ok(d, {"press", "DialogueManager.DisplayNextSentence"});
            ok(d, {"wait", 1});
        }
        ok(d, {"press", "loginBonusManager.On_Click_GetBonus"});
        ok(d, {"press", "loginBonusManager.On_Click_GetBonusCheckPop_Close"});
        ok(d, {"press", "rewardNoticeManager.On_Click_OK"});
        ok(d, {"wait", 4});
    }
    quenlory::Driver d;
};

TEST_F(TutorialScreen, EachCardLeadsOnTheSameWayByItsOkAndItsCloseButton) {
    struct Card {
        int n;
        int index;         // the step reached after it
        bool stored;       // whether the step is kept under the stored key
        int next;          // the card shown at once after it, or 0
        const char* hint;  // the screen controller's hint shown after it, or null
        const char* hintObject;
    };
    // Card 4, for example, moves the index to 5, stores 5 and opens card 5 at once. Card 5 then
    // leaves both at 5 and shows the hint object adoptClick. Card 1 moves the index to 2 but
    // leaves the stored key alone.
    const Card cards[] = {
        {1, 2, false, 0, nullptr, nullptr},
        {2, 3, true, 0, nullptr, nullptr},
        {3, 4, true, 0, nullptr, nullptr},
        {4, 5, true, 5, nullptr, nullptr},
        {5, 5, false, 0, "tutorial_AnimalBuy_Click", "adoptClick"},
        {6, 6, true, 0, "tutorial_Build_Click", "buildClick"},
        {7, 6, false, 0, "tutorial_homeUpgarad_Click", "homeUpgradeClick"},
        {8, 7, true, 9, nullptr, nullptr},
        {9, 7, false, 0, "tutorial_food_Click", "foodClick"},
        {10, 8, true, 0, nullptr, nullptr},
    };
    globalData& g = globalData::Instance();
    ASSERT_TRUE(shown(d, pop(1))) << "a new game greets its first friend";
    for (const char* button : {"ok", "close"}) {
        SCOPED_TRACE(button);
        // The second round starts from the same index and key as the first, so values left by the
        // ok buttons cannot satisfy the checks on the close buttons.
        g.tutorialIndex = 0;
        deletePref("QUENLORY_TUTORIAL");
        for (const Card& c : cards) {
            SCOPED_TRACE(c.n);
            // Card 1 comes up through the game, card 9 after card 8; the others have their own call.
            if (c.n == 1)
                d.engine()
                    .world()
                    .find("Canvas/tutorial")
                    ->child("pop_" + std::to_string(c.n))
                    ->setActive(true);
            else if (c.n != 9)
                ok(d, {"call", "tutorialManager.Tutorial_" + std::to_string(c.n)});
            // Read after the card opens and before the tap, so a difference can come only from the
            // button. A value of -1 stands for no stored key, as after the delete above.
            const int storedBefore = prefInt("QUENLORY_TUTORIAL", -1);
            // Taps the button by its place in the scene instead of naming its handler, so the
            // wiring of both buttons is tested too.
            ok(d, {"tap", "Canvas/tutorial/pop_" + std::to_string(c.n) + "/card/" + button});
            EXPECT_FALSE(shown(d, pop(c.n)));
            EXPECT_EQ(g.tutorialIndex, c.index);
            EXPECT_EQ(prefInt("QUENLORY_TUTORIAL", -1), c.stored ? c.index : storedBefore);
            if (c.next) {
                EXPECT_TRUE(shown(d, pop(c.next)));
            }
            if (c.hint) {
                EXPECT_TRUE(shown(d, std::string("MenuManager.") + c.hint));
                // The hint is put away by hand so that it does not stay up during the cards that
                // follow.
                d.engine().world().find("Canvas/hints")->child(c.hintObject)->setActive(false);
            }
            if (c.n == 10) {
                ok(d, {"wait", 1});
                ok(d, {"press", "friendManager.On_Click_FriendPop_Close"});  // the chicken's new-friend card
                ok(d, {"wait", 1});
            }
            if (c.n == 1) {
                EXPECT_FALSE(shown(d, pop(2))) << "the second card waits a moment";
                ok(d, {"wait", 1.1});
                EXPECT_TRUE(shown(d, pop(2)));
            }
        }
    }
}

TEST_F(TutorialScreen, TheLastCardMakesTheFirstChickenASavedFriend) {
    globalData& g = globalData::Instance();
    qe::GameObject* chicken = g.tutorialAnimal.get();
    ASSERT_NE(chicken, nullptr);
    auto* m = chicken->get<moveManager>();
    // Set only on the live animal, so finding 7 in the saved entry below shows that the press
    // copied it over.
    m->faithExp = 7;
    // Set to visitor first, so that Friend below can come only from the tutorial's last step.
    DataManager::Instance()->user.myAnimals[0].type = Relation::Visitor;
    ok(d, {"call", "tutorialManager.Tutorial_10"});
    ok(d, {"press", "tutorialManager.On_Click_Tutorial_10_OK"});
    const save::MyAnimal& saved = DataManager::Instance()->user.myAnimals[0];
    EXPECT_EQ(saved.type, Relation::Friend);
    EXPECT_EQ(saved.faithExp, 7);
    EXPECT_EQ(prefInt("QUENLORY_TUTORIAL", 0), 8);
    qe::GameObject* cards = d.engine().world().find("Canvas/familyPopTR");
    ASSERT_NE(cards, nullptr);
    EXPECT_GT(cards->childCount(), 0u) << "the new-friend card opens, to name the chicken";
}

TEST_F(TutorialScreen, TheGuideShowsOnePageAtATimeWithItsTabDown) {
    // find passes over inactive objects, which the page check below relies on, so the closed guide
    // is reached through its parent.
    qe::GameObject* guide = d.engine().world().find("Canvas")->child("guide");
    ASSERT_NE(guide, nullptr);
    guide->setActive(true);
    ok(d, {"wait", 0.1});
    // The open page is the only one find can see, and its tab is the only one that cannot be
    // pressed. Handler names end in the page number, so with page 3 open just On_Click_Guide_3
    // must refuse presses.
    auto check = [&](int open) {
        for (int n = 1; n <= 5; ++n) {
            const std::string page = "Canvas/guide/body/page_" + std::to_string(n);
            EXPECT_EQ(d.engine().world().find(page) != nullptr, n == open) << page;
        }
        qe::Value controls = ok(d, {"screen"})["controls"];
        for (const qe::Value& c : controls) {
            const std::string handler = c["handler"].get<std::string>();
            if (!handler.starts_with("guideManager.On_Click_Guide_")) continue;
            EXPECT_EQ(c["interactable"].get<bool>(),
                      handler != "guideManager.On_Click_Guide_" + std::to_string(open))
                << handler;
        }
    };
    check(1);
    // Visits each page once, in jumps both forward and back, and ends on the page the guide opened
    // with.
    for (int n : {3, 5, 2, 4, 1}) {
        SCOPED_TRACE(n);
        ok(d, {"press", "guideManager.On_Click_Guide_" + std::to_string(n)});
        check(n);
    }
    ok(d, {"press", "guideManager.On_Click_GuidePop_Close"});
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(TutorialScreen, TheShortTutorialTurnsItsCardsWithNextAndBackAndEndsBySkipOrPlay) {
    qe::GameObject* panel = d.engine().world().find("Canvas")->child("simpleTutorial");
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    ok(d, {"wait", 0.1});
    auto onlyStep = [&](int open) {
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(panel->child("step_" + std::to_string(n))->activeSelf(), n == open) << n;
    };
    onlyStep(1);
    ok(d, {"press", "simpleTutorialManager.On_Click_ToStep_2"});
    onlyStep(2);
    ok(d, {"press", "simpleTutorialManager.On_Click_ToStep_3"});
    onlyStep(3);
    ok(d, {"press", "simpleTutorialManager.On_Click_ToStep_2"});
    onlyStep(2);
    ok(d, {"press", "simpleTutorialManager.On_Click_ToStep_1"});
    onlyStep(1);
    // Set by hand so that the skip has a flag to clear.
    globalData::Instance().isSimpleTutorial = true;
    ok(d, {"press", "mainC.On_Click_SkipSimpleTutorial"});
    EXPECT_FALSE(panel->activeSelf()) << "skipped from the first card";
    EXPECT_FALSE(globalData::Instance().isSimpleTutorial);
    panel->setActive(true);
    ok(d, {"press", "simpleTutorialManager.On_Click_ToStep_2"});
    ok(d, {"press", "simpleTutorialManager.On_Click_ToStep_3"});
    // Playing on from the last card ends the tutorial through the same handler as skipping from
    // the first.
    ok(d, {"press", "mainC.On_Click_SkipSimpleTutorial"});
    EXPECT_FALSE(panel->activeSelf()) << "played on from the last card";
}

TEST_F(TutorialScreen, AHintsHandStandsBesideTheControlItAsksForAndLeavesItFree) {
    qe::World& w = d.engine().world();
    // The shop button of the right menu.
    qe::GameObject* button = w.find("Canvas/rightMenu/adopt");
    ASSERT_NE(button, nullptr);
    w.find("Canvas/tutorial")->child("pop_1")->setActive(false);  // the welcome is behind us
    qe::GameObject* hint = w.find("Canvas/hints")->child("adopt");
    hint->setActive(true);
    ok(d, {"wait", 0.2});
    qe::GameObject* hand = hint->child("pointer")->child("hand");
    ASSERT_TRUE(hand->activeSelf());
    const qe::Rect& target = button->get<qe::UiRect>()->rect;
    const qe::Rect& at = hand->get<qe::UiRect>()->rect;
    EXPECT_LE(at.x + at.w, target.x) << "left of the button, not over it";
    // Together with the next check this means that the two vertical spans overlap; their centres
    // need not match.
    EXPECT_LT(at.y, target.y + target.h);
    EXPECT_GT(at.y + at.h, target.y) << "level with it";
    button->setActive(false);
    ok(d, {"wait", 0.1});
    EXPECT_FALSE(hand->activeSelf()) << "no hand points at nothing";
    button->setActive(true);
    ok(d, {"wait", 0.1});
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_AnimalBuy"}), true) << "the button takes the press";
    ok(d, {"wait", 0.1});
    EXPECT_FALSE(hint->activeSelf()) << "the press answers the hint";
}

TEST(TutorialOfASavedGame, AReturningPlayerSeesNoCardsAndNoHints) {
    globalData& g = globalData::Instance();
    const std::string language = g.sysLang;
    g = globalData();
    g.sysLang = language;
    // Built after the reset, unlike the fixture's driver, so what it puts into the shared record
    // is not wiped.
    quenlory::Driver d;
    // The first-run key and the save must both be in place before start, or the game would come up
    // as a new one.
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    const qe::Value chicken = {{"id", 0},       {"unum", 1},        {"type", 1}, {"friendName", "Pip"},
                               {"lastTime", 0}, {"fieldInCount", 0}};
    ok(d, {"pref", "KEY_SAVE_DATA_QUENLORY", {{"myLevel", 2}, {"questID", 3}, {"myAnimals", {chicken}}}});
    ok(d, {"start"});
    // In the fixture above a new game reaches its first card after at most 2 + 10 + 4 = 16 s of
    // waits, so 20 s is long enough for a card to appear if one were coming.
    ok(d, {"wait", 20});
    for (int n = 1; n <= tutorialManager::kPopCount; ++n) EXPECT_FALSE(shown(d, pop(n))) << n;
    for (const char* hint : {"tutorial_1", "tutorial_2", "tutorialHand"})
        EXPECT_FALSE(shown(d, std::string("MenuManager.") + hint)) << hint;
}

}  // namespace
