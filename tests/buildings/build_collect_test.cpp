/*
 * Checks the building panel and the building info card against a made-up price table with easily
 * computed numbers. The fixture wires a panel by hand in a small world, and its tests set levels
 * and balances, show the panel, call the click handlers directly and compare both the running
 * globals and the save data. Those two hold separate copies of the balances, so a payment has to
 * reach both. The globals outlive a world and are reset around each test; the card's test does
 * this itself, as it does not use the fixture.
 */
#include "buildings/build_collect.h"

#include <gtest/gtest.h>

#include "buildings/build_info.h"
#include "platform/core/world.h"
#include "platform/services/alerts.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// A building table whose row L on every sheet costs L x 100 acorns and L x 10 wood, makes
// 100 a minute and holds up to 1200; 201 rows, as many as a building can use.
std::shared_ptr<const buildData> table() {
    // The list index is the level minus one, so list[2] is level 3 and costs 300 acorns and 30
    // wood. The last two numbers are the rate and the cap.
    auto t = std::make_shared<buildData>();
    t->sheets.resize(8);
    for (auto& sheet : t->sheets)
        for (int lv = 1; lv <= 201; ++lv) sheet.list.push_back({lv, 0, lv * 100, lv * 10, 0, 100, 1200});
    return t;
}

// Holds the world, the save data and a wired panel for the tests below. The panel starts hidden,
// so a test can arrange its levels and balances before showPanel brings it up.
class BuildScreen : public ::testing::Test {
  public:
    void SetUp() override {
        clearPrefs();
        // This overwrites the shared global object through the reference g, dropping what an
        // earlier test left there.
        g = globalData();
        world.createScene("ui");
        // The data manager has to exist before freshGame, which writes the new game's levels
        // through this pointer.
        data = world.create("dataManager")->add<DataManager>();
        freshGame();
        panel = world.create("buildPop");
        panel->setActive(false);
        m = panel->add<buildCollectManager>();
        m->buildTable = table();
        m->buildCollectPop = panel;
        m->upgradeHomeBtn = button("upgradeHome");
        m->upgradeFarm2Btn = button("upgradeFarm2");
        m->upgradeNoteBtn = button("upgradeNote");
        m->openFarm2Btn = button("openFarm2");
        m->openRaceObj = button("openRace");
        m->openBattleObj = button("openBattle");
        m->home_level = label("homeLevel");
        m->home_produce_max = label("homeMax");
        m->farm2_produce_rate = label("farm2Rate");
        m->farm3_produce_rate = label("farm3Rate");
        m->note_level = label("noteLevel");
        m->myHomeLvSlider = world.create("slider", panel)->add<qe::Slider>();
        m->bonusBtn = world.create("bonus", panel);
        m->farm2CheckOK_1 = world.create("farm2WoodOK", panel);
        m->farm2CheckYet_1 = world.create("farm2WoodYet", panel);
        m->unlockMark_Race = world.create("raceMark", panel);
        m->unlockMark_Battle = world.create("battleMark", panel);
        // Both marks start hidden, so one found active in a test was switched on by the panel.
        m->unlockMark_Race->setActive(false);
        m->unlockMark_Battle->setActive(false);
        g.isCompletedData = true;
    }
    void TearDown() override {
        clearPrefs();
        g = globalData();
    }
    // A new game's levels and bonus step, nothing owned.
    void freshGame() {
        // Resetting the globals also clears isCompletedData, which is why it is set again at the
        // end. The table of openings not due calls this before each case, so nothing carries over
        // from the one before.
        g = globalData();
        data->user = save::User();
        data->user.homeLevel = data->user.mineLevel = data->user.indianLevel = 1;
        data->user.farmLevel_1 = data->user.farmLevel_2 = data->user.farmLevel_3 = 1;
        data->user.rainLevel = data->user.sakuraLevel = data->user.noteLevel = 1;
        data->user.bonusIndex = DataManager::kFirstBonusIndex;
        g.isCompletedData = true;
    }
    // Builds a button with a child named "Text" that carries a label, the place where the battle
    // test looks for the changed caption.
    qe::Button* button(const std::string& name) {
        qe::GameObject* o = world.create(name, panel);
        world.create("Text", o)->add<qe::Label>();
        return o->add<qe::Button>();
    }
    qe::Label* label(const std::string& name) { return world.create(name, panel)->add<qe::Label>(); }
    // Activates the panel and runs one frame of 10 ms, so both its opening and its per-frame work
    // have had their turn.
    void showPanel() {
        panel->setActive(true);
        world.step(0.01f);
    }
    // The balances, both ledgers.
    void give(double acorns, double wood) {
        // Sets the running balance and the saved one to the same amount, so a handler that charges
        // just one of them shows up in the checks.
        g.acornCount = data->user.acornAmount = acorns;
        g.woodCount = data->user.woodAmount = wood;
    }

