// How animals come onto the field: a saved animal is respawned where it was
// left, a new one (a draw, a reward, the tutorial's first friend) appears at
// the entry and is saved at once. Every animal is a copy of its species'
// template under the field's animal parent.
#include <algorithm>
#include <cmath>

#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_components.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "screen/event_feed.h"
#include "state/codes.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// Acquisition ranges.
constexpr int kTutorialRange = GachaRange::Tutorial;
constexpr int kFreeDraw = GachaRange::FreeDraw;
constexpr int kJewelDraw = GachaRange::JewelDraw;
constexpr int kSpecialDraw = GachaRange::SpecialDraw;
constexpr int kCowReward = GachaRange::FamilyQuestCow;

constexpr int kDog = AnimalSpeciesId::Dog;
constexpr int kHorse = AnimalSpeciesId::Horse;
constexpr int kCow = AnimalSpeciesId::Cow;
constexpr int kHighestCommon = 20;  // the highest species the field's top species counts
constexpr int kKeep = -1;           // a record value that stays as it is
constexpr float kTutorialDistance = 6;
constexpr float kSamePlace = 1e-5f;  // positions closer than this are the same place

// One of `count` species from `first`, chosen by a uniform `pick` in [0, 1).
int among(int first, int count, float pick) {
    // For example, among(22, 3, 0.5) gives 22 + 1 = 23. The clamp keeps a pick of exactly 1 on the
    // last species, 24, instead of 25.
    return first + std::clamp(static_cast<int>(pick * static_cast<float>(count)), 0, count - 1);
}

// A saved position at the origin stands for none saved. Comparing squares avoids a square root.
bool unset(qe::Vec3 p) {
    return glm::dot(p, p) < kSamePlace * kSamePlace;
}

// The id is the row's index in the first sheet. Null means no data or no such row, and callers
// then fall back to 0 or an empty name.
const animalData::Param* species(int id) {
    DataManager* data = DataManager::Instance();
    if (!data || !data->entityAnimal || data->entityAnimal->sheets.empty()) return nullptr;
    const auto& list = data->entityAnimal->sheets[0].list;
    if (id < 0 || id >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(id)];
}

std::string cardOf(int id) {
    getAnimalIcon* icons = getAnimalIcon::Instance();
    return icons ? icons->GetAnimalCardSprite(id) : std::string{};
}

}  // namespace

// The result depends on the arguments alone. In the special draw r picks a tier and pick chooses
// within it, and an open mine outranks an open village. With r = 75 and pick = 0.5 the mine gives
// 28 + 1 = 29. The village alone has fixed species from r = 50 up, and r = 45 falls through to one
// of 22 to 25. An unknown range repeats lastSpecies.
int mainC::speciesForRange(int range, int lastSpecies, bool mineOpen, bool villageOpen, int r, float pick) {
    switch (range) {
        case kTutorialRange:
            return 0;
        case kFreeDraw:
            return among(0, 9, pick);
        case kJewelDraw:
            return among(0, 20, pick);
        case kCowReward:
            return kCow;
        case kSpecialDraw:
            if (mineOpen) {
                if (r >= 90) return among(31, 2, pick);
                if (r >= 70) return among(28, 3, pick);
                if (r >= 40) return among(25, 3, pick);
                return among(22, 3, pick);
            }
            if (villageOpen) {
                if (r >= 90) return 30;
                if (r >= 80) return 28;
                if (r >= 70) return 29;
                if (r >= 60) return 26;
                if (r >= 50) return 27;
            }
            return among(22, 4, pick);
        default:
            return lastSpecies;
    }
}

// Species outside these spans, such as 2, 3 or 12, have no herd; on -1 NewSetAnimalPosition leaves
// groupID as it was.
int mainC::herdOf(int species) {
    if (species >= 0 && species <= 1) return 1;
    if (species >= 4 && species <= 5) return 2;
    if (species >= 6 && species <= 8) return 3;
    if (species >= 9 && species <= 11) return 4;
    return -1;
}

std::string mainC::shownName(int id) {
    const animalData::Param* row = species(id);
    if (!row) return {};
    const std::string& lang = globalData::Instance().sysLang;
    return lang == "Japanese" ? row->name_jp : lang == "Korean" ? row->name_kr : row->name;
}

