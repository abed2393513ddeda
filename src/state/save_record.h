// The save record: everything the player has made, as one plain record with
// its nested animal and item entries, and its stored text, one line of JSON
// whose keys follow the field order below.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/record.h"

namespace save {

// A position kept in the save as {"x", "y", "z"}.
struct SavedPoint {
    float x = 0, y = 0, z = 0;
    SavedPoint() = default;
    SavedPoint(qe::Vec3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: a field position converts freely
    operator qe::Vec3() const { return {x, y, z}; }     // NOLINT
    bool operator==(const SavedPoint&) const = default;
};

struct MyInventory {
    int id = 0;
    int amount = 0;
    bool islock = false;
    bool operator==(const MyInventory&) const = default;
};

// One owned animal.
struct MyAnimal {
    int id = 0;
    int unum = 0;
    int faithExp = 0;
    int level = 0;
    int type = 0;
    std::string friendName;
    int favorityFood = 0;
    int skillAction = 0;
    int rewardType = 0;
    int rewardCount = 0;
    int maxEatFood = 0;
    float lastTime = 0;
    float remainTime = 0;
    int fieldInCount = 0;
    int winCount = 0;
    int battleWinCount = 0;
    SavedPoint lastPosition;
    bool operator==(const MyAnimal&) const = default;
};

// The whole save. An empty fruitRemain stands for a record that has none yet.
struct User {
    int myLevel = 0;
    int homeLevel = 0;
    int farmLevel_1 = 0;
    int farmLevel_2 = 0;
    int farmLevel_3 = 0;
    int mineLevel = 0;
    int indianLevel = 0;
    int rainLevel = 0;
    int sakuraLevel = 0;
    int noteLevel = 0;
    int openFarm_2 = 0;
    int openFarm_3 = 0;
    int openMine = 0;
    int openIndian = 0;
    int openGreen = 0;
    int openRace = 0;
    int openBattle = 0;
    int openTotalRace = 0;
    double myLevel_exp = 0;
    double juwelAmount = 0;
    double woodAmount = 0;
    double acornAmount = 0;
    double drugAmount = 0;
    double milkAmount = 0;
    int questID = 0;
    int bonusIndex = 0;
    double farm_1_Amount = 0;
    double farm_2_Amount = 0;
    double farm_3_Amount = 0;
    float bonus_rate_heart_second = 0;
    float bonus_rate_heart_click = 0;
    float bonus_rate_juwel = 0;
    int achievement_1 = 0;
    int achievement_2 = 0;
    int achievement_3 = 0;
    int achievement_4 = 0;
    int achievement_5 = 0;
    int achievement_6 = 0;
    int achievement_7 = 0;
    int achievement_8 = 0;
    int achievement_9 = 0;
    int achievement_10 = 0;
    int achievement_get_1 = 0;
    int achievement_get_2 = 0;
    int achievement_get_3 = 0;
    int achievement_get_4 = 0;
    int achievement_get_5 = 0;
    int achievement_get_6 = 0;
    int achievement_get_7 = 0;
    int achievement_get_8 = 0;
    int achievement_get_9 = 0;
    int achievement_get_10 = 0;
    int extra_1 = 0;
    int extra_2 = 0;
    int extra_3 = 0;
    int extra_4 = 0;
    int extra_5 = 0;
    int extra_get_1 = 0;
    int extra_get_2 = 0;
    int extra_get_3 = 0;
    int extra_get_4 = 0;
    int extra_get_5 = 0;
    int dailyClear = 0;
    int familyQuestClear = 0;
    std::vector<int> fruitRemain;
    int raceWin = 0;
    int seekWin = 0;
    int careCount = 0;
    int battleWin = 0;
    std::string lastLoginTime;
    float playTime = 0;
    int lastLoginBonusIndex = 0;
    float rainRemainTime = 0;
    float sakuraRemainTime = 0;
    float indianRemainTime = 0;
    float rainRemainCoolTime = 0;
    float sakuraRemainCoolTime = 0;
    float indianRemainCoolTime = 0;
    int get_wood = 0;
    int get_drug = 0;
    int get_farm1 = 0;
    int get_farm2 = 0;
    int get_farm3 = 0;
    int nightMap = 0;
    int getNote = 0;
    int autoGet = 0;
    int autoFeed = 0;
    float autoGetRemainTime = 0;
    float autoFeedRemainTime = 0;
    int inviteFamily = 0;
    int burnningAcorn = 0;
    int firstRandom = 0;
    int cowCount = 0;
    float bestTimeforTotalRace = 0;
    float bestTimeforRace = 0;
    int bestTimeforTotalRaceUnum = 0;
    int bestTimeforRaceUnum = 0;
    std::vector<MyInventory> myInventory;
    std::vector<MyAnimal> myAnimals;
    bool operator==(const User&) const = default;
};

// One unit of the big-number format.
struct Currency {
    double scoreSize = 0;
    std::string scoreName;
    bool operator==(const Currency&) const = default;
};

constexpr int kFruitTypes = 10;
// Amounts are kept within what the number format shows.
constexpr double kMaxAmount = 9.9e80;

const qe::RecordFields<User>& userFields();
const qe::RecordFields<MyAnimal>& animalFields();
const qe::RecordFields<MyInventory>& inventoryFields();
const qe::RecordFields<Currency>& currencyFields();

// The record of a first start: every level 1 but the Indian village's, the
// first home bonus at 19, no fruit.
User newGame();

qe::Value toValue(const User& user);
std::string toText(const User& user);

// Builds a record from a value. A key it lacks leaves the created value; a
// value of the wrong kind does too and is counted in odd; numbers too large
// for their field are held at its limit; unknown keys are ignored. A value
// that is not an object gives the created record. Never throws.
User fromValue(const qe::Value& value, int* odd = nullptr);
// Nothing when the text is not a JSON object; why in error.
std::optional<User> fromText(std::string_view text, std::string* error = nullptr, int* odd = nullptr);
// The stricter reading of a copy brought from elsewhere to replace the save:
// only a whole record as this game writes it counts, with every field there
// and of its kind. Nothing otherwise; why in error.
std::optional<User> fromCopyText(std::string_view text, std::string* error = nullptr);

}  // namespace save

namespace qe {

// Nested records read and write through their field lists.
template <class T>
struct RecordCodec {
    static const RecordFields<T>& fields();
    static void decode(const Value& v, T& out, const LoadContext& c) {
        if (!v.is_object()) c.fail("expected an object, got " + v.dump());
        for (const auto& f : fields().fields())
            if (auto it = v.find(f.name); it != v.end()) f.set(out, *it, c);
    }
    static Value encode(const T& x) { return fields().toValue(x); }
};
template <>
const RecordFields<save::User>& RecordCodec<save::User>::fields();
template <>
const RecordFields<save::MyAnimal>& RecordCodec<save::MyAnimal>::fields();
template <>
const RecordFields<save::MyInventory>& RecordCodec<save::MyInventory>::fields();
template <>
const RecordFields<save::Currency>& RecordCodec<save::Currency>::fields();

template <>
struct Codec<save::User> : RecordCodec<save::User> {};
template <>
struct Codec<save::MyAnimal> : RecordCodec<save::MyAnimal> {};
template <>
struct Codec<save::MyInventory> : RecordCodec<save::MyInventory> {};
template <>
struct Codec<save::Currency> : RecordCodec<save::Currency> {};

template <>
struct Codec<save::SavedPoint> {
    static void decode(const Value& v, save::SavedPoint& out, const LoadContext& c);
    static Value encode(const save::SavedPoint& p) { return {{"x", p.x}, {"y", p.y}, {"z", p.z}}; }
};

}  // namespace qe