    qe::World world;
    DataManager* data = nullptr;
    // A reference to the one shared instance, not a copy, so values set here are what the panel
    // reads.
    globalData& g = globalData::Instance();
    qe::GameObject* panel = nullptr;
    buildCollectManager* m = nullptr;
};

TEST_F(BuildScreen, ALevelUpPaysTheRowOfTheLevelItLeavesAndSavesTheNextLevel) {
    struct Case {
        int level;
        double acorns, wood;
        bool raised;
    };
    // Row 12 costs 1200 acorns and 120 wood. The cases sit on that price and one unit below it for
    // each balance, then on either side of the highest level that can still be raised, 200.
    const Case cases[] = {
        {12, 1200, 120, true},     // exactly the price: both balances reach 0
        {12, 1199, 5000, false},   // one acorn short
        {12, 9999, 119, false},    // one wood short
        {200, 20000, 2000, true},  // the last row a building reads
        {201, 1e9, 1e9, false},    // above the bound: silent
    };
    showPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << " acorns " << c.acorns << " wood " << c.wood);
        // The level is kept in the save and in the globals; both are set, as both are checked
        // after a raise.
        data->user.homeLevel = g.homeLv = c.level;
        give(c.acorns, c.wood);
        // A shortage in the case before has greyed the button, so it is enabled again to make the
        // later check count for this case.
        m->upgradeHomeBtn->interactable = true;
        const double acornsBefore = g.acornCount, woodBefore = g.woodCount;
        // The prices are used for raised cases only; for level 12 they come to 1200 and 120.
        const int price = c.level <= 201 ? c.level * 100 : 0, wood = c.level <= 201 ? c.level * 10 : 0;
        m->On_Click_Upgrade_Home();
        if (c.raised) {
            EXPECT_EQ(data->user.homeLevel, c.level + 1);
            EXPECT_EQ(g.homeLv, c.level + 1);
            EXPECT_DOUBLE_EQ(g.acornCount, acornsBefore - price);
            EXPECT_DOUBLE_EQ(data->user.acornAmount, acornsBefore - price);
            EXPECT_DOUBLE_EQ(g.woodCount, woodBefore - wood);
            EXPECT_DOUBLE_EQ(data->user.woodAmount, woodBefore - wood);
            EXPECT_EQ(m->home_level->text, "Lv." + std::to_string(c.level + 1));
            // After a raise from 12 to 13 the page has to show 1300, the price of the next row.
            EXPECT_EQ(m->homeNeedAcornUpgrade, (c.level + 1) * 100) << "the page shows the next step";
        } else {
            EXPECT_EQ(data->user.homeLevel, c.level);
            EXPECT_DOUBLE_EQ(data->user.acornAmount, acornsBefore);
            EXPECT_DOUBLE_EQ(data->user.woodAmount, woodBefore);
            // At 201 the handler leaves the button as it was set above and raises no alert, while
            // a shortage at 12 does both.
            EXPECT_EQ(m->upgradeHomeBtn->interactable, c.level > 200) << "a shortage greys the button";
            EXPECT_EQ(qe::currentAlert() != nullptr, c.level <= 200)
                << "a shortage is told, the bound is not";
        }
        // A leftover alert would make the check of the silent case after it fail.
        qe::resetAlerts();
    }
}