// The animalObj entry only decides whether the species may be made; the copy itself comes from the
// template file. The result is null for an id out of range, an empty entry, no engine or a failed
// load, so callers must check it.
qe::GameObject* mainC::makeAnimal(int id, qe::Vec3 at) {
    if (id < 0 || id >= static_cast<int>(animalObj.size()) || !animalObj[static_cast<size_t>(id)].get())
        return nullptr;
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return nullptr;
    // Built afresh from the species' template file (an animation's running state is not copied),
    // held inactive so the behaviour starts with the identity set by the caller.
    qe::GameObject* copy =
        engine->scenes().instantiateTemplate(world(), "animals/" + std::to_string(id), parentObj.get());
    if (!copy) return nullptr;
    copy->setActive(false);
    copy->setPosition(at);
    copy->setRotation(qe::Quat(1, 0, 0, 0));
    copy->setActive(true);
    return copy;
}

// Ids above 20 do not count: a 25 leaves the value alone, while a 12 raises a value of 9 to 12.
void mainC::raiseMaxIndex(int id) {
    globalData& g = globalData::Instance();
    if (id <= kHighestCommon && id > g.currentMaxIndex) g.currentMaxIndex = id;
}

void mainC::focusTutorial(qe::GameObject* animal) {
    globalData& g = globalData::Instance();
    if (!g.isTutorial) return;
    g.C_targetObj = animal;
    g.Select_targetObj = animal;
    g.camera_distance = kTutorialDistance;
    if (DataManager* data = DataManager::Instance()) data->Update_HeartUnit();
}

// The callback captures nothing and looks the managers up when it runs, so it does not depend on
// this object still existing.
void mainC::hookNewAnimals() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // A new record hands its serial to the animal and shows it in the bar and the feed.
    data->animalAdded = [](qe::GameObject* animal, const save::MyAnimal& record) {
        if (!animal) return;
        if (auto* m = animal->get<moveManager>()) m->animal_Unum = record.unum;
        if (animalListManager* list = animalListManager::Instance())
            list->AddAnimalID(record.unum, record.id, record.type, true, animal);
        if (eventPopManager* feed = eventPopManager::Instance())
            feed->AddAnimalID(record.unum, record.id, record.type, EventFeedCode::NewAnimal, -1, animal);
    };
}

// Rebuilds one saved animal: finds the record by serial, makes the copy, fills its moveManager,
// lists it and writes the record back. An unknown serial or a missing template ends the work
// before the record or the species flags are touched.
void mainC::SetAnimalPosition(int unum, int id, int statusType) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (statusType == Relation::Visitor) ++amountofInFiled;
    if (!data) return;
    auto it = std::find_if(data->user.myAnimals.begin(), data->user.myAnimals.end(),
                           [unum](const save::MyAnimal& a) { return a.unum == unum; });
    if (it == data->user.myAnimals.end()) return;
    const save::MyAnimal saved = *it;  // the record is rewritten below

    qe::GameObject* entry = initPos_1.get();
    qe::Vec3 savedAt = saved.lastPosition;
    // Without a saved place the entry is used, and without an entry the origin.
    animal_pos = unset(savedAt) ? (entry ? entry->position() : qe::Vec3(0)) : savedAt;
    nameofAnimal = statusType != Relation::Visitor ? saved.friendName : shownName(id);

    qe::GameObject* copy = makeAnimal(id, animal_pos);
    if (!copy) {
        qe::log::error("no template for species {}", id);
        return;
    }
    const animalData::Param* row = species(id);
    moveManager* m = copy->get<moveManager>();
    if (m) {
        m->statusType = statusType;
        m->animal_Unum = unum;
        m->animal_id = id;
        m->friendName = nameofAnimal;
        m->ImageOfAnimal = cardOf(id);
        m->faithExp = saved.faithExp;
        m->favorityFood = row ? row->fruitType : 0;
        m->battleWinCount = saved.battleWinCount;
        m->raceWinCount = saved.winCount;
        m->lastTime = saved.lastTime;
        m->remainTime = row ? row->remainTime : 0;
    }
    if (animalListManager* list = animalListManager::Instance())
        list->AddAnimalID(unum, id, statusType, false, copy);
    data->UpdateData_Animal_fruit(unum, row ? row->fruitType : 0);
    // Writes back the saved values, but with the caller's status and the position really used, so
    // an animal that had no place now has the entry's. The kKeep arguments leave five other values
    // as they stand.
    data->UpdateData_Animal(unum, saved.faithExp, saved.level, statusType, kKeep, kKeep, kKeep, kKeep, kKeep,
                            saved.lastTime, 0, 0, 0, animal_pos);
    raiseMaxIndex(id);

    if (m && row && saved.lastTime > row->remainTime) {
        // A visitor whose stay is over waits unseen in the cave until it comes back.
        m->isCave = true;
        std::vector<qe::MeshModel*> models;
        copy->getAllInChildren(models, true);
        // Only the models are switched off; the object itself stays active.
        for (qe::MeshModel* model : models) model->setEnabled(false);
        // The cave's position is first brought to the nearest point on the mesh, where an agent
        // can stand. If the cave, the navigation or the agent is missing, the animal stays where
        // it is.
        qe::NavigationSystem* nav = qe::NavigationSystem::current();
        if (qe::GameObject* cave = world().find("Position/alreadyposition_2"); cave && nav)
            if (auto point = nav->nearestPoint(cave->position()))
                if (auto* agent = copy->get<qe::NavAgent>()) agent->Warp(*point);
    }
    // This goes by the stored relation, not by statusType. A friend or family member marked -1 is
    // disabled and left out of totalFieldCount; a visitor with -1 is still counted.
    if (saved.fieldInCount == -1 && (saved.type == Relation::Friend || saved.type == Relation::Family)) {
        if (m) m->disableAnimal();
    } else {
        ++g.totalFieldCount;
    }
    if (id == kDog) g.isDog = true;
    if (id == kHorse) g.isHorse = true;
    if (id == kCow) g.isCow = true;
    focusTutorial(copy);
}

