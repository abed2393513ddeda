/*
 * Waits for the saved game to finish loading, then turns the optional island areas on or off by
 * its opening flags.
 */
#include "screen/map_manager.h"

#include "state/data_manager.h"
#include "state/global_data.h"

void mapManager::Start() {
    startRoutine(InitMap());
}

qe::Routine mapManager::InitMap() {
    co_await qe::until([] { return globalData::Instance().isCompletedData; });
    showOpened();
}

void mapManager::showOpened() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const DataManager::User& u = data->user;
    // A flag of 0 hides the part and 1 or more shows it; an empty reference is skipped.
    if (qe::GameObject* o = IndianMap.get()) o->setActive(u.openIndian >= 1);
    if (qe::GameObject* o = MineMap.get()) o->setActive(u.openMine >= 1);
    if (qe::GameObject* o = GreenMap.get()) o->setActive(u.openGreen >= 1);
}

void mapManager::describe(qe::TypeBuilder<mapManager>& t) {
    t.field("IndianMap", &mapManager::IndianMap)
        .field("MineMap", &mapManager::MineMap)
        .field("GreenMap", &mapManager::GreenMap);
}
QE_COMPONENT(mapManager);
