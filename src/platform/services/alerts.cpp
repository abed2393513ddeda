/*
 * Queues alerts and shows them one at a time. All functions share one State: the front of the
 * queue is the current alert and stays there until answerAlert removes it, runs its callback and
 * presents the next. A pressed button takes the same path as a call to answerAlert from code.
 */
#include "platform/services/alerts.h"

#include <deque>

#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "platform/ui/widgets.h"

namespace qe {

namespace {
struct Pending {
    AlertInfo info;
    AlertAnswer answer;
};
struct State {
    std::deque<Pending> queue;
    std::vector<AlertInfo> shown;
    ObjRef panel;  // the alert on screen
};
State& state() {
    static State s;
    return s;
}

constexpr const char* kTemplate = "ui/alert";
constexpr const char* kButtonTemplate = "ui/alert_button";

// Does nothing while a panel is up, so it can be called after every change to the queue.
void present() {
    State& s = state();
    if (s.queue.empty() || s.panel.get()) return;
    Engine* e = Engine::current();
    const AlertInfo& info = s.queue.front().info;
    s.shown.push_back(info);
    log::info("alert: {} / {}", info.title, info.text);
    // Without an engine the alert is still noted and can be answered by its caption, but no panel
    // is made.
    if (!e) return;
    GameObject* panel = e->scenes().instantiateTemplate(e->world(), kTemplate, nullptr);
    e->world().keepAcrossLoads(panel);
    s.panel = panel;
    if (GameObject* t = panel->findRelative("box/title"))
        if (auto* l = t->get<Label>()) l->text = info.title;
    if (GameObject* t = panel->findRelative("box/text"))
        if (auto* l = t->get<Label>()) l->text = info.text;
    GameObject* row = panel->findRelative("box/buttons");
    for (const std::string& caption : info.buttons) {
        GameObject* b = e->scenes().instantiateTemplate(e->world(), kButtonTemplate, row);
        if (GameObject* lo = b->findRelative("label"))
            if (auto* l = lo->get<Label>()) l->text = caption;
        // The caption is captured by value, since the string it comes from leaves the queue when
        // the alert is answered.
        if (auto* button = b->get<Button>())
            button->bind("alert", caption, [caption] { answerAlert(caption); });
    }
}
}  // namespace

void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
               AlertAnswer onAnswer) {
    // An empty list of buttons becomes a single "OK", so every alert can be answered.
    state().queue.push_back(
        {{title, text, buttons.empty() ? std::vector<std::string>{"OK"} : buttons}, std::move(onAnswer)});
    present();
}

std::vector<AlertInfo> takeShownAlerts() {
    return std::exchange(state().shown, {});
}

const AlertInfo* currentAlert() {
    State& s = state();
    return s.queue.empty() ? nullptr : &s.queue.front().info;
}

bool answerAlert(const std::string& caption) {
    State& s = state();
    if (s.queue.empty()) return false;
    const auto& buttons = s.queue.front().info.buttons;
    if (std::find(buttons.begin(), buttons.end(), caption) == buttons.end()) return false;
    // The entry is taken off the queue and the panel reference cleared before the callback runs,
    // so the callback may itself call showAlert. A new alert then waits behind those already
    // queued, and the present below finds a panel up and returns.
    Pending p = std::move(s.queue.front());
    s.queue.pop_front();
    if (Engine* e = Engine::current())
        if (GameObject* panel = s.panel.get()) e->world().destroy(panel);
    s.panel = {};
    if (p.answer) p.answer(caption);
    present();
    return true;
}

// Waiting callbacks are dropped without being called, and the panel is only forgotten here, not
// destroyed.
void resetAlerts() {
    State& s = state();
    s.queue.clear();
    s.shown.clear();
    s.panel = {};
}

}  // namespace qe
