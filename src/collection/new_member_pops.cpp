/*
 * Looks up species data, formats bonuses and steers the camera and the collection list on behalf
 * of the animal cards. speciesName goes through speciesRow, and lookAt asks playRuns before it
 * touches anything. No result is cached here: calls read the current shared state, and a missing
 * table, hub or panel gives null, empty text or no action.
 */
#include "collection/new_member_pops.h"

#include <fmt/format.h>

#include "field/event_script.h"
#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace newMemberCard {

std::string bonusText(float percent) {
    // The shortest form that reads back as the same float: 5, 2.5, 1.2.
    return fmt::format("{}% UP", percent);
}

const animalData::Param* speciesRow(int species) {
    const DataManager* data = DataManager::Instance();
    if (!data || !data->entityAnimal || data->entityAnimal->sheets.empty()) return nullptr;
    const auto& rows = data->entityAnimal->sheets[0].list;
    // The species id is a position in the sheet: with 40 rows, 0 to 39 are valid, while -1 and 40
    // give null.
    if (species < 0 || species >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(species)];
}

std::string speciesName(int species) {
    const animalData::Param* row = speciesRow(species);
    if (!row) return {};
    const std::string& lang = globalData::Instance().sysLang;
    // Languages other than Japanese and Korean all take the plain name column.
    return lang == "Japanese" ? row->name_jp : lang == "Korean" ? row->name_kr : row->name;
}

bool playRuns() {
    const globalData& g = globalData::Instance();
    return g.isRace || g.isBattle || g.isHideSeek || g.isTotalRace;
}

void lookAt(qe::GameObject* animal, bool select) {
    if (playRuns() || !animal) return;
    if (EventScript* hub = EventScript::Find()) hub->ESCameraMove(animal);
    // Selection does not depend on the hub: it happens even when none was found to move the
    // camera.
    if (select) globalData::Instance().Select_targetObj = animal;
}

void refreshFriendList() {
    qe::Engine* engine = qe::Engine::current();
    qe::GameObject* screen = engine ? engine->world().find("Canvas/script") : nullptr;
    MenuManager* menu = screen ? screen->get<MenuManager>() : nullptr;
    qe::GameObject* panel = menu ? menu->collectAnimalPop.get() : nullptr;
    qe::GameObject* script = panel ? panel->child("script") : nullptr;
    qe::Component* list = script ? script->component("animalCollectManager") : nullptr;
    // A gap anywhere along the chain above ends here as null and does nothing.
    if (list && list->type().handler("friendAnimalList")) list->call("friendAnimalList");
}

}  // namespace newMemberCard
