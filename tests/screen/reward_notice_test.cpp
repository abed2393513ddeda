/*
 * Covers the notice that announces rewards, from opening to closing. A kind and a value passed to
 * InitPop or an ad variant decide which message group appears and what its label says; opening
 * also hides the panels, markers and animal card beneath it. Closing releases the flags in
 * globalData and, during the tutorial, also saves carrots and starts the quest line. The currency
 * units and the species table are made by hand, so the expected amounts and names follow from the
 * set-up.
 */
#include "screen/reward_notice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "field/event_script.h"
#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

// A notice on the screen with the screen controller, the input hub and the
// real text table in English.
class Notice : public ::testing::Test {
  protected:
    Notice() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        // The record is cleared before anything is created, and the language is set before the
        // text manager exists, so the table is built for English.
        g = globalData{};
        g.sysLang = "English";
        qe::World& w = engine.world();
        w.createScene("ui");
        data = w.create("DataManager")->add<DataManager>();
        // Amounts are shown in powers of a thousand: A is 1e3, B 1e6, C 1e9 and D 1e12.
        for (int i = 1; i <= 26; ++i)
            data->currencies.push_back({std::pow(1000.0, i), std::string(1, static_cast<char>('A' + i - 1))});
        auto species = std::make_shared<animalData>();
        species->sheets.push_back({"animal", {}});
        // The four species differ in id alone, so a test may ask for any id from 0 to 3 and expect
        // the same names and rates.
        for (int id = 0; id < 4; ++id) {
            animalData::Param row;
            row.id = id;
            row.name = "Duck";
            row.name_kr = "오리";
            row.name_jp = "アヒル";
            row.rarity = 3;
            species->sheets[0].list.push_back(row);
        }
        data->entityAnimal = species;
        w.create("texts")->add<textManager>();
        qe::GameObject* canvas = w.create("Canvas");
        menu = w.create("script", canvas)->add<MenuManager>();
        buildPop = w.create("buildPop", canvas);
        marker = w.create("marker", canvas);
        menu->AnimalBuyPop = buildPop;  // a panel the notice covers
        menu->rightMenuActive = {marker};
        hub = w.create(EventScript::kObjectName)->add<EventScript>();
        card = w.create("card");
        hub->selectAnimalCard = card;

        qe::GameObject* pop = w.create("rewardNotice", canvas);
        notice = pop->add<rewardNoticeManager>();
        // The component sits on the very object it shows and hides, so closing the notice switches
        // off its own object.
        notice->rewardNoticeObj = pop;
        // Group 4 is left as an empty reference, so opening a notice must cope with a gap in the
        // list.
        for (int i = 0; i < 8; ++i) {
            qe::GameObject* group = w.create("group" + std::to_string(i), pop);
            group->setActive(false);
            notice->Msg_Notice.push_back(i == 4 ? qe::ObjRef{} : qe::ObjRef(group));
        }
        auto label = [&](const char* name) {
            qe::GameObject* o = w.create(name, pop);
            o->add<qe::UiRect>();
            return qe::Ref<qe::Label>(o->add<qe::Label>());
        };
        notice->dailyLoginBonus_text = label("login");
        notice->newAnimal_name = label("name");
        notice->newAnimal_secondHeart = label("second");
        notice->newAnimal_tapHeart = label("tap");
        notice->rewardAD_text = label("prize");
        notice->rewardQuest_text = label("quest");
        engine.step(1.0f / 60);
        engine.step(1.0f / 60);  // the text table is built
    }
    // Gives the index of the one visible group, -1 when none is visible and -2 when several are,
    // so a group left over from an earlier notice cannot pass unseen.
    int shownGroup() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < notice->Msg_Notice.size(); ++i)
            if (qe::GameObject* o = notice->Msg_Notice[i].get(); o && o->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count > 1 ? -2 : shown;
    }
    qe::Engine engine;
    globalData& g = globalData::Instance();
    DataManager* data = nullptr;
    MenuManager* menu = nullptr;
    EventScript* hub = nullptr;
    rewardNoticeManager* notice = nullptr;
    qe::GameObject *buildPop = nullptr, *marker = nullptr, *card = nullptr;
};

