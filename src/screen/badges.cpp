// The badges: small marks on the buttons of the screen that say something can
// be done behind them. The animal shop has a species the notes can buy, the
// mission board a reward to claim (with a mark on the tab that holds it), the
// buildings screen something to open, level up or unlock. They are worked out
// once a second from the live balances, the save and the tables, and only show:
// they change no balance.
#include <algorithm>

#include "missions/mission_rules.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using User = save::User;

double priceOfNextAnimal(const DataManager& data) {
    if (!data.priceAnimal) return 0;
    return tableRow(*data.priceAnimal, 0, data.GetAnimalCountforPrice()).price;
}

// The saved level a species waits for in the shop, by its kind: farms 1 to 3, then the home.
int User::*shopCondition(int kind) {
    constexpr int User::*kLevels[] = {&User::farmLevel_1, &User::farmLevel_2, &User::farmLevel_3,
                                      &User::homeLevel};
    return kind >= 1 && kind <= 4 ? kLevels[kind - 1] : nullptr;
}

// A level that a rule reads counts as 1 before the first level-up is saved.
int levelOf(globalData& g, int globalData::*level) {
    if (g.*level == 0) g.*level = 1;
    return g.*level;
}

// What pays for a level-up in the buildings screen.
enum class Cost { AcornsAndWood, Carrots, Wood, Herbs };
struct LevelUp {
    BuildSheetIndex sheet;
    int globalData::*level;
    int User::*open;  // the building must be open; null for those open from the start
    Cost cost;
};
// In the order they are tried; the note skill is priced from the sakura sheet.
const LevelUp kLevelUps[] = {
    {BuildSheetIndex::Home, &globalData::homeLv, nullptr, Cost::AcornsAndWood},
    {BuildSheetIndex::Mine, &globalData::mineLv, &User::openMine, Cost::AcornsAndWood},
    {BuildSheetIndex::Farm1, &globalData::farmLv_1, nullptr, Cost::AcornsAndWood},
    {BuildSheetIndex::Farm2, &globalData::farmLv_2, &User::openFarm_2, Cost::AcornsAndWood},
    {BuildSheetIndex::Farm3, &globalData::farmLv_3, &User::openFarm_3, Cost::AcornsAndWood},
    {BuildSheetIndex::Indian, &globalData::indianLv, &User::openIndian, Cost::AcornsAndWood},
    {BuildSheetIndex::Rain, &globalData::rainLv, nullptr, Cost::Carrots},
    {BuildSheetIndex::Sakura, &globalData::sakuraLv, nullptr, Cost::Wood},
    {BuildSheetIndex::Sakura, &globalData::noteLv, &User::openIndian, Cost::Herbs},
};

bool affords(const globalData& g, const buildData::Param& next, Cost cost) {
    switch (cost) {
        case Cost::AcornsAndWood:
            return g.acornCount >= next.need_gold && g.woodCount >= next.need_wood;
        case Cost::Carrots:
            return g.farmFood_Remain_1 >= next.need_wood;
        case Cost::Wood:
            return g.woodCount >= next.need_wood;
        case Cost::Herbs:
            return g.drugCount >= next.need_wood;
    }
    return false;
}

}  // namespace

void MenuManager::showMark(const qe::ObjRef& mark, bool on) {
    if (qe::GameObject* o = mark.get(); o && o->activeSelf() != on) o->setActive(on);
}

// The shop's "new species" flag: the first normal species in table order that
// the farms and the herd allow, that is not owned yet and that the saved notes
// can buy. Only the shop clears it.
void MenuManager::InitNewMark() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (!data->entityAnimal || data->entityAnimal->sheets.empty()) return;
    const User& u = data->user;
    const int owned = data->GetAnimalCount();
    bool farmAllows = false;  // a row of another kind keeps the verdict of the row before
    for (const animalData::Param& row : data->entityAnimal->sheets.front().list) {
        if (row.id >= DataManager::kNormalSpecies) continue;
        if (int User::*level = shopCondition(row.conditionFarmType))
            farmAllows = u.*level >= row.conditionFarmLv;
        if (owned < row.conditionAnimalAmount || !farmAllows) continue;
        const bool ownsOne =
            std::ranges::any_of(u.myAnimals, [&](const save::MyAnimal& a) { return a.id == row.id; });
        g.animalBuyPrice = priceOfNextAnimal(*data);
        if (!ownsOne && u.myLevel_exp >= g.animalBuyPrice) {
            g.isNewMarkForAnimalBuy = true;
            return;
        }
    }
}

