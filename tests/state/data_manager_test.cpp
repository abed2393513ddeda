/*
 * Checks DataManager as the keeper of the player's record: a change made through its methods has
 * to show both in the record in memory and in the text in the store. Most tests call such methods
 * and then read the text back through stored. Others cover quest conditions, the short form of big
 * numbers, and loading, which can fall back to an earlier good save or to a new game. The world is
 * never stepped here, so the methods have to work before the manager's first frame.
 */
#include "state/data_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>

#include "platform/core/world.h"
#include "platform/services/pref_store.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<qe::Value>;

class Data : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        world.createScene("main");
        data = world.create("dataManager")->add<DataManager>();
    }
    void TearDown() override { clearPrefs(); }

    // The stored record, read back from the store's text.
    save::User stored() { return *save::fromText(data->savedText()); }

    qe::World world;
    DataManager* data = nullptr;
};

TEST_F(Data, MutatorsChangeTheirFieldsAndTheStoredTextAtOnce) {
    // The handler is called by name once for each entry of calls. The check then runs twice, on
    // the record in memory and on the one read back from the store.
    struct Case {
        const char* handler;
        std::vector<Args> calls;
        std::function<void(const save::User&)> check;
    };
    // The methods differ in how they treat the old value. UpdateData_heartAmount replaces it, so
    // 1.5e40 and then 2.5e40 leave 2.5e40 and not the sum, while UpdateData_userDaily adds, so 1
    // and 1 give 2. UpdateData_AddInventory appends even when the id is already there, which makes
    // three entries out of ids 4, 5 and 4.
    const Case cases[] = {
        {"UpdateData_rewardAmount",
         {{0, 0, -25}},
         [](const save::User& u) {
             // The third argument is the juwel amount, and it may take the field below zero.
             EXPECT_EQ(u.juwelAmount, -25);
             EXPECT_EQ(u.acornAmount, 0);
             EXPECT_EQ(u.woodAmount, 0);
         }},
        {"UpdateData_heartAmount",
         {{1.5e40}, {2.5e40}},
         [](const save::User& u) { EXPECT_EQ(u.myLevel_exp, 2.5e40); }},
        {"UpdateData_fruitAmount",
         {{3, 5}},
         [](const save::User& u) {
             // The first argument is the index into ten fruits. The next case uses 10 and -1, both
             // outside, and nothing may change.
             EXPECT_EQ(u.fruitRemain, (std::vector<int>{0, 0, 0, 5, 0, 0, 0, 0, 0, 0}));
         }},
        {"UpdateData_fruitAmount",
         {{10, 5}, {-1, 5}},
         [](const save::User& u) { EXPECT_EQ(u.fruitRemain, std::vector<int>(10, 0)); }},
        {"UpdateData_userDaily",
         {{0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
         [](const save::User& u) { EXPECT_EQ(u.extra_get_2, 2); }},
        {"UpdateData_NoteRemainTime",
         {{4.5}},
         [](const save::User& u) { EXPECT_EQ(u.indianRemainTime, 4.5f); }},
        {"UpdateData_TotalUser",
         {{0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}},
         [](const save::User& u) {
             // The place of an argument picks the level it raises. The second call passes 0 for
             // homeLevel, which keeps the 1 from the first.
             EXPECT_EQ(u.homeLevel, 1);
             EXPECT_EQ(u.mineLevel, 1);
             EXPECT_EQ(u.myLevel, 0);
         }},
        {"UpdateData_userRecord",
         {{INT_MAX, 0, 0, 0}, {INT_MAX, 0, 0, -1}},
         [](const save::User& u) {
             EXPECT_EQ(u.raceWin, INT_MAX);  // held at the limit, not wrapped round
             EXPECT_EQ(u.battleWin, -1);
         }},
        {"UpdateData_bestRecordRace",
         {{31.25, 7}},
         [](const save::User& u) {
             // 31.25 has an exact float form, as do 4.5 and 12.5 elsewhere, so plain equality
             // holds even after the way through text.
             EXPECT_EQ(u.bestTimeforRace, 31.25f);
             EXPECT_EQ(u.bestTimeforRaceUnum, 7);
         }},
        {"UpdateData_userAchieve_get_10",
         {{3}},
         [](const save::User& u) { EXPECT_EQ(u.achievement_get_10, 3); }},
        {"UpdateData_AddInventory",
         {{4, 2, false}, {5, 1, false}, {4, 9, true}},
         [](const save::User& u) { EXPECT_EQ(u.myInventory.size(), 3u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Each case starts from a blank record, so no sum carries over from the case before.
        data->user = save::User();
        for (const Args& a : c.calls) data->call(c.handler, a);
        c.check(data->user);
        // The fruit numbers out of range follow a case that stored a 5, and the text must show
        // zeros here. Leaving the field alone is therefore not enough: the text has to match the
        // current record.
        c.check(stored());
    }
}

TEST_F(Data, ResetsClearTheDayAndInventoryChangesFindTheirEntries) {
    data->UpdateData_userDailyAmount(1, 2, 3, 4, 5);
    data->UpdateData_userDaily(1, 1, 1, 1, 1, 1);
    data->UpdateData_getNoteAD(1);
    data->UpdateData_DailyReset();
    save::User u = stored();
    // The first and last field of each numbered run stand for those between them.
    for (int v : {u.extra_1, u.extra_5, u.extra_get_1, u.extra_get_5, u.dailyClear, u.getNote})
        EXPECT_EQ(v, 0);

    data->UpdateData_AddInventory(4, 2, false);
    data->UpdateData_AddInventory(5, 1, true);
    data->UpdateData_AddInventory(4, 3, false);
    // Both entries with id 4 change, not only the first: {4, 2} and {4, 3} each become {4, 8}.
    data->UpdateData_Inventory(4, 8, false);
    // The entry was added as {5, 1, true}, yet it goes: the match is by id alone.
    data->UpdateData_DeleteInventory(5, 0, false);
    EXPECT_EQ(stored().myInventory, (std::vector<save::MyInventory>{{4, 8, false}, {4, 8, false}}));
}

TEST_F(Data, AmountsStayFiniteAndRatesNeverTurnIntoNotANumber) {
    data->UpdateData_heartAmount(100);
    data->UpdateData_heartAmount(std::nan(""));
    // Not-a-number is refused and the old value stays, while infinity is brought down to the
    // largest amount allowed. JSON has no number for either of them, so neither could survive in
    // the stored text.
    EXPECT_EQ(data->user.myLevel_exp, 100);
    data->UpdateData_heartAmount(HUGE_VAL);
    EXPECT_EQ(data->user.myLevel_exp, save::kMaxAmount);
    data->UpdateData_Bonus_rate_heart_click(1.5f);
    data->UpdateData_Bonus_rate_heart_click(std::nanf(""));
    EXPECT_EQ(data->user.bonus_rate_heart_click, 1.5f);
    data->UpdateData_Bonus_rate_heart_click(HUGE_VALF);
    EXPECT_TRUE(std::isfinite(data->user.bonus_rate_heart_click));
    EXPECT_EQ(stored(), data->user);
}

TEST_F(Data, TheRecordIsAFieldThatReadsAndWritesAsJson) {
    data->UpdateData_rewardAmount(1, 2, 3);
    qe::Value v = data->getField("user");
    EXPECT_EQ(v["juwelAmount"], 3.0);
    // An animal may come with only some of its fields. setField also renews the stored text, with
    // no UpdateData method called.
    v["myAnimals"] = qe::Value::array({{{"id", 4}, {"unum", 1}, {"faithExp", 77}}});
    data->setField("user", v);
    EXPECT_EQ(data->user.myAnimals.at(0).faithExp, 77);
    EXPECT_EQ(stored().myAnimals.at(0).faithExp, 77);
}

// Species rows for the names and favourite fruit of new animals.
std::shared_ptr<animalData> species() {
    // Three rows with ids 0 to 2, each id equal to its row. The favourite fruit is the id plus 4,
    // so species 1 gets 5.
    auto t = std::make_shared<animalData>();
    t->sheets.resize(1);
    for (int i = 0; i < 3; ++i) {
        animalData::Param p;
        p.id = i;
        p.name = "Rabbit" + std::to_string(i);
        p.name_jp = "usagi" + std::to_string(i);
        p.name_kr = "tokki" + std::to_string(i);
        p.fruitType = i + 4;
        t->sheets[0].list.push_back(p);
    }
    return t;
}

TEST_F(Data, NewAnimalsTakeTheNextSerialTheirRelationAndTheirSpeciesName) {
    data->entityAnimal = species();
    std::vector<int> told;
    // Collects the serials as they are announced, to show one call for each new animal, in order.
    data->animalAdded = [&](qe::GameObject*, const save::MyAnimal& a) { told.push_back(a.unum); };
    // The language is read when an animal is added and the name is then fixed: usagi1 stays in the
    // record after the change to English.
    globalData::Instance().sysLang = "Japanese";
    data->UpdateData_AddAnimal(1, -1, nullptr);  // the tutorial's first animal
    globalData::Instance().sysLang = "English";
    data->UpdateData_AddAnimal(2, 0, nullptr);
    data->UpdateData_AddAnimal(0, 2, nullptr);   // a jewel draw
    data->UpdateData_AddAnimal(30, 4, nullptr);  // past the table's end: its last row
    // Binding to a member of the returned record keeps that whole temporary alive until the end of
    // the test.
    const auto& a = stored().myAnimals;
    // Stops the test on a wrong count, since the lines below index up to a[3].
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4}));
    struct Want {
        int unum, type;
        std::string name;
        int fruit;
    };
    // The second argument of UpdateData_AddAnimal decides the type: -1 gives 1, 0 and 4 give 0,
    // and 2 gives 3. Species 30 has no row, so the last one lends its name Rabbit2 and its fruit 2
    // + 4 = 6, while the animal keeps 30 as its id.
    const Want want[] = {
        {1, 1, "usagi1", 5}, {2, 0, "Rabbit2", 6}, {3, 3, "Rabbit0", 4}, {4, 0, "Rabbit2", 6}};
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].unum, want[i].unum) << i;
        EXPECT_EQ(a[i].type, want[i].type) << i;
        EXPECT_EQ(a[i].friendName, want[i].name) << i;
        EXPECT_EQ(a[i].favorityFood, want[i].fruit) << i;
    }
    EXPECT_EQ(a[3].id, 30);
    EXPECT_EQ(data->GetAnimalCountforPrice(), 3);  // species 22 and up are special
    EXPECT_EQ(data->GetAnimalCount(), 4);
    // Only type 1 counts as a friend; the types here are 1, 0, 3 and 0.
    EXPECT_EQ(data->GetFriendCount(), 1);
}

