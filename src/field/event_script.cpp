/*
 * Drives the field from touches and time. Each frame Update pays a new tap, casts it into the
 * field unless it lies on the interface, then runs the one-second income and moves the marker; a
 * false from castTap ends the frame early. Income and counters live in globalData and are passed
 * on to DataManager, while race and battle state is read and written by field name on the animals'
 * move managers. Effects come from the pools and are skipped when none can be had; the heart
 * income does not depend on them.
 */
#include "field/event_script.h"

#include "state/codes.h"

#include "field/camera_controller.h"
#include "field/click_objects.h"
#include "field/event_script_calls.h"
#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"
#include "state/text_manager.h"

namespace {

// Note numbers for playNote, one per tap. The length is fixed in the header: too many entries do
// not compile, while missing ones become 0, which playNote leaves silent.
constexpr std::array<int, EventScript::kMelody1Length> kMelody1 = {
    8,  8,  12, 12, 13, 13, 12, 11, 11, 10, 10, 9,  9,  8,  12, 12, 11, 11, 10, 10, 9,
    12, 12, 11, 11, 10, 10, 9,  8,  8,  12, 12, 13, 13, 12, 11, 11, 10, 10, 9,  9,  8};
constexpr std::array<int, EventScript::kMelody2Length> kMelody2 = {
    12, 10, 11, 12, 10, 11, 12, 5, 6, 7, 8, 9, 10, 11, 10, 8, 9, 10, 3, 4, 5, 6, 5, 4, 5,  8, 7, 8, 6,
    8,  7,  6,  5,  4,  5,  4,  3, 4, 5, 6, 7, 8,  6,  8,  7, 8, 7,  6, 7, 8, 9, 8, 9, 10, 7, 8, 8};

constexpr int kSilentTaps = 0, kTapSoundMelody1 = 1, kTapSoundMelody2 = 2, kTapSoundPlain = 3;
constexpr int kLowNotesEnd = 3, kHighNotesEnd = 15, kNoteSoundBase = 100;
constexpr int kTurboDrawRange = 10, kTurboDrawFrom = 5;
constexpr float kRayLength = 100000;  // the whole field and far beyond

// The building cards a tap on a building opens, by tag.
struct BuildingTag {
    const char* tag;
    int save::User::*opened;  // null: always open
    const char* trace;
    int kind;
};
constexpr BuildingTag kBuildings[] = {
    {"buildHome", nullptr, "home", BuildInfoKind::Home},
    {"buildFarm1", nullptr, "farm1", BuildInfoKind::Farm1},
    {"buildFarm2", &save::User::openFarm_2, "farm2", BuildInfoKind::Farm2},
    {"buildFarm3", &save::User::openFarm_3, "farm3", BuildInfoKind::Farm3},
    {"buildIndian", &save::User::openIndian, "indian", BuildInfoKind::Indian},
    {"buildMine", &save::User::openMine, "mine", BuildInfoKind::Mine},
    {"buildRanch", &save::User::openGreen, "ranch", BuildInfoKind::Ranch},
};

ObjectPoolManager* pools() {
    return ObjectPoolManager::GetInstance();
}

void playSE(int index) {
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(index);
}

bool isAnimal(const qe::GameObject* o) {
    return o && o->tag == "animal";
}

}  // namespace

EventScript* EventScript::Find() {
    qe::World* w = qe::World::current();
    if (!w) return nullptr;
    qe::GameObject* o = w->find(kObjectName);
    return o ? o->get<EventScript>() : nullptr;
}

// The glide speed is set here because its field starts at 0, at which a glide would never advance.
EventScript::EventScript() : musicSE_1(kMelody1), musicSE_2(kMelody2), speed(kGlideSpeed) {}

void EventScript::Start() {
    currentMusicClickIndex = 0;
    isPower = false;
    isSelectAnimal = false;
    selectObj = {};
    old_selectObj = {};
    if (qe::GameObject* card = inforCard.get()) card->setActive(false);
    if (qe::GameObject* o = world().find("Canvas/script")) MM = o->component("MenuManager");
    if (qe::GameObject* o = world().find("Camera/RTSCamera")) CCM = o->get<cameraControllerManager>();
    if (qe::GameObject* o = world().find("mainManager")) MC = o->component("mainC");
    fTime = 0;
    setPlayCaption("ANIMALCOLLECT_Play");
}

