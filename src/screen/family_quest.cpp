/*
 * Ticks off, in one pass over the owned animals, each normal species that has a family member;
 * duplicates tick the same slot, and a nonzero familyQuestClear refuses at once.
 */
#include "screen/family_quest.h"

#include <algorithm>
#include <array>

#include "field/animal/move_manager.h"
#include "state/data_manager.h"

bool familyQuestPayable(const save::User& user) {
    if (user.familyQuestClear != 0) return false;
    std::array<bool, DataManager::kNormalSpecies> family{};
    for (const save::MyAnimal& a : user.myAnimals)
        if (a.type == Relation::Family && a.id >= 0 && a.id < DataManager::kNormalSpecies)
            family[static_cast<size_t>(a.id)] = true;
    return std::ranges::all_of(family, [](bool f) { return f; });
}
