/*
 * Checks the text form of a save: toText writes a User as one line of JSON and fromText reads it
 * back into an optional record. Values that do not fit are replaced or dropped, so the rest of the
 * save survives, while text that is not a JSON object is refused with a reason. The tests cover
 * the exact round trip, the odd values and the refusals.
 */
#include "state/save_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

save::User sample() {
    save::User u = save::newGame();
    // As a double this sum is 0.30000000000000004, so it comes back equal only if enough digits
    // are written.
    u.myLevel_exp = 0.1 + 0.2;
    u.juwelAmount = 9.9e80;
    u.woodAmount = -25;
    u.bonus_rate_heart_second = 0.1f;
    u.rainRemainTime = 12.75f;
    // Writes to an existing element: newGame has to supply at least four, since a plain User
    // starts with none.
    u.fruitRemain[3] = 5;
    u.lastLoginTime = "2024-03-01 23:59:00";
    u.myInventory = {{4, 2, true}, {7, 0, false}};
    save::MyAnimal a;
    a.id = 22;
    a.unum = 1;
    a.type = 2;
    a.friendName = "Mümmel \"Quote\" 🐰";
    a.lastTime = 1.0f / 3.0f;
    a.lastPosition = qe::Vec3(1.5f, 0, -7.25f);
    u.myAnimals = {a, a};
    u.myAnimals[1].unum = 2;
    return u;
}

TEST(SaveRecord, ATextReadsBackAsAnEqualRecordWithKeysInFieldOrder) {
    save::User u = sample();
    std::string text = save::toText(u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto back = save::fromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, u);

    qe::Value v = qe::Value::parse(text);
    // Adding or removing a saved field of User changes this 99, and one of MyAnimal the 17 below.
    ASSERT_EQ(v.size(), 99u);
    EXPECT_EQ(v.begin().key(), "myLevel");
    EXPECT_EQ(v.items().begin().key(), "myLevel");
    std::string last;
    for (auto& [key, value] : v.items()) last = key;
    EXPECT_EQ(last, "myAnimals");
    EXPECT_EQ(v["myInventory"][0].dump(), R"({"id":4,"amount":2,"islock":true})");
    const qe::Value& animal = v["myAnimals"][0];
    ASSERT_EQ(animal.size(), 17u);
    EXPECT_EQ(animal.begin().key(), "id");
    EXPECT_EQ(animal["lastPosition"].dump(), R"({"x":1.5,"y":0.0,"z":-7.25})");
    EXPECT_TRUE(v["questID"].is_number_integer());
    EXPECT_TRUE(v["lastLoginTime"].is_string());

    // Empty lists must be written as [], not as null or left out.
    save::User empty;
    EXPECT_EQ(save::toValue(empty)["myAnimals"], qe::Value::array());
    EXPECT_EQ(save::toValue(empty)["fruitRemain"], qe::Value::array());
}

// Readable saves with odd values load, keep their records and never throw.
TEST(SaveRecord, OddValuesLoadAndKeepTheRest) {
    struct Case {
        const char* text;
        // How many values fromText reports as unusable; missing keys and numbers clamped into
        // range do not count.
        int odd;
        std::function<void(const save::User&)> check;
    };
    const Case cases[] = {
        {R"({"myLevel":9999,"myAnimals":[{"id":977,"unum":3}]})", 0,
         [](const save::User& u) {
             EXPECT_EQ(u.myLevel, 9999);
             ASSERT_EQ(u.myAnimals.size(), 1u);
             EXPECT_EQ(u.myAnimals[0].id, 977);
         }},
        {R"({"fruitRemain":[1,2],"lastLoginTime":"yesterday-ish","homeLevel":2})", 0,
         [](const save::User& u) {
             EXPECT_EQ(u.fruitRemain, (std::vector<int>{1, 2}));
             EXPECT_EQ(u.lastLoginTime, "yesterday-ish");
             EXPECT_EQ(u.homeLevel, 2);
         }},
        {R"({"myLevel":"three","lastLoginTime":{"a":1},"homeLevel":4,"fruitRemain":[1,"x",3]})", 3,
         [](const save::User& u) {
             EXPECT_EQ(u.myLevel, 0);
             EXPECT_EQ(u.lastLoginTime, "");
             EXPECT_EQ(u.homeLevel, 4);
             // The bad entry becomes 0 and is not dropped, so the 3 keeps its index.
             EXPECT_EQ(u.fruitRemain, (std::vector<int>{1, 0, 3}));
         }},
        {R"({"myLevel":1e300,"mineLevel":-1e300,"questID":18446744073709551615,"raceWin":2.9,"juwelAmount":1e300,"rainRemainTime":-1e50})",
         0,
         [](const save::User& u) {
             // Numbers out of range stop at the nearest limit of their field, and 2.9 loses its
             // fraction.
             EXPECT_EQ(u.myLevel, INT_MAX);
             EXPECT_EQ(u.mineLevel, INT_MIN);
             EXPECT_EQ(u.questID, INT_MAX);
             EXPECT_EQ(u.raceWin, 2);
             EXPECT_EQ(u.juwelAmount, save::kMaxAmount);
             EXPECT_EQ(u.rainRemainTime, -std::numeric_limits<float>::max());
             // The limits themselves must survive writing and reading, or a clamped save would
             // change again at the next load.
             EXPECT_EQ(*save::fromText(save::toText(u)), u);
         }},
        {R"({"myAnimals":[7,{"unum":2,"lastPosition":[1,2,3],"friendName":5}],"myInventory":{"id":1},"unknown":1})",
         3,
         [](const save::User& u) {
             // In a list of records a bad entry is dropped: the 7 goes, and the animal after it
             // moves to index 0.
             ASSERT_EQ(u.myAnimals.size(), 1u);
             EXPECT_EQ(u.myAnimals[0].unum, 2);
             EXPECT_EQ(u.myAnimals[0].friendName, "5");
             EXPECT_EQ(u.myAnimals[0].lastPosition, save::SavedPoint());
             EXPECT_TRUE(u.myInventory.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1, which is no possible count, so an expected 0 proves that fromText wrote
        // its result.
        int odd = -1;
        auto u = save::fromText(c.text, nullptr, &odd);
        ASSERT_TRUE(u);
        EXPECT_EQ(odd, c.odd);
        c.check(*u);
    }
}

TEST(SaveRecord, TextThatIsNotARecordIsRefused) {
    // Mixes broken JSON with sound JSON that is no object, such as [1,2]. A complete object
    // followed by more text is refused too.
    for (const char* text : {"", "{", "[1,2]", "\"save\"", "{\"myLevel\":1}trailing", "nul"}) {
        std::string why;
        EXPECT_FALSE(save::fromText(text, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