void EventScript::Update() {
    globalData& g = globalData::Instance();
    // During a gacha or before loading ends nothing below runs, so the passive income and the
    // daily play time stand still too.
    if (g.isGacha || !g.isLoad) return;
    cardSteps();
    qe::Engine* engine = qe::Engine::current();
    if (engine) {
        const qe::Input& in = engine->input();
        if (in.touchCount() > 0 && in.touch(0).phase == qe::TouchPhase::Began) {
            const qe::Vec2 point = in.touch(0).position;
            // Paid before the interface check, so a touch on a button earns hearts as well. Only
            // the first finger counts, and only in the frame it lands.
            tapSteps(point);
            // A touch on a card or a button is that control's; only a touch on the field picks.
            if (!engine->ui().isPointOverUi(point) && !castTap(point)) return;
        }
    }
    oneSecondStep();
    markerSteps();
}

void EventScript::storeDaily() {
    const globalData& g = globalData::Instance();
    if (DataManager* data = DataManager::Instance())
        data->UpdateData_userDailyAmount(g.dailyHeartClick, g.dailyRequestClick,
                                         static_cast<int>(g.dailyPlayTime), g.dailyGetFarm,
                                         g.dailyAdviewCount);
}

void EventScript::placeOnInterface(qe::GameObject& effect, qe::Vec2 point) {
    // The effects sit on the interface plane, in canvas units from the bottom left.
    qe::Vec2 p = point;
    if (qe::Engine* engine = qe::Engine::current()) {
        const qe::Vec2 screen = engine->screen();
        // On a 1080 by 1920 screen with a 540 by 960 canvas, the touch (200, 400) becomes (100,
        // 200). Without a known screen size the pixels are used unscaled, which also avoids a
        // division by zero.
        if (screen.x > 0 && screen.y > 0) p = point * engine->ui().canvasSize() / screen;
    }
    if (auto* r = effect.get<qe::UiRect>()) {
        // A widget is placed by its anchors, from its parent's bottom left.
        r->anchorMin = r->anchorMax = {0, 0};
        qe::GameObject* parent = effect.parent();
        auto* pr = parent ? parent->get<qe::UiRect>() : nullptr;
        r->pos = pr ? p - qe::Vec2(pr->rect.x, pr->rect.y) : p;
        return;
    }
    effect.setPosition({p.x, p.y, 0});
}

void EventScript::tapSteps(qe::Vec2 point) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();

    if (qe::Component* racer = named::moveManagerOf(g.racingObject.get());
        racer && named::get(racer, "isRaceStart", false) && !named::get(racer, "isClone", false)) {
        // Counts only while the racing animal has started and is not a clone. The eighth tap takes
        // one draw, and 5 or more sets the boost; the count restarts whether the draw wins or not.
        if (++bonusSpeedCount >= kTurboTaps) {
            bonusSpeedCount = 0;
            if (world().random().range(0, kTurboDrawRange) >= kTurboDrawFrom)
                named::set(racer, "bonusSpeed", kTurboBoost);
        }
    }
    if (qe::Component* fighter = named::moveManagerOf(g.battleObject.get()); fighter && g.isBattleStart)
        named::set(fighter, "battleClickCount", named::get(fighter, "battleClickCount", 0) + 1);

    if (ObjectPoolManager* p = pools()) {
        // The cast gives null both for a null from the pool and for an object of another type;
        // then the effect is left out and the tap still pays below.
        if (auto* score = dynamic_cast<heartScoreManager*>(p->heartScorePool.PopObject())) {
            score->gameObject().setLocalScale({1, 1, 1});
            score->scroeABC = data ? data->ReturnNumber2Char(g.heartUnitCount_Click) : std::string();
            score->init();
        }
        if (g.isBurnningTime_herb) {
            playSE(static_cast<int>(Sfx::TapChallengeTap));
            ++g.burnningClickCount_herb;
            if (auto* note = dynamic_cast<DestroyObject*>(p->noteSkillPool.PopObject())) {
                qe::GameObject* village = world().findWithTag("buildIndian");
                note->SetSelectPos(&note->gameObject(), village ? village->position() : qe::Vec3(0));
                note->init();
            }
        }
        // Both tap challenges have a sound of their own, so the ordinary tap effect and melody
        // rest while either runs.
        if (!g.isBurnningTime && !g.isBurnningTime_herb) {
            if (auto* tap = dynamic_cast<clickManager*>(p->clickMusicPool.PopObject())) {
                tap->gameObject().setLocalScale({1, 1, 1});
                placeOnInterface(tap->gameObject(), point);
                tap->init();
            }
            On_Click_ClickSound();
        }
    } else if (!g.isBurnningTime && !g.isBurnningTime_herb) {
        On_Click_ClickSound();
    }

    // Both totals rise by the same amount, but only userLv_TotalExp is handed to DataManager and
    // turned into text: at 5 per tap, 100 becomes 105.
    g.heartCount += g.heartUnitCount_Click;
    g.userLv_TotalExp += g.heartUnitCount_Click;
    if (data) {
        data->UpdateData_heartAmount(g.userLv_TotalExp);
        g.heartUnitStr = data->ReturnNumber2Char(g.userLv_TotalExp);
    }
    // The limit stops the counting, not the pay: tap 1001 still earns hearts but stores no daily
    // record here.
    if (g.dailyHeartClick < kDailyTapLimit) {
        ++g.dailyHeartClick;
        storeDaily();
    }
}

