/*
 * Shows the ranch's pop-up once the ranch is open and trades milk for jewels there. Update keeps
 * the pop-up facing the camera and its milk count current, while the click handlers open, close
 * and carry out the trade. Balances live in globalData and are reported to DataManager alongside,
 * so the two must change together.
 */
#include "field/camera_controller.h"
#include "field/field_finds.h"
#include "platform/render/scene_render.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
void setActive(const qe::ObjRef& o, bool on) {
    if (qe::GameObject* g = o.get()) g->setActive(on);
}
// True implies that a DataManager exists, which Update relies on when it formats the milk count
// without another check.
bool ranchOpen() {
    const DataManager* data = DataManager::Instance();
    return data && data->user.openGreen != 0;
}
// The ranch's place looks out to sea; once the trade is done or put off, a
// camera at the ranch turns back to its start yaw, over the ranch to the island.
void faceTheIsland(qe::World& w) {
    qe::GameObject* place = w.findWithTag("green");
    auto* camera = w.findComponent<cameraControllerManager>();
    if (camera && place && globalData::Instance().C_targetObj.get() == place) camera->x = camera->ini_x;
}
}  // namespace

void ranchManager::Start() {
    setActive(ranchPop, ranchOpen());
}

void ranchManager::Update() {
    if (!ranchOpen()) {
        setActive(ranchPop, false);
        return;
    }
    if (qe::GameObject* pop = ranchPop.get())
        if (auto* cam = world().findComponent<qe::CameraView>())
            pop->setRotation(cam->gameObject().rotation());
    // The text is compared first, so the label is touched only when the shown amount changes.
    if (qe::Label* l = currentMilkCount.get())
        if (std::string text = DataManager::Instance()->ReturnNumber2Char(globalData::Instance().milkCount);
            l->text != text)
            l->setText(text);
    setActive(ranchPop, true);
}

void ranchManager::On_Click_RanchInfor() {
    setActive(inforPop, true);
}

void ranchManager::On_Click_RanchInfor_Close() {
    setActive(inforPop, false);
    faceTheIsland(world());
}

// Too little milk ends the call before anything changes. The data manager is told the difference
// and not the new total: selling 20 out of 30 leaves 10 in globalData and sends -20.
void ranchManager::On_Click_RanchInfor_Exchange() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (!data || g.milkCount < sellMilkCount) return;
    g.milkCount -= sellMilkCount;
    data->UpdateData_milkAmount(-sellMilkCount);
    g.juwelCount += kJewelsPerSale;
    data->UpdateData_rewardAmount(0, 0, kJewelsPerSale);
    if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(Sfx::JewelBought);
    setActive(inforPop, false);
    faceTheIsland(world());
    // Switching the effect off and on restarts it when it is still showing from an earlier sale.
    setActive(milkTojuwelAni, false);
    setActive(milkTojuwelAni, true);
    // OffAni is called by name, so this string must match the handler registered in describe.
    invoke("OffAni", kEffectSeconds);
}

void ranchManager::OffAni() {
    setActive(milkTojuwelAni, false);
}

void ranchManager::describe(qe::TypeBuilder<ranchManager>& t) {
    t.field("ranchPop", &ranchManager::ranchPop)
        .field("inforPop", &ranchManager::inforPop)
        .field("milkTojuwelAni", &ranchManager::milkTojuwelAni)
        .field("currentMilkCount", &ranchManager::currentMilkCount)
        .field("sellMilkCount", &ranchManager::sellMilkCount)
        .handler("On_Click_RanchInfor", &ranchManager::On_Click_RanchInfor)
        .handler("On_Click_RanchInfor_Close", &ranchManager::On_Click_RanchInfor_Close)
        .handler("On_Click_RanchInfor_Exchange", &ranchManager::On_Click_RanchInfor_Exchange)
        .handler("OffAni", &ranchManager::OffAni);
}
QE_COMPONENT(ranchManager);