// The cases share one notice that is not closed in between, so each opening has to hide the group
// of the one before. Their order matters: the negative day expects the carrot line written by the
// case just above it. Day 5 pays 600.000C, and twice that is 1200 billion, which moves up a unit
// to 1.200D.
TEST_F(Notice, EachKindShowsItsOneGroupAndItsLine) {
    struct Case {
        const char* what;
        std::function<void()> open;
        int group;
        // A pointer to member picks the label to read; it is null where the case has no line to
        // check.
        qe::Ref<qe::Label> rewardNoticeManager::*label;
        const char* line;
    } cases[] = {
        {"day 12 is day 2", [&] { notice->InitPop(0, 12); }, 0, &rewardNoticeManager::dailyLoginBonus_text,
         "Jewels + 20"},
        {"day 12 doubled", [&] { notice->InitPop(6, 12); }, 0, &rewardNoticeManager::dailyLoginBonus_text,
         "Jewels Total + 40"},
        {"the notes day", [&] { notice->InitPop(0, 5); }, 0, &rewardNoticeManager::dailyLoginBonus_text,
         "Notes + 600.000C"},
        {"the notes day doubled", [&] { notice->InitPop(6, 5); }, 0,
         &rewardNoticeManager::dailyLoginBonus_text, "Notes Total + 1.200D"},
        {"day 9 doubled", [&] { notice->InitPop(6, 9); }, 0, &rewardNoticeManager::dailyLoginBonus_text,
         "Jewels Total + 100"},
        {"carrots doubled", [&] { notice->InitPop(6, 0); }, 0, &rewardNoticeManager::dailyLoginBonus_text,
         "Carrots Total + 2.000A"},
        {"a negative day keeps the line", [&] { notice->InitPop(0, -1); }, 0,
         &rewardNoticeManager::dailyLoginBonus_text, "Carrots Total + 2.000A"},
        {"ten fruit of a video", [&] { notice->InitPop(2, 1); }, 2, &rewardNoticeManager::rewardAD_text,
         "Banana 10!"},
        {"jewels of a video", [&] { notice->InitPopForAD(2, 10, 7); }, 2, &rewardNoticeManager::rewardAD_text,
         "Jewels 7!"},
        {"wood of a video", [&] { notice->InitPopForAD(2, 11, 12000); }, 2,
         &rewardNoticeManager::rewardAD_text, "Wood 12.000A!"},
        {"notes of a video", [&] { notice->InitPopForADDouble(5, 43200); }, 2,
         &rewardNoticeManager::rewardAD_text, "Notes 43.200A!"},
        {"a quest's jewels", [&] { notice->InitPop(3, 30); }, 3, &rewardNoticeManager::rewardQuest_text,
         "Jewels 30!"},
        {"the mine opened", [&] { notice->InitPop(8, -1); }, 6, nullptr, nullptr},
        {"a kind without a message", [&] { notice->InitPop(4, 1); }, -1, nullptr, nullptr},
        {"an item prize of the wrong kind", [&] { notice->InitPopForAD(3, 10, 7); }, -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        EXPECT_EQ(shownGroup(), c.group);
        if (c.label) {
            EXPECT_EQ((notice->*c.label)->text, c.line);
        }
        EXPECT_TRUE(g.isPopMenuForClick) << "building taps wait while a notice is up";
    }
}

TEST_F(Notice, ANewAnimalShowsItsNameInThePlayersLanguageAndFixedRatesOfItsRarity) {
    // Korean and Japanese have name fields of their own; French has none and falls back to the
    // plain name.
    for (auto [lang, name] : {std::pair{"Korean", "오리"}, {"Japanese", "アヒル"}, {"French", "Duck"}}) {
        g.sysLang = lang;
        notice->InitPop(1, 2);
        EXPECT_EQ(shownGroup(), 1);
        EXPECT_EQ(notice->newAnimal_name->text, name);
        // These are the rates for rarity 3: 4500 and 3000, written in thousands.
        EXPECT_EQ(notice->newAnimal_secondHeart->text, "4.500A");
        EXPECT_EQ(notice->newAnimal_tapHeart->text, "3.000A");
    }
}

TEST_F(Notice, OpeningCoversPanelsMarkersAndTheAnimalCard) {
    // The panel, the marker and the card reach the notice by different ways: the first two through
    // the menu controller, the card through the input hub. All three are opened here so that each
    // way is tried.
    buildPop->setActive(true);
    marker->setActive(true);
    card->setActive(true);
    notice->InitPop(3, 5);
    EXPECT_FALSE(buildPop->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(card->activeSelf());
}

TEST_F(Notice, ClosingFreesTheScreenAndInTheTutorialStartsTheQuestLineOnce) {
    // Outside the tutorial nothing is paid and the quest stays.
    g.currentQuestId = 4;
    data->user.questID = 4;
    // Both flags are raised beforehand so that closing has something to clear.
    g.isGacha = g.isPopMenu = true;
    notice->InitPop(1, 0);
    notice->On_Click_OK();
    EXPECT_FALSE(notice->gameObject().activeSelf());
    EXPECT_FALSE(g.isPopMenu || g.isPopMenuForClick || g.isGacha);
    EXPECT_EQ(data->user.farm_1_Amount, 0);
    EXPECT_EQ(data->user.questID, 4);

    // In the tutorial each close puts carrots by and lets the first animal come;
    // the quest line goes from 0 to 1 and not on, whichever button closes it.
    g.isTutorial = g.isTutorialAnimalAppear = true;
    // The first part left the quest at 4, so both the running and the saved number go back to 0
    // before the tutorial closes are counted.
    g.currentQuestId = 0;
    data->user.questID = 0;
    for (int close = 1; close <= 3; ++close) {
        // Closing switches the object off, so it is switched on again before the next round.
        notice->gameObject().setActive(true);
        notice->InitPop(0, 0);
        // The middle round uses the other button, which must have the same effect as the OK
        // button.
        if (close == 2)
            notice->On_Click_Close();
        else
            notice->On_Click_OK();
        EXPECT_FALSE(g.isTutorialAnimalAppear);
        // Carrots add up by 1000 with each close, to 3000 after the third.
        EXPECT_EQ(data->user.farm_1_Amount, 1000 * close);
        EXPECT_EQ(g.farmFood_Remain_1, 0) << "the save alone gets the carrots";
        // The quest moves once, on the first close; the second and third must leave it at 1.
        EXPECT_EQ(g.currentQuestId, 1);
        EXPECT_EQ(data->user.questID, 1);
    }
}

}  // namespace
