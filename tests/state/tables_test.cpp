/*
 * Loads the shipped data tables and checks the assumptions that game code makes about them: row
 * numbering, column order, products that fit an int, rising prices and values the screens can
 * show. Those tests read one shared copy through shipped(), and several index rows directly,
 * relying on the numbering checked first. The loader itself is tested on small files written to a
 * temporary folder, where bad cells must raise qe::DataError. The last test ties the tables to the
 * message texts.
 */
#include "state/tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/core/log.h"
#include "platform/services/tsv.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

// The tables as the game ships them, read once for all tests here.
struct Shipped {
    animalData species = loadTable<animalData>("Data/animalData");
    userLevelData levels = loadTable<userLevelData>("Data/user_level_table");
    buildData buildings = loadTable<buildData>("Data/home_table");
    quest_con quests = loadTable<quest_con>("Data/quest");
    Entity_animal_price prices = loadTable<Entity_animal_price>("Data/animalPrice");
};

// The tables load on the first call, inside the test that asks for them. If loading throws, the
// static stays unset and the next call tries again.
const Shipped& shipped() {
    static const Shipped s;
    return s;
}

constexpr int kSpecies = 33;
constexpr int kNormalSpecies = 22;
constexpr int kBuildingSheets = 8;
constexpr int kBuildingLevels = 201;
// A lower bound, unlike the exact counts around it, so the price table may grow without a change
// here.
constexpr int kMinPriceRows = 1000;
// Leaves out the closing row, which is why the quest sheet has one row more than this.
constexpr int kQuests = 25;

// Species, levels and prices are numbered from 0, buildings and quests from 1, so building level 5
// is found at index 4. Sizes are asserted before the loops because reading past the end of a
// vector is undefined.
TEST(Tables, EveryTableHasItsRowsNumberedByIndex) {
    const Shipped& t = shipped();
    ASSERT_EQ(t.species.sheets.size(), 1u);
    ASSERT_EQ(t.species.sheets[0].list.size(), size_t(kSpecies));
    for (int i = 0; i < kSpecies; ++i) EXPECT_EQ(t.species.sheets[0].list[i].id, i);

    // The level of a saved game (1) needs its row, and a sheet named for the player.
    ASSERT_EQ(t.levels.sheets.size(), 1u);
    EXPECT_NE(t.levels.sheets[0].name.find("user"), std::string::npos);
    ASSERT_GE(t.levels.sheets[0].list.size(), 2u);
    for (size_t i = 0; i < t.levels.sheets[0].list.size(); ++i)
        EXPECT_EQ(t.levels.sheets[0].list[i].level, int(i));

    ASSERT_EQ(t.buildings.sheets.size(), size_t(kBuildingSheets));
    for (const auto& sheet : t.buildings.sheets) {
        SCOPED_TRACE(sheet.name);
        ASSERT_EQ(sheet.list.size(), size_t(kBuildingLevels));
        for (int i = 0; i < kBuildingLevels; ++i) EXPECT_EQ(sheet.list[i].level, i + 1);
    }

    ASSERT_EQ(t.quests.sheets[0].list.size(), size_t(kQuests + 1));
    for (int i = 0; i <= kQuests; ++i) EXPECT_EQ(t.quests.sheets[0].list[i].quest_id, i + 1);

    ASSERT_GE(t.prices.sheets[0].list.size(), size_t(kMinPriceRows));
    for (size_t i = 0; i < t.prices.sheets[0].list.size(); ++i)
        EXPECT_EQ(t.prices.sheets[0].list[i].amount, int(i));
}

TEST(Tables, SheetColumnsAreTheRecordFieldsInOrder) {
    // A spreadsheet column moved or renamed would otherwise read as a default.
    auto expectColumns = [](const std::string& path, const auto& fields) {
        // Compares the raw column names of a sheet with the field names as whole lists, so a
        // missing, extra or swapped column fails alike.
        for (const qe::TsvSheet& s : qe::readTable(tableFolder(path))) {
            SCOPED_TRACE(s.file);
            std::vector<std::string> names;
            for (const auto& f : fields.fields()) names.push_back(f.name);
            EXPECT_EQ(s.columns, names);
        }
    };
    expectColumns(animalData::kAssetPath, animalData::fields());
    expectColumns(userLevelData::kAssetPath, userLevelData::fields());
    expectColumns(buildData::kAssetPath, buildData::fields());
    expectColumns(quest_con::kAssetPath, quest_con::fields());
    expectColumns(Entity_animal_price::kAssetPath, Entity_animal_price::fields());
}

