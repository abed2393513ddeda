/*
 * Turns a press and release of the pointer over one collider into that object's click, and places
 * and times the pooled tap effects. The shared Update casts a ray at each press and release and
 * calls OnClick, through which an animal or a food tree becomes the camera's target in globalData.
 * An effect is placed, then started with init, whose timer hands it back through Dispose.
 */
#include "field/click_objects.h"

#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "state/global_data.h"

namespace {
constexpr float kStartDrop = 1.0f;
constexpr float kHeartRise = 0.5f;

qe::GameObject* underPointer(qe::Engine& engine, qe::Vec2 point) {
    auto hit = engine.raycastScreen(point);
    return hit ? hit->object : nullptr;
}
}  // namespace

void clickTarget::Update() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return;
    const qe::Input& in = engine->input();
    // The press is tested before the release, so a tap that goes down and up within one frame
    // still counts. pressedHere_ is cleared at each release, so a press serves one click at most.
    if (in.mouseButtonDown()) pressedHere_ = underPointer(*engine, in.mousePosition()) == &gameObject();
    if (in.mouseButtonUp()) {
        const bool click = pressedHere_ && underPointer(*engine, in.mousePosition()) == &gameObject();
        pressedHere_ = false;
        if (click) OnClick();
    }
}

void clickAnimal::OnClick() {
    qe::log::error("Click animal: {}", gameObject().name);
    globalData::Instance().C_targetObj = &gameObject();
}

void clickAnimal::describe(qe::TypeBuilder<clickAnimal>& t) {
    t.field("obj", &clickAnimal::obj);
}
QE_COMPONENT(clickAnimal);

void clickTree::Awake() {
    obj = &gameObject();
    treeAni = gameObject().get<qe::Animator>();
}

void clickTree::OnClick() {
    qe::log::error("Click Tree: {}", gameObject().name);
    if (gameObject().tag != "foodTree") return;
    // A tree without an animator does not shake but still becomes the camera's target.
    if (qe::Animator* a = treeAni.get()) a->SetTrigger("shake");
    globalData::Instance().C_targetObj = &gameObject();
}

void clickTree::describe(qe::TypeBuilder<clickTree>& t) {
    t.field("obj", &clickTree::obj).field("treeAni", &clickTree::treeAni);
}
QE_COMPONENT(clickTree);

void clickManager::init() {
    // Started by name: the string must equal the handler name registered in describe.
    invoke("destroyEff", fTime);
}

void clickManager::Dispose() {
    // Ended early by its clip, the timer of this use must not end the next one.
    cancelInvoke("destroyEff");
    PoolableObject::Dispose();
}

void clickManager::SetSelectPos(qe::GameObject* start, qe::Vec3 pos) {
    start_pos = start;
    if (start) start->setPosition(pos);
}

void clickManager::SetStartPos(qe::GameObject* start, qe::Vec3 pos) {
    SetSelectPos(start, {pos.x, pos.y - kStartDrop, pos.z});
}

void clickManager::SetHeartPos(qe::GameObject* start, qe::Vec3 pos) {
    SetSelectPos(start, {pos.x, pos.y + kHeartRise, pos.z});
}

void clickManager::describe(qe::TypeBuilder<clickManager>& t) {
    t.field("fTime", &clickManager::fTime)
        .handler("init", &clickManager::init)
        .handler("destroyEff", &clickManager::destroyEff)
        .handler("DestroyEvent", &clickManager::DestroyEvent);
}
QE_COMPONENT(clickManager);
