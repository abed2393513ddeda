// The animal shop in the running game: which species are offered, at what
// price, with which marks, and what adopting from each tab does.
#include <gtest/gtest.h>

#include <algorithm>

#include "collection/animal_buy.h"
#include "driver.h"
#include "field/animal/move_manager.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;

// Returns only the "value" part of the reply. A command that fails is reported with its text, but
// the test carries on with whatever value came back.
qe::Value ok(Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

// Builds one saved animal. The type is its relation: 0 a visitor, 1 a friend, 2 a family member. A
// fieldIn of -1 stands for a penned animal in the cases below.
qe::Value animal(int unum, int species, int type, int fieldIn = 0) {
    return {
        {"id", species}, {"unum", unum}, {"type", type}, {"friendName", "Pal"}, {"fieldInCount", fieldIn}};
}

// The parts of a save that the shop's rules depend on. The defaults are the poorest start: no
// animals, no notes and both levels at 1.
struct Save {
    qe::Value animals = qe::Value::array();
    double notes = 0;
    int homeLevel = 1, farmLevel = 1;
};

// Starts a game from a planted save with the shop open on its first tab.
void startWith(Driver& d, const Save& s) {
    globalData::Instance() = globalData{};  // the run-time record outlives a driver
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    // The notes are saved under myLevel_exp and come back at run time as userLv_TotalExp, the
    // balance that the tests compare.
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3},
            {"homeLevel", s.homeLevel},
            {"farmLevel_1", s.farmLevel},
            {"farmLevel_2", 1},
            {"farmLevel_3", 1},
            {"questID", 5},
            {"myLevel_exp", s.notes},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", s.animals}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 2});
    // The pop-up flag is cleared after the start so that the shop is opened from a state with no
    // menu up.
    ok(d, {"set", "globalData.isPopMenu", false});
    // The right menu's button shows the panel; here it is shown directly.
    MenuManager* menu = d.engine().world().find("Canvas/script")->get<MenuManager>();
    menu->AnimalBuyPop.get()->setActive(true);
    // The panel needs some frames after it is activated before its rows are read.
    ok(d, {"wait", 0.2});
}

animalBuyManager* shop(Driver& d) {
    MenuManager* menu = d.engine().world().find("Canvas/script")->get<MenuManager>();
    return menu->AnimalBuyPop.get()->child("script")->get<animalBuyManager>();
}

// The rows of a tab in list order; rows replaced by a rebuild are gone.
std::vector<animalCollectUI_Buy*> rows(Driver& d, bool wildTab) {
    // Each tab has its own content object. A caller must fetch the rows again after anything that
    // rebuilds the tab, because the pointers returned here belong to the old rows.
    animalBuyManager* s = shop(d);
    qe::GameObject& content = (wildTab ? s->content_2 : s->content).get()->gameObject();
    std::vector<animalCollectUI_Buy*> out;
    for (size_t i = 0; i < content.childCount(); ++i)
        if (qe::GameObject* row = content.child(i); row && row->activeSelf())
            out.push_back(row->get<animalCollectUI_Buy>());
    return out;
}

// Offered means that price and title show and the lock does not. Whether the player can pay is a
// separate matter, carried by the button's interactable state, so a row can be offered and still
// refuse a press.
bool offered(const animalCollectUI_Buy* row) {
    qe::GameObject& b = row->m_buyButton.get()->gameObject();
    return b.child("price")->activeSelf() && b.child("title")->activeSelf() && !b.child("lock")->activeSelf();
}

// The row index is the number of animals already owned. With one animal the next costs
// priceRow(1), the second entry of the zero-based list.
double priceRow(int row) {
    return DataManager::Instance()->priceAnimal->sheets[0].list[static_cast<size_t>(row)].price;
}

