// A preview animal: it stands or walks with a chosen pose; one that has a
// navigation agent walks slowly to the near battle ring when it starts.
#pragma once

#include "platform/animation/animator_component.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_components.h"

class previewManager : public qe::Component {
  public:
    static constexpr float kWalkSpeed = 0.5f;

    qe::Ref<qe::Animator> anim;
    qe::Ref<qe::NavAgent> agent;
    qe::ObjRef posObj;
    int aniType = 1;  // the animator's integer "animation"; 1 walks

    void OnEnable() override;
    void Start() override;
    void stop();
    static void describe(qe::TypeBuilder<previewManager>& t);
};