TEST_F(Data, AnimalWriteBacksKeepWhatTheirArgumentsSayToKeep) {
    data->UpdateData_AddAnimal(1, 0, nullptr);
    data->UpdateData_Animal(1, 40, 3, 1, 0, 0, 2, 5, 0, 12.5f, 0, 0, 0, {1, 2, 3});
    // A negative value for faithExp, level, the reward fields or the time means keep what is
    // there; -1.5 shows that it need not be exactly -1. Type and position have no such value and
    // are replaced on each call.
    data->UpdateData_Animal(1, -1, -1, 2, 9, 9, -1, -1, 9, -1.5f, 0, -1, -1, {4, 5, 6});
    save::MyAnimal a = stored().myAnimals.at(0);
    EXPECT_EQ(a.faithExp, 40);
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.rewardType, 2);
    EXPECT_EQ(a.rewardCount, 5);
    EXPECT_EQ(a.lastTime, 12.5f);
    EXPECT_EQ(a.type, 2);
    EXPECT_EQ(qe::Vec3(a.lastPosition), qe::Vec3(4, 5, 6));
    data->UpdateData_Animal(1, -1, -1, 2, 0, 0, -1, -1, 0, -1, 1, 1, 1, {0, 0, 0});
    a = stored().myAnimals.at(0);
    EXPECT_EQ(a.fieldInCount, 1);
    // The -1 values in the call before were not added as amounts; otherwise the 1 given now would
    // only bring a count back to 0.
    EXPECT_EQ(a.winCount, 1);
    EXPECT_EQ(a.battleWinCount, 1);
    data->UpdateData_Animal_LastTime(1, -1, -1);  // into the pen, timer kept
    data->UpdateData_Animal_name(1, "Pip");
    data->UpdateData_Animal_fruit(1, 9);
    data->UpdateData_Animal_name(99, "nobody");  // no such animal: nothing changes
    a = stored().myAnimals.at(0);
    // The same -1 is read in two ways by one call: fieldInCount takes it as its new value, and
    // lastTime takes it as keep.
    EXPECT_EQ(a.fieldInCount, -1);
    EXPECT_EQ(a.lastTime, 12.5f);
    EXPECT_EQ(a.friendName, "Pip");
    EXPECT_EQ(a.favorityFood, 9);
    // Family is type 2, which the second and third UpdateData_Animal calls gave this animal.
    EXPECT_EQ(data->GetFamilyCount(), 1);
}