TEST(Tables, ProductsOfIntColumnsStayInsideAnInt) {
    const Shipped& t = shipped();
    // Price rows are numbered by the count of animals from 0, so 1000 rows mean 999 animals at
    // most.
    const long long owned = static_cast<long long>(t.prices.sheets[0].list.size()) - 1;
    for (const auto& sheet : t.buildings.sheets) {
        SCOPED_TRACE(sheet.name);
        for (const auto& row : sheet.list) {
            // The LL factor widens the product before it is computed, so the check cannot overflow
            // itself. It allows a max of up to 21,474,836.
            EXPECT_LE(row.max * 100LL, INT_MAX) << "level " << row.level;            // mine acorns, lake wood
            EXPECT_LE(row.produce_per_min * 3LL, INT_MAX) << "level " << row.level;  // a rain payout
            EXPECT_GE(row.max, 0);
            EXPECT_GE(row.produce_per_min, 0);
        }
    }
    // A building's heart share, level x animals x 1000, at the top level and the last price row.
    EXPECT_LE(kBuildingLevels * owned * 1000, INT_MAX);
    long long rarity = 0;
    for (const auto& s : t.species.sheets[0].list) rarity = std::max<long long>(rarity, s.rarity);
    // With 999 animals a rarity of 716 would still fit and 717 would not.
    EXPECT_LE(rarity * 3000 * owned, INT_MAX);  // hearts per tap from rarity
}

TEST(Tables, PricesRiseWithTheAnimalsAndLevels) {
    const auto& prices = shipped().prices.sheets[0].list;
    for (size_t i = 1; i < prices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(prices[i].price, prices[i - 1].price);
        // The plays are priced for the herd the field holds; past it (the family quest's
        // cows) they keep the full field's prices.
        if (i <= size_t(globalData::MaxCountOfAnimal)) {
            // Row i is the price with i animals, so the row at MaxCountOfAnimal itself still rises
            // and the one after it is the first to repeat.
            EXPECT_GT(prices[i].race, prices[i - 1].race);
            EXPECT_GT(prices[i].battle, prices[i - 1].battle);
            EXPECT_GT(prices[i].seek, prices[i - 1].seek);
        } else {
            EXPECT_EQ(prices[i].race, prices[i - 1].race);
            EXPECT_EQ(prices[i].battle, prices[i - 1].battle);
            EXPECT_EQ(prices[i].seek, prices[i - 1].seek);
        }
        EXPECT_GT(prices[i].bonus_rate_1, prices[i - 1].bonus_rate_1);
        EXPECT_GT(prices[i].bonus_rate_2, prices[i - 1].bonus_rate_2);
    }
    // Both rates are kept as single-precision sums over the animals; the largest must stay finite.
    const auto& last = prices.back();
    // The rates rise from row to row, so the last rate times the number of rows is more than their
    // sum can reach. The product is taken in double, which keeps it finite even where a float
    // would overflow.
    EXPECT_LT(double(last.bonus_rate_2) * double(prices.size()), 3.0e38);
    EXPECT_LT(last.price, 1e79);

    for (const auto& sheet : shipped().buildings.sheets) {
        SCOPED_TRACE(sheet.name);
        EXPECT_GT(sheet.list[0].need_wood, 0);
        for (size_t i = 1; i < sheet.list.size(); ++i) {
            EXPECT_GT(sheet.list[i].need_wood, sheet.list[i - 1].need_wood) << "level " << i + 1;
            // A sheet whose first level costs no gold is exempt from the rising gold price.
            if (sheet.list[0].need_gold > 0) {
                EXPECT_GT(sheet.list[i].need_gold, sheet.list[i - 1].need_gold);
            }
            // Capacity and output may stay level between two rows, while the wood price has to
            // rise.
            EXPECT_GE(sheet.list[i].max, sheet.list[i - 1].max);
            EXPECT_GE(sheet.list[i].produce_per_min, sheet.list[i - 1].produce_per_min);
        }
    }
}