TEST_F(BuildScreen, PagesShowStockAgainstCapRatesByFactorAndTheHomeStep) {
    g.farmWood_Get = 37;
    data->user.homeLevel = 39;
    showPanel();
    // The stock of 37 stands before the row's cap of 1200, which is written with a thousands mark.
    EXPECT_EQ(m->home_produce_max->text, "37/1,200");
    // The table's 100 a minute is about 1.67 a second; .33 is a fifth of that and .20 is 0.12 of
    // it, so the two farms scale the same rate differently. The fixture makes no text table, and
    // the expected strings hold the text keys themselves.
    EXPECT_EQ(m->farm2_produce_rate->text, "Code_Text_Mush.33UI_PerSecond");
    EXPECT_EQ(m->farm3_produce_rate->text, "Code_Text_Straw.20UI_PerSecond");
    EXPECT_EQ(m->farm1ProductRate, 100);
    EXPECT_EQ(m->mineProductRate, 100);
    // The slider shows the way through the current step of 20 levels: 39 is 19 levels into its
    // step, 19 / 20 = 0.95, and 40 starts the next step at 0.
    EXPECT_FLOAT_EQ(m->myHomeLvSlider->value, 0.95f);
    data->user.homeLevel = 40;
    // The level was changed behind the panel's back, so the page is redrawn by a direct call.
    m->homePage();
    EXPECT_FLOAT_EQ(m->myHomeLvSlider->value, 0.0f);
}

TEST_F(BuildScreen, TheNoteSkillIsPricedFromTheSakuraSheetAndPaidInHerbs) {
    // table() hands out a constant table, so a copy is made to change single rows.
    auto t = std::make_shared<buildData>(*table());
    t->sheets[6].list[2].need_wood = 777;  // sakura row 2: the note skill at level 3
    // The neighbouring sheet gets a price of 1 at the same level, so reading the wrong sheet gives
    // a different number.
    t->sheets[5].list[2].need_wood = 1;
    m->buildTable = t;
    data->user.noteLevel = 3;
    g.drugCount = data->user.drugAmount = 777;
    // Wood is plentiful, so a handler that charged wood by mistake would go through and be caught
    // by the last balance check.
    g.woodCount = data->user.woodAmount = 1e6;
    showPanel();
    EXPECT_EQ(m->noteNeedJuwelUpgrade, 777);
    EXPECT_TRUE(m->upgradeNoteBtn->interactable);
    m->On_Click_Upgrade_note();
    EXPECT_EQ(data->user.noteLevel, 4);
    EXPECT_DOUBLE_EQ(g.drugCount, 0);
    EXPECT_DOUBLE_EQ(data->user.drugAmount, 0);
    EXPECT_DOUBLE_EQ(data->user.woodAmount, 1e6) << "wood is the sakura's balance, not the note's";

    data->user.noteLevel = 0;  // an old save: shown and priced as level 1
    // Level 0 has no row of its own; the page falls back to level 1, whose wood column holds 10.
    m->notePage();
    EXPECT_EQ(m->note_level->text, "Lv.1");
    EXPECT_EQ(m->noteNeedJuwelUpgrade, 10);
}

