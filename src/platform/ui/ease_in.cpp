/*
 * Drives a widget's position and alpha from an offset start to rest: OnEnable begins it, Update
 * advances it and OnDisable ends it, all through apply.
 */
#include "platform/ui/ease_in.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace qe {

void EaseIn::OnEnable() {
    auto* r = gameObject().get<UiRect>();
    if (!r) return;
    // Taken once only: apply moves the rect, so a later reading could save a shifted place.
    if (!haveRest_) {
        rest_ = r->pos;
        haveRest_ = true;
    }
    time_ = 0;
    easing_ = duration > 0;
    apply(easing_ ? 0.0f : 1.0f);
}

void EaseIn::Update() {
    if (!easing_) return;
    time_ += world().time().deltaTime;
    float share = std::min(1.0f, time_ / duration);
    apply(share);
    if (share >= 1) easing_ = false;
}

void EaseIn::OnDisable() {
    // Hidden half way: the next showing starts again from its place.
    if (easing_) apply(1);
    easing_ = false;
}

void EaseIn::apply(float share) {
    // Fast at first, settling softly.
    float k = 1 - (1 - share) * (1 - share) * (1 - share);
    // At half the time k is 1 - 0.125 = 0.875, leaving -4.5 of -36 units.
    if (auto* r = gameObject().get<UiRect>()) r->pos = rest_ + from * (1 - k);
    if (auto* g = gameObject().get<CanvasGroup>()) g->alpha = startAlpha + (1 - startAlpha) * k;
}

void EaseIn::describe(TypeBuilder<EaseIn>& t) {
    t.field("from", &EaseIn::from)
        .field("duration", &EaseIn::duration)
        .field("startAlpha", &EaseIn::startAlpha);
}
QE_COMPONENT(EaseIn);

}  // namespace qe