TEST(Tables, SpeciesTheGameReliesOn) {
    const auto& rows = shipped().species.sheets[0].list;
    struct Case {
        int id;
        const char* name;
        int fruit;
    };
    // The fixed species and the favourite fruits of the herds.
    const Case cases[] = {{0, "Chicken", 0}, {1, "Chick", 0},  {2, "White Rabbit", 1},
                          {4, "Duck", 2},    {6, "Shiba", 8},  {9, "Tabby Cat", 7},
                          {12, "Pig", 9},    {13, "Goat", 3},  {14, "Sheep", 4},
                          {16, "Alpaca", 6}, {17, "Horse", 5}, {21, "Dairy Cow", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Indexing by id works because the first table test holds each species to the row of its
        // own number.
        EXPECT_EQ(rows[c.id].name, c.name);
        EXPECT_EQ(rows[c.id].fruitType, c.fruit);
    }
    for (const auto& s : rows) {
        SCOPED_TRACE(s.id);
        EXPECT_FALSE(s.name.empty() || s.name_kr.empty() || s.name_jp.empty() || s.icon.empty());
        EXPECT_GE(s.fruitType, 0);
        EXPECT_LE(s.fruitType, 9);
        EXPECT_GT(s.rarity, 0);
        EXPECT_GT(s.maxFaith, 0);
        EXPECT_EQ(s.maxFaith % 2, 0);      // the friend threshold is half of it
        EXPECT_GT(s.eatAmount, 0);         // a meal with no cost could never be short
        EXPECT_GE(s.maxReward_acorn, 30);  // a walk to way point 29 still draws below it
        EXPECT_GT(s.remainTime, 0);
        EXPECT_GT(s.requestTime, 0);
        // The shop leaves a species with any other condition kind unbuyable.
        EXPECT_GE(s.conditionFarmType, 1);
        EXPECT_LE(s.conditionFarmType, 4);
        // A required level above the last building row could never be reached.
        EXPECT_LE(s.conditionFarmLv, kBuildingLevels);
    }
}

TEST(Tables, QuestsUseWhatTheCardCanShowAndTheLineEnds) {
    const auto& rows = shipped().quests.sheets[0].list;
    // A condition is usable when its species has a row in the animal table, its relation is 1 or
    // 2, and it asks for at least one.
    auto checkCondition = [](int species, int relation, int amount) {
        EXPECT_GE(species, 0);
        EXPECT_LT(species, kSpecies);
        EXPECT_TRUE(relation == 1 || relation == 2) << relation;
        EXPECT_GT(amount, 0);
    };
    for (int i = 0; i < kQuests; ++i) {
        const auto& q = rows[i];
        SCOPED_TRACE(q.quest_id);
        checkCondition(q.quest_con_1, q.con_type_1, q.quest_con_amount_1);
        // A second condition of -1 means there is none, and its amount must then be 0.
        if (q.quest_con_2 != -1) {
            checkCondition(q.quest_con_2, q.con_type_2, q.quest_con_amount_2);
        } else {
            EXPECT_EQ(q.quest_con_amount_2, 0);
        }
        EXPECT_EQ(q.quest_con_3, -1);  // the card shows two conditions at most
        EXPECT_TRUE(q.quest_reward_type == 1 || q.quest_reward_type == 2);
        EXPECT_GT(q.quest_reward_amount, 0);
    }
    // The row after the last quest has -1 as its first condition, which marks the end of the line.
    EXPECT_EQ(rows[kQuests].quest_con_1, -1);
}

TEST(Tables, RowsOutsideATableReadItsNearestRow) {
    // Levels 1 to 3 sit at indexes 0 to 2. Index 3 is one past the end and reads level 3, as 250
    // does, while -1 reads level 1.
    const std::vector<buildData::Param> rows = {{1, 0, 10}, {2, 0, 20}, {3, 0, 30}};
    struct Case {
        int index;
        int level;  // 0: the blank row
        bool reported;
    };
    const Case cases[] = {{0, 1, false}, {2, 3, false}, {3, 3, true}, {250, 3, true}, {-1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Takes earlier lines first, so that what is found after the lookup was reported by that
        // lookup.
        qe::log::takeRecent();
        EXPECT_EQ(rowAt(rows, c.index, "test").level, c.level);
        EXPECT_EQ(!qe::log::takeRecent().empty(), c.reported);
    }
    const std::vector<buildData::Param> none;
    // An empty table has no nearest row, so the lookup gives a blank one with level 0.
    EXPECT_EQ(rowAt(none, 0, "test").level, 0);

    const buildData& b = shipped().buildings;
    EXPECT_EQ(tableRow(b, int(BuildSheetIndex::Indian), 0).max, b.sheets[7].list[0].max);
    // Sheet 8 and row 201 are both one past the end and lead to the last row of the last sheet.
    // Comparing addresses also proves that the result refers into the table and is not a copy.
    EXPECT_EQ(&tableRow(b, kBuildingSheets, kBuildingLevels), &b.sheets.back().list.back());
}

// Gives a test a folder of its own, named after the run's seed and the test, so that two tests
// here do not share files.
class TableFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tables_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run may have left, since a stray file could be taken for a
        // sheet.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // loader opens the file. Writing the same name again replaces the old content.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::filesystem::path folder;
};

TEST_F(TableFiles, AMalformedCellNamesItsFileAndLine) {
    const std::string header = "amount\tprice\tbonus_rate_1\tbonus_rate_2\trace\tbattle\tseek\n";
    struct Case {
        const char* row;
        const char* column;
    };
    const Case cases[] = {
        {"1\t2.5e6\t1\t2\t3\t4\tmany\n", "seek"},      // not a number
        {"1.5\t2.5e6\t1\t2\t3\t4\t5\n", "amount"},     // a fraction in a whole-number column
        {"3000000000\t1\t1\t2\t3\t4\t5\n", "amount"},  // leaves an int
        {"1\tinf\t1\t2\t3\t4\t5\n", "price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        write("prices.tsv", header + "0\t1\t1\t2\t3\t4\t5\n" + c.row);
        try {
            loadTableFolder<Entity_animal_price>(folder);
            // Reached when nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const qe::DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("prices.tsv:3"), std::string::npos) << what;
            EXPECT_NE(what.find(c.column), std::string::npos) << what;
        }
    }
    // The same layout with a good second row loads, so the failures above came from the cells and
    // not from the file's shape.
    write("prices.tsv", header + "0\t1\t1\t2\t3\t4\t5\n1\t2.5e6\t1.5\t2\t3\t4\t5\n");
    EXPECT_DOUBLE_EQ(loadTableFolder<Entity_animal_price>(folder).sheets[0].list[1].price, 2.5e6);
}

TEST_F(TableFiles, SheetsLoadInTheListedOrderAndPathsAreChecked) {
    // The list names second before first, against alphabetical order, so the result shows that the
    // list decides.
    write("sheets", "second\nfirst\n");
    // Two columns are enough to load; fields without a column keep their defaults.
    write("first.tsv", "level\tneed_heart\n1\t10\n");
    write("second.tsv", "level\tneed_heart\n1\t20\n2\t30\n");
    const auto t = loadTableFolder<userLevelData>(folder);
    ASSERT_EQ(t.sheets.size(), 2u);
    EXPECT_EQ(t.sheets[0].name, "second");
    EXPECT_EQ(t.sheets[0].list[1].need_heart, 30);
    EXPECT_EQ(t.sheets[1].list[0].need_heart, 10);

    // The path of another table is refused, and so is one that is a single letter off the right
    // name.
    EXPECT_THROW(loadTable<quest_con>("Data/animalPrice"), qe::DataError);
    EXPECT_THROW(loadTable<quest_con>("Data/quests"), qe::DataError);
    EXPECT_EQ(tableFolder("Data/quest").filename(), "quest");
}

TEST(Tables, NamesTheTablesShowAreWrittenInEveryLanguage) {
    const MessageList texts = MessageList::load("messages");
    std::map<std::string, MessageList::Param> byKey;
    for (const auto& sheet : texts.sheets)
        for (const auto& row : sheet.list) byKey.emplace(row.key, row);
    for (const char* key :
         {"Code_Text_Acorn",     "Code_Text_Wood",       "Code_Text_Juwel",   "Code_Text_Note",
          "Code_Text_Carrot",    "Code_Text_Mushroom",   "Code_Text_Mush",    "Code_Text_Straw",
          "Code_Text_Herb",      "Code_Text_Milk",       "Code_Text_Apple",   "Code_Text_Banana",
          "Code_Text_Cheese",    "Code_Text_Watermelon", "Code_Text_Tomato",  "Code_Text_Shrimp",
          "Code_Text_Pineapple", "Code_Text_Peanut",     "Code_Text_Onigiri", "Code_Text_Coconut"}) {
        SCOPED_TRACE(key);
        auto it = byKey.find(key);
        // An assertion, because the iterator is dereferenced next and must not be the end.
        ASSERT_NE(it, byKey.end());
        EXPECT_FALSE(it->second.en.empty() || it->second.ko.empty() || it->second.jp.empty());
    }
    EXPECT_EQ(byKey.at("Code_Text_Note").en, "Notes");  // hearts are notes to the player

    // The quest card shows these names; they must stay the quests the table holds.
    for (const auto& q : shipped().quests.sheets[0].list) {
        // The closing row is not a quest and needs no name.
        if (q.quest_con_1 == -1) continue;
        const std::string key = "UI_Name_Quest" + std::to_string(q.quest_id);
        SCOPED_TRACE(key);
        auto it = byKey.find(key);
        ASSERT_NE(it, byKey.end());
        // The English text must equal the table's title exactly; Korean and Japanese need only be
        // present.
        EXPECT_EQ(it->second.en, q.quest_title);
        EXPECT_FALSE(it->second.ko.empty() || it->second.jp.empty());
    }
}

}  // namespace
