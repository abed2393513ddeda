// Writes the game's data tables from a few named curves, so that a change of
// tuning is one number here and every long sheet follows it. The species and
// quest rows are written out by hand below; their numeric columns come from
// curves too. Only the standard library is used, so the tool builds alone.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tablegen {

// ---------------------------------------------------------------- tuning

// value(L) = base x L^power x growth^(L-1): a power for the gentle start and a
// growth for the long tail.
struct Curve {
    double base;
    double power;
    double growth;
    double at(double x) const { return base * std::pow(x, power) * std::pow(growth, x - 1); }
};

inline constexpr int kBuildingLevels = 201;  // 200 is the bound, and a level 200 building can still rise
inline constexpr int kPriceRows = 1001;      // owned animals 0 to 1000
inline constexpr int kPlayerLevels = 100;

// Building prices, in acorns (gold) and wood, per level. They grow 7 % a level
// over the first forty, where the island's pace is set (the home's level 20
// opens the village, farm 2's level 20 farm 3), and slower after them, so that
// level 201 still fits an int.
inline constexpr double kPricePower = 1.5;
inline constexpr double kPriceGrowth = 1.07;
inline constexpr double kLatePriceGrowth = 1.018;
inline constexpr int kFastPriceLevels = 40;
// Past level 20, where the village and farm 3 are paid for, wood grows dearer more slowly
// than acorns over the fast levels: the meals pay more acorns as the herd grows, while
// wood still comes only from the home's pile, and acorns had piled up by the million
// while farm 3's levels waited for wood.
inline constexpr int kWoodEaseFrom = 20;
inline constexpr double kWoodEase = 0.93;
// Past level 40 wood still grows 1.5 % a level slower than acorns: late on, farm 3's levels
// waited up to twenty-five minutes for wood with acorns and notes piled up by the million.
inline constexpr double kLateWoodEase = 0.985;
inline constexpr int kPriceDigits = 3;  // significant digits of a price; fewer would make levels repeat
// Production per one-second tick and caps, per level.
inline constexpr double kProducePower = 0.9;
inline constexpr double kProduceGrowth = 1.01;
// Farm 1 grows faster past level 40: with eighty animals and more the meals ate the
// carrots as fast as they grew, and feeding stalled.
inline constexpr int kCarrotRiseFrom = 40;
inline constexpr double kCarrotRise = 1.03;

struct BuildingTuning {
    const char* sheet;
    double goldBase;     // acorns for level 1 -> 2; 0 for the skills, which cost one resource
    double woodBase;     // wood for level 1 -> 2, or the skill's one price
    double produceBase;  // produce_per_min at level 1
    double maxBase;      // max at level 1
};

// In sheet order: home, mine, farm 1, farm 2, farm 3, rain, sakura (and note), village.
// The home and farm 1 ask more acorns than wood: wood comes only from the home's pile,
// while every meal pays acorns. Farm 2 asks fewer: its first levels are bought just after
// its opening has taken the carrots and before its first mushrooms, while the meals that
// want them wait, and acorns come slowly: at 35 acorns and 90 wood one play waited over three
// minutes for them at 0:41. Half the meals take mushrooms and a
// fifth straw, so farms 2 and 3 grow fast: at a fifth of these rates the meals ate
// farm 2's mushrooms as fast as they grew, and the 50,000 farm 3 asks never piled up.
inline const std::array<BuildingTuning, 8> kBuildings = {{
    {"home", 60, 50, 9, 540},       // wood: int(x 0.33) a tick; cap about three minutes of it
    {"mine", 1000, 1500, 0, 20},    // jewels of a find (own curve below); max x 100 acorns a find
    {"farm1", 16, 10, 3, 90},       // carrots: x 1 a tick
    {"farm2", 30, 70, 30, 1000},    // mushrooms: int(x 0.33) a tick
    {"farm3", 150, 200, 50, 1500},  // straw: int(x 0.2) a tick
    {"rain", 0, 500, 0, 0},         // price in carrots
    {"sakura", 0, 1000, 0, 0},      // price in wood; the note skill pays it in herbs
    {"village", 400, 600, 6, 300},  // herbs: int(x 0.33) a tick
}};
inline constexpr int kMineSheet = 1;
inline constexpr int kFarm1Sheet = 2;
inline constexpr int kRainSheet = 5;
inline constexpr int kSakuraSheet = 6;
inline const Curve kMineJewels{0.6, 0.8, 1.0};  // 1 jewel at level 1, about 40 at level 201
inline constexpr double kBubbleShare = 0.8;     // a site's bubble shows at 80 % of its cap