TEST_F(Data, AQuestClearsOnceItsConditionsAreMetByFriendsOrFamily) {
    auto quests = std::make_shared<quest_con>();
    quests->sheets.resize(1);
    // Each condition is a species, the lowest relation that counts, and how many are needed. A
    // species of -1 in third place leaves that condition out, while -2 in first place keeps the
    // quest from clearing although its amounts are 0.
    auto row = [](int id, int s1, int t1, int n1, int s2, int t2, int n2, int s3, int t3, int n3) {
        quest_con::Param p;
        p.quest_id = id;
        p.quest_con_1 = s1, p.con_type_1 = t1, p.quest_con_amount_1 = n1;
        p.quest_con_2 = s2, p.con_type_2 = t2, p.quest_con_amount_2 = n2;
        p.quest_con_3 = s3, p.con_type_3 = t3, p.quest_con_amount_3 = n3;
        return p;
    };
    quests->sheets[0].list = {
        row(1, 5, 1, 2, 6, 1, 1, -1, 0, 0),  // two of species 5 and one of 6, friends at least
        row(2, 5, 0, 1, 6, 0, 1, 7, 2, 1),   // three conditions, the last a family member
        row(3, -2, 0, 0, -1, 0, 0, -1, 0, 0),
        row(4, 5, 0, 1, -1, 0, 1, -1, 0, 0),  // a second condition of no species is never met
    };
    data->_questData = quests;
    // Writes straight into the record in memory, which is what CheckQuestClear reads; nothing is
    // stored.
    auto own = [&](int id, int type) {
        save::MyAnimal a;
        a.id = id;
        a.type = type;
        data->user.myAnimals.push_back(a);
    };
    // No row has quest id 0.
    EXPECT_FALSE(data->CheckQuestClear(0));
    EXPECT_FALSE(data->CheckQuestClear(1));  // nobody owned
    own(5, 1);
    own(6, 3);  // a visitor from a draw never counts
    own(5, 3);
    EXPECT_FALSE(data->CheckQuestClear(1));
    // Now two of species 5 count, one of type 1 and one of type 2. What is still lacking is
    // species 6, whose only animal is a visitor of type 3.
    own(5, 2);
    EXPECT_FALSE(data->CheckQuestClear(1));
    own(6, 1);
    EXPECT_TRUE(data->CheckQuestClear(1));
    EXPECT_FALSE(data->CheckQuestClear(2));
    // A friend is not enough here, since the third condition asks for type 2.
    own(7, 1);
    EXPECT_FALSE(data->CheckQuestClear(2));
    own(7, 2);
    EXPECT_TRUE(data->CheckQuestClear(2));
    EXPECT_FALSE(data->CheckQuestClear(3));
    EXPECT_FALSE(data->CheckQuestClear(4));
}

