// The badges on the screen's buttons: each lights when something can be done
// behind its button and goes out again when nothing can.
#include <gtest/gtest.h>

#include <functional>

#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using User = save::User;

// Row L of every building sheet costs L x 100000 acorns and L x 100000 wood, far
// above the opening and unlock thresholds, so that a case tests one rule alone.
std::shared_ptr<const buildData> buildTable() {
    // The eight sheets hold the same 201 rows, with level 1 at list index 0. Level 1 costs 100000
    // of each material and level 3 costs 300000; the last row reaches 20100000, which fits an int.
    auto t = std::make_shared<buildData>();
    t->sheets.resize(8);
    for (auto& sheet : t->sheets)
        for (int lv = 1; lv <= 201; ++lv) sheet.list.push_back({lv, 0, lv * 100000, lv * 100000, 0, 1, 1});
    return t;
}

// Every next animal costs 1000 notes.
std::shared_ptr<const Entity_animal_price> priceTable() {
    // With one flat price in all 200 rows, the shop cases turn on 999 against 1000 notes, however
    // many animals a case owns.
    auto t = std::make_shared<Entity_animal_price>();
    t->sheets.resize(1);
    for (int n = 0; n < 200; ++n) t->sheets[0].list.push_back({n, 1000});
    return t;
}

// Species 0 and 1 wait for farm 1 at levels 1 and 5; species 2 has no farm of its
// own and goes by the verdict of the row before; 3 to 21 wait for a farm level
// never reached; 22 is a special species.
std::shared_ptr<const animalData> speciesTable() {
    auto t = std::make_shared<animalData>();
    t->sheets.resize(1);
    // Fills the id and the three conditions; the remaining fields stay as Param creates them.
    auto row = [](int id, int farmType, int farmLv, int herd) {
        animalData::Param p;
        p.id = id;
        p.conditionFarmType = farmType;
        p.conditionFarmLv = farmLv;
        p.conditionAnimalAmount = herd;
        return p;
    };
    // The order of the rows matters: species 2 takes over the verdict of the row before it, so it
    // must directly follow species 1.
    t->sheets[0].list = {row(0, 1, 1, 0), row(1, 1, 5, 1), row(2, 0, 0, 1)};
    for (int id = 3; id < 22; ++id) t->sheets[0].list.push_back(row(id, 1, 999, 0));
    t->sheets[0].list.push_back(row(22, 4, 1, 0));
    return t;
}

// Quest 1 wants two friends of species 3.
std::shared_ptr<const quest_con> questTable() {
    auto t = std::make_shared<quest_con>();
    t->sheets.resize(1);
    quest_con::Param q;
    q.quest_id = 1;
    q.quest_con_1 = 3;
    q.con_type_1 = 1;
    q.quest_con_amount_1 = 2;
    // The -1 leaves the second and third conditions unused, so the two friends alone decide the
    // quest.
    q.quest_con_2 = -1;
    q.quest_con_3 = -1;
    t->sheets[0].list = {q};
    return t;
}

// The type decides what the animal counts for in the cases below: 1 is a friend for the quest, 2 a
// family member, and 0 is neither but still makes its species owned.
save::MyAnimal animal(int id, int type) {
    save::MyAnimal a;
    a.id = id;
    a.type = type;
    return a;
}

// Builds a small world with a DataManager that carries the tables above and a MenuManager whose
// six marks are plain objects. A test calls fresh(), changes what its case needs in `g` or
// data->user, runs one of the menu's InitNewMark methods and reads the marks with lit(). The
// run-time record is a singleton that outlives the fixture, so it has to be reset and not merely
// assumed empty.
class Badges : public ::testing::Test {
  protected:
    Badges() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("ui");
        data = w.create("DataManager")->add<DataManager>();
        data->_buildData = buildTable();
        data->priceAnimal = priceTable();
        data->entityAnimal = speciesTable();
        data->_questData = questTable();
        qe::GameObject* canvas = w.create("Canvas");
        qe::GameObject* script = w.create("script", canvas);
        menu = script->add<MenuManager>();
        // Going through pointers to members gives each of the six marks an object of its own;
        // lit() follows the reference without a check, so none may stay empty.
        for (qe::ObjRef MenuManager::*mark :
             {&MenuManager::newMarkforAnimalBuy, &MenuManager::newMarkforMission,
              &MenuManager::newMarkforDaily, &MenuManager::newMarkforTotalAchieve,
              &MenuManager::newMarkforQuest, &MenuManager::newMarkforBuildCollect}) {
            qe::GameObject* o = w.create("badge", canvas);
            o->setActive(false);
            menu->*mark = o;
        }
        // Comes after the DataManager is stored, since fresh() writes through `data`.
        fresh();
    }
    // A game in progress with nothing to do: every building at level 1, nothing in stock.
    void fresh() {
        // Both records are replaced whole before the levels are set, so nothing of an earlier case
        // remains. The marks are not touched here; each test sets them itself.
        g = globalData{};
        data->user = User{};
        // Home and farm levels exist in the save and again in the run-time record. The building
        // cases below raise the run-time ones, while the shop cases set farmLevel_1 in the save,
        // so both must start at 1.
        data->user.homeLevel = data->user.farmLevel_1 = data->user.farmLevel_2 = data->user.farmLevel_3 = 1;
        g.homeLv = g.mineLv = g.farmLv_1 = g.farmLv_2 = g.farmLv_3 = 1;
        g.indianLv = g.rainLv = g.sakuraLv = g.noteLv = 1;
    }
    // Asks for the mark's own switch and leaves its parents out.
    bool lit(const qe::ObjRef& mark) { return mark->activeSelf(); }

    // The world owned by the engine holds the objects behind `data` and `menu`, so these pointers
    // are good only as long as the engine lives.
    qe::Engine engine;
    DataManager* data = nullptr;
    MenuManager* menu = nullptr;
    globalData& g = globalData::Instance();
};

