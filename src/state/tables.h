// The game's fixed numbers: species, player levels, building levels, quests
// and prices. Each table is a list of named sheets, each a list of rows of one
// record, read once per run from a folder of tab-separated files below
// assets/tables. The game asks for a table by its asset path ("Data/quest").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/record.h"
#include "platform/services/tsv.h"

// The species table; row index = species id.
class animalData {
  public:
    struct Param {
        int id = 0;
        std::string name;  // shown for every language but Japanese and Korean
        std::string name_kr;
        std::string name_jp;
        std::string icon;
        std::string cardimage;
        int maxFaith = 0;           // friend at half of it, family at twice it
        float requestTime = 0;      // seconds between requests
        int rarity = 0;             // weight of the heart rates
        int eatAmount = 0;          // farm produce of one meal
        int maxReward_juwel = 0;    // not read
        int maxReward_wood = 0;     // not read
        int maxReward_acorn = 0;    // acorn scale of a meal
        int fruitType = 0;          // favourite fruit, 0 to 9
        float remainTime = 0;       // seconds a visitor stays, and then stays away
        int conditionFarmType = 0;  // shop: 1 to 3 farm 1 to 3, 4 home
        int conditionFarmLv = 0;
        int conditionAnimalAmount = 0;
        float bonus_rate_1 = 0;  // heart bonus percentage of a friend
        float bonus_rate_2 = 0;  // of a family member, counted twice
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;

    static constexpr const char* kAssetPath = "Data/animalData";
    static const qe::RecordFields<Param>& fields();
};

// The player-level table; row index = player level.
class userLevelData {
  public:
    struct Param {
        int level = 0;
        int need_heart = 0;
        int total_heart = 0;
        int infieldAmount = 0;  // not read
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;

    static constexpr const char* kAssetPath = "Data/user_level_table";
    static const qe::RecordFields<Param>& fields();
};

// The building-level table: one sheet per building, row index = level - 1.
class buildData {
  public:
    struct Param {
        int level = 0;            // not read
        int factor1 = 0;          // not read
        int need_gold = 0;        // acorns for the next level
        int need_wood = 0;        // wood for the next level; a skill's one price
        int factor2 = 0;          // not read
        int produce_per_min = 0;  // production of one tick at this level
        int max = 0;              // storage limit or prize scale at this level
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;

    static constexpr const char* kAssetPath = "Data/home_table";
    static const qe::RecordFields<Param>& fields();
};

// Sheets of the building table.
enum class BuildSheetIndex {
    Home = 0,
    Mine = 1,
    Farm1 = 2,
    Farm2 = 3,
    Farm3 = 4,
    Rain = 5,
    Sakura = 6,
    Indian = 7
};

// The quest table; row i holds quest id i + 1.
class quest_con {
  public:
    struct Param {
        int quest_id = 0;
        int quest_con_1 = 0;  // species of condition 1; -1 a row that never clears
        int con_type_1 = 0;   // lowest relation that counts
        int quest_con_amount_1 = 0;
        int quest_con_2 = 0;  // -1: no condition 2
        int con_type_2 = 0;
        int quest_con_amount_2 = 0;
        int quest_con_3 = 0;  // -1: no condition 3
        int con_type_3 = 0;
        int quest_con_amount_3 = 0;
        int quest_reward_type = 0;  // 1 jewels, 2 hearts
        int quest_reward_amount = 0;
        std::string quest_title;    // not read
        std::string quest_explain;  // not read
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;

    static constexpr const char* kAssetPath = "Data/quest";
    static const qe::RecordFields<Param>& fields();
};

// The price table; row index = a count of owned animals.
class Entity_animal_price {
  public:
    struct Param {
        int amount = 0;          // not read
        double price = 0;        // hearts for the next animal
        float bonus_rate_1 = 0;  // per-tap bonus percentage per owned animal
        float bonus_rate_2 = 0;  // per-second bonus percentage per owned animal
        double race = 0;
        double battle = 0;
        double seek = 0;
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;

    static constexpr const char* kAssetPath = "Data/animalPrice";
    static const qe::RecordFields<Param>& fields();
};

// A named sheet of rows of one record.
template <class Param>
struct TableSheet {
    std::string name;
    std::vector<Param> list;
};

// Growth by rarity, kept beside the species table; nothing loads it now that
// every species carries its own numbers.
class animalRarityData {
  public:
    struct Param {
        int level = 0;
        int need_exp = 0;
        int total_exp = 0;
        int factor1 = 0;
        int factor2 = 0;
        int request_eat_food = 0;
        int max_reward_amount = 0;
    };
    using Sheet = TableSheet<Param>;
    std::vector<Sheet> sheets;

    static const qe::RecordFields<Param>& fields();
};

// The folder of a table asset: "Data/quest" is assets/tables/quest.
std::filesystem::path tableFolder(const std::string& assetPath);

// Reads every sheet of a table folder. A cell that is not a number of its
// column's kind, or a whole number that leaves an int, is a DataError naming
// the file and line.
template <class T>
T loadTableFolder(const std::filesystem::path& folder);

// Loads a table by the path the game asks for; a path that is not the
// table's own is a DataError, as is a missing or malformed file.
template <class T>
T loadTable(const std::string& assetPath) {
    if (assetPath != T::kAssetPath)
        throw qe::DataError(assetPath + ": not the path of the " + T::kAssetPath + " table");
    return loadTableFolder<T>(tableFolder(assetPath));
}

// Checks a sheet's cells against the columns' kinds before they are read.
void checkCells(const qe::TsvSheet& sheet, const std::vector<qe::Value>& columnKinds);
// Logs an index that missed the rows (or sheets) of a table.
void reportMissingRow(const char* table, const char* what, int index, int size);

template <class T>
T loadTableFolder(const std::filesystem::path& folder) {
    const auto& fields = T::fields();
    const typename T::Param blank{};
    T table;
    for (const qe::TsvSheet& s : qe::readTable(folder)) {
        std::vector<qe::Value> kinds;
        for (const std::string& c : s.columns) {
            const auto* f = fields.find(c);
            kinds.push_back(f ? f->get(blank) : qe::Value());
        }
        checkCells(s, kinds);
        table.sheets.push_back({s.name, qe::rowsOf(s, fields)});
    }
    return table;
}

// A row by index that never leaves the list: past the end reads the last row
// and a negative index the first, and either is reported as a fault in the
// table (it must hold every row the game can reach). An empty list reads a
// blank row.
template <class Param>
const Param& rowAt(const std::vector<Param>& list, int index, const char* table) {
    static const Param blank{};
    if (index >= 0 && index < static_cast<int>(list.size())) return list[index];
    reportMissingRow(table, "row", index, static_cast<int>(list.size()));
    if (list.empty()) return blank;
    return index < 0 ? list.front() : list.back();
}

// Row `index` of sheet `sheet` of any table, by the same rule for both.
template <class T>
const typename T::Param& tableRow(const T& table, int sheet, int index) {
    static const typename T::Param blank{};
    if (sheet < 0 || sheet >= static_cast<int>(table.sheets.size())) {
        reportMissingRow(T::kAssetPath, "sheet", sheet, static_cast<int>(table.sheets.size()));
        if (table.sheets.empty()) return blank;
        sheet = sheet < 0 ? 0 : static_cast<int>(table.sheets.size()) - 1;
    }
    return rowAt(table.sheets[sheet].list, index, T::kAssetPath);
}
