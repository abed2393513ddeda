// The game's fixed tables that the save code reads: species and quests. Each
// table is a list of named sheets of rows. Rows are read by index through
// rowAt, so an index past the end of a sheet reads its last row.
#pragma once

#include <string>
#include <vector>

// The row at index, the nearest row for an index outside the sheet, and an
// empty row for an empty sheet.
template <class Row>
const Row& rowAt(const std::vector<Row>& rows, int index) {
    static const Row kEmpty{};
    if (rows.empty()) return kEmpty;
    if (index < 0) return rows.front();
    if (static_cast<size_t>(index) >= rows.size()) return rows.back();
    return rows[static_cast<size_t>(index)];
}

// Species; row index = species id.
class animalData {
  public:
    struct Param {
        int id = 0;
        std::string name, name_kr, name_jp, icon, cardimage;
        int maxFaith = 0;
        float requestTime = 0;
        int rarity = 0;
        int eatAmount = 0;
        int maxReward_juwel = 0;
        int maxReward_wood = 0;
        int maxReward_acorn = 0;
        int fruitType = 0;
        float remainTime = 0;
        int conditionFarmType = 0;
        int conditionFarmLv = 0;
        int conditionAnimalAmount = 0;
        float bonus_rate_1 = 0;
        float bonus_rate_2 = 0;
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;
};

// Quests: up to three conditions, each a species (-1: none), the lowest
// relation that counts and the number of animals needed.
class quest_con {
  public:
    struct Param {
        int quest_id = 0;
        int quest_con_1 = 0;
        int con_type_1 = 0;
        int quest_con_amount_1 = 0;
        int quest_con_2 = 0;
        int con_type_2 = 0;
        int quest_con_amount_2 = 0;
        int quest_con_3 = 0;
        int con_type_3 = 0;
        int quest_con_amount_3 = 0;
        int quest_reward_type = 0;
        int quest_reward_amount = 0;
        std::string quest_title;
        std::string quest_explain;
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;
};
