/*
 * Drives small self-contained screen components, most of which act on an object or widget held by
 * reference. Each reference is looked up again at the moment of use and the step is skipped when
 * it yields null, so a piece with nothing assigned does nothing. The describe methods bind members
 * to string names, which have to be kept in step by hand when a member is renamed.
 */
#include "screen/screen_pieces.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/engine.h"
#include "platform/services/paths.h"

void UIFader::FadeIn() {
    // Starts from the alpha the group has now, so a fade begun at 0.3 rises from 0.3 without a
    // jump.
    if (qe::CanvasGroup* g = uiElement.get()) startRoutine(Fade(g->alpha, 1));
}

void UIFader::FadeOut() {
    if (qe::CanvasGroup* g = uiElement.get()) startRoutine(Fade(g->alpha, 0));
}

// Always takes kSeconds, however far the alpha has to go: fading 0.8 to 0, a quarter second in
// gives share 0.5 and alpha 0.4.
qe::Routine UIFader::Fade(float from, float to) {
    // Kept as double and narrowed only after the subtraction, so small differences survive a long
    // running time.
    const double started = world().time().time;
    for (;;) {
        float share = std::clamp(static_cast<float>(world().time().time - started) / kSeconds, 0.0f, 1.0f);
        // Fetched anew each frame because the group can go away while the routine waits; the alpha
        // is written before the end test so that the last step, share 1, is applied too.
        if (qe::CanvasGroup* g = uiElement.get()) g->alpha = from + (to - from) * share;
        if (share >= 1) co_return;
        co_await qe::nextFrame();
    }
}

void UIFader::describe(qe::TypeBuilder<UIFader>& t) {
    t.field("uiElement", &UIFader::uiElement, true)
        .handler("FadeIn", &UIFader::FadeIn)
        .handler("FadeOut", &UIFader::FadeOut);
}
QE_COMPONENT(UIFader);

void inforcardManager::InitPos(qe::ObjRef go) {
    obj = go;
    // Places the card at once instead of leaving it at its old spot until the next Update; without
    // a target it stays where it is.
    if (qe::GameObject* target = obj.get()) gameObject().setPosition(target->position() + kOffset);
}

void inforcardManager::Update() {
    // Followed every frame, so a target at (3, 2, 0) keeps the card at (4, 3, 0).
    if (qe::GameObject* target = obj.get()) gameObject().setPosition(target->position() + kOffset);
}

void inforcardManager::describe(qe::TypeBuilder<inforcardManager>& t) {
    t.field("obj", &inforcardManager::obj).handler("InitPos", &inforcardManager::InitPos);
}
QE_COMPONENT(inforcardManager);

void popManager::On_Click_Close() {
    if (qe::GameObject* o = popObj.get()) o->setActive(false);
}

void popManager::describe(qe::TypeBuilder<popManager>& t) {
    t.field("popObj", &popManager::popObj, true).handler("On_Click_Close", &popManager::On_Click_Close);
}
QE_COMPONENT(popManager);

void eventUpgradeEffectFalse::eventUpgradeEffectClose() {
    gameObject().setActive(false);
}

void eventUpgradeEffectFalse::describe(qe::TypeBuilder<eventUpgradeEffectFalse>& t) {
    t.handler("eventUpgradeEffectClose", &eventUpgradeEffectFalse::eventUpgradeEffectClose);
}
QE_COMPONENT(eventUpgradeEffectFalse);

void ss::Start() {
    // Takes the same path as a press, so both write to the same file name.
    OnPointerDown();
}

void ss::OnPointerDown() {
    // With no current engine the capture is skipped, but the log line below is still written.
    if (qe::Engine* e = qe::Engine::current()) e->screenshot((qe::dataFolder() / "Screenshot.png").string());
    qe::log::info("ss");
}

void ss::describe(qe::TypeBuilder<ss>& t) {
    t.handler("OnPointerDown", &ss::OnPointerDown);
}
QE_COMPONENT(ss);

QE_COMPONENT(eventMoveManager);
