// The draw and adoption shows at the cave. Their clips call these at set
// moments: the new animal comes out of the cave in a puff and walks onto the
// meadow, then the show ends with the new-animal notice, the camera on the
// newcomer and its card open.
#include "field/animal/move_manager.h"
#include "field/event_script.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_components.h"
#include "platform/render/scene_render.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"

namespace {

constexpr float kWalkOutSpeed = 1.2f;  // a brisk walk: out of the cave within the show
constexpr int kNewAnimalNotice = 1;    // the reward notice of a new animal

mainC* field(qe::World& w) {
    qe::GameObject* m = w.find("mainManager");
    return m ? m->get<mainC>() : nullptr;
}

MenuManager* screen(qe::World& w) {
    qe::GameObject* s = w.find("Canvas/script");
    return s ? s->get<MenuManager>() : nullptr;
}

void puffAt(qe::Vec3 at) {
    ObjectPoolManager* pools = ObjectPoolManager::GetInstance();
    if (!pools) return;
    auto* puff = dynamic_cast<DestroyObject*>(pools->effectPool.PopObject());
    if (!puff) return;
    puff->SetSelectPos(&puff->gameObject(), at);
    puff->init();
}

// The notice component of the reward pop-up: on the pop-up or one of its children.
qe::Component* noticeOf(qe::GameObject* pop) {
    if (!pop) return nullptr;
    for (auto& c : pop->components())
        if (c->type().handler("InitPop")) return c.get();
    for (size_t i = 0; i < pop->childCount(); ++i)
        if (qe::Component* c = noticeOf(pop->child(i))) return c;
    return nullptr;
}

}  // namespace

void Event_effectSound::bringOut(qe::GameObject* animal) {
    if (!animal) return;
    moveManager* m = animal->get<moveManager>();
    qe::NavAgent* agent = m ? m->agent.get() : nullptr;
    qe::NavigationSystem* nav = qe::NavigationSystem::current();
    if (qe::GameObject* from = door.get(); from && agent && nav)
        if (auto point = nav->nearestPoint(from->position())) agent->Warp(*point);
    std::vector<qe::MeshModel*> models;
    animal->getAllInChildren(models, true);
    for (qe::MeshModel* model : models) model->setEnabled(true);
    puffAt(animal->position());
    for (const qe::ObjRef& o : heldBack)
        if (qe::GameObject* g = o.get()) g->setActive(true);
    heldBack.clear();
    qe::GameObject* to = stage.get();
    if (!m || !to) return;
    // The animal's own routine waits out the show, so the show walks it.
    if (agent) {
        agent->setSpeed(kWalkOutSpeed);
        agent->SetDestination(to->position());
    }
    if (qe::Animator* a = m->anim.get()) a->SetInteger("animation", AnimalPose::Walk);
}

void Event_effectSound::On_GachaShowAnimal() {
    globalData& g = globalData::Instance();
    qe::GameObject* animal = arrival.get();
    if (!animal) {
        // A show begun without its animal placed ahead makes it now.
        if (mainC* mc = field(world())) mc->NewSetAnimalPosition(g.gachaIndex);
        animal = g.gacha_targetObj.get();
    }
    arrival = {};
    bringOut(animal);
}

void Event_effectSound::On_NormalShowAnimal() {
    globalData& g = globalData::Instance();
    if (mainC* mc = field(world())) mc->OnBuyAnimal(g.buyAnimalIndex);
    arrival = {};
    bringOut(g.gacha_targetObj.get());
}

void Event_effectSound::endShow(int species) {
    globalData& g = globalData::Instance();
    g.isGacha = false;
    gameObject().setActive(false);
    if (qe::GameObject* animal = g.gacha_targetObj.get())
        if (moveManager* m = animal->get<moveManager>())
            if (qe::Animator* a = m->anim.get()) a->SetInteger("animation", AnimalPose::Stand);
    MenuManager* mm = screen(world());
    if (mm) {
        qe::GameObject* menu = mm->rightMenu.get();
        if (menu && !menu->activeSelf() && mm->type().handler("On_Click_RightBtn"))
            mm->call("On_Click_RightBtn");
        if (qe::GameObject* pop = mm->rewardNoticePop.get()) {
            pop->setActive(true);
            if (qe::Component* notice = noticeOf(pop)) notice->call("InitPop", {kNewAnimalNotice, species});
        }
    }
    g.C_targetObj = g.gacha_targetObj;
    g.Select_targetObj = g.gacha_targetObj;
    if (EventScript* es = EventScript::Find()) es->SelectAnimalCardInfo();
    g.isPopMenuForClick = false;
}

void Event_effectSound::On_SetFalse() {
    endShow(globalData::Instance().gachaAninmalId);
}

void Event_effectSound::On_SetFalse_Normal() {
    endShow(globalData::Instance().buyAnimalIndex);
}
