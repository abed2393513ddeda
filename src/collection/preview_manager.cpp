/*
 * Sets the chosen pose on enabling and again at start, then sends the agent, if there is one, at
 * walking speed to Position/F_battlePosition.
 */
#include "collection/preview_manager.h"

void previewManager::OnEnable() {
    if (qe::Animator* a = anim.get()) a->SetInteger("animation", aniType);
}

void previewManager::Start() {
    qe::NavAgent* a = agent.get();
    if (a) a->speed = kWalkSpeed;
    if (qe::Animator* an = anim.get()) an->SetInteger("animation", aniType);
    posObj = world().find("Position/F_battlePosition");
    if (qe::GameObject* spot = posObj.get(); a && spot) a->SetDestination(spot->position());
}

void previewManager::stop() {
    // Leaves the destination set, so raising the speed again is enough to resume the walk.
    if (qe::NavAgent* a = agent.get()) a->speed = 0;
}

void previewManager::describe(qe::TypeBuilder<previewManager>& t) {
    t.field("anim", &previewManager::anim)
        .field("agent", &previewManager::agent)
        .field("aniType", &previewManager::aniType)
        .handler("stop", &previewManager::stop);
}
QE_COMPONENT(previewManager);
