// Eases a widget in every time it is shown: it slides to its place from a
// small offset and fades in with its canvas group.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace qe {

class EaseIn : public Component {
  public:
    Vec2 from{0, -36};  // units, added to its place at the start
    float duration = 0.22f;
    float startAlpha = 0.25f;  // not quite clear, so it is already a target for touches
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    bool easing() const { return easing_; }
    static void describe(TypeBuilder<EaseIn>& t);

  private:
    void apply(float share);
    Vec2 rest_{0};
    bool haveRest_ = false;
    bool easing_ = false;
    float time_ = 0;
};

}  // namespace qe
