// The input hub closes the screen's panels as a play starts, from the
// selected-animal card or from the collection.
#include "field/event_script.h"
#include "screen/menu_manager.h"
#include "state/global_data.h"

namespace {

// Accepts empty references and leaves objects that are already hidden alone.
void hide(const qe::ObjRef& o) {
    if (qe::GameObject* g = o.get(); g && g->activeSelf()) g->setActive(false);
}

MenuManager* screenOf(qe::World& w) {
    qe::GameObject* s = w.find("Canvas/script");
    return s ? s->get<MenuManager>() : nullptr;
}

void closePanels(MenuManager& m) {
    for (const qe::ObjRef* pop :
         {&m.achievementPop, &m.bgmPop, &m.buildPop, &m.collectAnimalPop, &m.AnimalBuyPop, &m.inventoryPop,
          &m.shopPop, &m.configPop, &m.WinPop, &m.LosePop})
        hide(*pop);
    for (const qe::ObjRef& marker : m.rightMenuActive) hide(marker);
}

void hideMenus(MenuManager& m) {
    hide(m.rightMenu);
    hide(m.leftMenu);
    hide(m.center);
}

}  // namespace

// The menus go only when a race or battle flag is set. isPopMenu is cleared even if no screen was
// found, since CameraManager::HandleTouch starts no drag while it is set.
void EventScript::ClosePop() {
    MenuManager* m = screenOf(world());
    globalData& g = globalData::Instance();
    if (m) {
        closePanels(*m);
        if (g.isRace || g.isBattle || g.isTotalRace) hideMenus(*m);
    }
    g.isPopMenu = false;
}

// Unlike ClosePop, this hides the right menu whatever the race flags say, leaves the left menu and
// center as they are, and does not change isPopMenu.
void EventScript::HideClosePop() {
    if (MenuManager* m = screenOf(world())) {
        hide(m->rightMenu);
        closePanels(*m);
    }
}

void EventScript::TotalRaceClosePop() {
    if (MenuManager* m = screenOf(world())) {
        hideMenus(*m);
        closePanels(*m);
    }
}