// However an opening is reached, one that is not due changes nothing.
TEST_F(BuildScreen, AnOpeningOrBonusNotDuePaysAndTakesNothing) {
    struct Case {
        const char* what;
        std::function<void(BuildScreen&)> arrange;
        void (buildCollectManager::*handler)();
    };
    // Most cases meet the price and miss one other condition, so a refusal cannot be put down to a
    // short balance. The handler is stored as a member pointer and called on the panel's manager
    // below.
    const Case cases[] = {
        {"farm 2 with carrots but farm 1 below level 10",
         [](BuildScreen& t) {
             // Farm 1 stands one level under the 10 that the opening needs, with carrots to spare.
             t.g.farmFood_Remain_1 = t.data->user.farm_1_Amount = 20000;
             t.data->user.farmLevel_1 = t.g.farmLv_1 = 9;
         },
         &buildCollectManager::On_Click_OpenFarm2},
        {"farm 2 a second time",
         [](BuildScreen& t) {
             // Here the price and the level are both met, so the farm being open already is the
             // one thing that stops a second payment.
             t.g.farmFood_Remain_1 = t.data->user.farm_1_Amount = 20000;
             t.data->user.farmLevel_1 = t.g.farmLv_1 = 10;
             t.data->user.openFarm_2 = 1;
         },
         &buildCollectManager::On_Click_OpenFarm2},
        {"farm 3 with mushrooms but farm 2 below level 20",
         [](BuildScreen& t) {
             t.g.farmFood_Remain_2 = t.data->user.farm_2_Amount = 50000;
             t.data->user.farmLevel_2 = t.g.farmLv_2 = 19;
         },
         &buildCollectManager::On_Click_OpenFarm3},
        {"the mine with straw, farm 3 at 30 and a horse, the village closed",
         [](BuildScreen& t) {
             // The village is left closed by freshGame, and that is the condition missing here.
             t.g.farmFood_Remain_3 = t.data->user.farm_3_Amount = 100000;
             t.data->user.farmLevel_3 = t.g.farmLv_3 = 30;
             t.g.isHorse = true;
         },
         &buildCollectManager::On_Click_OpenMine},
        {"the village with wood and a dog, the home below 20",
         [](BuildScreen& t) {
             t.give(0, 50000);
             t.data->user.homeLevel = t.g.homeLv = 19;
             t.g.isDog = true;
         },
         &buildCollectManager::On_Click_OpenIndian},
        {"the ranch without a cow", [](BuildScreen&) {}, &buildCollectManager::On_Click_OpenGreen},
        {"race with acorns, the village closed", [](BuildScreen& t) { t.give(80000, 0); },
         &buildCollectManager::On_Click_OpenRace},
        {"the home bonus below level 20", [](BuildScreen& t) { t.data->user.homeLevel = t.g.homeLv = 19; },
         &buildCollectManager::On_Click_Bonus},
        {"the home bonus already paid to this level",
         [](BuildScreen& t) {
             // With the bonus index equal to the home level there is no unpaid step left between
             // them.
             t.data->user.homeLevel = t.g.homeLv = 39;
             t.data->user.bonusIndex = 39;
         },
         &buildCollectManager::On_Click_Bonus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshGame();
        c.arrange(*this);
        // No frame is run between arranging and clicking, so the handler itself has to refuse,
        // whatever state its button is in.
        panel->setActive(true);
        // The save's text is compared as a whole, which also catches changes to fields not named
        // here; the globals are not part of that comparison and are checked one by one.
        const std::string before = data->savedText();
        const double acorns = g.acornCount, wood = g.woodCount, carrots = g.farmFood_Remain_1,
                     mushrooms = g.farmFood_Remain_2, straw = g.farmFood_Remain_3;
        (m->*c.handler)();
        EXPECT_EQ(data->savedText(), before);
        EXPECT_DOUBLE_EQ(g.acornCount, acorns);
        EXPECT_DOUBLE_EQ(g.woodCount, wood);
        EXPECT_DOUBLE_EQ(g.farmFood_Remain_1, carrots);
        EXPECT_DOUBLE_EQ(g.farmFood_Remain_2, mushrooms);
        EXPECT_DOUBLE_EQ(g.farmFood_Remain_3, straw);
        // A successful opening closes the panel, as the farm 2 test shows, so a panel still open
        // is a further sign of refusal.
        EXPECT_TRUE(panel->activeSelf()) << "the panel stays";
        panel->setActive(false);
    }
}

TEST_F(BuildScreen, FarmTwoOpensForExactlyItsPriceAndTheOfferTurnsIntoThePage) {
    m->openFarm2Abilty = world.create("farm2Page", panel);
    m->openFarm2Abilty->setActive(false);
    // Exactly the price, so the balance has to end at 0 in both the globals and the save.
    g.farmFood_Remain_1 = data->user.farm_1_Amount = 10000;
    data->user.farmLevel_1 = 10;
    showPanel();
    EXPECT_TRUE(m->openFarm2Btn->interactable);
    m->On_Click_OpenFarm2();
    EXPECT_EQ(data->user.openFarm_2, 1);
    EXPECT_DOUBLE_EQ(g.farmFood_Remain_1, 0);
    EXPECT_DOUBLE_EQ(data->user.farm_1_Amount, 0);
    EXPECT_FALSE(panel->activeSelf()) << "the panel closes for the glide";
    EXPECT_FALSE(m->openFarm2Btn->gameObject().activeSelf());
    EXPECT_TRUE(m->openFarm2Abilty->activeSelf());
    // The carrots are spent by now, so this shows that the flag stays at 1; a repeat with carrots
    // in hand is covered by the table of openings not due.
    m->On_Click_OpenFarm2();
    EXPECT_EQ(data->user.openFarm_2, 1) << "once only";
}

// The ranch widgets are not part of the fixture's wiring, so this test adds its own before showing
// the panel.
TEST_F(BuildScreen, TheRanchIsReadyByACowBoughtEvenBeforeItReachesTheField) {
    m->openGreenBtn = button("openGreen");
    m->openRanchOK_1 = world.create("cowOK", panel);
    m->openRanchYet_1 = world.create("cowYet", panel);
    showPanel();
    world.step(0.01f);
    EXPECT_FALSE(m->openGreenBtn->interactable);
    EXPECT_TRUE(m->openRanchYet_1->activeSelf());
    // The cow is entered through the data manager alone and no animal is put in the world, so
    // readiness has to come from the count.
    data->UpdateData_CowCount(1);
    world.step(0.01f);
    EXPECT_TRUE(m->openGreenBtn->interactable);
    EXPECT_TRUE(m->openRanchOK_1->activeSelf());
    EXPECT_FALSE(m->openRanchYet_1->activeSelf());
}

TEST_F(BuildScreen, MissedHomeBonusesAreClaimedOneStepAtATime) {
    // Level 45 has passed 20 and 40 but not 60, so two bonuses are owed.
    data->user.homeLevel = 45;
    showPanel();
    EXPECT_TRUE(m->bonusBtn->activeSelf());
    // The third claim has nothing left to pay: the index has reached 59, above level 45, and the
    // total stays at 20000.
    for (int claim = 1; claim <= 3; ++claim) m->On_Click_Bonus();
    EXPECT_EQ(data->user.bonusIndex, 59);
    EXPECT_DOUBLE_EQ(g.acornCount, 20000);
    EXPECT_DOUBLE_EQ(data->user.acornAmount, 20000) << "two steps owed, two paid";
    EXPECT_FALSE(m->bonusBtn->activeSelf());
}

TEST_F(BuildScreen, PlaysNeedingTheVillageStayLockedWhileBattleCanBeUnlocked) {
    // Enough for two unlocks at 80000, so the race is refused because the village is closed and
    // not for want of acorns. After the battle is paid, 80000 remain.
    give(160000, 0);
    showPanel();
    world.step(0.01f);
    EXPECT_TRUE(m->unlockMark_Battle->activeSelf());
    EXPECT_FALSE(m->unlockMark_Race->activeSelf());
    m->On_Click_OpenRace();
    EXPECT_EQ(data->user.openRace, 0);
    m->On_Click_OpenBattle();
    EXPECT_EQ(data->user.openBattle, 1);
    EXPECT_DOUBLE_EQ(data->user.acornAmount, 80000);
    EXPECT_FALSE(m->openBattleObj->interactable);
    EXPECT_EQ(m->openBattleObj->gameObject().child("Text")->get<qe::Label>()->text, "Code_Text_CanPlay");
}

// Separates what the panel refreshes each frame, the buttons, from what it sets when a page is
// drawn, the marks. The save flag holds back the first of these until the data is in.
TEST_F(BuildScreen, EachFrameFollowsTheBalancesOnceTheSaveIsIn) {
    data->user.homeLevel = 5;
    g.isCompletedData = false;
    showPanel();
    // The balances arrive after the panel is shown, so a button that turns on must have been
    // updated by a later frame. Level 5 costs 500 acorns and 50 wood, well within them.
    give(1e6, 1e6);
    world.step(0.01f);
    EXPECT_FALSE(m->upgradeHomeBtn->interactable) << "nothing before the save is applied";
    g.isCompletedData = true;
    world.step(0.01f);
    EXPECT_TRUE(m->upgradeHomeBtn->interactable) << "wood collected elsewhere shows in the next frame";
    EXPECT_TRUE(m->upgradeFarm2Btn->interactable) << "a closed building's button still follows the balances";
    // The marks were set while the wood was still 0, and a frame does not redraw them.
    EXPECT_FALSE(m->farm2CheckOK_1->activeSelf()) << "but its marks are left as the panel showed them";
    EXPECT_TRUE(m->farm2CheckYet_1->activeSelf());
}

TEST(BuildInfoCard, ShowsStockCapAndRateOrTheMineAndRanchLines) {
    clearPrefs();
    globalData& g = globalData::Instance();
    // There is no fixture here to reset the globals, so the test does it at the start and again at
    // the end.
    g = globalData();
    qe::World world;
    world.createScene("ui");
    world.create("dataManager")->add<DataManager>();
    qe::GameObject* pop = world.create("buildInfo");
    auto* card = world.create("script", pop)->add<buildInfoManager>();
    card->buildTable = table();
    card->Pop = pop;
    auto text = [&](const char* n) { return world.create(n, pop)->add<qe::Label>(); };
    card->level = text("level");
    card->produceAmount = text("amount");
    card->produceRate = text("rate");
    card->produceSlider = world.create("bar", pop)->add<qe::Slider>();
    // The card picks an icon by its kind: Home lights the first of the seven and the ranch the
    // last.
    for (int i = 0; i < 7; ++i) card->icon.push_back(world.create("icon" + std::to_string(i), pop));
    g.isCompletedData = true;
    g.homeLv = 4;
    g.farmWood_Get = 300;
    world.step(0.01f);

    card->SelectBuildInfo(buildInfoManager::Home);
    // The expected texts are read after a frame, which gives the card its turn to redraw after a
    // selection.
    world.step(0.01f);
    EXPECT_EQ(card->level->text, "Lv.4");
    EXPECT_EQ(card->produceAmount->text, "300/1,200");
    EXPECT_EQ(card->produceRate->text, "Code_Text_Wood  33UI_PerSecond");
    // 300 of 1200 fills a quarter of the bar.
    EXPECT_FLOAT_EQ(card->produceSlider->value, 0.25f);
    EXPECT_TRUE(card->icon[0]->activeSelf());

    g.farmWood_Get = 1150;  // a stock in the thousands is grouped like its cap
    world.step(0.01f);
    EXPECT_EQ(card->produceAmount->text, "1,150/1,200");

    card->SelectBuildInfo(0);
    // An invalid kind is ignored and the earlier selection stays.
    EXPECT_EQ(card->kind(), buildInfoManager::Home) << "no kind below 1";

    card->SelectBuildInfo(buildInfoManager::Mine);
    world.step(0.01f);
    EXPECT_EQ(card->produceAmount->text, "Code_Text_Mine2 40% ");
    // The mine has no stock to measure against a cap, so the bar is hidden.
    EXPECT_FALSE(card->produceSlider->gameObject().activeSelf());

    card->SelectBuildInfo(buildInfoManager::Ranch);
    g.milkCount = 1234;
    world.step(0.01f);
    EXPECT_EQ(card->level->text, "");
    EXPECT_EQ(card->produceAmount->text, "1,234") << "milk in whole numbers with thousands marks";
    EXPECT_EQ(card->produceRate->text, "Code_Text_Cow txtRewardKey");
    // Far beyond a 64-bit integer, whose limit is about 9.2e18, so a plain conversion to whole
    // numbers could not hold it. The checks ask for no minus sign and no thousands marks, not for
    // an exact text.
    g.milkCount = 1e30;
    world.step(0.01f);
    EXPECT_NE(card->produceAmount->text.front(), '-') << card->produceAmount->text;
    EXPECT_EQ(card->produceAmount->text.find(','), std::string::npos)
        << "past whole numbers, the number format";
    EXPECT_FALSE(card->icon[0]->activeSelf());
    EXPECT_TRUE(card->icon[6]->activeSelf());
    g = globalData();
    clearPrefs();
}

}  // namespace