// Units of a thousand apart, A (a thousand) to Z (1e78).
std::vector<save::Currency> letterUnits() {
    std::vector<save::Currency> units;
    for (char c = 'A'; c <= 'Z'; ++c) units.push_back({std::pow(10.0, 3 * (c - 'A' + 1)), std::string(1, c)});
    return units;
}

TEST_F(Data, BigNumbersShowTwoGroupsAndTheirUnit) {
    data->currencies = letterUnits();
    // Amounts that round to 999 or less stay plain, so 998.6 shows as 999. Above that the value is
    // divided by its unit and cut, not rounded, to three decimals: 1234567890 is 1.23456789 of C
    // and shows as 1.234C. 999.4 is past 999 but below one A, so its whole part is left out and
    // .999A remains. Beyond Z there is no further unit and the first group simply grows, as in
    // 990.000Z.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {998.6, "999"},
        {999.4, ".999A"},
        {1234, "1.234A"},
        {1000.4, "1.000A"},
        {999999, "999.999A"},
        {1234567890, "1.234C"},
        {5000000, "5.000B"},
        {12345678, "12.345B"},
        {9.9e80, "990.000Z"},
        {1.5e79, "15.000Z"},
        {2.5e77, "250.000Y"},
    };
    for (auto [heart, want] : cases) {
        EXPECT_EQ(data->ReturnNumber2Char(heart), want) << heart;
        // The result is also left in scoreString, so both have to agree.
        EXPECT_EQ(data->scoreString, want);
    }
    data->currencies = {{1e6, "M"}, {1e9, "G"}};
    EXPECT_EQ(data->ReturnNumber2Char(5e6), "5M");  // the smallest unit leads: no second group
    EXPECT_EQ(data->ReturnNumber2Char(1234567890), "1.234G");
}

// Loading from the store file in a folder of its own.
class Loading : public Data {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so this must be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/quenlory-load-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        folder = pattern;
        // The store has to be open before Data::SetUp, which clears the prefs.
        qe::PrefStore::shared().open(folder / qe::PrefStore::kFileName);
        Data::SetUp();
    }
    // The reverse order of the setup: the prefs are cleared while the store is open, then the
    // store is closed, and only then does its folder go.
    void TearDown() override {
        Data::TearDown();
        qe::PrefStore::shared().close();
        fs::remove_all(folder);
    }
    static std::string read(const fs::path& f) {
        std::ifstream in(f);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    fs::path folder;
};