// `set` runs on a game that fresh() has just reset, so it states only how the case differs from a
// game with nothing to do.
struct Case {
    const char* what;
    std::function<void(globalData&, User&)> set;
    bool lights;
};

// Three kinds of rule share one mark: opening a place, paying for a next level and unlocking with
// jewels. Most cases come in pairs that differ by one unit, one flag or one animal, so that a
// wrong result points at a single rule.
TEST_F(Badges, TheBuildingsMarkLightsExactlyWhenSomethingCanBeOpenedLevelledOrUnlocked) {
    const Case cases[] = {
        {"nothing to do", [](globalData&, User&) {}, false},
        {"farm 2 can open",
         [](globalData& g, User&) {
             // Farm 2 asks for level 10 of farm 1 and 10000 carrots. The cheapest row of the
             // building sheets costs 100000, so no level-up can light the mark here.
             g.farmLv_1 = 10;
             g.farmFood_Remain_1 = 10000;
         },
         true},
        {"one carrot short of farm 2",
         [](globalData& g, User&) {
             g.farmLv_1 = 10;
             g.farmFood_Remain_1 = 9999;
         },
         false},
        {"farm 2 is open already",
         [](globalData& g, User& u) {
             g.farmLv_1 = 10;
             g.farmFood_Remain_1 = 10000;
             // Levels and carrots are those of the case that lights; the flag alone puts the mark
             // out.
             u.openFarm_2 = 1;
         },
         false},
        {"farm 3 can open",
         [](globalData& g, User& u) {
             u.openFarm_2 = 1;
             // Farm 3 is reached through farm 2: level 20 there and 50000 of its food.
             g.farmLv_2 = 20;
             g.farmFood_Remain_2 = 50000;
         },
         true},
        {"the mine can open",
         [](globalData& g, User& u) {
             u.openIndian = 1;
             g.farmLv_3 = 30;
             g.farmFood_Remain_3 = 100000;
             g.isHorse = true;
             // With these three already unlocked, the mine is the one thing left to light the
             // mark. The next case keeps the farm level and the food, has no horse and expects the
             // mark dark.
             u.openRace = u.openTotalRace = u.openBattle = 1;
         },
         true},
        {"the mine waits for a horse",
         [](globalData& g, User& u) {
             u.openIndian = 1;
             g.farmLv_3 = 30;
             g.farmFood_Remain_3 = 100000;
         },
         false},
        {"the village can open",
         [](globalData& g, User&) {
             // No acorns are in stock, so the wood cannot pay for a level of the home and only the
             // opening counts.
             g.homeLv = 20;
             g.woodCount = 50000;
             g.isDog = true;
         },
         true},
        {"the village waits for a dog",
         [](globalData& g, User&) {
             g.homeLv = 20;
             g.woodCount = 50000;
         },
         false},
        {"the home's next level is paid for",
         [](globalData& g, User&) {
             // The price comes from the row of the present level: level 2 asks for 2 x 100000 =
             // 200000 of each material, and the stock meets it exactly.
             g.homeLv = 2;
             g.acornCount = g.woodCount = 200000;
         },
         true},
        {"the home's next level lacks one wood",
         [](globalData& g, User&) {
             // Farm 1 and the sakura are raised along with the home. Left at level 1 they would
             // cost only 100000 of each and light the mark from this stock.
             g.homeLv = g.farmLv_1 = g.sakuraLv = 2;
             g.acornCount = 200000;
             g.woodCount = 199999;
         },
         false},
        {"a closed mine is not levelled",
         [](globalData& g, User&) {
             // At level 5 the home, farm 1 and the sakura cost 500000 each, out of reach. The mine
             // is still at level 1 and its 100000 is covered, so only its being closed keeps the
             // mark dark.
             g.homeLv = g.farmLv_1 = g.sakuraLv = 5;
             g.acornCount = g.woodCount = 100000;
         },
         false},
        {"an open mine is",
         [](globalData& g, User& u) {
             g.homeLv = g.farmLv_1 = g.sakuraLv = 5;
             g.acornCount = g.woodCount = 100000;
             u.openMine = 1;
         },
         true},
        {"rain is paid in carrots",
         [](globalData& g, User& u) {
             // Rain at level 1 costs 100000, taken from farm 1's carrots. Farm 2 counts as open,
             // so its opening cannot be what lights the mark.
             u.openFarm_2 = 1;
             g.farmFood_Remain_1 = 100000;
         },
         true},
        {"the note reads its own level on the sakura sheet",
         [](globalData& g, User& u) {
             u.openIndian = u.openRace = u.openTotalRace = u.openBattle = 1;
             // Row 3 asks for 300000, and the herbs match it to the unit.
             g.noteLv = 3;
             g.drugCount = 300000;
         },
         true},
        {"one herb short of the note",
         [](globalData& g, User& u) {
             u.openIndian = u.openRace = u.openTotalRace = u.openBattle = 1;
             g.noteLv = 3;
             // This pins the row to noteLv: the sakura stands at level 1, and a price read by its
             // level would be 100000, which 299999 herbs would cover.
             g.drugCount = 299999;
         },
         false},
        {"the note waits for the village",
         [](globalData& g, User& u) {
             // The herbs are enough, as in the case that lights, but openIndian is not set.
             u.openBattle = 1;
             g.noteLv = 3;
             g.drugCount = 300000;
         },
         false},
        {"the battle can be unlocked", [](globalData& g, User&) { g.juwelCount = 50000; }, true},
        {"the race and total race wait for the village",
         [](globalData& g, User& u) {
             // The jewels suffice for an unlock, but the battle is done already and the other two
             // need openIndian.
             g.juwelCount = 50000;
             u.openBattle = 1;
         },
         false},
        {"with the village the race can be unlocked",
         [](globalData& g, User& u) {
             g.juwelCount = 50000;
             u.openBattle = u.openIndian = 1;
         },
         true},
        {"everything unlocked",
         [](globalData& g, User& u) {
             g.juwelCount = 50000;
             // Nothing is left to buy, so the same 50000 jewels no longer light the mark.
             u.openBattle = u.openIndian = u.openRace = u.openTotalRace = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a lit mark, so one that should go out must turn it off.
        menu->newMarkforBuildCollect->setActive(true);
        fresh();
        // The order is fixed: reset, then the case's changes, then the refresh that reads them.
        c.set(g, data->user);
        menu->InitNewMark_BuildCollect();
        EXPECT_EQ(lit(menu->newMarkforBuildCollect), c.lights);
    }
}

// A level of 0 has no row in the sheets, which begin at 1, so the refresh has to lift it before it
// looks up the price. It also writes the 1 back into the run-time record.
TEST_F(Badges, ALevelNotYetSavedCountsAsOneAndStaysOne) {
    fresh();
    g.rainLv = 0;
    g.farmFood_Remain_1 = 100000;  // row 1 of the rain sheet
    menu->InitNewMark_BuildCollect();
    EXPECT_TRUE(lit(menu->newMarkforBuildCollect));
    EXPECT_EQ(g.rainLv, 1);
}

// One refresh sets four marks: one for each of the three tabs, and the board's mark, which must
// equal the three joined by "or".
TEST_F(Badges, EachMissionTabIsMarkedWhileItHoldsARewardAndTheBoardButtonWhileAnyTabDoes) {
    struct MissionCase {
        const char* what;
        std::function<void(globalData&, User&)> set;
        bool daily, achievement, quest;
    };
    // Adds one family member for each id from 0 to species - 1. A count of 22 covers ids 0 to 21,
    // all the normal species, and stops before the special species 22.
    auto family = [](User& u, int species) {
        for (int id = 0; id < species; ++id) u.myAnimals.push_back(animal(id, 2));
    };
    const MissionCase cases[] = {
        {"nothing to claim", [](globalData&, User&) {}, false, false, false},
        {"a thousand taps", [](globalData& g, User&) { g.dailyHeartClick = 1000; }, true, false, false},
        {"the taps already claimed",
         [](globalData& g, User& u) {
             g.dailyHeartClick = 1000;
             // The first claim flag belongs to the taps: with it set, the same 1000 taps give no
             // mark.
             u.extra_get_1 = 1;
         },
         false, false, false},
        {"fifty requests", [](globalData& g, User&) { g.dailyRequestClick = 50; }, true, false, false},
        {"half an hour played", [](globalData& g, User&) { g.dailyPlayTime = 1800; }, true, false, false},
        {"a second short", [](globalData& g, User&) { g.dailyPlayTime = 1799; }, false, false, false},
        {"a hundred harvests", [](globalData& g, User&) { g.dailyGetFarm = 100; }, true, false, false},
        {"three videos", [](globalData& g, User&) { g.dailyAdviewCount = 3; }, true, false, false},
        {"all five claimed, the bonus not",
         [](globalData&, User& u) {
             // The daily counters are all 0 here, so the bonus depends on the five claim flags and
             // not on the counts behind them.
             u.extra_get_1 = u.extra_get_2 = u.extra_get_3 = u.extra_get_4 = u.extra_get_5 = 1;
         },
         true, false, false},
        {"the bonus claimed too",
         [](globalData&, User& u) {
             u.extra_get_1 = u.extra_get_2 = u.extra_get_3 = u.extra_get_4 = u.extra_get_5 = 1;
             u.dailyClear = 1;
         },
         false, false, false},
        {"5000 requests served", [](globalData&, User& u) { u.achievement_1 = 5000; }, false, true, false},
        {"the first step taken, the second not reached",
         [](globalData&, User& u) {
             // achievement_get_1 counts the steps already taken. With one taken, 5000 is no longer
             // enough, and 9999 still lies below the second step.
             u.achievement_1 = 9999;
             u.achievement_get_1 = 1;
         },
         false, false, false},
        {"every step taken",
         [](globalData&, User& u) {
             u.achievement_10 = 1000;
             // Five steps taken is the end of the row, so even a count of 1000 offers nothing
             // more.
             u.achievement_get_10 = 5;
         },
         false, false, false},
        {"ten draws", [](globalData&, User& u) { u.achievement_10 = 10; }, false, true, false},
        {"ten hide-and-seek wins", [](globalData&, User& u) { u.seekWin = 10; }, false, true, false},
        {"a daily and an achievement at once",
         [](globalData& g, User& u) {
             g.dailyRequestClick = 50;
             u.raceWin = 50;
         },
         true, true, false},
        {"the quest's two friends",
         [](globalData& g, User& u) {
             g.currentQuestId = 1;
             // Two animals of the same species satisfy the amount of 2, since the quest counts
             // animals and not different species.
             u.myAnimals = {animal(3, 1), animal(3, 1)};
         },
         false, false, true},
        {"one friend short",
         [](globalData& g, User& u) {
             g.currentQuestId = 1;
             // The second animal has the right species but type 0, so it is no friend and the
             // count stays at 1.
             u.myAnimals = {animal(3, 1), animal(3, 0)};
         },
         false, false, false},
        {"a family member of every normal species",
         [family](globalData&, User& u) {
             family(u, 22);
             u.achievement_get_2 = 5;  // the family achievements are all taken
             u.achievement_get_3 = 5;
         },
         false, false, true},
        {"the family quest already paid",
         [family](globalData&, User& u) {
             family(u, 22);
             u.achievement_get_2 = u.achievement_get_3 = 5;
             // The family is still complete; only the paid flag differs from the case that lights.
             u.familyQuestClear = 1;
         },
         false, false, false},
        {"one species without family",
         [family](globalData&, User& u) {
             family(u, 21);
             // There are 22 animals here too, but species 21 has just a friend, so a full herd
             // without its family member is not enough.
             u.myAnimals.push_back(animal(21, 1));
             u.achievement_get_2 = u.achievement_get_3 = 5;
         },
         false, false, false},
        {"a special species' family in place of the last normal one",
         [family](globalData&, User& u) {
             family(u, 21);
             // Again 22 family members of 22 different species, with id 22 in place of id 21:
             // counting heads or species would wrongly light the mark.
             u.myAnimals.push_back(animal(22, 2));
             u.achievement_get_2 = u.achievement_get_3 = 5;
         },
         false, false, false},
    };
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All four marks start lit, so each expected dark one proves that the refresh switched it
        // off.
        for (qe::ObjRef* mark : {&menu->newMarkforMission, &menu->newMarkforDaily,
                                 &menu->newMarkforTotalAchieve, &menu->newMarkforQuest})
            (*mark)->setActive(true);
        fresh();
        c.set(g, data->user);
        menu->InitNewMark_Mission();
        EXPECT_EQ(lit(menu->newMarkforDaily), c.daily);
        EXPECT_EQ(lit(menu->newMarkforTotalAchieve), c.achievement);
        EXPECT_EQ(lit(menu->newMarkforQuest), c.quest);
        EXPECT_EQ(lit(menu->newMarkforMission), c.daily || c.achievement || c.quest);
    }
}

// Besides setting the marks, the refresh copies saved counters into the run-time record and
// derives two more from the animal list.
TEST_F(Badges, TheMissionRefreshMirrorsTheLifetimeCountersForTheBoard) {
    fresh();
    data->user.achievement_1 = 12;
    data->user.achievement_get_4 = 3;
    data->user.battleWin = 7;
    // Only the type 2 animal adds to the family count, while both add to the number of animals: 1
    // and 2.
    data->user.myAnimals = {animal(0, 2), animal(1, 0)};
    menu->InitNewMark_Mission();
    EXPECT_EQ(g.totalFoodCount, 12);
    EXPECT_EQ(g.totalDrugCount_step, 3);
    EXPECT_EQ(g.totalBattleWinCount, 7);
    EXPECT_EQ(g.totalFamilyCount, 1);
    EXPECT_EQ(g.totalAnimalCount, 2);
}

// Two results are checked apart. InitNewMark sets the flag at once from the species table and the
// notes, while the mark follows on the menu's next refresh and also takes in the shop's own list
// of new species.
TEST_F(Badges, TheShopMarkShowsANewSpeciesOnlyWhileTheNotesCoverTheNextPrice) {
    struct ShopCase {
        const char* what;
        std::function<void(globalData&, User&)> set;
        bool flag, mark;
    };
    const ShopCase cases[] = {
        {"nothing owned and notes for the chicken",
         [](globalData& g, User& u) { u.myLevel_exp = g.userLv_TotalExp = 1000; }, true, true},
        {"too few notes", [](globalData& g, User& u) { u.myLevel_exp = g.userLv_TotalExp = 999; }, false,
         false},
        {"the chicken owned, the chick waits for farm 1 at level 5",
         [](globalData& g, User& u) {
             u.myLevel_exp = g.userLv_TotalExp = 1000;
             // One level short of the 5 that species 1 asks for. Species 2 follows that verdict,
             // so it is not offered either.
             u.farmLevel_1 = 4;
             u.myAnimals = {animal(0, 1)};
         },
         false, false},
        {"species 2 goes by the chick's verdict",
         [](globalData& g, User& u) {
             u.myLevel_exp = g.userLv_TotalExp = 1000;
             // At level 5 species 1 is met but already owned; its favourable verdict passes to
             // species 2, which is the new one.
             u.farmLevel_1 = 5;
             u.myAnimals = {animal(0, 1), animal(1, 0)};
         },
         true, true},
        {"the shop lists a new species but the notes fall short",
         [](globalData& g, User& u) {
             u.myLevel_exp = 1000;
             g.userLv_TotalExp = 999;
             // With species 0 to 2 owned and 3 to 21 waiting for level 999, the table offers
             // nothing new, so the list is the only possible reason for a mark.
             u.myAnimals = {animal(0, 1), animal(1, 0), animal(2, 0)};
             g.isNewMarkforAnimalBuy_list = {5};
         },
         false, false},
        {"and once they cover it",
         [](globalData& g, User& u) {
             u.myLevel_exp = g.userLv_TotalExp = 1000;
             // The flag stays false although the mark lights: InitNewMark finds no new species,
             // and the mark comes from the list and the 1000 notes.
             u.myAnimals = {animal(0, 1), animal(1, 0), animal(2, 0)};
             g.isNewMarkforAnimalBuy_list = {5};
         },
         false, true},
    };
    for (const ShopCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark starts opposite to the expected state, so the refresh has to change it in each
        // case.
        menu->newMarkforAnimalBuy->setActive(!c.mark);
        fresh();
        c.set(g, data->user);
        menu->InitNewMark();
        EXPECT_EQ(g.isNewMarkForAnimalBuy, c.flag);
        // 70 frames of 1/60 second make about 1.17 seconds, enough to pass one refresh.
        for (int i = 0; i < 70; ++i) engine.step(1.0f / 60);  // the once-a-second refresh
        EXPECT_EQ(lit(menu->newMarkforAnimalBuy), c.mark);
    }
}

}  // namespace