// Heart bonus of the price table, in percent per owned animal at n animals:
// base x growth^n. Income grows steeply only through these two columns.
inline constexpr double kSecondBonusBase = 2.85;
inline constexpr double kTapBonusBase = 2.4;
inline constexpr double kBonusGrowth = 1.078;

// The income a purchase is priced against: a player with n animals, who taps
// twice a second and whose nine building levels grow with the animals owned.
inline constexpr double kTapsPerSecond = 2;
inline constexpr double kHomeLevelsPerAnimal = 1.2;
inline constexpr double kOtherLevelsPerAnimal = 3.5;  // the other eight levels together
inline constexpr double kNightBonus = 2;              // both rates are doubled after their sum

// Seconds of that income the next animal costs: a minute for the second
// animal, rising to half an hour, then slowly on.
inline constexpr double kFirstWait = 60;
inline constexpr double kSteadyWait = 1800;
inline constexpr double kWaitRise = 12;       // animals over which the wait approaches the steady one
inline constexpr double kLateWaitSpan = 250;  // the steady wait grows by itself every this many animals

// Play prices, in seconds of the modelled per-second income; a race pays ten minutes of it.
inline constexpr double kRaceSeconds = 120;
inline constexpr double kBattleSeconds = 150;
inline constexpr double kSeekSeconds = 90;
inline constexpr int kFieldLimit = 100;  // animals the field holds; the shop stops there

// Player levels: hearts of a level.
inline const Curve kLevelHearts{5000, 1.5, 1.02};

// Species: the curves of the normal species 0 to 21, by id.
inline const Curve kFaith{50, 0, 1.09};      // friend at half, family at twice
inline const Curve kEatAmount{10, 0, 1.12};  // produce of one meal
// At least 30, as way points reach 29; at 30 the first hour's purchases waited up to five
// minutes for acorns.
inline const Curve kMealAcorns{58, 0, 1.12};
inline constexpr double kFirstRequestTime = 8;
inline constexpr double kRequestTimeStep = 0.25;
inline constexpr double kFirstStay = 600;
inline constexpr double kStayStep = 30;
inline constexpr double kFriendBonusBase = 1;
inline constexpr double kFriendBonusStep = 0.2;
inline constexpr double kFamilyBonusFactor = 2;

// The price of a building level, relative to its level 1 price.
inline double priceFactor(int level) {
    const int fast = std::min(level, kFastPriceLevels);
    return std::pow(level, kPricePower) * std::pow(kPriceGrowth, fast - 1) *
           std::pow(kLatePriceGrowth, level - fast);
}

// The wood price of a building level, relative to its level 1 price.
inline double woodFactor(int level) {
    const int eased = std::clamp(level - kWoodEaseFrom, 0, kFastPriceLevels - kWoodEaseFrom);
    return priceFactor(level) * std::pow(kWoodEase, eased) *
           std::pow(kLateWoodEase, std::max(0, level - kFastPriceLevels));
}

// ---------------------------------------------------------------- output

struct File {
    std::string path;  // below assets/tables
    std::string text;
};

inline constexpr double kIntLimit = std::numeric_limits<int>::max();