TEST_F(Loading, AGoodSaveLoadsAndBecomesTheEarlierGoodSave) {
    save::User u = save::newGame();
    u.juwelAmount = 42;
    std::string text = save::toText(u);
    setPrefString(data->KEY_SAVE_DATA_QUENLORY, text);
    auto report = data->LoadUserFromStore();
    EXPECT_EQ(report.outcome, DataManager::LoadOutcome::Loaded);
    EXPECT_EQ(data->user, u);
    // A save that loads well is copied as it stands, so that a later load can fall back on it.
    EXPECT_EQ(read(DataManager::previousSaveFile()), text);

    deletePref(data->KEY_SAVE_DATA_QUENLORY);
    // The earlier good save exists at this point and is still not used: having no save at all is
    // not treated as a damaged one.
    EXPECT_EQ(data->LoadUserFromStore().outcome, DataManager::LoadOutcome::Missing);
}

TEST_F(Loading, AnUnreadableSaveIsKeptAsideAndTheEarlierOneTakesItsPlace) {
    save::User good = save::newGame();
    good.woodAmount = 7;
    std::ofstream(DataManager::previousSaveFile()) << save::toText(good);
    // The text breaks off in the middle of a key, as a write cut short would leave it.
    const std::string broken = R"({"myLevel":3,"juwelAmo)";
    for (bool withPrevious : {true, false}) {
        SCOPED_TRACE(withPrevious);
        if (!withPrevious) fs::remove(DataManager::previousSaveFile());
        // Stored again in each round, because the load in the first round replaces the broken text
        // with the record it restored.
        setPrefString(data->KEY_SAVE_DATA_QUENLORY, broken);
        auto report = data->LoadUserFromStore();
        EXPECT_EQ(report.outcome, withPrevious ? DataManager::LoadOutcome::RestoredPrevious
                                               : DataManager::LoadOutcome::NewGame);
        // The damaged text is kept byte for byte, though the store now holds a good record in its
        // place.
        EXPECT_EQ(read(report.keptAside), broken);
        EXPECT_EQ(data->user, withPrevious ? good : save::newGame());
        EXPECT_EQ(stored(), data->user);
    }
}

TEST_F(Loading, AnUnreadableStoreFileFallsBackToTheEarlierGoodSave) {
    save::User good = save::newGame();
    good.questID = 12;
    std::ofstream(DataManager::previousSaveFile()) << save::toText(good);
    // Closed first, so that the open below has to read the scribbled file afresh.
    qe::PrefStore::shared().close();
    std::ofstream(folder / qe::PrefStore::kFileName) << "scribbled over";
    ASSERT_EQ(qe::PrefStore::shared().open(folder / qe::PrefStore::kFileName), qe::StoreOpen::SetAside);
    auto report = data->LoadUserFromStore();
    // A store with no save gives Missing, but one whose file was set aside goes on to the earlier
    // save. The report then names the file that was set aside.
    EXPECT_EQ(report.outcome, DataManager::LoadOutcome::RestoredPrevious);
    EXPECT_EQ(read(report.keptAside), "scribbled over");
    EXPECT_EQ(data->user.questID, 12);
}

}  // namespace

namespace {

TEST_F(Data, ANameKeepsQuotesAndEveryScriptButNeverBadBytesOrControls) {
    data->entityAnimal = species();
    data->UpdateData_AddAnimal(2, 0, nullptr);
    // The third name needs its length of 11 bytes because the zero inside would end a plain
    // literal. It is also split after \x9f, since the c of chi would otherwise be read as one more
    // hex digit. The bytes c2 9f are valid UTF-8 for a control character, so checking the encoding
    // alone would let them through.
    struct Case {
        std::string given, kept;
    } cases[] = {
        {"\"Pip\" \\ 🐰", "\"Pip\" \\ 🐰"},
        {"콩이 もち", "콩이 もち"},
        {std::string("Mo\0\x1f\x7f\xc2\x9f"
                     "chi\n",
                     11),
         "Mochi"},
        {"\xff\xfe\xc0\xafok\xe2\x82", "ok"},  // stray, overlong and cut sequences
    };
    for (const Case& c : cases) {
        data->UpdateData_Animal_name(1, c.given);
        EXPECT_EQ(stored().myAnimals[0].friendName, c.kept);
    }
}

}  // namespace