// Needs a live engine, which Update has checked. True lets the frame go on, also for a miss or an
// unlisted tag; false comes only from the animal and building branches.
bool EventScript::castTap(qe::Vec2 point) {
    qe::Engine* engine = qe::Engine::current();
    std::optional<qe::PhysicsSystem::Hit> hit = engine->raycastScreen(point, kRayLength);
    if (!hit || !hit->object) return true;
    qe::GameObject* o = hit->object;
    const std::string& tag = o->tag;
    if (tag == "animal") return animalHit(o);
    if (tag == "box") {
        qe::log::error("select box");
        return true;
    }
    if (tag == "burnning") {
        acornHit(o, point);
        return true;
    }
    if (tag.starts_with("build")) return buildingHit(o, tag);
    return true;
}

bool EventScript::animalHit(qe::GameObject* hit) {
    globalData& g = globalData::Instance();
    qe::Component* m = named::moveManagerOf(hit);
    // These cases refuse the tap before anything changes, so selection, request and click count
    // stay as they were.
    if (named::get(m, "isCave", false) || named::get(m, "isDisable", false) || g.isBattleReady ||
        g.isBurnningTime)
        return false;
    if (named::get(m, "isRequest", false)) named::call(m, "On_Click_Request");
    // While a race runs the earlier selection stays, so the click count below goes to that animal
    // and not to the one hit.
    if (!g.isRace && !g.isTotalRace) {
        selectObj = hit;
        g.Select_targetObj = hit;
    }
    if (g.isHideSeek) {
        qe::Component* seek = named::moveManagerOf(selectObj.get());
        // Finding the hider ends the tap here, before the click count and the card. endHideSeek is
        // called first and the animal's flag is cleared after it. Tapping an animal that is not
        // hiding goes on as an ordinary tap.
        if (named::get(seek, "isHideSeek", false) && !g.isHideFailWait) {
            qe::log::error("Seek Success!");
            g.isHideSeekSuccess = true;
            named::call(seek, "endHideSeek");
            named::set(seek, "isHideSeek", false);
            return false;
        }
    }
    if (qe::GameObject* selected = g.Select_targetObj.get()) {
        qe::Component* sm = named::moveManagerOf(selected);
        named::set(sm, "clickCount", named::get(sm, "clickCount", 0) + 1);
        qe::log::info("{}", selected->name);
    }
    isSelectAnimal = true;
    // The card is filled again only when the hit differs from the last one; a repeated tap leaves
    // it as it is.
    if (old_selectObj.get() != hit) {
        old_selectObj = hit;
        SelectAnimalCardInfo();
    }
    return true;
}

bool EventScript::buildingHit(qe::GameObject* hit, const std::string& tag) {
    const globalData& g = globalData::Instance();
    const DataManager* data = DataManager::Instance();
    for (const BuildingTag& b : kBuildings) {
        if (tag != b.tag) continue;
        if (b.opened && (!data || data->user.*b.opened <= 0)) return true;
        qe::log::error("{}", b.trace);
        if (g.isPopMenuForClick || g.isBurnningTime || g.isHideSeek || g.isRace || g.isBattle ||
            g.isTotalRace)
            return false;
        if (old_selectObj.get() == hit) return true;
        if (tag == "buildIndian" && g.isBurnningTime_herb) return true;
        old_selectObj = hit;
        openBuildCard(nullptr, b.kind);
        return true;
    }
    return true;
}