TEST(AnimalShop, FirstTabOffersASpeciesOnceItsLevelAndTwoOfThePreviousAreMet) {
    struct Case {
        const char* what;
        Save save;
        int species;
        bool offered, interactable;
        const char* count;
        bool listedNew;
    };
    // Enough notes that money decides nothing in the cases using it, which leaves the level and
    // the count of the previous species as the only conditions.
    const double plenty = 1e12;
    // The chick needs farm level 2 and two chickens, whatever their relation and whether or not
    // one is penned. Each refusing case breaks just one condition. The last case meets both but
    // has only 10 notes, so the row is unlocked while its button stays off.
    const Case cases[] = {
        {"the chicken is always offered, its count never New",
         {qe::Value::array({animal(1, 0, 1)}), plenty, 1, 0},
         0,
         true,
         true,
         "1",
         false},
        {"one chicken does not open the chick",
         {qe::Value::array({animal(1, 0, 1)}), plenty, 1, 2},
         1,
         false,
         false,
         "0",
         false},
        {"two chickens, one of them penned, open the chick as New",
         {qe::Value::array({animal(1, 0, 1), animal(2, 0, 2, -1)}), plenty, 1, 2},
         1,
         true,
         true,
         "New",
         true},
        {"the farm level still closes it",
         {qe::Value::array({animal(1, 0, 1), animal(2, 0, 0)}), plenty, 1, 1},
         1,
         false,
         false,
         "0",
         false},
        {"short of notes: the price shows, the button is off and the count stays a number",
         {qe::Value::array({animal(1, 0, 1), animal(2, 0, 0)}), 10, 1, 2},
         1,
         true,
         false,
         "0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The herd, the levels and the notes come from the save, so each case starts a game of its
        // own.
        Driver d;
        startWith(d, c.save);
        std::vector<animalCollectUI_Buy*> list = rows(d, false);
        ASSERT_EQ(list.size(), 22u) << "species 0 to 21";
        // The first tab lists species 0 to 21 in order, so the species number is also the row's
        // index.
        const animalCollectUI_Buy* row = list[static_cast<size_t>(c.species)];
        EXPECT_EQ(offered(row), c.offered);
        EXPECT_EQ(row->m_buyButton.get()->interactable, c.interactable);
        EXPECT_EQ(row->animalCountText.get()->text, c.count);
        const auto& fresh = globalData::Instance().isNewMarkforAnimalBuy_list;
        // Counting the entries, not just looking for one, also catches a species that is listed
        // twice as new.
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), c.species), c.listedNew ? 1 : 0);
        if (c.offered) {
            // Every animal in these saves counts towards the price, visitors and penned ones
            // included: one owned gives row 1, two give row 2.
            const int owned = static_cast<int>(c.save.animals.size());
            EXPECT_EQ(globalData::Instance().animalBuyPrice, priceRow(owned));
            EXPECT_EQ(row->m_price.get()->text, DataManager::Instance()->ReturnNumber2Char(priceRow(owned)));
        }
    }
}

TEST(AnimalShop, SecondTabWantsAFamilyMemberOfEverySpeciesUpToTwentyAndIsPaidInNotes) {
    Save s;
    s.notes = 1e15;
    s.homeLevel = 200;
    s.farmLevel = 200;
    // Species 0 to 19 each get one family member, with serials 1 to 20. That is one species short
    // of the 21 the wild tab wants, so only this condition fails while levels and notes are ample.
    for (int species = 0; species < 20; ++species) s.animals.push_back(animal(species + 1, species, 2));
    {
        // The inner scope ends this first game before the second one starts. Both would otherwise
        // use the one shared globalData.
        Driver d;
        startWith(d, s);
        // Fetching the events here discards what the start produced, so the count below covers
        // only the press on the tab.
        ok(d, {"events"});
        ok(d, {"press", "animalBuyManager.On_Click_TapAnimals_2"});
        const qe::Value effects = ok(d, {"events"})["effects"];
        EXPECT_EQ(std::count(effects.begin(), effects.end(), 7), 1) << "the tab sounds once";
        std::vector<animalCollectUI_Buy*> wild = rows(d, true);
        ASSERT_EQ(wild.size(), 11u) << "species 22 to 32";
        EXPECT_EQ(wild[0]->condition_1.get()->text, "Home Lv(200/60)") << "the wild tab's fixed label";
        EXPECT_EQ(wild[0]->condition_2.get()->text, "Family Animal (20/21)");
        EXPECT_FALSE(offered(wild[0]));
    }
    // Species 20 completes the set of 21, and the same save now opens the wild tab.
    s.animals.push_back(animal(21, 20, 2));
    Driver d;
    startWith(d, s);
    ok(d, {"press", "animalBuyManager.On_Click_TapAnimals_2"});
    // The wild tab starts at species 22, so its first row is the fox that is adopted below.
    animalCollectUI_Buy* fox = rows(d, true)[0];
    ASSERT_TRUE(offered(fox));
    EXPECT_TRUE(fox->m_heart.get()->activeSelf()) << "the price is taken in notes";
    EXPECT_FALSE(fox->m_juwel.get()->activeSelf());
    EXPECT_EQ(fox->animalCountText.get()->text, "New");

    // Adopting on this tab places the fox at once and the tab shows the new count at once.
    globalData& g = globalData::Instance();
    // The balance is read right before the press, as income keeps arriving while the game runs.
    const double before = g.userLv_TotalExp;
    ok(d, {"press", "animalCollectUI_Buy.OnClickComplete_all_2", 22});
    ok(d, {"wait", 0.1});
    EXPECT_FALSE(g.isGacha) << "no show";
    // The press is a tap too, and a second of income may pass.
    EXPECT_NEAR(g.userLv_TotalExp, before - priceRow(21), 2 * (g.heartUnitCount + g.heartUnitCount_Click));
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.back().id, 22);
    EXPECT_TRUE(shop(d)->animalCollectObj.get()->activeSelf()) << "the shop stays open";
    // The adoption rebuilds the tab, so the row is fetched anew and the old fox pointer must not
    // be used from here on.
    animalCollectUI_Buy* again = rows(d, true)[0];
    EXPECT_EQ(again->animalCountText.get()->text, "1");
    // Only normal animals move the price on.
    EXPECT_EQ(again->m_price.get()->text, DataManager::Instance()->ReturnNumber2Char(priceRow(21)));
}

