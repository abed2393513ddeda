/*
 * Checks the heart income that Update_HeartUnit works out from the herd, the building levels and
 * two bonus tables. A case fills the tables, copies its herd and one common level into the user
 * record, runs the update and reads the rates back from the shared globalData. Without bonuses a
 * tap earns 2 x (tap factor + one building share) and a second earns 2 x (second factor + eight
 * shares). As the results land in a shared record, the fixture copies it before each test and puts
 * it back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <limits>

#include "platform/core/world.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

// Test row for one species; its place in the list is the species id that animal() takes.
struct SpeciesRow {
    int rarity;
    float friendBonus, familyBonus;
};
// Test row for one herd size: a herd of one animal reads the row at index 1.
struct PriceRow {
    float tapBonus, secondBonus;
};

struct Herd {
    std::vector<save::MyAnimal> animals;
    int level = 1;  // every building and skill
};

// Type 1 is a friend and 2 a family member; types 0 and 3 earn no species bonus.
save::MyAnimal animal(int species, int type) {
    save::MyAnimal a;
    a.id = species;
    a.type = type;
    return a;
}

class HeartIncome : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        saved.emplace(globalData::Instance());
        world.createScene("main");
        data = world.create("dataManager")->add<DataManager>();
    }
    void TearDown() override {
        // Assigns into the existing record instead of replacing it, so references taken from
        // Instance() stay valid.
        globalData::Instance() = *saved;
        clearPrefs();
    }

    // The same two field names mean different things: friend and family bonus in the species
    // table, tap and per-second bonus in the price table. Each call installs fresh tables, so no
    // rows carry over from one case to the next.
    void tables(const std::vector<SpeciesRow>& species, const std::vector<PriceRow>& prices) {
        auto s = std::make_shared<animalData>();
        s->sheets.resize(1);
        for (const SpeciesRow& r : species) {
            animalData::Param p;
            p.rarity = r.rarity;
            p.bonus_rate_1 = r.friendBonus;
            p.bonus_rate_2 = r.familyBonus;
            s->sheets[0].list.push_back(p);
        }
        auto pr = std::make_shared<Entity_animal_price>();
        pr->sheets.resize(1);
        for (const PriceRow& r : prices) {
            Entity_animal_price::Param p;
            p.bonus_rate_1 = r.tapBonus;
            p.bonus_rate_2 = r.secondBonus;
            pr->sheets[0].list.push_back(p);
        }
        data->entityAnimal = s;
        data->priceAnimal = pr;
    }

    // Gives all nine buildings and skills the same level, so their shares come out equal and one
    // share is enough to work out a case.
    void run(const Herd& h) {
        auto& u = data->user;
        u.myAnimals = h.animals;
        u.homeLevel = u.farmLevel_1 = u.farmLevel_2 = u.farmLevel_3 = u.mineLevel = h.level;
        u.indianLevel = u.rainLevel = u.sakuraLevel = u.noteLevel = h.level;
        data->Update_HeartUnit();
    }

    // A copy, so that it never becomes the registered record.
    std::optional<globalData> saved;
    qe::World world;
    DataManager* data = nullptr;
};

// Hand-worked figures: rates are (base + base x bonus% x 0.01f) x 2.
TEST_F(HeartIncome, WorkedFiguresHold) {
    // 0.01f widened to double is slightly below 0.01. Using it here gives the expected figures the
    // same rounding, which the tap check needs because it allows only a few units in the last
    // place.
    const double c = static_cast<double>(0.01f);
    struct Case {
        const char* name;
        std::vector<SpeciesRow> species;
        std::vector<PriceRow> prices;
        Herd herd;
        double perTap, perSecond;
        float tapBonus, secondBonus;
    };
    // In these cases n animals of rarity r at level v give factors of 3000 x r x n and 2000 x r x
    // n, and a share of 1000 x n x v. The family case has r = 2, so a tap starts from 6000 + 1000
    // = 7000 and a second from 4000 + 8 x 1000 = 12000. The friend case adds 10 + 2 = 12% to 4000,
    // about 4480, and doubling gives about 8960.
    const Case cases[] = {
        {"no animals", {{1, 0, 0}}, {{0, 0}, {0, 0}}, {{}, 5}, 0, 0, 0, 0},
        {"one visitor of rarity 1", {{1, 0, 0}}, {{0, 0}, {0, 0}}, {{animal(0, 0)}}, 8000, 20000, 0, 0},
        // A friend adds its bonus once; the price row of one animal adds its own.
        {"a friend",
         {{1, 10, 99}},
         {{0, 0}, {2, 0}},
         {{animal(0, 1)}},
         2 * (4000 + 4000 * 12.0 * c),
         2 * (10000 + 10000 * 10.0 * c),
         12,
         10},
        // The price row's per-second bonus also adds N x bonus x 0.01 to every building.
        {"a price row's per-second bonus",
         {{1, 0, 0}},
         {{0, 0}, {0, 50}},
         {{animal(0, 0)}},
         2 * 4000.5,
         2 * (10004 + 10004 * 50.0 * c),
         0,
         50},
        // A family member counts its species' family bonus twice.
        {"a family member",
         {{2, 99, 5}},
         {{0, 0}, {0, 0}},
         {{animal(0, 2)}},
         2 * (7000 + 7000 * 10.0 * c),
         2 * (12000 + 12000 * 10.0 * c),
         10,
         10},
        {"guests add no species bonus",
         {{1, 50, 50}},
         {{0, 0}, {0, 0}, {0, 0}},
         {{animal(0, 0), animal(0, 3)}},
         2 * (6000 + 2000),
         2 * (4000 + 8 * 2000),
         0,
         0},
        {"levels scale the buildings",
         {{1, 0, 0}},
         {{0, 0}, {0, 0}},
         {{animal(0, 0)}, 7},
         2 * (3000 + 7000),
         2 * (2000 + 8 * 7000),
         0,
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tables(k.species, k.prices);
        run(k.herd);
        const globalData& g = globalData::Instance();
        EXPECT_DOUBLE_EQ(g.heartUnitCount_Click, k.perTap);
        // The tolerance is relative, so an expected 0 must be met exactly.
        EXPECT_NEAR(g.heartUnitCount, k.perSecond, k.perSecond * 1e-6);
        EXPECT_FLOAT_EQ(g.heartUnitBonus_Click, k.tapBonus);
        EXPECT_FLOAT_EQ(g.heartUnitBonus, k.secondBonus);
    }
}

// Reads the parts behind the 8000 and 20000 of the one-visitor case: 3000 + 1000 and 2000 + 8 x
// 1000, each sum doubled.
TEST_F(HeartIncome, OneVisitorGivesTheBuildingSharesAndFactors) {
    tables({{1, 0, 0}}, {{0, 0}, {0, 0}});
    run({{animal(0, 0)}});
    const globalData& g = globalData::Instance();
    EXPECT_EQ(data->factor_tap, 3000);
    EXPECT_EQ(data->factor_second, 2000);
    for (float share :
         {g.heartUnit_home, g.heartUnit_farm_1, g.heartUnit_farm_2, g.heartUnit_farm_3, g.heartUnit_mine,
          g.heartUnit_indian, g.heartUnit_rain, g.heartUnit_sakura, g.heartUnit_note})
        EXPECT_EQ(share, 1000.0f);
}

TEST_F(HeartIncome, ExtremeDataStaysFiniteCappedAndNeverWraps) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<SpeciesRow> species;
        std::vector<PriceRow> prices;
        Herd herd;
        double perTap, perSecond;
    };
    const double cap = DataManager::kMaxHeartRate * 2;
    // In the first case the family bonus of 3e38 counts twice, and 6e38 is beyond a float's
    // largest value of about 3.4e38. In the last, both unknown ids count with rarity 1, so a tap
    // earns 2 x (6000 + 2000) = 16000.
    const Case cases[] = {
        // Past the cap before doubling: exactly twice the cap.
        {"a bonus past single precision", {{1, 0, 3e38f}}, {{0, 0}, {0, 0}}, {{animal(0, 2)}}, cap, cap},
        // A base of 0 under an infinite bonus would be NaN.
        {"no base, infinite bonus", {{0, inf, inf}}, {{0, 0}, {0, 0}}, {{animal(0, 1)}, 0}, 0, 0},
        {"a bonus that is no number", {{1, nan, nan}}, {{0, 0}, {0, 0}}, {{animal(0, 1)}, 1}, 0, 0},
        // 30000 x 100 x 1000 leaves an int; the share keeps its size instead of wrapping negative.
        {"level 30000 with 100 animals",
         {{1, 0, 0}},
         {{0, 0}},
         {std::vector<save::MyAnimal>(100, animal(0, 0)), 30000},
         2 * static_cast<double>(300000.0f + 3e9f),
         2 * static_cast<double>(200000.0f + 8 * 3e9f)},
        // Unknown species and a herd past the price table read their last rows.
        {"unknown species, short price table",
         {{1, 0, 0}},
         {{0, 0}},
         {{animal(999, 0), animal(-4, 0)}},
         2 * 8000,
         2 * (4000 + 8 * 2000)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tables(k.species, k.prices);
        run(k.herd);
        const globalData& g = globalData::Instance();
        EXPECT_FALSE(std::isnan(g.heartUnitCount_Click));
        EXPECT_FALSE(std::isnan(g.heartUnitCount));
        EXPECT_NEAR(g.heartUnitCount_Click, k.perTap, k.perTap * 1e-6);
        EXPECT_NEAR(g.heartUnitCount, k.perSecond, k.perSecond * 1e-6);
        // A share of 3e9 wrapped to 32 bits would read about -1.29e9, which this check catches.
        EXPECT_GE(g.heartUnit_home, 0);
    }
}

}  // namespace