// A whole number that fits the game's int columns.
inline std::string whole(double v, const char* what) {
    if (!(v >= 0 && v <= kIntLimit))
        throw std::runtime_error(std::string(what) + " " + std::to_string(v) + " does not fit an int");
    return std::to_string(static_cast<long long>(std::llround(v)));
}

// A number as few digits say it: whole below 1e15, else in e-notation.
inline std::string number(double v, int digits = 6) {
    char buf[64];
    if (std::fabs(v) < 1e15 && v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// Rounds to a few significant digits, so prices read well in a spreadsheet.
inline double roundTo(double v, int digits) {
    if (v <= 0) return 0;
    double unit = std::pow(10.0, std::floor(std::log10(v)) - (digits - 1));
    return std::round(v / unit) * unit;
}

// Rounded, and at least one step of the rounding above the previous value.
inline double risingRound(double v, double previous, int digits) {
    double r = roundTo(v, digits);
    if (r > previous) return r;
    double unit = previous > 0 ? std::pow(10.0, std::floor(std::log10(previous)) - (digits - 1)) : 1;
    return previous + unit;
}

class Sheet {
  public:
    explicit Sheet(std::vector<std::string> columns) : columns_(std::move(columns)) { row(columns_); }
    void row(const std::vector<std::string>& cells) {
        if (cells.size() != columns_.size()) throw std::runtime_error("row of the wrong width");
        for (size_t i = 0; i < cells.size(); ++i) text_ += (i ? "\t" : "") + cells[i];
        text_ += "\n";
    }
    const std::string& text() const { return text_; }

  private:
    std::vector<std::string> columns_;
    std::string text_;
};

inline std::string sheetList(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += n + "\n";
    return s;
}

// ---------------------------------------------------------------- buildings

inline std::vector<File> buildingTable() {
    std::vector<File> out;
    std::vector<std::string> names;
    for (size_t s = 0; s < kBuildings.size(); ++s) {
        const BuildingTuning& b = kBuildings[s];
        names.push_back(b.sheet);
        const bool skill = s == kRainSheet || s == kSakuraSheet;
        const Curve produce{b.produceBase, kProducePower, kProduceGrowth};
        const Curve cap{b.maxBase, kProducePower, kProduceGrowth};
        Sheet sheet({"level", "factor1", "need_gold", "need_wood", "factor2", "produce_per_min", "max"});
        double lastGold = 0, lastWood = 0;
        for (int level = 1; level <= kBuildingLevels; ++level) {
            double g =
                b.goldBase > 0 ? risingRound(b.goldBase * priceFactor(level), lastGold, kPriceDigits) : 0;
            double w = risingRound(b.woodBase * woodFactor(level), lastWood, kPriceDigits);
            lastGold = g;
            lastWood = w;
            double rate, limit;
            if (skill) {
                rate = level;        // a skill runs its level in minutes
                limit = level * 60;  // and so many seconds
            } else if (static_cast<int>(s) == kMineSheet) {
                rate = std::max(1.0, std::round(kMineJewels.at(level)));
                limit = std::round(cap.at(level));
            } else {
                const double rise = static_cast<int>(s) == kFarm1Sheet
                                        ? std::pow(kCarrotRise, std::max(0, level - kCarrotRiseFrom))
                                        : 1;
                rate = std::round(produce.at(level) * rise);
                limit = std::round(cap.at(level) * rise);
            }
            if (limit * 100 > kIntLimit || rate * 3 > kIntLimit)
                throw std::runtime_error(std::string(b.sheet) + ": a product of its cap leaves int");
            // factor1: hearts a second that the level adds per owned animal; factor2: where the bubble shows.
            sheet.row({std::to_string(level), whole(level * 1000.0, "factor1"), whole(g, "need_gold"),
                       whole(w, "need_wood"), whole(std::floor(limit * kBubbleShare), "factor2"),
                       whole(rate, "produce_per_min"), whole(limit, "max")});
        }
        out.push_back({std::string("home_table/") + b.sheet + ".tsv", sheet.text()});
    }
    out.push_back({"home_table/sheets", sheetList(names)});
    return out;
}

// ---------------------------------------------------------------- species

struct Species {
    const char* en;
    const char* ko;
    const char* jp;
    const char* key;  // picture names
    int fruit;        // 0 apple, 1 banana, 2 cheese, 3 watermelon, 4 tomato, 5 shrimp,
                      // 6 pineapple, 7 peanut, 8 onigiri, 9 coconut
    int rarity;
    int farmType;  // shop condition: 1 to 3 farm 1 to 3, 4 home
    int farmLevel;
};

inline constexpr int kNormalSpecies = 22;

// Ids 0 chicken, 6 dog, 17 horse and 21 cow are relied on by the game, as are
// the herds (0-1, 4-5, 6-8, 9-11) and the large bodies (20, 21, 26, 27, 29-32).
inline const std::vector<Species> kSpecies = {
    {"Chicken", "닭", "ニワトリ", "chicken", 0, 1, 1, 1},
    {"Chick", "병아리", "ヒヨコ", "chick", 0, 1, 1, 2},
    {"White Rabbit", "흰토끼", "シロウサギ", "white_rabbit", 1, 1, 1, 3},
    {"Lop Rabbit", "롭이어 토끼", "ロップイヤー", "lop_rabbit", 1, 1, 1, 5},
    {"Duck", "오리", "アヒル", "duck", 2, 1, 1, 7},
    {"Mallard", "청둥오리", "マガモ", "mallard", 2, 1, 1, 9},
    {"Shiba", "시바견", "柴犬", "shiba", 8, 2, 2, 10},
    {"Corgi", "코기", "コーギー", "corgi", 8, 2, 2, 12},
    {"Dalmatian", "달마시안", "ダルメシアン", "dalmatian", 8, 2, 2, 14},
    {"Tabby Cat", "줄무늬 고양이", "トラネコ", "tabby_cat", 7, 2, 4, 12},
    {"Calico Cat", "삼색 고양이", "ミケネコ", "calico_cat", 7, 2, 2, 12},
    {"Black Cat", "검은 고양이", "クロネコ", "black_cat", 7, 2, 4, 18},
    {"Pig", "돼지", "ブタ", "pig", 9, 2, 2, 18},
    {"Goat", "염소", "ヤギ", "goat", 3, 2, 4, 25},
    {"Sheep", "양", "ヒツジ", "sheep", 4, 3, 3, 3},
    {"Ram", "숫양", "オヒツジ", "ram", 4, 3, 3, 8},
    {"Alpaca", "알파카", "アルパカ", "alpaca", 6, 3, 3, 14},
    {"Horse", "말", "ウマ", "horse", 5, 3, 3, 20},
    {"Pony", "조랑말", "ポニー", "pony", 5, 3, 4, 40},
    {"Brown Alpaca", "갈색 알파카", "チャイロアルパカ", "brown_alpaca", 6, 3, 3, 35},
    {"Highland Cow", "하이랜드 소", "ハイランド牛", "highland_cow", 9, 3, 4, 55},
    // The cow opens the ranch, and the last quests want two of it in the family: at farm 3's
    // level 45 they came at 18:40, before their window.
    {"Dairy Cow", "젖소", "乳牛", "dairy_cow", 9, 3, 3, 50},
    // Special species, drawn for jewels or bought once every normal species has family.
    {"Fox", "여우", "キツネ", "fox", 0, 4, 4, 60},
    {"Raccoon", "라쿤", "アライグマ", "raccoon", 5, 4, 4, 62},
    {"Penguin", "펭귄", "ペンギン", "penguin", 5, 4, 4, 64},
    {"Deer", "사슴", "シカ", "deer", 3, 4, 4, 66},
    {"Bear", "곰", "クマ", "bear", 6, 5, 4, 70},
    {"Panda", "판다", "パンダ", "panda", 1, 5, 4, 72},
    {"Wolf", "늑대", "オオカミ", "wolf", 2, 4, 4, 68},
    {"Tiger", "호랑이", "トラ", "tiger", 4, 5, 4, 74},
    {"Lion", "사자", "ライオン", "lion", 2, 5, 4, 76},
    {"Giraffe", "기린", "キリン", "giraffe", 3, 5, 4, 78},
    {"Elephant", "코끼리", "ゾウ", "elephant", 7, 5, 4, 80},
};

// Specials follow the last normal species' curves, a step further on.
inline constexpr int kSpecialCurveId = 24;
inline constexpr double kSpecialStay = 900;

inline std::vector<File> speciesTable() {
    Sheet sheet({"id",
                 "name",
                 "name_kr",
                 "name_jp",
                 "icon",
                 "cardimage",
                 "maxFaith",
                 "requestTime",
                 "rarity",
                 "eatAmount",
                 "maxReward_juwel",
                 "maxReward_wood",
                 "maxReward_acorn",
                 "fruitType",
                 "remainTime",
                 "conditionFarmType",
                 "conditionFarmLv",
                 "conditionAnimalAmount",
                 "bonus_rate_1",
                 "bonus_rate_2"});
    for (int id = 0; id < static_cast<int>(kSpecies.size()); ++id) {
        const Species& s = kSpecies[id];
        const bool normal = id < kNormalSpecies;
        const int curveId = normal ? id : kSpecialCurveId;
        const double faith = 2 * std::round(kFaith.at(curveId + 1) / 2);  // even, so that half is whole
        const double acorns = std::round(kMealAcorns.at(curveId + 1));
        const double friendBonus = kFriendBonusBase + kFriendBonusStep * (normal ? id : id + s.rarity);
        const double stay = normal ? kFirstStay + kStayStep * id : kSpecialStay;
        // The shop asks for two of the species before; the count says as much.
        const int animals = normal ? 2 * id : 2 * kNormalSpecies;
        sheet.row({std::to_string(id),
                   s.en,
                   s.ko,
                   s.jp,
                   std::string("icon_") + s.key,
                   std::string("card_") + s.key,
                   whole(faith, "maxFaith"),
                   number(kFirstRequestTime + kRequestTimeStep * (normal ? id : kNormalSpecies)),
                   std::to_string(s.rarity),
                   whole(std::round(kEatAmount.at(curveId + 1)), "eatAmount"),
                   std::to_string(1 + s.rarity),
                   whole(2 * acorns, "maxReward_wood"),
                   whole(acorns, "acorns"),
                   std::to_string(s.fruit),
                   number(stay),
                   std::to_string(s.farmType),
                   std::to_string(s.farmLevel),
                   std::to_string(animals),
                   number(friendBonus, 4),
                   number(kFamilyBonusFactor * friendBonus, 4)});
    }
    return {{"animalData/species.tsv", sheet.text()}, {"animalData/sheets", sheetList({"species"})}};
}

// ---------------------------------------------------------------- prices

// Rarity of the n-th animal bought: two of each normal species in order, then specials.
inline double rarityOfAnimal(int n) {
    int id = n / 2;
    if (id < kNormalSpecies) return kSpecies[id].rarity;
    return 4.5;
}

struct Income {
    double perSecond;
    double perTap;
};

// The rates of the heart income for a player with n animals and the levels the model gives them.
inline Income modelIncome(int n) {
    double rarity = 0;
    for (int i = 0; i < n; ++i) rarity += rarityOfAnimal(i);
    const double home = std::min<double>(kBuildingLevels, 1 + kHomeLevelsPerAnimal * n);
    const double others = std::min<double>(8.0 * kBuildingLevels, 8 + kOtherLevelsPerAnimal * n);
    const double secBonus = kSecondBonusBase * std::pow(kBonusGrowth, n);
    const double tapBonus = kTapBonusBase * std::pow(kBonusGrowth, n);
    const double perTap = (3000 * rarity + 1000 * n * home + n * secBonus * 0.01) * (1 + n * tapBonus / 100);
    const double perSecond =
        (2000 * rarity + 1000 * n * others + 8 * n * secBonus * 0.01) * (1 + n * secBonus / 100);
    return {kNightBonus * perSecond, kNightBonus * perTap};
}

inline double waitSeconds(int n) {
    const double settle = kSteadyWait - (kSteadyWait - kFirstWait) * std::exp(-(n - 1) / kWaitRise);
    return settle * (1 + n / kLateWaitSpan);
}

inline std::vector<File> priceTable() {
    Sheet sheet({"amount", "price", "bonus_rate_1", "bonus_rate_2", "race", "battle", "seek"});
    double lastPrice = 0, lastRace = 0, lastBattle = 0, lastSeek = 0;
    for (int n = 0; n < kPriceRows; ++n) {
        const int owned = std::max(n, 1);  // the first animal is a gift; price row 0 as row 1
        const Income in = modelIncome(owned);
        const double price =
            risingRound((in.perSecond + kTapsPerSecond * in.perTap) * waitSeconds(owned), lastPrice, 3);
        // Past the field's limit the plays keep the full field's prices: only the family
        // quest's cows go over it, and they hardly raise the income the model expects of
        // them, so a battle came to cost more than it paid.
        const bool pastField = n > kFieldLimit;
        const double race = pastField ? lastRace : risingRound(in.perSecond * kRaceSeconds, lastRace, 3);
        const double battle =
            pastField ? lastBattle : risingRound(in.perSecond * kBattleSeconds, lastBattle, 3);
        const double seek = pastField ? lastSeek : risingRound(in.perSecond * kSeekSeconds, lastSeek, 3);
        lastPrice = price;
        lastRace = race;
        lastBattle = battle;
        lastSeek = seek;
        sheet.row({std::to_string(n), number(price, 3), number(kTapBonusBase * std::pow(kBonusGrowth, n), 5),
                   number(kSecondBonusBase * std::pow(kBonusGrowth, n), 5), number(race, 3),
                   number(battle, 3), number(seek, 3)});
    }
    return {{"animalPrice/prices.tsv", sheet.text()}, {"animalPrice/sheets", sheetList({"prices"})}};
}

// ---------------------------------------------------------------- player levels

inline std::vector<File> playerLevelTable() {
    Sheet sheet({"level", "need_heart", "total_heart", "infieldAmount"});
    double total = 0;
    for (int level = 0; level < kPlayerLevels; ++level) {
        const double need = level == 0 ? 0 : roundTo(kLevelHearts.at(level), 2);
        total += need;
        sheet.row({std::to_string(level), whole(need, "need_heart"), whole(total, "total_heart"),
                   std::to_string(5 + level / 2)});
    }
    return {{"user_level_table/user_level.tsv", sheet.text()},
            {"user_level_table/sheets", sheetList({"user_level"})}};
}

// ---------------------------------------------------------------- quests

enum Relation { Friend = 1, Family = 2 };
enum Reward { Jewels = 1, Hearts = 2 };

struct Condition {
    int species = -1;  // -1: no condition
    int relation = 0;
    int amount = 0;
};

struct Quest {
    Condition first;
    Condition second;
    Reward reward;
    int amount;
    const char* title;
};

// The quest line follows the shop's order of species; the last quests wait for the ranch.
inline const std::vector<Quest> kQuests = {
    {{0, Friend, 1}, {}, Hearts, 2000000, "A first friend"},
    {{0, Friend, 2}, {}, Hearts, 5000000, "Two chicken friends"},
    {{1, Friend, 1}, {}, Jewels, 5, "Little chick"},
    {{2, Friend, 1}, {0, Family, 1}, Hearts, 50000000, "Rabbit and a family hen"},
    {{3, Friend, 1}, {}, Jewels, 5, "Floppy ears"},
    {{4, Friend, 2}, {}, Hearts, 300000000, "Ducks on the lake"},
    {{1, Family, 1}, {5, Friend, 1}, Jewels, 10, "Chick at home"},
    {{6, Friend, 1}, {}, Hearts, 1500000000, "A loyal shiba"},
    {{7, Friend, 1}, {2, Family, 1}, Jewels, 10, "Short legs, big heart"},
    {{8, Friend, 1}, {6, Family, 1}, Jewels, 15, "Spots and a shiba"},
    {{9, Friend, 1}, {}, Jewels, 15, "Striped stroller"},
    {{10, Friend, 1}, {11, Friend, 1}, Jewels, 20, "Cat company"},
    {{12, Friend, 1}, {}, Jewels, 20, "Muddy pig"},
    {{13, Friend, 1}, {4, Family, 1}, Jewels, 20, "Goat on the hill"},
    {{14, Friend, 1}, {}, Jewels, 25, "Woolly friend"},
    {{15, Friend, 1}, {14, Family, 1}, Jewels, 25, "Curly horns"},
    {{16, Friend, 1}, {}, Jewels, 25, "Fluffy alpaca"},
    {{17, Friend, 1}, {}, Jewels, 30, "A horse of our own"},
    {{18, Friend, 1}, {17, Family, 1}, Jewels, 30, "Pony rides"},
    {{19, Friend, 1}, {}, Jewels, 30, "Brown and fluffy"},
    {{20, Friend, 1}, {}, Jewels, 35, "Highland fringe"},
    {{21, Friend, 1}, {}, Jewels, 40, "Fresh milk"},
    {{21, Family, 1}, {20, Family, 1}, Jewels, 40, "Cows at home"},
    {{21, Family, 2}, {}, Jewels, 45, "A full barn"},
    {{17, Family, 2}, {8, Family, 1}, Jewels, 50, "Ranch hands"},
};

inline std::vector<File> questTable() {
    Sheet sheet({"quest_id", "quest_con_1", "con_type_1", "quest_con_amount_1", "quest_con_2", "con_type_2",
                 "quest_con_amount_2", "quest_con_3", "con_type_3", "quest_con_amount_3", "quest_reward_type",
                 "quest_reward_amount", "quest_title", "quest_explain"});
    auto cells = [](int id, const Condition& a, const Condition& b, int reward, int amount,
                    const std::string& title, const std::string& explain) {
        return std::vector<std::string>{std::to_string(id),
                                        std::to_string(a.species),
                                        std::to_string(a.relation),
                                        std::to_string(a.amount),
                                        std::to_string(b.species),
                                        std::to_string(b.relation),
                                        std::to_string(b.amount),
                                        "-1",
                                        "0",
                                        "0",
                                        std::to_string(reward),
                                        std::to_string(amount),
                                        title,
                                        explain};
    };
    auto wanted = [](const Condition& c) {
        const char* kind = c.relation == Family ? " in the family" : (c.amount > 1 ? " friends" : " friend");
        return std::to_string(c.amount) + " " + kSpecies[c.species].en + kind;
    };
    int id = 1;
    for (const Quest& q : kQuests) {
        std::string explain = "Have " + wanted(q.first);
        if (q.second.species >= 0) explain += " and " + wanted(q.second);
        sheet.row(cells(id++, q.first, q.second, q.reward, q.amount, q.title, explain));
    }
    // The line ends on a row without conditions, which never clears.
    sheet.row(cells(id, {-1, 0, 0}, {-1, 0, 0}, 0, 0, "The island is yours", "Every quest is done"));
    return {{"quest/quests.tsv", sheet.text()}, {"quest/sheets", sheetList({"quests"})}};
}

// ---------------------------------------------------------------- all

inline std::vector<File> allTables() {
    std::vector<File> out;
    for (auto part : {speciesTable, playerLevelTable, buildingTable, questTable, priceTable})
        for (File& f : part()) out.push_back(std::move(f));
    return out;
}

}  // namespace tablegen
