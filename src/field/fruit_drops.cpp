#include "field/fruit_drops.h"

#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "screen/menu_manager.h"
#include "screen/scene_switches.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

bool playRuns() {
    const globalData& g = globalData::Instance();
    return g.isRace || g.isBattle || g.isHideSeek || g.isTotalRace;
}
int at(const std::vector<int>& counts, int kind) {
    return kind >= 0 && kind < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(kind)] : 0;
}

constexpr const char* kNoFruitKey = "Code_Text_NotEnoughFruit";

}  // namespace

void initFruit::findScreen() {
    qe::GameObject* script = world().find("Canvas/script");
    MM = qe::Ref<MenuManager>(script ? script->get<MenuManager>() : nullptr);
}

void initFruit::Start() {
    findScreen();
}

void initFruit::Update() {
    qe::GameObject* point = startPoint.get();
    if (!point) return;
    if (auto* camera = world().findComponent<qe::CameraView>())
        point->setRotation(camera->gameObject().rotation());
}

void initFruit::On_Click_FruitUse(int index) {
    if (playRuns() || index < 0 || index >= kFruitKinds) return;
    findScreen();
    globalData& g = globalData::Instance();
    MenuManager* menu = MM.get();
    if (at(g.fruitAmount, index) <= 0) {
        if (menu)
            menu->showNotice(textManager::Instance() ? textManager::Instance()->GetMessage(kNoFruitKey) : "");
        return;
    }
    if (menu)
        for (const qe::ObjRef& marker : menu->rightMenuActive) showObject(marker, false);
    if (EventScript* es = EventScript::Find()) es->ESCameraMove(world().findWithTag("farm"));
    g.camera_distance = kFarmDistance;
    isStop = false;
    startRoutine(UseFruit(index));
    g.isPopMenu = false;
    showObject(stopFruitBtn, true);
}

void initFruit::On_Click_StopFruit() {
    isStop = true;
    showObject(stopFruitBtn, false);
}

qe::Routine initFruit::UseFruit(int index) {
    globalData& g = globalData::Instance();
    if (MenuManager* menu = MM.get())
        if (qe::GameObject* panel = menu->inventoryPop.get(); panel && panel->activeSelf())
            panel->setActive(false);
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    int count = 0;
    while (!isStop) {
        co_await qe::seconds(kDropSeconds);
        ++count;
        if (count > kMostPerUse || at(g.fruitFieldAmount, index) >= at(g.fruitAmount, index)) {
            showObject(stopFruitBtn, false);
            co_return;
        }
        qe::GameObject* templ = index < static_cast<int>(fruitArray.size())
                                    ? fruitArray[static_cast<size_t>(index)].get()
                                    : nullptr;
        qe::GameObject* point = startPoint.get();
        if (templ && point) {
            const int a = world().random().range(-5, 5), b = world().random().range(-5, 5);
            qe::GameObject* fruit = world().instantiate(*templ, dirObj.get());
            fruit->setPosition(point->position() + qe::Vec3(a * kScatter, 0, b * kScatter));
            fruit->setRotation(qe::Quat(1, 0, 0, 0));
            fruit->setActive(true);
            if (auto* f = fruit->get<moveFruit>()) f->setFruitType(index);
        }
        ++g.fruitFieldAmount[static_cast<size_t>(index)];
        playSound(Sfx::FruitUsed);
    }
}

void initFruit::describe(qe::TypeBuilder<initFruit>& t) {
    t.field("fruitArray", &initFruit::fruitArray)
        .field("startPoint", &initFruit::startPoint)
        .field("stopFruitBtn", &initFruit::stopFruitBtn)
        .field("dirObj", &initFruit::dirObj)
        .handler("On_Click_FruitUse", &initFruit::On_Click_FruitUse)
        .handler("On_Click_StopFruit", &initFruit::On_Click_StopFruit);
}
QE_COMPONENT(initFruit);

void moveFruit::OnCollisionEnter(qe::GameObject& other) {
    if (other.tag != "ground") return;
    qe::log::info("collision");
    isGround = true;
    if (qe::GameObject* effect = fruitEff.get()) {
        qe::GameObject* puff = world().instantiate(*effect);
        puff->setPosition(gameObject().position());
        puff->setRotation(qe::Quat(1, 0, 0, 0));
        puff->setActive(true);
    }
}

void moveFruit::Update() {
    if (fruitType >= 0 && isGround && at(globalData::Instance().fruitFieldAmount, fruitType) == 0)
        world().destroy(&gameObject());
}

void moveFruit::describe(qe::TypeBuilder<moveFruit>& t) {
    t.field("fruitEff", &moveFruit::fruitEff).readonly("fruitType", [](const moveFruit& f) {
        return qe::Value(f.kind());
    });
}
QE_COMPONENT(moveFruit);
