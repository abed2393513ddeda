// The left menu's weather skills, collect-all and feed-all. A skill costs
// nothing and runs for its level in minutes; its timer on the button counts
// it down and rests the button afterwards.
#include "buildings/crop_plots.h"
#include "buildings/production_sites.h"
#include "buildings/skill_timers.h"
#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/event_script_calls.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

void show(const qe::ObjRef& o) {
    if (qe::GameObject* g = o.get()) g->setActive(true);
}
coolTimeManager* timerOn(const qe::ObjRef& button) {
    qe::GameObject* o = button.get();
    return o ? o->get<coolTimeManager>() : nullptr;
}
// The harvest of a plot or site, exactly as a tap on it would take it.
void collect(const qe::ObjRef& building, std::string_view component) {
    named::call(named::component(building.get(), component), "On_Click_Get");
}
// A plot or site is ready while its bubble offers the harvest.
template <class Site>
bool offers(const qe::ObjRef& building) {
    qe::GameObject* o = building.get();
    Site* site = o ? o->get<Site>() : nullptr;
    qe::GameObject* bubble = site ? site->displayObj.get() : nullptr;
    return bubble && bubble->activeSelf();
}

}  // namespace

void MenuManager::On_Click_Rain() {
    globalData& g = globalData::Instance();
    if (g.isRainSkill) return;
    int level = g.rainLv;
    g.isRainSkill = true;
    if (coolTimeManager* timer = timerOn(rainBtn)) timer->ResetCooltime(static_cast<float>(level) * 60.0f);
    show(rainObj);
    playSound(Sfx::RainSkill);
}

void MenuManager::On_Click_Sakura() {
    globalData& g = globalData::Instance();
    if (g.isSakuraSkill) return;
    int level = g.sakuraLv;
    g.isSakuraSkill = true;
    if (coolTimeManager* timer = timerOn(sakuraBtn)) timer->ResetCooltime(static_cast<float>(level) * 60.0f);
    show(sakuraObj);
    playSound(Sfx::SakuraSkill);
}

void MenuManager::On_Click_IndianNoteStart() {
    globalData& g = globalData::Instance();
    if (g.isIndianNote || DataManager::Instance()->user.openIndian == 0) return;
    int level = g.noteLv;
    g.isIndianNote = true;
    coolTimeManager* timer = timerOn(indianNoteObj);
    if (timer) timer->ResetCooltime(static_cast<float>(level) * 60.0f);
    show(indianNoteEffectObj);
    if (timer) timer->ActiveNoteEff();
    playSound(Sfx::NoteSkill);
}

void MenuManager::On_Click_TotalGet() {
    if (globalData::Instance().isTutorial) return;
    collect(farmBuild_1, "displayManager");
    collect(farmBuild_2, "displayManager");
    collect(farmBuild_3, "displayManager");
    collect(homeBuild, "farmManager");
    collect(indianBuild, "farmManager");
}

void MenuManager::CollectReady() {
    if (globalData::Instance().isTutorial) return;
    for (const qe::ObjRef* plot : {&farmBuild_1, &farmBuild_2, &farmBuild_3})
        if (offers<displayManager>(*plot)) collect(*plot, "displayManager");
    for (const qe::ObjRef* site : {&homeBuild, &indianBuild})
        if (offers<farmManager>(*site)) collect(*site, "farmManager");
}

void MenuManager::On_Click_TotalFood() {
    if (globalData::Instance().isTutorial) return;
    startRoutine(ie_On_Click_TotalFood());
}

qe::Routine MenuManager::ie_On_Click_TotalFood() {
    animalListManager* list = animalListManager::Instance();
    if (!list) co_return;
    // A copy of the list as it stands: when animals come or go meanwhile, the walk stops there.
    std::vector<qe::ObjRef> animals = list->fieldAnimalObj;
    for (const qe::ObjRef& a : animals) {
        list = animalListManager::Instance();
        if (!list || list->fieldAnimalObj != animals) co_return;
        qe::GameObject* o = a.get();
        moveManager* m = o ? o->get<moveManager>() : nullptr;
        if (!m || !m->isRequest) continue;
        m->On_Click_Request();
        co_await qe::seconds(kFeedAllStepSeconds);
    }
}
