/*
 * Fills one row of the family quest from the player's saved animals and adds the row to a shared
 * total when its species has a member in the family.
 */
#include "missions/family_quest_row.h"

#include <algorithm>

#include "collection/new_member_pops.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
// The animal type that marks a family member; familySpeciesCount in the mission rules tests for
// the same value.
constexpr int kFamily = 2;
}

void animalCollectUI_quest::InitQuest_all(int id) {
    if (qe::Image* icon = m_icon.get())
        if (getAnimalIcon* lookup = getAnimalIcon::Instance())
            showPicture(*icon, lookup->GetAnimalIconSprite(id));
    if (qe::Label* name = m_name.get()) name->text = newMemberCard::speciesName(id);
    const auto& mine = DataManager::Instance()->user.myAnimals;
    isShow = std::any_of(mine.begin(), mine.end(),
                         [id](const save::MyAnimal& a) { return a.id == id && a.type == kFamily; });
    // Adds to the total and never sets it, so the total must be zeroed before a list is filled and
    // each row filled once. The dark colour is likewise never undone here.
    if (isShow)
        ++globalData::Instance().familyQuestCount;
    else if (qe::Image* icon = m_icon.get())
        icon->color = kMissing;
    if (qe::GameObject* have = m_have.get()) have->setActive(isShow);
}

void animalCollectUI_quest::describe(qe::TypeBuilder<animalCollectUI_quest>& t) {
    t.field("m_icon", &animalCollectUI_quest::m_icon)
        .field("m_lock", &animalCollectUI_quest::m_lock)
        .field("m_name", &animalCollectUI_quest::m_name)
        .field("m_have", &animalCollectUI_quest::m_have)
        .field("isShow", &animalCollectUI_quest::isShow)
        .handler("InitQuest_all", &animalCollectUI_quest::InitQuest_all);
}

QE_COMPONENT(animalCollectUI_quest);
