// Paper confetti over a card that celebrates (a new friend or family member,
// a play won): small pieces thrown up from the card's top edge that fall, sway
// and fade. A card shown again throws a fresh burst.
#include <cmath>

#include "collection/new_member_pops.h"

namespace {
constexpr float kThrowUp = 420, kThrowSide = 300;  // canvas units per second
constexpr float kSway = 40, kSwayRate = 7;         // side sway while falling
constexpr float kDrag = 0.9f;                      // horizontal speed kept per second
constexpr float kFadeFrom = 0.6f;                  // of the lifetime
}  // namespace

void cardConfetti::OnEnable() {
    // Thrown on the next frame step, once the card around it is laid out.
    due_ = true;
}

void cardConfetti::clearPieces() {
    for (Piece& p : pieces_)
        if (qe::GameObject* o = p.object.get()) world().destroy(o);
    pieces_.clear();
    age_ = 0;
}

void cardConfetti::throwPieces() {
    clearPieces();
    qe::Random& r = world().random();
    if (colors.empty()) colors.push_back(qe::Color{1, 1, 1, 1});
    for (int i = 0; i < pieces; ++i) {
        qe::GameObject* o = world().create("piece", &gameObject());
        auto* rect = o->add<qe::UiRect>();
        bool round = i % 3 == 0;
        float w = r.range(8.0f, 14.0f);
        rect->size = round ? qe::Vec2(w, w) : qe::Vec2(w, w * r.range(1.4f, 2.0f));
        rect->pos = {r.range(-60.0f, 60.0f), r.range(-10.0f, 10.0f)};
        auto* img = o->add<qe::Image>();
        img->color = colors[static_cast<size_t>(r.range(0, static_cast<int>(colors.size())))];
        img->radius = round ? -1 : 2;
        img->raycastTarget = false;
        pieces_.push_back({qe::ObjRef(o),
                           {r.range(-kThrowSide, kThrowSide), r.range(kThrowUp * 0.5f, kThrowUp)},
                           r.range(0.0f, 6.28f)});
    }
}

void cardConfetti::Update() {
    if (due_) {
        due_ = false;
        throwPieces();
    }
    if (pieces_.empty()) return;
    float dt = world().time().deltaTime;
    age_ += dt;
    float fade = std::clamp((lifetime - age_) / (lifetime * (1 - kFadeFrom)), 0.0f, 1.0f);
    for (Piece& p : pieces_) {
        qe::GameObject* o = p.object.get();
        if (!o) continue;
        p.velocity.y -= gravity * dt;
        p.velocity.x *= std::pow(kDrag, dt);
        p.phase += kSwayRate * dt;
        auto* rect = o->get<qe::UiRect>();
        rect->pos += p.velocity * dt + qe::Vec2(std::cos(p.phase) * kSway * dt, 0);
        o->get<qe::Image>()->color.a = fade;
    }
    if (age_ >= lifetime) clearPieces();
}

void cardConfetti::describe(qe::TypeBuilder<cardConfetti>& t) {
    t.field("pieces", &cardConfetti::pieces)
        .field("lifetime", &cardConfetti::lifetime)
        .field("gravity", &cardConfetti::gravity)
        .field("colors", &cardConfetti::colors);
}
QE_COMPONENT(cardConfetti);
