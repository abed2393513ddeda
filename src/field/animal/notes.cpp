// The routines that pay heart notes while an animal is happy, and the double
// tap that moves an animal under manual control.
#include <cmath>

#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "platform/physics/physics_components.h"
#include "platform/services/engine.h"
#include "state/data_manager.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"

namespace {
// Five notes 0.3 s apart take about 1.5 s.
constexpr int kFamilyNotes = 5;
constexpr float kFamilyNoteGap = 0.3f;
// Both rest routines last about as long as the default restTime of 30: 100 notes at 0.3 s here, 60
// at 0.5 s for the visitor. Change a count and its gap together to keep that length.
constexpr int kRestNotes = 100;
constexpr float kRestNoteGap = 0.3f;
constexpr int kVisitorRestNotes = 60;
constexpr float kVisitorRestNoteGap = 0.5f;
constexpr float kDoubleTapWait = 0.3f;
constexpr float kTapReach = 100;
constexpr float kMarkerLift = 0.1f;

// Looks at the field-wide flags, so it is true for each animal while one play is on; inPlay()
// judges a single animal.
bool playRunning() {
    const globalData& g = globalData::Instance();
    return g.isHideSeek || g.isRace || g.isTotalRace || g.isBattle;
}
// Returns null when there is no pool manager. Callers cast the result and skip the effect on null,
// so a missing effect never holds up the payment.
PoolableObject* popFrom(EffectPool ObjectPoolManager::*pool) {
    ObjectPoolManager* pools = ObjectPoolManager::GetInstance();
    return pools ? (pools->*pool).PopObject() : nullptr;
}
}  // namespace

void moveManager::payNote() {
    globalData& g = globalData::Instance();
    if (g.heartUnitCount_Click <= 0) return;
    g.heartCount += g.heartUnitCount_Click;
    g.userLv_TotalExp += g.heartUnitCount_Click;
    DataManager* data = DataManager::Instance();
    // Without a DataManager the totals in memory have already grown; only the update call and the
    // display string are left out.
    if (!data) return;
    data->UpdateData_heartAmount(g.userLv_TotalExp);
    g.heartUnitStr = data->ReturnNumber2Char(g.userLv_TotalExp);
}

void moveManager::floatingNumber() {
    auto* score = dynamic_cast<heartScoreManager*>(popFrom(&ObjectPoolManager::heartScorePool));
    if (!score) return;
    score->gameObject().setLocalScale(qe::Vec3(1));
    DataManager* data = DataManager::Instance();
    double tap = globalData::Instance().heartUnitCount_Click;
    // The fallback prints a plain double, so 12 shows as "12.000000".
    score->scroeABC = data ? data->ReturnNumber2Char(tap) : std::to_string(tap);
    score->init();
}

void moveManager::restNote() {
    auto* note = dynamic_cast<DestroyObject*>(popFrom(&ObjectPoolManager::AnimalNoteRestPool));
    if (!note) return;
    note->SetSelectPos(nullptr, here());
    note->init();
}

qe::Routine moveManager::familyNoteAni() {
    for (int i = 0; i < kFamilyNotes; ++i) {
        floatingNumber();
        payNote();
        co_await qe::seconds(kFamilyNoteGap);
    }
}

qe::Routine moveManager::restNoteAni() {
    for (int i = 0; i < kRestNotes; ++i) {
        // Checked before each note, so a play that begins during the gap ends the routine without
        // another payment.
        if (playRunning()) co_return;
        restNote();
        payNote();
        floatingNumber();
        co_await qe::seconds(kRestNoteGap);
    }
}

qe::Routine moveManager::restNoteAni_normal() {
    for (int i = 0; i < kVisitorRestNotes; ++i) {
        restNote();
        payNote();
        floatingNumber();
        co_await qe::seconds(kVisitorRestNoteGap);
    }
}

qe::Routine moveManager::CheckAnimalState() {
    while (animalState != AnimalState::DISABLE) {
        // Runs every frame, so while isEating is set any other state is soon put back to EAT. Code
        // that takes an animal out of a meal must clear isEating as well as change the state.
        if (isEating) animalState = AnimalState::EAT;
        co_await qe::nextFrame();
    }
}

void moveManager::startSingleOrDouble() {
    startRoutine(singleOrDouble());
}

qe::Routine moveManager::singleOrDouble() {
    // The wait gives a second tap time to arrive; touch is read only afterwards.
    co_await qe::seconds(kDoubleTapWait);
    // Whatever this tap was, it was the last one waited for: a newer wait starts afresh.
    if (touch.tapCount != 2 || playRunning()) co_return;
    qe::Engine* engine = qe::Engine::current();
    if (!engine) co_return;
    auto hit = engine->raycastScreen(touch.position, kTapReach);
    if (!hit || !hit->object || hit->object->tag == "ground") co_return;
    if (auto* marker = dynamic_cast<DestroyObject*>(popFrom(&ObjectPoolManager::selectAnimalPool))) {
        marker->SetSelectPos(nullptr, hit->point + qe::Vec3(0, kMarkerLift, 0));
        marker->init();
    }
    SetMovePosition(hit->point);
    qe::Vec3 look = hit->point - here();
    look.y = 0;
    // The heading is measured from +z: a point straight along +x gives 90 degrees. The length test
    // skips a tap at the animal's own feet, which has no direction.
    if (glm::length(look) > 1e-4f) gameObject().setEuler({0, glm::degrees(std::atan2(look.x, look.z)), 0});
    if (auto& glide = AnimalScreenCalls::get().ESCameraMove) glide(&gameObject());
}