void EventScript::openBuildCard(qe::GameObject* building, int kind) {
    if (building) old_selectObj = building;
    qe::GameObject* pop = buildInforPop.get();
    if (!pop) return;
    // Off and on again, so a card already open is activated afresh before it is told which
    // building to show. A null building leaves old_selectObj alone.
    pop->setActive(false);
    pop->setActive(true);
    if (qe::GameObject* script = pop->child("script"))
        named::call(named::component(script, "buildInfoManager"), "SelectBuildInfo", {kind});
}

void EventScript::acornHit(qe::GameObject* hit, qe::Vec2 point) {
    globalData& g = globalData::Instance();
    playSE(static_cast<int>(Sfx::TapChallengeTap));
    world().destroy(hit);
    if (qe::Animator* a = burnningTextAni.get()) a->SetTrigger("gettrigger");
    ++g.burnningClickCount;
    if (ObjectPoolManager* p = pools())
        if (auto* heart = dynamic_cast<clickManager*>(p->clickHeartPool.PopObject())) {
            heart->gameObject().setLocalScale({1, 1, 1});
            placeOnInterface(heart->gameObject(), point);
            heart->init();
        }
    // The heart income of this tap was already paid in tapSteps; this adds one acorn to the
    // running count and reports the same one to DataManager.
    g.acornCount += 1;
    if (DataManager* data = DataManager::Instance()) data->UpdateData_rewardAmount(1, 0, 0);
}

void EventScript::oneSecondStep() {
    fTime += world().time().deltaTime;
    // The timer goes back to 0 and drops the remainder, so a step pays once however long the frame
    // was. With frames of 0.25 s a sum of 1.0 is not enough, and the step comes at 1.25.
    if (fTime <= 1.0f) return;
    fTime = 0;
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (qe::Label* label = SecondHeart.get(); label && data)
        label->setText("+" + data->ReturnNumber2Char(g.heartUnitCount));
    if (g.heartUnitCount > 0) {
        g.heartCount += g.heartUnitCount;
        g.userLv_TotalExp += g.heartUnitCount;
        if (data) {
            data->UpdateData_heartAmount(g.userLv_TotalExp);
            g.heartUnitStr = data->ReturnNumber2Char(g.userLv_TotalExp);
        }
    }
    // Each step counts as one second of play until 1800, half an hour; after that this step stores
    // nothing.
    if (g.dailyPlayTime < kDailyPlaySeconds) {
        g.dailyPlayTime += 1;
        storeDaily();
    }

    qe::GameObject* selected = g.Select_targetObj.get();
    qe::Component* sm = named::moveManagerOf(selected);
    const bool cardShown = selectAnimalCard.get() && selectAnimalCard->activeSelf();
    qe::GameObject* at = nullptr;
    // A selected animal gets the marker only while its card is open or it is in a race or battle.
    // Otherwise the animal the camera follows gets it, provided the card is closed; if neither
    // fits, no new marker appears.
    if (isAnimal(selected) && !named::get(sm, "isDisable", false) && !named::get(sm, "isCave", false) &&
        (cardShown || named::get(sm, "isRaceStart", false) || named::get(sm, "battleOrder", 0) >= 1 ||
         g.isTotalRace))
        at = selected;
    else if (isAnimal(g.C_targetObj.get()) && !cardShown)
        at = g.C_targetObj.get();
    if (!at) return;
    if (ObjectPoolManager* p = pools())
        if (auto* m = dynamic_cast<DestroyObject*>(p->selectAnimalPool.PopObject())) {
            // A marker is taken from the pool at each step and the reference moves to it, so
            // markerSteps moves only the newest one.
            marker_ = &m->gameObject();
            m->SetSelectPos(&m->gameObject(), at->position());
            m->init();
        }
}

DestroyObject* EventScript::currentMarker() const {
    qe::GameObject* o = marker_.get();
    return o ? o->get<DestroyObject>() : nullptr;
}