// Draws a species, places a copy and has it saved. Unlike SetAnimalPosition it has no record to
// start from, so the animal's serial arrives later, through the animalAdded callback.
void mainC::NewSetAnimalPosition(int range) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    ++g.totalFieldCount;
    ++amountofInFiled;
    qe::Random& rng = world().random();
    const bool mine = data && data->user.openMine >= 1;
    const bool village = data && data->user.openIndian >= 1;
    constexpr int kPercent = 100;
    const int r = rng.range(0, kPercent);
    // index is both input and result: a range without a rule of its own keeps the species already
    // there. r and the pick are drawn for every range, even where they are ignored.
    index = speciesForRange(range, index, mine, village, r, rng.value());
    g.gachaAninmalId = index;

    qe::GameObject* basic = world().find("Position/basicposition");
    qe::GameObject* entry = initPos_1.get();
    // In the tutorial, species 0 appears at the basic position if the scene has one; otherwise the
    // entry is used.
    qe::GameObject* at = g.isTutorial && index == 0 && basic ? basic : entry;
    animal_pos = at ? at->position() : qe::Vec3(0);

    qe::GameObject* copy = makeAnimal(index, animal_pos);
    if (!copy) {
        qe::log::error("no template for species {}", index);
        return;
    }
    const animalData::Param* row = species(index);
    moveManager* m = copy->get<moveManager>();
    if (m) {
        m->animal_id = index;
        m->statusType = range == kTutorialRange ? Relation::Friend : Relation::Visitor;
        m->friendName = shownName(index);
        m->ImageOfAnimal = cardOf(index);
        m->favorityFood = row ? row->fruitType : 0;
        m->remainTime = row ? row->remainTime : 0;
        m->isCave = false;
        if (int herd = herdOf(index); herd >= 0) m->groupID = herd;
    }
    if (range == kTutorialRange) g.tutorialAnimal = copy;
    raiseMaxIndex(index);
    if (index == kDog) g.isDog = true;
    if (index == kHorse) g.isHorse = true;
    if (index == kCow) g.isCow = true;  // a new cow opens the ranch's milk at once, not after a restart
    if (data) {
        // The hook must be in place before the record is added, or the animal would get no serial
        // from it and no entry in the bar and the feed. One already installed is kept.
        if (!data->animalAdded) hookNewAnimals();
        data->UpdateData_AddAnimal(index, range, copy);
    }
    g.gacha_targetObj = copy;
    focusTutorial(copy);
}

// Gives the record a new status and passes 0 where SetAnimalPosition passes the saved lastTime, so
// that time starts over. An unknown serial changes nothing.
void mainC::SetAnimalPosition_Return(int unum, int id, int statusType) {
    qe::log::info("return index: {}", id);
    DataManager* data = DataManager::Instance();
    if (!data) return;
    for (const save::MyAnimal& a : data->user.myAnimals)
        if (a.unum == unum) {
            data->UpdateData_Animal(unum, a.faithExp, a.level, statusType, kKeep, kKeep, kKeep, kKeep, kKeep,
                                    0, 0, 0, 0, animal_pos);
            return;
        }
}
