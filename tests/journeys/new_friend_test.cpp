// A new friend: a visitor served once more becomes a friend, its card comes
// up, the player types a name, and the name is there after a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver.h"
#include "journey.h"
#include "field/animal/move_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/tables.h"

namespace {

// Both waiting loops below advance the game by this step and check again, so each gives up after
// at most 240 / 0.5 = 480 steps.
constexpr float kStep = 0.5f;
constexpr float kPatience = 240;  // game seconds to wait for a request, a meal
constexpr int kRabbit = 2;
constexpr int kSerial = 4;
const char* const kCard = "Canvas/familyPopTR/friendPop";

using journey::ok;

// A missing label yields a message holding its path, so the comparison fails readably instead of
// dereferencing null.
std::string text(quenlory::Driver& d, const std::string& path) {
    qe::GameObject* o = d.engine().world().find(path);
    qe::Label* l = o ? o->get<qe::Label>() : nullptr;
    return l ? l->text : "(no label at " + path + ")";
}

// Clones and inactive objects are skipped even when they carry the same serial. Null means no
// match, so callers assert before using the result.
moveManager* animal(quenlory::Driver& d, int serial) {
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->animal_Unum == serial && !m->isClone && m->gameObject().activeInHierarchy()) return m;
    return nullptr;
}

// A visitor becomes a friend at half its species' faith scale.
int friendAt(int species) {
    // The species id doubles as the row index in the first sheet. A maxFaith of 100 would give 50,
    // and the planted rabbit would then start at 49.
    return loadTable<animalData>("Data/animalData").sheets[0].list[species].maxFaith / 2;
}

// Call this before "start", so that the game loads the planted save. The rabbit sits one point
// below the threshold, which lets a single meal carry it over.
void plantVisitorCloseToFriendship(quenlory::Driver& d) {
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    qe::Value rabbit = {{"id", kRabbit},
                        {"unum", kSerial},
                        {"type", 0},
                        {"friendName", ""},
                        {"faithExp", friendAt(kRabbit) - 1},
                        {"lastTime", 0},
                        {"fieldInCount", 0},
                        {"lastPosition", {{"x", 0.5}, {"y", 0.55}, {"z", -1.5}}}};
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3},
            {"questID", 5},
            {"farm_1_Amount", 500.0},
            {"farm_2_Amount", 500.0},
            {"farm_3_Amount", 500.0},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", qe::Value::array({rabbit})}}});
    // Two minutes after the planted lastLoginTime, so the absence the game sees is short and the
    // same on every run.
    ok(d, {"clock", "2026-12-29 10:00:00"});
}

TEST(NewFriend, AServedVisitorBecomesAFriendIsNamedAndKeepsItsNameAfterARestart) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char folder[] = "/tmp/quenlory-friend-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    quenlory::DriverOptions options;
    options.dataFolder = folder;
    // Quotes, Korean, Japanese and an emoji; a control character and a stray byte that must not stay.
    const std::string typed = "\"콩이\"\x01 もち\xff🐰";
    const std::string kept = "\"콩이\" もち🐰";
    {
        // The block destroys this driver before the next one opens the same folder, so the name
        // can only cross over through what was stored.
        quenlory::Driver d(options);
        plantVisitorCloseToFriendship(d);
        ok(d, {"start"});
        ok(d, {"wait", 2});
        moveManager* rabbit = animal(d, kSerial);
        ASSERT_NE(rabbit, nullptr);
        for (float t = 0; t < kPatience && !rabbit->isRequest; t += kStep) ok(d, {"wait", kStep});
        ASSERT_TRUE(rabbit->isRequest) << "the rabbit never asked for food";
        ok(d, {"tap", "moveManager#" + std::to_string(kSerial)});
        for (float t = 0; t < kPatience && !d.engine().world().find(kCard); t += kStep)
            ok(d, {"wait", kStep});
        ASSERT_NE(d.engine().world().find(kCard), nullptr) << "no card after the meal";
        EXPECT_EQ(rabbit->statusType, Relation::Friend);
        EXPECT_TRUE(globalData::Instance().isPopMenuForClick);
        EXPECT_EQ(text(d, std::string(kCard) + "/card/info/name"), "White Rabbit");
        EXPECT_EQ(text(d, std::string(kCard) + "/card/info/bonus/tap/value"), "1.4% UP");

        // The order matters: this press brings up the naming part, the tap then picks its field,
        // and only then is text typed.
        ok(d, {"press", "friendManager.On_Click_FriendNamePop"});
        ok(d, {"tap", std::string(kCard) + "/card/naming/field"});
        ok(d, {"type", typed});
        ok(d, {"wait", 0.1});
        // The count matches UTF-16 units of the cleaned name: two quotes, two Korean letters, a
        // space, two Japanese letters and two units for the emoji make 9.
        EXPECT_EQ(text(d, std::string(kCard) + "/card/naming/count"), "9/16");
        EXPECT_EQ(ok(d, {"press", "friendManager.OnClickComplete_createNameOK"}), true);
        ok(d, {"wait", 0.1});
        EXPECT_EQ(d.engine().world().find(kCard), nullptr) << "the card goes once the name is taken";
        EXPECT_FALSE(globalData::Instance().isPopMenuForClick);
        EXPECT_EQ(rabbit->friendName, kept);
        EXPECT_EQ(globalData::Instance().Select_targetObj.get(), &rabbit->gameObject());
        ok(d, {"wait", 2});  // the store writes within a second
    }
    {
        // Nothing is planted this time: the rabbit and its name must come from the folder the
        // first run wrote.
        quenlory::Driver d(options);
        ok(d, {"clock", "2026-12-29 10:05:00"});
        ok(d, {"start"});
        ok(d, {"wait", 2});
        moveManager* rabbit = animal(d, kSerial);
        ASSERT_NE(rabbit, nullptr);
        EXPECT_EQ(rabbit->statusType, Relation::Friend);
        EXPECT_EQ(rabbit->friendName, kept);
        // Index 0 is the one animal planted. This checks the saved record, while the lines above
        // check the live animal.
        EXPECT_EQ(ok(d, {"get", "DataManager.user.myAnimals.0.friendName"}), kept);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