void MenuManager::refreshShopMark() {
    const globalData& g = globalData::Instance();
    const bool somethingNew = !g.isNewMarkforAnimalBuy_list.empty() || g.isNewMarkForAnimalBuy;
    showMark(newMarkforAnimalBuy,
             somethingNew && g.userLv_TotalExp >= priceOfNextAnimal(*DataManager::Instance()));
}

// Each tab's mark says whether that tab holds a reward now; the board's button
// is marked when any tab is.
void MenuManager::InitNewMark_Mission() {
    const missions::TabsReady ready = missions::tabsReady();
    showMark(newMarkforDaily, ready.daily);
    showMark(newMarkforTotalAchieve, ready.achievements);
    showMark(newMarkforQuest, ready.quests);
    showMark(newMarkforMission, ready.any());
}

bool MenuManager::buildingReady() const {
    globalData& g = globalData::Instance();
    const DataManager* data = DataManager::Instance();
    const User& u = data->user;
    const bool village = u.openIndian >= 1;
    // Areas that can be opened.
    if (u.openFarm_2 == 0 && g.farmFood_Remain_1 >= openNeedCarrotForFarm2 &&
        levelOf(g, &globalData::farmLv_1) >= openNeedFarm1LvForFarm2)
        return true;
    if (u.openFarm_3 == 0 && g.farmFood_Remain_2 >= openNeedMushForFarm3 &&
        levelOf(g, &globalData::farmLv_2) >= openNeedFarm2LvForFarm3)
        return true;
    if (u.openMine == 0 && g.farmFood_Remain_3 >= openNeedStrawForMine &&
        levelOf(g, &globalData::farmLv_3) >= openNeedFarm3LvForMine && village && g.isHorse)
        return true;
    if (!village && g.woodCount >= openNeedWoodForIndian &&
        levelOf(g, &globalData::homeLv) >= openNeedHomeLvForIndian && g.isDog)
        return true;
    // Level-ups: row L of a sheet prices the step from level L.
    if (const buildData* table = data->_buildData.get())
        for (const LevelUp& r : kLevelUps) {
            if (r.open && u.*r.open < 1) continue;
            const int level = levelOf(g, r.level);
            if (affords(g, tableRow(*table, static_cast<int>(r.sheet), level - 1), r.cost)) return true;
        }
    // Plays that can be unlocked.
    if (g.juwelCount >= openRacePrice && u.openRace == 0 && village) return true;
    if (g.juwelCount >= openBattlePrice && u.openBattle == 0) return true;
    return g.juwelCount >= openTotalRacePrice && u.openTotalRace == 0 && village;
}

void MenuManager::InitNewMark_BuildCollect() {
    showMark(newMarkforBuildCollect, buildingReady());
}

void MenuManager::describeBadges(qe::TypeBuilder<MenuManager>& t) {
    t.field("newMarkforAnimalBuy", &MenuManager::newMarkforAnimalBuy)
        .field("newMarkforMission", &MenuManager::newMarkforMission)
        .field("newMarkforDaily", &MenuManager::newMarkforDaily)
        .field("newMarkforTotalAchieve", &MenuManager::newMarkforTotalAchieve)
        .field("newMarkforQuest", &MenuManager::newMarkforQuest)
        .field("newMarkforBuildCollect", &MenuManager::newMarkforBuildCollect)
        .handler("InitNewMark", &MenuManager::InitNewMark)
        .handler("InitNewMark_Mission", &MenuManager::InitNewMark_Mission)
        .handler("InitNewMark_BuildCollect", &MenuManager::InitNewMark_BuildCollect);
}