TEST(AnimalShop, ACowOrDogAdoptedAtOnceOrThroughTheShowMarksWhatEachRoadMarks) {
    struct Case {
        const char* operation;
        int species;
        int cowsAfter;
        bool dogAtOnce;
    };
    // Species 21 is the cow and 6 the dog. The first operation adopts at once, the second is the
    // arrival at the end of the show. Only the instant road raises the saved cow count, and only
    // the arrival sets the dog flag.
    const Case cases[] = {
        {"mainC.On_Click_BuyAnimal", 21, 1, false},
        {"mainC.OnBuyAnimal", 21, 0, false},
        {"mainC.On_Click_BuyAnimal", 6, 0, false},
        {"mainC.OnBuyAnimal", 6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.species));
        Driver d;
        startWith(d, {qe::Value::array({animal(1, 0, 1)}), 1e12, 1, 1});
        globalData& g = globalData::Instance();
        // The price is read before the call because adopting a normal animal moves it on to the
        // next row.
        const double price = g.animalBuyPrice;
        const double before = g.userLv_TotalExp;
        ok(d, {"call", c.operation, c.species});
        EXPECT_EQ(DataManager::Instance()->user.cowCount, c.cowsAfter);
        EXPECT_EQ(g.isDog, c.dogAtOnce);
        EXPECT_EQ(g.isCow, c.species == 21) << "either road opens the ranch's milk at once";
        // No game time is waited for between the reading and this check, so the balance can be
        // compared exactly, without a margin for income.
        EXPECT_EQ(g.userLv_TotalExp, before - price);
        ASSERT_EQ(DataManager::Instance()->user.myAnimals.size(), 2u);
        EXPECT_EQ(DataManager::Instance()->user.myAnimals[1].type, Relation::Visitor);
    }
}

TEST(AnimalShop, ShortOfNotesAnInstantAdoptionDoesNothingWhileAShowsArrivalComesUnpaid) {
    Driver d;
    // Five notes are less than the price for a second animal, so both calls below meet the same
    // shortage.
    startWith(d, {qe::Value::array({animal(1, 0, 1)}), 5, 1, 1});
    const double before = globalData::Instance().userLv_TotalExp;
    ok(d, {"call", "mainC.On_Click_BuyAnimal", 3});
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), 1u);
    EXPECT_EQ(globalData::Instance().userLv_TotalExp, before);
    // The arrival adds its animal even when the notes do not cover it, and leaves the balance
    // untouched instead of taking it below zero.
    ok(d, {"call", "mainC.OnBuyAnimal", 3});
    EXPECT_EQ(DataManager::Instance()->user.myAnimals.size(), 2u);
    EXPECT_EQ(globalData::Instance().userLv_TotalExp, before);
}

TEST(AnimalShop, TwoAdoptionsThroughTheShowInARowEachBringAndFocusTheirOwnAnimal) {
    Driver d;
    startWith(d, {qe::Value::array({animal(1, 0, 1)}), 1e12, 1, 1});
    globalData& g = globalData::Instance();
    MenuManager* menu = d.engine().world().find("Canvas/script")->get<MenuManager>();
    std::vector<qe::GameObject*> arrived;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        menu->AnimalBuyPop.get()->setActive(true);
        ok(d, {"wait", 0.2});
        ok(d, {"press", "animalCollectUI_Buy.OnClickComplete_all", 0});
        // Eight seconds must cover the whole show, since the checks that follow expect it to have
        // ended.
        ok(d, {"wait", 8});
        EXPECT_FALSE(g.isGacha) << "the show ended";
        ASSERT_EQ(DataManager::Instance()->user.myAnimals.size(), 2u + static_cast<size_t>(round));
        // The object that arrived is kept per round, so the end of the test can tell a second
        // animal from the first one being focused again.
        arrived.push_back(g.gacha_targetObj.get());
        EXPECT_EQ(g.C_targetObj.get(), arrived.back());
        EXPECT_TRUE(menu->rewardNoticePop.get()->activeSelf()) << "the new-animal notice";
        // The notice is dismissed so that the second round opens the shop without it in the way.
        ok(d, {"press", "rewardNoticeManager.On_Click_OK"});
    }
    EXPECT_NE(arrived[0], arrived[1]);
}

}  // namespace
