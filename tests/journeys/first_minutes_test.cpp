// The first minutes of a new game, played by taps only: the welcome cards, the
// first meal and the first harvest lead on to the animal shop, and the cards
// after it on to the buildings, the home's level, feeding everyone and the
// first friend. However the player closes the cards, and wherever they quit
// and come back, the tutorial leads on and never leaves them stuck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "steps.h"

namespace {

constexpr float kStep = 0.25f;
constexpr float kPatience = 400;      // game seconds a player may need to reach the shop step
constexpr int kCarrots = 1000;        // what the first login bonus brings
constexpr float kCardPatience = 240;  // game seconds until a later card's moment has come

qe::Value run(quenlory::Driver& d, const qe::Value& command) {
    return d.run(command);
}

bool shown(quenlory::Driver& d, const std::string& path) {
    qe::Value r = run(d, {"get", path});
    return r["ok"].get<bool>() && r["value"] == true;
}

bool pressed(quenlory::Driver& d, const std::string& handler) {
    qe::Value r = run(d, {"press", handler});
    EXPECT_TRUE(r["ok"].get<bool>()) << handler << " -> " << r.dump();
    return r["ok"].get<bool>() && r["value"] == true;
}

// Whether a handler exists in the game, that is whether the piece that brings
// it has landed; once it has, the journey must find and use its control.
bool built(const std::string& handler) {
    const size_t dot = handler.find('.');
    const qe::TypeInfo* type = qe::Registry::get().find(handler.substr(0, dot));
    return type && type->handler(handler.substr(dot + 1));
}

// Presses the first control bound to one of `handlers` that is shown, free and
// takes the press; false with none.
bool pressAny(quenlory::Driver& d, std::initializer_list<const char*> handlers) {
    const qe::Value controls = run(d, {"screen"})["value"]["controls"];
    for (const char* h : handlers)
        for (const qe::Value& c : controls)
            if (c["handler"] == h && c["interactable"] == true && run(d, {"press", h})["value"] == true)
                return true;
    return false;
}

std::string pop(int n) {
    return "tutorialManager.tutorialPop_" + std::to_string(n);
}

// The step of the main tutorial that the screen shows now.
enum class Step { Welcome, Feed, Harvest, Shop, FreePlay, Waiting };

Step stepOf(quenlory::Driver& d) {
    const globalData& g = globalData::Instance();
    if (!g.isTutorial) return Step::FreePlay;
    if (shown(d, "MenuManager.tutorialHand")) return Step::Shop;
    for (int n = 1; n <= 2; ++n)
        if (shown(d, pop(n))) return Step::Welcome;
    if (shown(d, "MenuManager.tutorial_2")) return Step::Harvest;
    if (shown(d, "MenuManager.tutorial_1")) return Step::Feed;
    return Step::Waiting;
}

// The later card shown now (3 to 10), or 0.
int laterCard(quenlory::Driver& d) {
    for (int n = 3; n <= 10; ++n)
        if (shown(d, pop(n))) return n;
    return 0;
}

// Answers the later card shown, by OK or by its close button with `otherWay`; its number, or 0.
int answerLaterCard(quenlory::Driver& d, bool otherWay) {
    const int n = laterCard(d);
    if (!n) return 0;
    const std::string card = "Canvas/tutorial/pop_" + std::to_string(n) + "/card/";
    run(d, {"tap", card + (otherWay ? "close" : "ok")});
    EXPECT_FALSE(shown(d, pop(n))) << n;
    return n;
}

// What a stretch of play met: the steps in order, once each, and the later cards answered.
struct Met {
    std::vector<Step> steps;
    std::vector<int> cards;
    bool card(int n) const { return std::find(cards.begin(), cards.end(), n) != cards.end(); }
};

// Plays on as a new player would until the tutorial shows `until`, asks for
// the animal shop with its cards read, or is over: closes each card by OK, or
// by its close button with `otherWay`, serves the chicken and harvests the
// carrot farm when asked.
Met playToTheShop(quenlory::Driver& d, bool otherWay, Step until = Step::Shop) {
    Met met;
    globalData& g = globalData::Instance();
    qe::World& w = d.engine().world();
    for (int i = stepsFor(kPatience, kStep); i > 0; --i) {
        if (const int n = answerLaterCard(d, otherWay)) met.cards.push_back(n);
        const Step step = stepOf(d);
        if (step != Step::Waiting && (met.steps.empty() || met.steps.back() != step))
            met.steps.push_back(step);
        if (step == Step::FreePlay) return met;
        if (step == Step::Shop && (until == Step::Shop ? met.card(5) : true)) return met;
        if (step == until && step != Step::Shop) return met;
        if (step == Step::Welcome) {
            for (int n = 1; n <= 2; ++n) {
                if (!shown(d, pop(n))) continue;
                const std::string card = "Canvas/tutorial/pop_" + std::to_string(n) + "/card/";
                run(d, {"tap", card + (otherWay ? "close" : "ok")});
                EXPECT_FALSE(shown(d, pop(n)));
            }
        } else if (step == Step::Feed) {
            // The first login gift fills the carrot stock; this stands in for it until it comes.
            if (g.farmFood_Remain_1 < 1) {
                run(d, {"call", "DataManager.UpdateData_farmAmount", kCarrots, 0, 0, 0});
                g.farmFood_Remain_1 += kCarrots;
            }
            for (moveManager* m : w.findComponents<moveManager>()) {
                qe::GameObject* bubble = m->requestObj.get();
                if (!m->isRequest || m->animal_id != 0 || !bubble || !bubble->activeInHierarchy()) continue;
                qe::GameObject* help = bubble->child("firstHelp");
                EXPECT_TRUE(help && help->activeSelf()) << "a hand points at the bubble";
                pressed(d, "moveManager.On_Click_Request");
                break;
            }
        } else if (step == Step::Waiting) {
            // The start dialogue, the login gift and its notice come before the first chicken.
            if (otherWay)
                pressAny(d, {"DialogueManager.DisplayNextSentence", "loginBonusManager.On_Click_GetBonus",
                             "loginBonusManager.On_Click_GetBonusCheckPop_Close",
                             "rewardNoticeManager.On_Click_Close", "rewardNoticeManager.On_Click_OK"});
            else
                pressAny(d, {"DialogueManager.DisplayNextSentence", "loginBonusManager.On_Click_GetBonus",
                             "loginBonusManager.On_Click_GetBonusCheckPop_Close",
                             "rewardNoticeManager.On_Click_OK"});
        } else if (step == Step::Harvest) {
            qe::GameObject* plot = w.find("Canvas/plotBubbles/farm_1");
            if (plot && plot->activeInHierarchy()) {
                qe::GameObject* hand = plot->child("hand");
                EXPECT_TRUE(hand && hand->activeSelf()) << "a hand points at the ripe farm";
                pressed(d, "displayManager.On_Click_Get");
            }
        }
        run(d, {"wait", kStep});
    }
    ADD_FAILURE() << "the shop step never came";
    return met;
}

// Plays on until later card `n` comes, serving whoever asks so that the meadow
// goes on, then reads it and answers it. False if it never came.
bool cardComes(quenlory::Driver& d, int n, float patience = kCardPatience) {
    for (int i = stepsFor(patience, kStep); i > 0; --i) {
        if (laterCard(d) == n) {
            qe::Value texts = run(d, {"screen"})["value"]["texts"];
            for (const qe::Value& text : texts) EXPECT_FALSE(text["overflows"].get<bool>()) << text.dump();
            return answerLaterCard(d, false) == n;
        }
        EXPECT_EQ(laterCard(d), 0) << "card " << laterCard(d) << " came before card " << n;
        run(d, {"wait", kStep});
    }
    return false;
}

// Starts the game as a new launch would. The run-time record outlives a game
// in one test process, so it starts afresh here, in the driver's language.
void launch(quenlory::Driver& d) {
    globalData& g = globalData::Instance();
    const std::string language = g.sysLang;
    g = globalData();
    g.sysLang = language;
    ASSERT_TRUE(run(d, {"start"})["ok"].get<bool>());
}

class FirstMinutes : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstMinutes, ANewPlayerIsLedFromTheWelcomeToTheSecondAnimal) {
    quenlory::DriverOptions options;
    options.language = GetParam();
    quenlory::Driver d(options);
    launch(d);
    const Met met = playToTheShop(d, false);
    const std::vector<Step> whole = {Step::Welcome, Step::Feed, Step::Harvest, Step::Shop};
    EXPECT_EQ(met.steps, whole);
    // The farm card after the first meal, friends and the shop after the first harvest.
    EXPECT_EQ(met.cards, (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(shown(d, "MenuManager.tutorial_AnimalBuy_Click")) << "a hand points at the shop";
    const globalData& g = globalData::Instance();
    if (built("MenuManager.On_Click_AnimalBuy")) {
        // The shop button of the right menu ends the tutorial as it opens the shop.
        EXPECT_TRUE(pressAny(d, {"MenuManager.On_Click_AnimalBuy"})) << "the shop button is there to press";
        EXPECT_FALSE(g.isTutorial);
        EXPECT_FALSE(shown(d, "MenuManager.tutorialHand"));
        // The second chicken: the player waits for the notes, looks at the first tab
        // again, adopts it and watches it come out of the cave.
        constexpr int kChicken = 0;
        bool adopted = false;
        for (float t = 0; t < 120 && !adopted; t += kStep) {
            run(d, {"wait", kStep});
            run(d, {"press", "animalBuyManager.On_Click_TapAnimals"});
            adopted =
                run(d, {"press", "animalCollectUI_Buy.OnClickComplete_all", kChicken})["value"] == true &&
                g.isGacha;
        }
        ASSERT_TRUE(adopted) << "the second animal never became affordable";
        run(d, {"wait", 8});
        EXPECT_FALSE(g.isGacha) << "the show is over";
        ASSERT_EQ(DataManager::Instance()->user.myAnimals.size(), 2u);
        EXPECT_TRUE(pressAny(d, {"rewardNoticeManager.On_Click_OK"})) << "the new-animal notice";
        qe::Value texts = run(d, {"screen"})["value"]["texts"];
        for (const qe::Value& t : texts) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();

        // Out of the shop, the buildings: a card, then a hand on the Build button.
        if (shown(d, "MenuManager.AnimalBuyPop")) {
            EXPECT_TRUE(pressAny(d, {"animalBuyManager.On_Click_Close"}));
        }
        ASSERT_TRUE(cardComes(d, 6));
        EXPECT_TRUE(shown(d, "MenuManager.tutorial_Build_Click"));
        EXPECT_TRUE(pressAny(d, {"MenuManager.On_Click_TotalBuild"}));
        EXPECT_FALSE(shown(d, "MenuManager.tutorial_Build_Click")) << "the press answers the hand";
        // On the buildings screen, the home's level.
        ASSERT_TRUE(cardComes(d, 7));
        EXPECT_TRUE(shown(d, "MenuManager.tutorial_homeUpgarad_Click"));
        pressAny(d, {"buildCollectManager.On_Click_Upgrade_Home"});  // a new player has too little wood yet
        run(d, {"wait", 0.5});
        pressAny(d, {"MenuManager.On_Click_NoticePop_Close"});
        EXPECT_TRUE(pressAny(d, {"buildCollectManager.On_Click_Close"}));
        run(d, {"wait", kStep});
        EXPECT_FALSE(shown(d, "MenuManager.tutorial_homeUpgarad_Click")) << "the hint leaves with the screen";
        // When the meadow asks for food: a busy meadow, then the bowl that feeds everyone.
        ASSERT_TRUE(cardComes(d, 8));
        ASSERT_TRUE(cardComes(d, 9, 1)) << "at once after the busy meadow";
        EXPECT_TRUE(shown(d, "MenuManager.tutorial_food_Click"));
        EXPECT_TRUE(pressAny(d, {"MenuManager.On_Click_TotalFood"}));
        EXPECT_FALSE(shown(d, "MenuManager.tutorial_food_Click"));
        // And the first chicken becomes a true friend, to be named.
        ASSERT_TRUE(cardComes(d, 10, 30));
        run(d, {"wait", 1});
        const auto& first = DataManager::Instance()->user.myAnimals.front();
        EXPECT_EQ(first.type, Relation::Friend) << "saved as a friend";
        texts = run(d, {"screen"})["value"]["texts"];
        for (const qe::Value& t : texts) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
        EXPECT_TRUE(
            pressAny(d, {"friendManager.On_Click_NameInput_Ok", "friendManager.On_Click_FriendPop_Close"}))
            << "the new-friend card";
        for (int i = stepsFor(60, kStep); i > 0; --i) {
            EXPECT_EQ(laterCard(d), 0) << "no card after the last";
            run(d, {"wait", kStep});
        }
        EXPECT_EQ(g.tutorialIndex, 8);
        return;
    }
    EXPECT_TRUE(g.isTutorialAnimalBuy);
    EXPECT_FALSE(g.isTutorialFarm);
    EXPECT_FALSE(shown(d, "MenuManager.tutorial_1"));
    EXPECT_FALSE(shown(d, "MenuManager.tutorial_2"));
    qe::Value texts = run(d, {"screen"})["value"]["texts"];
    for (const qe::Value& t : texts) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
}

TEST(FirstMinutes, QuittingAtAnyStepAndClosingCardsTheOtherWayStillLeadsOn) {
    for (Step quitAt : {Step::Welcome, Step::Feed, Step::Harvest, Step::Shop}) {
        SCOPED_TRACE(static_cast<int>(quitAt));
        char folder[] = "/tmp/quenlory-first-minutes-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        quenlory::DriverOptions options;
        options.dataFolder = folder;
        {
            quenlory::Driver d(options);
            launch(d);
            const Met met = playToTheShop(d, false, quitAt);
            ASSERT_FALSE(met.steps.empty());
            ASSERT_EQ(met.steps.back(), quitAt);
        }
        quenlory::Driver again(options);
        launch(again);
        const Met met = playToTheShop(again, true);
        ASSERT_FALSE(met.steps.empty());
        EXPECT_TRUE(met.steps.back() == Step::Shop || met.steps.back() == Step::FreePlay);
        EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), 1u) << "the same chicken, not a second one";
        std::filesystem::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstMinutes, ::testing::Values("en", "ko", "ja"));

}  // namespace
