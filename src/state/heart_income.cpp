// Hearts per tap and per second. Each owned animal adds its species'
// weight and, as a friend or family member, its species' bonus; the price
// row of the herd's size adds a bonus per animal; each building adds a share
// that grows with its level and the herd. The sums keep the single-precision
// steps of the rule so that rates come out the same on every device.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

constexpr int kFriend = 1;
constexpr int kFamily = 2;
constexpr std::int64_t kSecondWeight = 2000;  // hearts per second per point of rarity
constexpr std::int64_t kTapWeight = 3000;
constexpr std::int64_t kBuildingWeight = 1000;  // per level and animal
constexpr float kPercent = 0.01f;

int clampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A building's share: L x N x 1000 as a whole number, plus the herd's
// per-second bonus of the price row.
float buildingShare(int level, int animals, float priceBonus) {
    auto whole = static_cast<std::int64_t>(level) * animals * kBuildingWeight;
    return static_cast<float>(whole) + (static_cast<float>(animals) * priceBonus) * kPercent;
}

// base raised by a percentage bonus, capped, then doubled for the night map.
// Data that would make the rate NaN or negative gives nothing.
double rate(float base, float bonusPercent) {
    double b = base;
    double r = b + b * static_cast<double>(bonusPercent) * static_cast<double>(kPercent);
    if (std::isnan(r) || r < 0) return 0;
    return std::min(r, DataManager::kMaxHeartRate) * DataManager::kNightMapFactor;
}

}  // namespace

void DataManager::Update_HeartUnit() {
    globalData& g = globalData::Instance();
    if (!entityAnimal || !priceAnimal) LoadTables();
    const int herd = static_cast<int>(user.myAnimals.size());
    const Entity_animal_price::Param& price = tableRow(*priceAnimal, 0, herd);

    g.heartUnitBonus_Click = 0;
    g.heartUnitBonus = 0;
    std::int64_t second = 0, tap = 0;
    for (const MyAnimal& a : user.myAnimals) {
        const animalData::Param& species = tableRow(*entityAnimal, 0, a.id);
        float own = 0;
        if (a.type == kFriend) own = species.bonus_rate_1;
        if (a.type == kFamily) own = species.bonus_rate_2 + species.bonus_rate_2;
        g.heartUnitBonus_Click += own;
        g.heartUnitBonus += own;
        second += species.rarity * kSecondWeight;
        tap += species.rarity * kTapWeight;
        g.heartUnitBonus_Click += price.bonus_rate_1;
        g.heartUnitBonus += price.bonus_rate_2;
    }
    factor_second = clampToInt(second);
    factor_tap = clampToInt(tap);

    const float b2 = price.bonus_rate_2;
    g.heartUnit_home = buildingShare(user.homeLevel, herd, b2);
    g.heartUnit_farm_1 = buildingShare(user.farmLevel_1, herd, b2);
    g.heartUnit_farm_2 = buildingShare(user.farmLevel_2, herd, b2);
    g.heartUnit_farm_3 = buildingShare(user.farmLevel_3, herd, b2);
    g.heartUnit_mine = buildingShare(user.mineLevel, herd, b2);
    g.heartUnit_indian = buildingShare(user.indianLevel, herd, b2);
    g.heartUnit_rain = buildingShare(user.rainLevel, herd, b2);
    g.heartUnit_sakura = buildingShare(user.sakuraLevel, herd, b2);
    g.heartUnit_note = buildingShare(user.noteLevel, herd, b2);

    float perTap = static_cast<float>(factor_tap) + g.heartUnit_home;
    g.heartUnitCount_Click = rate(perTap, g.heartUnitBonus_Click);

    float perSecond = static_cast<float>(factor_second);
    for (float share : {g.heartUnit_farm_1, g.heartUnit_farm_2, g.heartUnit_farm_3, g.heartUnit_mine,
                        g.heartUnit_indian, g.heartUnit_rain, g.heartUnit_sakura, g.heartUnit_note})
        perSecond += share;
    g.heartUnitCount = rate(perSecond, g.heartUnitBonus);
}
