/*
 * Sets what two small panels show: one turns the user's three open levels into lock marks and
 * button states, the other keeps one of two tabs visible. The play panel works in OnEnable alone,
 * so a play opened while it is showing appears at the next enabling. The tab panel sends its start
 * and both tab clicks through showFamily, which switches the two pairs together.
 */
#include "collection/play_pop.h"

#include "platform/core/shown.h"
#include "state/data_manager.h"

namespace {

using qe::show;
}  // namespace

void playPopManager::OnEnable() {
    const auto& u = DataManager::Instance()->user;
    // A level of 1 or more counts as open, 0 as locked.
    const bool race = u.openRace >= 1, battle = u.openBattle >= 1, totalRace = u.openTotalRace >= 1;
    if (race && battle && totalRace) {
        // Every play is open: the row's own switches stand.
        for (const qe::ObjRef* lock : {&racelockObj, &battlelockObj, &totalRacelockObj}) show(*lock, false);
        return;
    }
    // Reached only while at least one play is closed. Lock and button are set as opposites: a
    // level of 0 shows the lock and turns the button off, a level of 1 does the reverse.
    auto set = [](const qe::ObjRef& lock, const qe::Ref<qe::Button>& button, bool open) {
        show(lock, !open);
        if (qe::Button* b = button.get()) b->interactable = open;
    };
    set(racelockObj, raceBtn, race);
    set(battlelockObj, battleBtn, battle);
    set(totalRacelockObj, totalRaceBtn, totalRace);
}

void playPopManager::describe(qe::TypeBuilder<playPopManager>& t) {
    t.field("racelockObj", &playPopManager::racelockObj)
        .field("battlelockObj", &playPopManager::battlelockObj)
        .field("totalRacelockObj", &playPopManager::totalRacelockObj)
        .field("raceBtn", &playPopManager::raceBtn)
        .field("battleBtn", &playPopManager::battleBtn)
        .field("totalRaceBtn", &playPopManager::totalRaceBtn);
}
QE_COMPONENT(playPopManager);

void myAnimalListManager::showFamily(bool family) {
    show(tap_family, family);
    show(list_family, family);
    show(tap_friend, !family);
    show(list_friend, !family);
}

void myAnimalListManager::Start() {
    // Begins on the family tab, whatever state the four objects had before.
    showFamily(true);
}
void myAnimalListManager::On_Click_TapFriend() {
    showFamily(false);
}
void myAnimalListManager::On_Click_TapFamily() {
    showFamily(true);
}

void myAnimalListManager::describe(qe::TypeBuilder<myAnimalListManager>& t) {
    t.field("tap_friend", &myAnimalListManager::tap_friend)
        .field("tap_family", &myAnimalListManager::tap_family)
        .field("list_friend", &myAnimalListManager::list_friend)
        .field("list_family", &myAnimalListManager::list_family)
        .handler("On_Click_TapFriend", &myAnimalListManager::On_Click_TapFriend)
        .handler("On_Click_TapFamily", &myAnimalListManager::On_Click_TapFamily)
        .handler("On_Click_Close", &myAnimalListManager::On_Click_Close);
}
QE_COMPONENT(myAnimalListManager);
