// Adopting animals: through the show at the cave (the shop's first tab) or at
// once (its second tab). A bought animal is placed like a new one, at the cave
// entry, saved before the price is taken.
#include "field/animal/move_manager.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "screen/menu_manager.h"
#include "state/animal_icons.h"
#include "state/codes.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
constexpr int kHighestCommon = 20;  // the highest species the field's top species counts
constexpr int kBoughtRange = 0;     // a purchase saves a plain visitor (a friend when it is the first)
}  // namespace

void mainC::On_Click_NormalBuy(int id) {
    globalData::Instance().buyAnimalIndex = id;
    if (qe::GameObject* s = world().find("Canvas/script"))
        if (MenuManager* mm = s->get<MenuManager>()) mm->BuyAnimal();
}

qe::GameObject* mainC::placeBought(int id, bool anySpeciesRaisesTop) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    ++g.totalFieldCount;
    ++amountofInFiled;
    qe::log::info("amountofInFiled: {}index: {}", amountofInFiled, id);
    qe::GameObject* entry = initPos_1.get();
    animal_pos = entry ? entry->position() : qe::Vec3(0);
    qe::GameObject* copy = makeAnimal(id, animal_pos);
    if (!copy) {
        qe::log::error("no template for species {}", id);
        return nullptr;
    }
    if (moveManager* m = copy->get<moveManager>()) {
        m->animal_id = id;
        m->statusType = Relation::Visitor;
        m->friendName = shownName(id);
        if (getAnimalIcon* icons = getAnimalIcon::Instance())
            m->ImageOfAnimal = icons->GetAnimalCardSprite(id);
        if (data && data->entityAnimal && !data->entityAnimal->sheets.empty() &&
            id < static_cast<int>(data->entityAnimal->sheets[0].list.size())) {
            const animalData::Param& row = data->entityAnimal->sheets[0].list[static_cast<size_t>(id)];
            m->favorityFood = row.fruitType;
            m->remainTime = row.remainTime;
        }
        m->isCave = false;
        if (int herd = herdOf(id); herd >= 0) m->groupID = herd;
    }
    if (anySpeciesRaisesTop) {
        if (id > g.currentMaxIndex) g.currentMaxIndex = id;
    } else if (id <= kHighestCommon) {
        raiseMaxIndex(id);
    }
    // Like every new cow, a bought one opens the ranch's milk at once, not after a restart.
    if (id == AnimalSpeciesId::Cow) g.isCow = true;
    if (data) {
        if (!data->animalAdded) hookNewAnimals();
        data->UpdateData_AddAnimal(id, kBoughtRange, copy);
    }
    return copy;
}

void mainC::payPrice() {
    globalData& g = globalData::Instance();
    if (g.userLv_TotalExp < g.animalBuyPrice) return;
    g.userLv_TotalExp -= g.animalBuyPrice;
    DataManager* data = DataManager::Instance();
    data->UpdateData_heartAmount(g.userLv_TotalExp);
    g.heartUnitStr = data->ReturnNumber2Char(g.userLv_TotalExp);
}

void mainC::OnBuyAnimal(int id) {
    globalData& g = globalData::Instance();
    index = id;
    qe::GameObject* copy = placeBought(id, false);
    if (!copy) return;
    payPrice();
    if (id == AnimalSpeciesId::Dog) g.isDog = true;
    if (id == AnimalSpeciesId::Horse) g.isHorse = true;
    g.gacha_targetObj = copy;
}

void mainC::On_Click_BuyAnimal(int id) {
    globalData& g = globalData::Instance();
    if (g.userLv_TotalExp < g.animalBuyPrice) return;
    if (!placeBought(id, false)) return;
    payPrice();
    if (id == AnimalSpeciesId::Cow) {
        DataManager* data = DataManager::Instance();
        data->UpdateData_CowCount(data->user.cowCount + 1);
    }
}

void mainC::On_Click_BuyAnimal_juwel(int id) {
    globalData& g = globalData::Instance();
    if (g.juwelCount < g.animalBuyPrice) return;
    placeBought(id, true);
}
