/*
 * Runs short effects from set-up to their end: pooled ones are armed by init and go back through
 * Dispose, the others destroy or hide their own object. Timers name their method as a string, and
 * describe registers a handler under that same string, so the two have to change together. A taker
 * sets text or position first and calls init afterwards. FloatingTextController::Initialize must
 * have stored the canvas and template name before CreateFloatingText can build anything.
 */
#include "state/effects.h"

#include "platform/core/log.h"
#include "platform/services/engine.h"

// ---- heartScoreManager ----

void heartScoreManager::init() {
    // The text is copied to the label only here, so a scroeABC changed later stays unseen until
    // the next init.
    if (qe::Label* label = scoreText.get()) label->setText(scroeABC);
    invoke("destroyEff", kShowSeconds);
}

void heartScoreManager::Dispose() {
    // A timer left over from this use must not return the next use early.
    cancelInvoke("destroyEff");
    PoolableObject::Dispose();
}

void heartScoreManager::describe(qe::TypeBuilder<heartScoreManager>& t) {
    t.field("scoreText", &heartScoreManager::scoreText, true)
        .field("scroeABC", &heartScoreManager::scroeABC)
        .field("score", &heartScoreManager::score)
        .handler("init", &heartScoreManager::init)
        .handler("destroyEff", &heartScoreManager::destroyEff);
}
QE_COMPONENT(heartScoreManager);

// ---- DestroyObject ----

namespace {
constexpr float kStartDrop = 1.0f;  // SetStartPos places the effect this far below the point
constexpr float kHeartRise = 0.5f;  // SetHeartPos this far above it
}  // namespace

// Moves the object passed in, which need not be the one carrying this component. A null start
// clears the remembered target and moves nothing.
void DestroyObject::SetSelectPos(qe::GameObject* start, qe::Vec3 pos) {
    start_pos = start;
    if (start) start->setPosition(pos);
}

void DestroyObject::SetStartPos(qe::GameObject* start, qe::Vec3 pos) {
    // For example, a pos.y of 3 places the effect at 2; x and z pass unchanged.
    SetSelectPos(start, {pos.x, pos.y - kStartDrop, pos.z});
}

void DestroyObject::SetHeartPos(qe::GameObject* start, qe::Vec3 pos) {
    SetSelectPos(start, {pos.x, pos.y + kHeartRise, pos.z});
}

void DestroyObject::init() {
    // fTime is read at this moment, so a new value counts from the next init.
    invoke("destroyEff", fTime);
}

void DestroyObject::Dispose() {
    // The clip's DestroyEvent and the timer may both end one use: the first ends it, the timer goes.
    cancelInvoke("destroyEff");
    PoolableObject::Dispose();
}

void DestroyObject::describe(qe::TypeBuilder<DestroyObject>& t) {
    t.field("fTime", &DestroyObject::fTime)
        .handler("init", &DestroyObject::init)
        .handler("destroyEff", &DestroyObject::destroyEff)
        .handler("DestroyEvent", &DestroyObject::DestroyEvent);
}
QE_COMPONENT(DestroyObject);

// ---- self-ending effects ----

void destroyEffect::Start() {
    invoke("_destroy", fTime);
}

void destroyEffect::_destroy() {
    world().destroy(&gameObject());
}

void destroyEffect::describe(qe::TypeBuilder<destroyEffect>& t) {
    t.field("fTime", &destroyEffect::fTime).handler("_destroy", &destroyEffect::_destroy);
}
QE_COMPONENT(destroyEffect);

void destroyObject_simple::Start() {
    // The delay goes to the world's own destroy call, so no named handler is needed.
    world().destroy(&gameObject(), destroyTime);
}

void destroyObject_simple::describe(qe::TypeBuilder<destroyObject_simple>& t) {
    t.field("destroyTime", &destroyObject_simple::destroyTime);
}
QE_COMPONENT(destroyObject_simple);

// Must run before SetText: without the label found here, SetText silently does nothing.
void score_eff_event::OnEnable() {
    qe::GameObject* o = scoreEffObj.get();
    damageText = qe::Ref<qe::Label>(o ? o->get<qe::Label>() : nullptr);
}

void score_eff_event::SetText(const std::string& text) {
    if (qe::Label* label = damageText.get()) label->setText(text);
}

void score_eff_event::score_eff_OFF() {
    world().destroy(&gameObject());
}

void score_eff_event::describe(qe::TypeBuilder<score_eff_event>& t) {
    t.field("scoreEffObj", &score_eff_event::scoreEffObj, true)
        .handler("SetText", &score_eff_event::SetText)
        .handler("score_eff_OFF", &score_eff_event::score_eff_OFF);
}
QE_COMPONENT(score_eff_event);

void levelupAni::levelupOut() {
    // Hidden rather than destroyed, so the same object can be shown again.
    gameObject().setActive(false);
}
QE_COMPONENT(levelupAni);

// ---- FloatingTextController ----

void FloatingTextController::Initialize() {
    qe::Engine* engine = qe::Engine::current();
    if (!engine) return;
    // Looked up on each call, so a repeated Initialize rebinds the canvas while the template is
    // loaded once.
    canvas = engine->world().find(kCanvasPath);
    if (popupText.empty()) {
        engine->scenes().templ(kPopupTemplate);  // loads it now, and fails now when it is broken
        popupText = kPopupTemplate;
    }
}

score_eff_event* FloatingTextController::CreateFloatingText(const std::string& text,
                                                            const qe::GameObject& location) {
    qe::Engine* engine = qe::Engine::current();
    qe::GameObject* parent = canvas.get();
    if (!engine || !parent || popupText.empty()) {
        qe::log::error("floating text \"{}\" before the floating texts were set up", text);
        return nullptr;
    }
    qe::Vec3 screen = engine->worldToScreen(location.position());
    qe::GameObject* copy = engine->scenes().instantiateTemplate(engine->world(), popupText, parent);
    if (!copy) return nullptr;
    // Turns screen pixels into interface units: at scale 2, (640, 360) becomes (320, 180).
    qe::Vec2 at = qe::Vec2(screen.x, screen.y) / engine->ui().scale();
    if (auto* rect = copy->get<qe::UiRect>()) {
        // With both anchors at zero, pos counts from the parent's zero corner, as the screen point
        // does.
        rect->anchorMin = rect->anchorMax = qe::Vec2(0);
        rect->pos = at;
    } else {
        copy->setLocalPosition({at.x, at.y, 0});
    }
    auto* popup = copy->get<score_eff_event>();
    // A copy without score_eff_event stays on the canvas although null is returned.
    if (popup) popup->SetText(text);
    return popup;
}
QE_COMPONENT(FloatingTextController);
