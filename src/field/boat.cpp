/*
 * Moves an object round a circle and offers a tip that pays wood. A repeating timer shows the tip
 * through CanClickBoat and On_Click_boat; taking it runs On_Click_tipObj, which hides the tip,
 * pays and starts the effect, and a delayed CloseObj ends that effect. The timers name their
 * methods as strings, which describe registers as handlers, so the two must agree.
 */
#include <cmath>

#include "field/field_finds.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/tables.h"

namespace {
void setActive(qe::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void cloudManager::Start() {
    pos = gameObject().position();
    setActive(tipObj.get(), false);
    // The first tip also waits the full interval.
    invokeRepeating("CanClickBoat", kTipSeconds, kTipSeconds);
}

void cloudManager::CanClickBoat() {
    On_Click_boat();
}

void cloudManager::On_Click_boat() {
    isClick = true;
    qe::GameObject* tip = tipObj.get();
    if (!tip || tip->activeSelf()) return;  // a tip nobody took stays as it is
    tip->setActive(true);                   // its pop-in sounds the tip
}

void cloudManager::Update() {
    // The tip takes the camera's rotation each frame, so it keeps facing the viewer as the boat
    // turns.
    if (auto* cam = world().findComponent<qe::CameraView>())
        if (qe::GameObject* tip = tipObj.get()) tip->setRotation(cam->gameObject().rotation());
    const qe::Vec3 at = gameObject().position();
    // The place follows from the world time and is not added up, so uneven frames cause no drift.
    // With radius 10, an angle of 0 puts the boat 10 units from the pivot along +z; its height is
    // left alone.
    const float angle = static_cast<float>(world().time().time) * speed;
    pos = {radius * std::sin(angle) + pivot.x, at.y, radius * std::cos(angle) + pivot.z};
    const qe::Vec3 heading = pos - at;
    // Without movement there is no direction, and atan2(0, 0) would turn the boat to 0 degrees, so
    // the last heading stays.
    if (heading.x * heading.x + heading.z * heading.z > 1e-8f)
        gameObject().setEuler({0, glm::degrees(std::atan2(heading.x, heading.z)), 0});
    gameObject().setPosition(pos);
}

void cloudManager::On_Click_tipObj() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // Leaving before the tip is hidden keeps it on offer while there is no data manager to pay
    // through.
    if (!data) return;
    setActive(tipObj.get(), false);
    static const buildData none;
    const buildData& table = data->_buildData ? *data->_buildData : none;
    // Levels count from 1 and table rows from 0, so home level 1 reads row 0.
    const int amount =
        kWoodPerMax * tableRow(table, static_cast<int>(BuildSheetIndex::Home), g.homeLv - 1).max;
    if (qe::GameObject* effect = imageEffect.get()) {
        if (qe::GameObject* text = effect->findRelative("Text"))
            if (auto* l = text->get<qe::Label>()) l->setText("+" + data->ReturnNumber2Char(amount));
        // Switching off and on activates the effect anew even if it is still showing from the last
        // tip.
        effect->setActive(false);
        effect->setActive(true);
    }
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::Collect);
    g.woodCount += amount;
    qe::log::info("boat wood get: {}", amount);
    // The save gets only the amount gained, the same one just added to woodCount.
    data->UpdateData_rewardAmount(0, amount, 0);
    invoke("CloseObj", kEffectSeconds);
}

void cloudManager::CloseObj() {
    setActive(imageEffect.get(), false);
    isClick = false;
}

void cloudManager::describe(qe::TypeBuilder<cloudManager>& t) {
    t.field("radius", &cloudManager::radius)
        .field("pivot", &cloudManager::pivot)
        .field("speed", &cloudManager::speed)
        .field("tipObj", &cloudManager::tipObj)
        .field("imageEffect", &cloudManager::imageEffect)
        .field("isClick", &cloudManager::isClick)
        .handler("CanClickBoat", &cloudManager::CanClickBoat)
        .handler("On_Click_boat", &cloudManager::On_Click_boat)
        .handler("On_Click_tipObj", &cloudManager::On_Click_tipObj)
        .handler("CloseObj", &cloudManager::CloseObj);
}
QE_COMPONENT(cloudManager);