void EventScript::markerSteps() {
    globalData& g = globalData::Instance();
    if (DestroyObject* m = currentMarker()) {
        if (g.isTotalRace) {
            if (qe::GameObject* racer = g.TotalRaceAnimalObj.get())
                m->gameObject().setPosition(racer->position());
        } else if (qe::GameObject* selected = g.Select_targetObj.get(); isAnimal(selected)) {
            m->gameObject().setPosition(selected->position());
        }
    }
}

// Notes 1 to 3 share the lowest sound and 4 to 15 play 100 + note, so 12 plays sound 112; anything
// else, 0 included, is silent.
void EventScript::playNote(int note) {
    if (note >= 1 && note <= kLowNotesEnd)
        playSE(static_cast<int>(Sfx::TapMelodyLowest));
    else if (note > kLowNotesEnd && note <= kHighNotesEnd)
        playSE(kNoteSoundBase + note);
}

void EventScript::On_Click_ClickSound() {
    const int sound = globalData::Instance().tapSoundIndex;
    if (sound == kSilentTaps) return;
    if (sound == kTapSoundPlain) {
        playSE(static_cast<int>(Sfx::FieldTap));
        return;
    }
    if (sound == kTapSoundMelody1 || sound == kTapSoundMelody2) {
        const int length = sound == kTapSoundMelody1 ? kMelody1Length : kMelody2Length;
        // Both melodies share one position. Leaving melody 2 at 50 for melody 1, which has 42
        // notes, would read past its end, so it restarts at 0.
        if (currentMusicClickIndex < 0 || currentMusicClickIndex >= length) currentMusicClickIndex = 0;
        clickSoundIndex = sound == kTapSoundMelody1 ? musicSE_1[static_cast<size_t>(currentMusicClickIndex)]
                                                    : musicSE_2[static_cast<size_t>(currentMusicClickIndex)];
        playNote(clickSoundIndex);
        if (++currentMusicClickIndex >= length) currentMusicClickIndex = 0;
        return;
    }
    // Any other setting repeats the note held in clickSoundIndex, which is 0 by default and so
    // silent until a melody has played.
    playNote(clickSoundIndex);
}

void EventScript::hideSelectCard() {
    if (qe::GameObject* card = selectAnimalCard.get(); card && card->activeSelf()) card->setActive(false);
}

// Fields and handlers are registered under string names that the compiler does not check against
// the members, so a changed string must be carried to whoever uses it.
void EventScript::describe(qe::TypeBuilder<EventScript>& t) {
    t.field("currentMusicClickIndex", &EventScript::currentMusicClickIndex)
        .field("clickSoundIndex", &EventScript::clickSoundIndex)
        .field("bonusSpeedCount", &EventScript::bonusSpeedCount)
        .field("fTime", &EventScript::fTime)
        .field("SecondHeart", &EventScript::SecondHeart)
        .field("burnningTextAni", &EventScript::burnningTextAni)
        .field("buildInforPop", &EventScript::buildInforPop)
        .field("selectAnimalCard", &EventScript::selectAnimalCard)
        .field("inforCard", &EventScript::inforCard)
        .field("playOpenBtn", &EventScript::playOpenBtn)
        .field("selectObj", &EventScript::selectObj)
        .field("old_selectObj", &EventScript::old_selectObj)
        .field("isSelectAnimal", &EventScript::isSelectAnimal)
        .field("isPower", &EventScript::isPower)
        .field("powerUP", &EventScript::powerUP)
        .field("CameraViewObj", &EventScript::CameraViewObj)
        .field("flag", &EventScript::flag)
        .field("animalDetailPop", &EventScript::animalDetailPop)
        .field("buildDetailPop", &EventScript::buildDetailPop)
        .handler("On_Click_ClickSound", &EventScript::On_Click_ClickSound)
        .handler("On_Click_buildInfor", &EventScript::On_Click_buildInfor)
        .handler("On_Click_AnimalDetail_pop", &EventScript::On_Click_AnimalDetail_pop)
        .handler("On_Click_AnimalDetail_pop_close", &EventScript::On_Click_AnimalDetail_pop_close)
        .handler("On_Click_buildInfor_close", &EventScript::On_Click_buildInfor_close);
    describeCard(t);
}
QE_COMPONENT(EventScript);
