// The rows behind the buildings screen: what each page, skill, opening and
// play unlock reads, shows, tests and pays. The handlers are one line each
// over these rows.
#pragma once

#include <array>

#include "buildings/build_collect.h"
#include "platform/ui/label_text.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

using M = buildCollectManager;
using LabelField = qe::Ref<qe::Label> M::*;
using ButtonField = qe::Ref<qe::Button> M::*;
using ObjField = qe::ObjRef M::*;
using IntField = int M::*;

enum class Building { Home, Mine, Farm1, Farm2, Farm3, Indian };
enum class Skill { Rain, Sakura, Note };
enum class OpeningKind { Farm2, Farm3, Mine, Indian, Green };
enum class Play { Race, Battle, TotalRace };

struct BuildingPage {
    int sheet;
    int globalData::*level;
    int save::User::*saved;
    const char* nameKey;
    int globalData::*waiting;  // made and not yet collected
    float rateFactor;          // what one production step adds, from the row's rate
    const char* productKey;
    const char* rateUnitKey;  // the text after the rate: per second
    const char* rateTailKey;  // a text after the rate, or null
    LabelField name, levelText, maxText, rateText, acornText, woodText, heartText;
    IntField productMax, productRate, needAcorn, needWood;
    ObjField woodOK, woodYet, acornOK, acornYet;
    ButtonField button;
    ObjField effect, fieldEffect;
    void (*saveStep)(DataManager&);
    float globalData::*heartShare;
};

struct SkillPage {
    int sheet;
    int globalData::*level;
    int save::User::*saved;
    double globalData::*balance;
    void (*pay)(DataManager&, int price);
    void (*saveStep)(DataManager&);
    void (*shortage)(DataManager&);
    ObjField effect;
    const char* nameKey;
    LabelField name, levelText, priceText, heartText, timeText;
    IntField price;
    ButtonField button;
    float globalData::*heartShare;
    const char* durationKey;
};

// A condition of an opening with its pair of marks.
struct Condition {
    bool (*holds)(const globalData&, const save::User&);
    ObjField ok, yet;  // null: no marks
};

struct Opening {
    int save::User::*flag;
    std::array<Condition, 4> conditions;  // the first holds the price; unused ones have no test
    ButtonField button;
    ObjField opened, lock, lockFree;
    int place;
    float distance;
    int sound;
    void (*saveStep)(DataManager&);
    void (*pay)(globalData&, DataManager&);  // null: free
    ObjField fieldEffect;                    // farms: at the site
    // The three areas.
    ObjField map;  // null for the farms
    bool mapBeforeDistance;
    qe::ObjRef MenuManager::*mapButton;
    ObjField fullEffect, banner, areaFieldEffect;
    const char* endCall;
    int noticeKind;
};

struct PlayUnlock {
    int save::User::*flag;
    ButtonField button;
    ObjField lock, mark;
    const char* lockedKey;
    void (*saveStep)(DataManager&);
    bool needsVillage;
};

const BuildingPage& buildingPage(Building b);
const std::array<BuildingPage, 6>& buildingPages();
const SkillPage& skillRow(Skill s);
const std::array<SkillPage, 3>& skillPages();
const Opening& opening(OpeningKind o);
const std::array<Opening, 5>& openings();
const PlayUnlock& playUnlock(Play p);

// Small helpers shared by the screen's files.
namespace buildscreen {
std::string text(const char* key);
std::string big(double amount);
std::string grouped(long long n);  // "#,0"
void show(qe::GameObject* o, bool on);
using qe::setText;
void setInteractable(qe::Button* b, bool on);
void playSE(int effect);
MenuManager* screen(qe::World& w);
}  // namespace buildscreen
