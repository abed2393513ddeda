// Owned animals: the records made when an animal joins, the write-backs of
// its state, the counts, and whether the owned animals fulfil a quest.
#include <cmath>

#include "platform/core/utf8.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

enum Relation { Visitor = 0, Friend = 1, Family = 2, DrawnVisitor = 3 };
constexpr int kKeep = -1;  // an argument that leaves its field as it is

// Draw kinds below this, and the tutorial's own, bring a visitor; the others come from a jewel draw.
constexpr int kFirstJewelDraw = 2;
constexpr int kTutorialDraw = 4;

// A timer argument whose whole part is -1 keeps the timer.
bool keepsTimer(float lastTime) {
    return std::trunc(lastTime) == -1.0f;
}

int plus(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

}  // namespace

DataManager::MyAnimal* DataManager::animal(int unum) {
    for (MyAnimal& a : user.myAnimals)
        if (a.unum == unum) return &a;
    return nullptr;
}

void DataManager::UpdateData_AddAnimal(int id, int gachaIndex, qe::GameObject* Animalobj) {
    // One pass: serials are handed out in order, so the list holds them ascending.
    for (const MyAnimal& a : user.myAnimals)
        if (a.unum == tempid) tempid = plus(a.unum, 1);
    MyAnimal record;
    record.id = id;
    record.unum = tempid;
    bool visitor = gachaIndex < kFirstJewelDraw || gachaIndex == kTutorialDraw;
    record.type = visitor ? (record.unum == 1 ? Friend : Visitor) : DrawnVisitor;
    if (entityAnimal) {
        const animalData::Param* species = &tableRow(*entityAnimal, 0, id);
        const std::string& lang = globalData::Instance().sysLang;
        record.friendName = lang == "Japanese" ? species->name_jp
                            : lang == "Korean" ? species->name_kr
                                               : species->name;
        record.favorityFood = species->fruitType;
    }
    user.myAnimals.push_back(record);
    if (animalAdded) animalAdded(Animalobj, user.myAnimals.back());
    Save();
}

void DataManager::UpdateData_Animal(int unum, int exp, int lv, int type, int, int, int rewardType,
                                    int rewardCount, int, float lastTime, int fieldIn, int winCount,
                                    int battleWinCount, qe::Vec3 pos) {
    if (MyAnimal* a = animal(unum)) {
        if (exp != kKeep) a->faithExp = exp;
        a->type = type;
        if (lv != kKeep) a->level = lv;
        if (rewardType != kKeep) a->rewardType = rewardType;
        if (rewardCount != kKeep) a->rewardCount = rewardCount;
        if (!keepsTimer(lastTime) && !std::isnan(lastTime)) a->lastTime = lastTime;
        a->fieldInCount = plus(a->fieldInCount, fieldIn);
        if (winCount != kKeep) a->winCount = plus(a->winCount, winCount);
        if (battleWinCount != kKeep) a->battleWinCount = plus(a->battleWinCount, battleWinCount);
        a->lastPosition = pos;
    }
    Save();
}

void DataManager::UpdateData_Animal_LastTime(int unum, float lastTime, int infieldCount) {
    if (MyAnimal* a = animal(unum)) {
        if (!keepsTimer(lastTime) && !std::isnan(lastTime)) a->lastTime = lastTime;
        a->fieldInCount = infieldCount;
    }
    Save();
}

void DataManager::UpdateData_Animal_name(int unum, const std::string& name) {
    // A name is typed text: malformed bytes or control characters would spoil the stored record.
    if (MyAnimal* a = animal(unum)) a->friendName = qe::utf8::clean(name);
    Save();
}

void DataManager::UpdateData_Animal_fruit(int unum, int fruit) {
    if (MyAnimal* a = animal(unum)) a->favorityFood = fruit;
    Save();
}

int DataManager::GetAnimalCount() const {
    return static_cast<int>(user.myAnimals.size());
}

int DataManager::GetFamilyCount() const {
    return static_cast<int>(std::count_if(user.myAnimals.begin(), user.myAnimals.end(),
                                          [](auto& a) { return a.type == Family; }));
}

int DataManager::GetFriendCount() const {
    return static_cast<int>(std::count_if(user.myAnimals.begin(), user.myAnimals.end(),
                                          [](auto& a) { return a.type == Friend; }));
}

int DataManager::GetAnimalCountforPrice() const {
    return static_cast<int>(std::count_if(user.myAnimals.begin(), user.myAnimals.end(),
                                          [](auto& a) { return a.id < kNormalSpecies; }));
}

int DataManager::GetSeekCount() const {
    return user.seekWin;
}

int DataManager::GetRaceWinCount() const {
    return user.raceWin;
}

int DataManager::GetBattleWinCount() const {
    return user.battleWin;
}

double DataManager::GetDrugCount() const {
    return user.drugAmount;
}

double DataManager::GetJuwelCount() const {
    return user.juwelAmount;
}

bool DataManager::CheckQuestClear(int quest_id) const {
    constexpr int kNone = -1;
    constexpr int kNoClear = -2;  // a two-condition row with this species never clears
    if (quest_id <= 0 || !_questData || _questData->sheets.empty()) return false;
    // An animal counts for a condition when it is of the species and at least its relation, up to family.
    auto counts = [](const MyAnimal& a, int species, int lowest) {
        return species >= 0 && a.id == species && a.type >= lowest && a.type <= Family;
    };
    for (const quest_con::Param& row : _questData->sheets.front().list) {
        if (row.quest_id != quest_id || row.quest_con_1 == kNone) continue;
        bool three = row.quest_con_2 != kNone && row.quest_con_3 != kNone;
        if (!three && row.quest_con_1 == kNoClear) continue;
        int n1 = 0, n2 = 0, n3 = 0;
        for (const MyAnimal& a : user.myAnimals) {
            n1 += counts(a, row.quest_con_1, row.con_type_1);
            n2 += counts(a, row.quest_con_2, row.con_type_2);
            if (three) n3 += counts(a, row.quest_con_3, row.con_type_3);
            if (n1 >= row.quest_con_amount_1 && n2 >= row.quest_con_amount_2 &&
                (!three || n3 >= row.quest_con_amount_3))
                return true;
        }
    }
    return false;
}
