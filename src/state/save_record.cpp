/*
 * Turns the player's save into JSON and back. The field tables name the stored values, and
 * writing, reading and checking all work from them. Reading takes two steps: fit copies the parsed
 * JSON into the form given by shape, counting what it had to drop or replace, and then the codec
 * decodes that copy into a User. fromText forgives odd values and reports their number, while
 * fromCopyText refuses a text with a missing top-level field or any odd value. The codecs at the
 * end connect nested records to the same tables.
 */
#include "state/save_record.h"

#include <climits>
#include <cmath>
#include <limits>

namespace save {

// The names are the keys of saves already stored, so renaming one cuts old saves off from that
// value. A key added here is passed over when fromText reads an older save, but fromCopyText
// refuses a copy that lacks it.
const qe::RecordFields<User>& userFields() {
    static const qe::RecordFields<User> table = [] {
        qe::RecordFields<User> t;
        t.field("myLevel", &User::myLevel)
            .field("homeLevel", &User::homeLevel)
            .field("farmLevel_1", &User::farmLevel_1)
            .field("farmLevel_2", &User::farmLevel_2)
            .field("farmLevel_3", &User::farmLevel_3)
            .field("mineLevel", &User::mineLevel)
            .field("indianLevel", &User::indianLevel)
            .field("rainLevel", &User::rainLevel)
            .field("sakuraLevel", &User::sakuraLevel)
            .field("noteLevel", &User::noteLevel)
            .field("openFarm_2", &User::openFarm_2)
            .field("openFarm_3", &User::openFarm_3)
            .field("openMine", &User::openMine)
            .field("openIndian", &User::openIndian)
            .field("openGreen", &User::openGreen)
            .field("openRace", &User::openRace)
            .field("openBattle", &User::openBattle)
            .field("openTotalRace", &User::openTotalRace)
            .field("myLevel_exp", &User::myLevel_exp)
            .field("juwelAmount", &User::juwelAmount)
            .field("woodAmount", &User::woodAmount)
            .field("acornAmount", &User::acornAmount)
            .field("drugAmount", &User::drugAmount)
            .field("milkAmount", &User::milkAmount)
            .field("questID", &User::questID)
            .field("bonusIndex", &User::bonusIndex)
            .field("farm_1_Amount", &User::farm_1_Amount)
            .field("farm_2_Amount", &User::farm_2_Amount)
            .field("farm_3_Amount", &User::farm_3_Amount)
            .field("bonus_rate_heart_second", &User::bonus_rate_heart_second)
            .field("bonus_rate_heart_click", &User::bonus_rate_heart_click)
            .field("bonus_rate_juwel", &User::bonus_rate_juwel)
            .field("achievement_1", &User::achievement_1)
            .field("achievement_2", &User::achievement_2)
            .field("achievement_3", &User::achievement_3)
            .field("achievement_4", &User::achievement_4)
            .field("achievement_5", &User::achievement_5)
            .field("achievement_6", &User::achievement_6)
            .field("achievement_7", &User::achievement_7)
            .field("achievement_8", &User::achievement_8)
            .field("achievement_9", &User::achievement_9)
            .field("achievement_10", &User::achievement_10)
            .field("achievement_get_1", &User::achievement_get_1)
            .field("achievement_get_2", &User::achievement_get_2)
            .field("achievement_get_3", &User::achievement_get_3)
            .field("achievement_get_4", &User::achievement_get_4)
            .field("achievement_get_5", &User::achievement_get_5)
            .field("achievement_get_6", &User::achievement_get_6)
            .field("achievement_get_7", &User::achievement_get_7)
            .field("achievement_get_8", &User::achievement_get_8)
            .field("achievement_get_9", &User::achievement_get_9)
            .field("achievement_get_10", &User::achievement_get_10)
            .field("extra_1", &User::extra_1)
            .field("extra_2", &User::extra_2)
            .field("extra_3", &User::extra_3)
            .field("extra_4", &User::extra_4)
            .field("extra_5", &User::extra_5)
            .field("extra_get_1", &User::extra_get_1)
            .field("extra_get_2", &User::extra_get_2)
            .field("extra_get_3", &User::extra_get_3)
            .field("extra_get_4", &User::extra_get_4)
            .field("extra_get_5", &User::extra_get_5)
            .field("dailyClear", &User::dailyClear)
            .field("familyQuestClear", &User::familyQuestClear)
            .field("fruitRemain", &User::fruitRemain)
            .field("raceWin", &User::raceWin)
            .field("seekWin", &User::seekWin)
            .field("careCount", &User::careCount)
            .field("battleWin", &User::battleWin)
            .field("lastLoginTime", &User::lastLoginTime)
            .field("playTime", &User::playTime)
            .field("lastLoginBonusIndex", &User::lastLoginBonusIndex)
            .field("rainRemainTime", &User::rainRemainTime)
            .field("sakuraRemainTime", &User::sakuraRemainTime)
            .field("indianRemainTime", &User::indianRemainTime)
            .field("rainRemainCoolTime", &User::rainRemainCoolTime)
            .field("sakuraRemainCoolTime", &User::sakuraRemainCoolTime)
            .field("indianRemainCoolTime", &User::indianRemainCoolTime)
            .field("get_wood", &User::get_wood)
            .field("get_drug", &User::get_drug)
            .field("get_farm1", &User::get_farm1)
            .field("get_farm2", &User::get_farm2)
            .field("get_farm3", &User::get_farm3)
            .field("nightMap", &User::nightMap)
            .field("getNote", &User::getNote)
            .field("autoGet", &User::autoGet)
            .field("autoFeed", &User::autoFeed)
            .field("autoGetRemainTime", &User::autoGetRemainTime)
            .field("autoFeedRemainTime", &User::autoFeedRemainTime)
            .field("inviteFamily", &User::inviteFamily)
            .field("burnningAcorn", &User::burnningAcorn)
            .field("firstRandom", &User::firstRandom)
            .field("cowCount", &User::cowCount)
            .field("bestTimeforTotalRace", &User::bestTimeforTotalRace)
            .field("bestTimeforRace", &User::bestTimeforRace)
            .field("bestTimeforTotalRaceUnum", &User::bestTimeforTotalRaceUnum)
            .field("bestTimeforRaceUnum", &User::bestTimeforRaceUnum)
            .field("myInventory", &User::myInventory)
            .field("myAnimals", &User::myAnimals);
        return t;
    }();
    return table;
}

// Describes one entry of myAnimals, for writing and, through shape, for checking. A key missing
// from an entry is not counted as odd, and fromCopyText looks for missing names only at the top
// level.
const qe::RecordFields<MyAnimal>& animalFields() {
    static const qe::RecordFields<MyAnimal> table = [] {
        qe::RecordFields<MyAnimal> t;
        t.field("id", &MyAnimal::id)
            .field("unum", &MyAnimal::unum)
            .field("faithExp", &MyAnimal::faithExp)
            .field("level", &MyAnimal::level)
            .field("type", &MyAnimal::type)
            .field("friendName", &MyAnimal::friendName)
            .field("favorityFood", &MyAnimal::favorityFood)
            .field("skillAction", &MyAnimal::skillAction)
            .field("rewardType", &MyAnimal::rewardType)
            .field("rewardCount", &MyAnimal::rewardCount)
            .field("maxEatFood", &MyAnimal::maxEatFood)
            .field("lastTime", &MyAnimal::lastTime)
            .field("remainTime", &MyAnimal::remainTime)
            .field("fieldInCount", &MyAnimal::fieldInCount)
            .field("winCount", &MyAnimal::winCount)
            .field("battleWinCount", &MyAnimal::battleWinCount)
            .field("lastPosition", &MyAnimal::lastPosition);
        return t;
    }();
    return table;
}

const qe::RecordFields<MyInventory>& inventoryFields() {
    static const qe::RecordFields<MyInventory> table = [] {
        qe::RecordFields<MyInventory> t;
        t.field("id", &MyInventory::id)
            .field("amount", &MyInventory::amount)
            .field("islock", &MyInventory::islock);
        return t;
    }();
    return table;
}

const qe::RecordFields<Currency>& currencyFields() {
    static const qe::RecordFields<Currency> table = [] {
        qe::RecordFields<Currency> t;
        t.field("scoreSize", &Currency::scoreSize).field("scoreName", &Currency::scoreName);
        return t;
    }();
    return table;
}

// The starting values belong to a new game only. fromValue begins with a plain User instead, so a
// key missing from a save does not pick up the levels or the bonusIndex set here.
User newGame() {
    User u;
    u.myLevel = u.homeLevel = u.mineLevel = 1;
    u.farmLevel_1 = u.farmLevel_2 = u.farmLevel_3 = 1;
    u.rainLevel = u.sakuraLevel = u.noteLevel = 1;
    u.bonusIndex = 19;
    // One zero for each fruit type, because an amount is found by its position in the list.
    u.fruitRemain.assign(kFruitTypes, 0);
    return u;
}

qe::Value toValue(const User& user) {
    return userFields().toValue(user);
}

// The text is compact JSON on one line, and both fromText and fromCopyText can read it back.
std::string toText(const User& user) {
    return toValue(user).dump();
}

namespace {

// In the shape, fractional fields of single precision read 1, doubles 0.
constexpr double kFloatMark = 1;

// Finds the single-precision fields by trial: 0.1 set into a float reads back as about
// 0.1000000015, which differs from 0.1, while a double returns it unchanged. Fields that differ
// get kFloatMark in the shape, which fit uses to choose their limit. A double must therefore not
// have 1 as its default in User, or fit would take it for a float.
template <class T>
void markFloats(const qe::RecordFields<T>& fields, qe::Value& shape) {
    constexpr double kProbe = 0.1;  // not exact in single precision
    T probe{};
    qe::LoadContext ctx{"shape"};
    for (const auto& f : fields.fields()) {
        qe::Value& kind = shape[f.name];
        if (!kind.is_number_float()) continue;
        f.set(probe, kProbe, ctx);
        if (f.get(probe).template get<double>() != kProbe) kind = kFloatMark;
    }
}

// The shape of a stored record, each list holding one element to show the
// kind of its elements: read values are checked against it before decoding.
const qe::Value& shape() {
    static const qe::Value value = [] {
        User u;
        // Each list needs one element, since fit reads the kind of its entries with at(0), which
        // fails on an empty list. A new list in User needs a sample here too.
        u.fruitRemain = {0};
        u.myInventory = {MyInventory{}};
        u.myAnimals = {MyAnimal{}};
        qe::Value v = toValue(u);
        markFloats(userFields(), v);
        qe::Value& animal = v["myAnimals"][0];
        markFloats(animalFields(), animal);
        // The axes lie inside the position object, where markFloats does not look, so they are
        // marked by hand; SavedPoint keeps them as floats.
        for (auto& [axis, kind] : animal["lastPosition"].items()) kind = kFloatMark;
        return v;
    }();
    return value;
}

// Brings a boolean or number into the range of int, or returns nothing for other kinds. Numbers
// out of range stop at the nearest limit and fractions are cut toward zero: 3000000000 gives
// 2147483647, -2.9 gives -2 and true gives 1.
std::optional<qe::Value> wholeNumber(const qe::Value& v) {
    if (v.is_boolean()) return qe::Value(v.get<bool>() ? 1 : 0);
    // Unsigned values must come before the next test, which is true for them as well. Read as a
    // signed 64-bit number, 18446744073709551615 would turn into -1 instead of stopping at
    // INT_MAX.
    if (v.is_number_unsigned()) return qe::Value(v.get<std::uint64_t>() > INT_MAX ? INT_MAX : v.get<int>());
    if (v.is_number_integer()) {
        std::int64_t x = v.get<std::int64_t>();
        return qe::Value(static_cast<int>(std::clamp<std::int64_t>(x, INT_MIN, INT_MAX)));
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // NaN would pass through clamp unchanged, and converting it to int is undefined, so it is
        // caught first. The clamp below keeps the conversion defined for huge values and
        // infinities.
        if (std::isnan(d)) return qe::Value(0);
        d = std::clamp(std::trunc(d), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        return qe::Value(static_cast<int>(d));
    }
    return std::nullopt;
}

// A copy of v that decodes into the field kind of like, or nothing when it cannot.
std::optional<qe::Value> fit(const qe::Value& v, const qe::Value& like, int& odd) {
    using K = qe::Value::value_t;
    // Only values that are dropped or replaced by a filler count as odd; conversion and clamping
    // do not. For an integer field, 3.9 becomes 3 uncounted, while the string "7" is refused and
    // adds one. A refusal returns nothing, and the caller one level up does the counting.
    switch (like.type()) {
        case K::object: {
            if (!v.is_object()) return std::nullopt;
            qe::Value out = qe::Value::object();
            // The walk follows the shape's keys, not the save's. Keys unknown to the shape are
            // left out of the copy, and keys missing from the save are passed over; neither adds
            // to odd.
            for (auto& [key, kind] : like.items()) {
                auto it = v.find(key);
                if (it == v.end()) continue;
                if (auto f = fit(*it, kind, odd))
                    out[key] = std::move(*f);
                else
                    ++odd;
            }
            return out;
        }
        case K::array: {
            // A null list is read as an empty one and is not odd.
            if (v.is_null()) return qe::Value::array();
            if (!v.is_array()) return std::nullopt;
            const qe::Value& element = like.at(0);
            qe::Value out = qe::Value::array();
            for (const qe::Value& e : v) {
                if (auto f = fit(e, element, odd)) {
                    out.push_back(std::move(*f));
                } else {
                    // For fruitRemain, [3, "x", 5] becomes [3, 0, 5] with one odd value, so the 5
                    // keeps its fruit type. A bare 7 among myAnimals also counts one, but it is
                    // left out and later animals move up.
                    ++odd;
                    // A number list keeps its positions (fruit by type); a broken entry of a record list is
                    // dropped.
                    if (element.is_number()) out.push_back(0);
                }
            }
            return out;
        }
        case K::number_integer:
        case K::number_unsigned:
            return wholeNumber(v);
        case K::number_float:
            if (v.is_number()) {
                // The limit depends on the mark in the shape. A float field stops at the largest
                // float, so 1e300 becomes about 3.4e38 instead of overflowing when it is narrowed;
                // a double stops at kMaxAmount. Infinity and NaN become 0 here, unlike in
                // wholeNumber, where infinity goes to the int limit.
                double d = v.get<double>();
                double limit =
                    like.get<double>() == kFloatMark ? std::numeric_limits<float>::max() : kMaxAmount;
                return qe::Value(std::isfinite(d) ? std::clamp(d, -limit, limit) : 0.0);
            }
            if (v.is_boolean()) return qe::Value(v.get<bool>() ? 1.0 : 0.0);
            return std::nullopt;
        case K::string:
            // Numbers and null are passed on as they are; they are not turned into text here and
            // do not count as odd.
            if (v.is_string() || v.is_number() || v.is_null()) return v;
            return std::nullopt;
        case K::boolean:
            if (v.is_boolean()) return v;
            // The number is cut to a whole one before the test, so 2 is true but 0.5 becomes 0 and
            // reads as false.
            if (auto n = wholeNumber(v)) return qe::Value(n->get<int>() != 0);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Returns a User whatever the input. A value that is not an object gives a plain User and a count
// of one, so a caller that must tell a damaged save from a good one has to pass odd and look at
// it.
User fromValue(const qe::Value& value, int* odd) {
    int count = 0;
    User user;
    if (auto fitted = fit(value, shape(), count)) {
        qe::LoadContext ctx{"save"};
        try {
            qe::Codec<User>::decode(*fitted, user, ctx);
        } catch (const std::exception&) {
            // Cannot happen after fitting; a record half read is still better than none.
            ++count;
        }
    } else {
        ++count;
    }
    if (odd) *odd = count;
    return user;
}

// On failure the result is empty and error, if given, holds the reason, while odd is left
// untouched. On success odd is written and error is left as it was, so the result itself must be
// tested, not the error text.
std::optional<User> fromText(std::string_view text, std::string* error, int* odd) {
    // With exceptions turned off, broken text comes back as a discarded value instead of a throw.
    qe::Value v = qe::Value::parse(text, nullptr, false);
    if (v.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    if (!v.is_object()) {
        if (error) *error = "not a record";
        return std::nullopt;
    }
    return fromValue(v, odd);
}

// The strict reader, for a text that should hold a whole save as toText writes it.
std::optional<User> fromCopyText(std::string_view text, std::string* error) {
    qe::Value v = qe::Value::parse(text, nullptr, false);
    auto refuse = [&](std::string why) -> std::optional<User> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (v.is_discarded()) return refuse("not JSON");
    if (!v.is_object()) return refuse("not a save record");
    // fit does not count missing keys, so they are looked for here. The text {"myLevel": 3} gives
    // a User with no odd values in fromText, but is refused here for the names it lacks.
    for (const auto& f : userFields().fields())
        if (!v.contains(f.name)) return refuse(std::string("not a save record (no \"") + f.name + "\")");
    int odd = 0;
    User user = fromValue(v, &odd);
    // Values that were merely converted or clamped are not in this count, so a copy holding 3.9
    // for an integer field is still accepted, as 3.
    if (odd > 0) return refuse("not a save record (" + std::to_string(odd) + " values of the wrong kind)");
    return user;
}

}  // namespace save

namespace qe {

// These specialisations give the shared record codec the table of each type, so the entries nested
// in a User are written and read by the same tables that shape is marked from. They must stand in
// a namespace that encloses RecordCodec.
template <>
const RecordFields<save::MyAnimal>& RecordCodec<save::MyAnimal>::fields() {
    return save::animalFields();
}
template <>
const RecordFields<save::MyInventory>& RecordCodec<save::MyInventory>::fields() {
    return save::inventoryFields();
}
template <>
const RecordFields<save::Currency>& RecordCodec<save::Currency>::fields() {
    return save::currencyFields();
}
template <>
const RecordFields<save::User>& RecordCodec<save::User>::fields() {
    return save::userFields();
}

// Reads each axis on its own. One that is missing or not a number keeps the value already in out,
// so {"x": 2} changes x and leaves y and z alone.
void Codec<save::SavedPoint>::decode(const Value& v, save::SavedPoint& out, const LoadContext& c) {
    if (!v.is_object()) c.fail("expected a position {x, y, z}, got " + v.dump());
    float* parts[] = {&out.x, &out.y, &out.z};
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        if (auto it = v.find(names[i]); it != v.end() && it->is_number()) *parts[i] = it->get<float>();
}

}  // namespace qe
