/*
 * Binds table columns to record members and vets cell text before it is converted. loadTableFolder
 * takes a record's field list, derives the column kinds from a blank record and hands them to
 * checkCells; only then are the rows built. Loaded rows are reached by index through rowAt and
 * tableRow, which log a miss through reportMissingRow, or by level value through GetUserExpData.
 */
#include "state/tables.h"

#include "state/data_manager.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/services/paths.h"

// The names are matched against the column headings of the sheets, so renaming one here detaches
// its column: the lookup finds no field and its cells go unchecked. The static list is built on
// first use, and the returned reference stays valid afterwards.
const qe::RecordFields<animalData::Param>& animalData::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("id", &Param::id)
            .field("name", &Param::name)
            .field("name_kr", &Param::name_kr)
            .field("name_jp", &Param::name_jp)
            .field("icon", &Param::icon)
            .field("cardimage", &Param::cardimage)
            .field("maxFaith", &Param::maxFaith)
            .field("requestTime", &Param::requestTime)
            .field("rarity", &Param::rarity)
            .field("eatAmount", &Param::eatAmount)
            .field("maxReward_juwel", &Param::maxReward_juwel)
            .field("maxReward_wood", &Param::maxReward_wood)
            .field("maxReward_acorn", &Param::maxReward_acorn)
            .field("fruitType", &Param::fruitType)
            .field("remainTime", &Param::remainTime)
            .field("conditionFarmType", &Param::conditionFarmType)
            .field("conditionFarmLv", &Param::conditionFarmLv)
            .field("conditionAnimalAmount", &Param::conditionAnimalAmount)
            .field("bonus_rate_1", &Param::bonus_rate_1)
            .field("bonus_rate_2", &Param::bonus_rate_2);
        return f;
    }();
    return t;
}

// All four members are ints, so a cell such as 1.5 stops the load.
const qe::RecordFields<userLevelData::Param>& userLevelData::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("level", &Param::level)
            .field("need_heart", &Param::need_heart)
            .field("total_heart", &Param::total_heart)
            .field("infieldAmount", &Param::infieldAmount);
        return f;
    }();
    return t;
}

const qe::RecordFields<buildData::Param>& buildData::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("level", &Param::level)
            .field("factor1", &Param::factor1)
            .field("need_gold", &Param::need_gold)
            .field("need_wood", &Param::need_wood)
            .field("factor2", &Param::factor2)
            .field("produce_per_min", &Param::produce_per_min)
            .field("max", &Param::max);
        return f;
    }();
    return t;
}

const qe::RecordFields<quest_con::Param>& quest_con::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("quest_id", &Param::quest_id)
            .field("quest_con_1", &Param::quest_con_1)
            .field("con_type_1", &Param::con_type_1)
            .field("quest_con_amount_1", &Param::quest_con_amount_1)
            .field("quest_con_2", &Param::quest_con_2)
            .field("con_type_2", &Param::con_type_2)
            .field("quest_con_amount_2", &Param::quest_con_amount_2)
            .field("quest_con_3", &Param::quest_con_3)
            .field("con_type_3", &Param::con_type_3)
            .field("quest_con_amount_3", &Param::quest_con_amount_3)
            .field("quest_reward_type", &Param::quest_reward_type)
            .field("quest_reward_amount", &Param::quest_reward_amount)
            .field("quest_title", &Param::quest_title)
            .field("quest_explain", &Param::quest_explain);
        return f;
    }();
    return t;
}

// price, race, battle and seek are doubles, so their cells may exceed an int or be written like
// 2.5e12, which the int column amount would refuse.
const qe::RecordFields<Entity_animal_price::Param>& Entity_animal_price::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("amount", &Param::amount)
            .field("price", &Param::price)
            .field("bonus_rate_1", &Param::bonus_rate_1)
            .field("bonus_rate_2", &Param::bonus_rate_2)
            .field("race", &Param::race)
            .field("battle", &Param::battle)
            .field("seek", &Param::seek);
        return f;
    }();
    return t;
}

// This class has no kAssetPath, so loadTable cannot be instantiated for it; loadTableFolder with
// an explicit folder can.
const qe::RecordFields<animalRarityData::Param>& animalRarityData::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("level", &Param::level)
            .field("need_exp", &Param::need_exp)
            .field("total_exp", &Param::total_exp)
            .field("factor1", &Param::factor1)
            .field("factor2", &Param::factor2)
            .field("request_eat_food", &Param::request_eat_food)
            .field("max_reward_amount", &Param::max_reward_amount);
        return f;
    }();
    return t;
}

std::filesystem::path tableFolder(const std::string& assetPath) {
    constexpr std::string_view kPrefix = "Data/";
    std::string_view name = assetPath;
    // A path without the prefix is used whole, so quest and Data/quest lead to the same folder.
    if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
    return qe::assetRoot() / "tables" / std::string(name);
}

namespace {
bool wholeInt(const std::string& cell) {
    if (cell.empty()) return true;  // an empty cell reads 0
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise fail a
    // good cell.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(cell.c_str(), &end, 10);
    // The end test refuses 12a and 3.5; the range test refuses 3000000000, which a long long holds
    // but an int does not.
    return errno == 0 && *end == '\0' && v >= INT_MIN && v <= INT_MAX;
}

bool finiteNumber(const std::string& cell) {
    if (cell.empty()) return true;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(cell.c_str(), &end);
    // 1e999 is caught by errno, while nan and inf parse without an error and are caught by
    // isfinite.
    return errno == 0 && *end == '\0' && std::isfinite(v);
}
}  // namespace

void checkCells(const qe::TsvSheet& sheet, const std::vector<qe::Value>& columnKinds) {
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        for (size_t c = 0; c < row.size() && c < columnKinds.size(); ++c) {
            const qe::Value& kind = columnKinds[c];
            const char* wanted = nullptr;
            // A text column has a string kind and an unknown column a null one, so neither test
            // applies to them.
            if (kind.is_number_integer() && !wholeInt(row[c]))
                wanted = "a whole number that fits an int";
            else if (kind.is_number_float() && !finiteNumber(row[c]))
                wanted = "a finite number";
            // The first bad cell ends the load; lines is indexed like rows and gives the line
            // number for the message.
            if (wanted)
                throw qe::DataError(sheet.file + ":" + std::to_string(sheet.lines[r]) + ": " +
                                    sheet.columns[c] + ": \"" + row[c] + "\" is not " + wanted);
        }
    }
}

// Only logs; the caller picks the substitute. rowAt asked for index 12 among 10 rows reports both
// numbers here, then returns the row at index 9.
void reportMissingRow(const char* table, const char* what, int index, int size) {
    qe::log::error("{}: no {} {} among {}; the nearest one is read", table, what, index, size);
}

// Searches by the level column, not by row position as tableRow does. Without a table the result
// is a blank record, while an unknown level gives nothing.
std::optional<userLevelData::Param> DataManager::GetUserExpData(int _id) const {
    if (!_userLevelData) return userLevelData::Param{};
    for (const userLevelData::Sheet& sheet : _userLevelData->sheets) {
        if (sheet.name.find("user") == std::string::npos) continue;
        for (const userLevelData::Param& row : sheet.list)
            if (row.level == _id) return row;
        // The first sheet whose name contains "user" decides; later ones are not searched.
        return std::nullopt;
    }
    return std::nullopt;
}
