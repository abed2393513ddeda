// The right menu and the large panels it opens one at a time: which running
// modes keep each button still, the touch flags the panels set and clear,
// their sounds, and the two tutorial steps that ride on the buttons.
#include <iterator>

#include "field/event_script.h"
#include "platform/core/shown.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

using qe::show;
using qe::shown;

// The running modes that keep menu buttons from acting.
enum Block : unsigned {
    HerbChallenge = 1u << 0,
    AcornChallenge = 1u << 1,
    Race = 1u << 2,
    Battle = 1u << 3,
    HideSeek = 1u << 4,
    TotalRace = 1u << 5,
    Tutorial = 1u << 6,
    Show = 1u << 7,
};
constexpr unsigned kPlays = HerbChallenge | AcornChallenge | Race | Battle | HideSeek | TotalRace;
constexpr unsigned kMarkedPanel = kPlays | Tutorial;
constexpr unsigned kMissionBoard = HerbChallenge | AcornChallenge | HideSeek | Tutorial;
constexpr unsigned kOptions = HerbChallenge | AcornChallenge | HideSeek;
constexpr unsigned kMusicPanel = HerbChallenge | AcornChallenge | HideSeek | Tutorial;
constexpr unsigned kMenuButton = Show | Tutorial | HideSeek | Race | Battle | TotalRace;

bool blocked(unsigned blocks) {
    const globalData& g = globalData::Instance();
    const std::pair<Block, bool> modes[] = {
        {HerbChallenge, g.isBurnningTime_herb},
        {AcornChallenge, g.isBurnningTime},
        {Race, g.isRace},
        {Battle, g.isBattle},
        {HideSeek, g.isHideSeek},
        {TotalRace, g.isTotalRace},
        {Tutorial, g.isTutorial},
        {Show, g.isGacha},
    };
    for (auto [mode, on] : modes)
        if ((blocks & mode) && on) return true;
    return false;
}

constexpr int kNoMarker = -1;
constexpr float kColumnGap = 8;  // between the right menu and a button that steps aside
constexpr qe::Vec3 kMenuOpenTurn{0, 0, 180};
constexpr int kApples = 0;  // fruitType of the apple

// The menu button turns a half turn while the menu is open; the screen draws
// flat, so its two faces show which way it points.
void turnMenuButton(qe::GameObject* button, bool open) {
    if (!button) return;
    button->setLocalEuler(open ? kMenuOpenTurn : qe::Vec3(0));
    if (qe::GameObject* f = button->child("open")) f->setActive(open);
    if (qe::GameObject* f = button->child("closed")) f->setActive(!open);
}

}  // namespace

struct MenuManager::PanelToggle {
    qe::ObjRef MenuManager::*panel;
    int marker;
    unsigned blocks;
    bool setsPopMenu;  // the mission board also keeps the camera still
    void (*beforeOpening)(MenuManager&);
};

// On a short screen the unfolded right menu reaches down to the night and gift
// buttons of the same column. They step to the left of the menu while it is
// open, and out of the way of the panel it opened, so every menu button can be
// pressed; they come back when the menu folds.
void MenuManager::clearRightColumn() {
    if (!nightButton_.get()) nightButton_ = world().find("Canvas/nightButton");
    if (!giftButton_.get()) giftButton_ = world().find("Canvas/giftButton");
    qe::GameObject* menu = rightMenu.get();
    const qe::UiRect* menuRect = menu ? menu->get<qe::UiRect>() : nullptr;
    const qe::UiRect* lowest = nullptr;
    if (menuRect && menu->activeInHierarchy())
        for (size_t i = 0; i < menu->childCount(); ++i)
            if (qe::GameObject* c = menu->child(i); c->activeSelf())
                if (const auto* r = c->get<qe::UiRect>();
                    r && r->rect.h > 0 && (!lowest || r->rect.y < lowest->rect.y))
                    lowest = r;
    bool panelShown = false;
    for (const qe::ObjRef& p : rightMenuPopList) panelShown = panelShown || shown(p);
    // The two stand side by side, so they step aside together: one of them meeting the
    // menu moves both, and neither lands on the other.
    qe::UiRect* rects[2] = {};
    bool clash = false;
    for (size_t i = 0; i < 2; ++i) {
        qe::GameObject* o = (i == 0 ? nightButton_ : giftButton_).get();
        auto* r = o ? o->get<qe::UiRect>() : nullptr;
        if (!r) continue;
        rects[i] = r;
        if (!columnHome_[i].has_value()) columnHome_[i] = r->pos;
        if (!lowest) continue;
        const float dx = r->pos.x - columnHome_[i]->x;  // where it stands now, in canvas units
        const qe::Rect& m = menuRect->rect;
        const qe::Rect column{m.x, lowest->rect.y, m.w, m.y + m.h - lowest->rect.y};
        const qe::Rect at{r->rect.x - dx, r->rect.y, r->rect.w, r->rect.h};  // at home
        clash = clash || (at.x < column.x + column.w && column.x < at.x + at.w &&
                          at.y < column.y + column.h && column.y < at.y + at.h);
    }
    for (size_t i = 0; i < 2; ++i) {
        qe::UiRect* r = rects[i];
        if (!r) continue;
        const qe::Vec2 home = *columnHome_[i];
        const qe::Vec2 want = clash ? qe::Vec2{home.x - menuRect->rect.w - kColumnGap, home.y} : home;
        if (r->pos.x != want.x || r->pos.y != want.y) r->pos = want;
        qe::GameObject& o = r->gameObject();
        const bool visible = !(clash && panelShown);
        if (o.activeSelf() != visible) o.setActive(visible);
    }
}

void MenuManager::markersOff() {
    for (const qe::ObjRef& m : rightMenuActive) show(m, false);
}

void MenuManager::togglePanel(const PanelToggle& p) {
    const qe::ObjRef& panel = this->*p.panel;
    if (blocked(p.blocks) || !panel.get()) return;
    globalData& g = globalData::Instance();
    if (shown(panel)) {
        // A second press closes quietly and leaves the camera flag as it is, but
        // for a panel that set it when it opened: that one gives the camera back.
        show(panel, false);
        g.isPopMenuForClick = false;
        if (p.setsPopMenu) g.isPopMenu = false;
        if (p.marker != kNoMarker && p.marker < static_cast<int>(rightMenuActive.size()))
            show(rightMenuActive[static_cast<size_t>(p.marker)], false);
        return;
    }
    if (p.beforeOpening) p.beforeOpening(*this);
    playSound(Sfx::PanelOpen);
    markersOff();
    if (p.marker != kNoMarker && p.marker < static_cast<int>(rightMenuActive.size()))
        show(rightMenuActive[static_cast<size_t>(p.marker)], true);
    const bool stilledCamera = shown(achievementPop) || shown(bgmPop);
    for (const qe::ObjRef& o : rightMenuPopList) show(o, false);
    g.isPopMenuForClick = true;
    // A panel that stilled the camera and is hidden by this one gives the camera back.
    if (p.setsPopMenu)
        g.isPopMenu = true;
    else if (stilledCamera && !shown(achievementPop) && !shown(bgmPop))
        g.isPopMenu = false;
    show(panel, true);  // last, so a panel that is in the list ends up shown
}

namespace {

// The animal-shop button during the tutorial's buying step ends the tutorial.
void endTutorialOnShop(MenuManager& m) {
    globalData& g = globalData::Instance();
    if (!g.isTutorial || !g.isTutorialAnimalBuy) return;
    DataManager::Instance()->Update_HeartUnit();
    g.isTutorial = false;
    g.isTutorialAnimalBuy = false;
    show(m.tutorialHand, false);
    show(m.tutorial_1, false);
    show(m.tutorial_2, false);
}

// The first opening of the fruit inventory outside the tutorial shows a hint
// and gives five apples to try, once per installation.
void firstInventoryHint(MenuManager& m) {
    if (globalData::Instance().isTutorial || prefInt(prefKey::kInventoryHint, 0) != 0) return;
    setPrefInt(prefKey::kInventoryHint, 1);
    show(m.tutorial_4, true);
    m.invoke("AniStart", MenuManager::kInventoryApplesAfter);
    m.invoke("OffTuto_4", MenuManager::kInventoryHintFor);
}

}  // namespace

void MenuManager::On_Click_TotalBuild() {
    togglePanel({&MenuManager::buildPop, 0, kMarkedPanel, false, nullptr});
}

void MenuManager::On_Click_TotalAnimal() {
    togglePanel({&MenuManager::collectAnimalPop, 1, kMarkedPanel, false, nullptr});
}

void MenuManager::On_Click_AnimalBuy() {
    togglePanel({&MenuManager::AnimalBuyPop, 2, kPlays, false, endTutorialOnShop});
}

void MenuManager::On_Click_Inventory() {
    togglePanel({&MenuManager::inventoryPop, 3, kMarkedPanel, false, firstInventoryHint});
}

void MenuManager::On_Click_Shop() {
    togglePanel({&MenuManager::shopPop, 4, kMarkedPanel, false, nullptr});
}

void MenuManager::On_Click_Achievement() {
    togglePanel({&MenuManager::achievementPop, kNoMarker, kMissionBoard, true, nullptr});
}

void MenuManager::On_Click_Config() {
    togglePanel({&MenuManager::configPop, kNoMarker, kOptions, false, nullptr});
}

// The music panel opens over the right menu and marks the present choices.
void MenuManager::On_Click_Bgm() {
    togglePanel({&MenuManager::bgmPop, kNoMarker, kMusicPanel, true, &MenuManager::markSoundChoices});
}

void MenuManager::AniStart() {
    show(tutorial_4_Ani, true);
    globalData::Instance().fruitAmount[kApples] += kInventoryHintApples;
    DataManager::Instance()->UpdateData_fruitAmount(kApples, kInventoryHintApples);
}

void MenuManager::OffTuto_4() {
    show(tutorial_4, false);
}

void MenuManager::closePanel(const qe::ObjRef& panel, bool allMarkersOff) {
    playSound(Sfx::PanelClose);
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show(panel, false);
    if (allMarkersOff) markersOff();
}

void MenuManager::On_Click_Shop_Close() {
    closePanel(shopPop, true);
}
void MenuManager::On_Click_Inventory_Close() {
    closePanel(inventoryPop, true);
}
void MenuManager::On_Click_Achievement_Close() {
    closePanel(achievementPop, false);
}
void MenuManager::On_Click_Config_Close() {
    closePanel(configPop, false);
}
void MenuManager::On_Click_Bgm_Close() {
    closePanel(bgmPop, false);
}

// A notice that comes again while it is up comes in afresh, with its buzz.
void MenuManager::showNotice(const std::string& text) {
    if (qe::Label* l = noticePopText.get()) l->text = text;
    show(noticePop, false);
    show(noticePop, true);
}

void MenuManager::On_Click_NoticePop_Close() {
    playSound(Sfx::PanelClose);
    show(noticePop, false);
}

void MenuManager::On_Click_GoodPop_Close() {
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show(goodPop, false);
}

void MenuManager::On_Click_FriendPop_Close() {
    show(friendPop, false);
}
void MenuManager::On_Click_FamilyPop_Close() {
    show(familyPop, false);
}

void MenuManager::On_Click_RightBtn() {
    if (blocked(kMenuButton)) return;
    playSound(Sfx::Button);
    if (!shown(rightMenu)) {
        turnMenuButton(rightMenuBtn.get(), true);
        show(rightMenu, true);
        if (isMainCam) show(leftMenu, true);
        show(center, true);
        return;
    }
    // A panel that stilled the camera when it opened gives it back as it folds away, as its
    // second press does; else the field would stay still with nothing open.
    const bool stilledCamera = shown(achievementPop) || shown(bgmPop);
    turnMenuButton(rightMenuBtn.get(), false);
    show(rightMenu, false);
    show(leftMenu, false);
    show(center, false);
    for (const qe::ObjRef* pop : {&achievementPop, &bgmPop, &buildPop, &collectAnimalPop, &AnimalBuyPop,
                                  &inventoryPop, &shopPop, &configPop, &WinPop, &LosePop})
        show(*pop, false);
    markersOff();
    globalData::Instance().isPopMenuForClick = false;
    if (stilledCamera) globalData::Instance().isPopMenu = false;
    if (qe::GameObject* hub = world().find("event_main"))
        if (auto* es = hub->get<EventScript>()) {
            show(es->selectAnimalCard, false);
            show(es->buildInforPop, false);
        }
}

// The menu button and the camera switch look off while a mode keeps them still.
void MenuManager::refreshMenuButtons() {
    if (qe::GameObject* b = rightMenuBtn.get())
        if (auto* button = b->get<qe::Button>()) button->interactable = !blocked(kMenuButton);
    // The panel buttons carry their markers; a button looks off while its panel refuses to open.
    const unsigned panelBlocks[] = {kMarkedPanel, kMarkedPanel, kPlays, kMarkedPanel, kMarkedPanel};
    for (size_t i = 0; i < rightMenuActive.size() && i < std::size(panelBlocks); ++i)
        if (qe::GameObject* marker = rightMenuActive[i].get())
            if (qe::GameObject* b = marker->parent())
                if (auto* button = b->get<qe::Button>()) button->interactable = !blocked(panelBlocks[i]);
    // The switch's two faces sit on the switch button.
    if (qe::GameObject* face = MainCamImage.get())
        if (qe::GameObject* sw = face->parent())
            if (auto* button = sw->get<qe::Button>())
                button->interactable = !globalData::Instance().isTutorial;
}

void MenuManager::On_Click_GuidePop_Open() {
    show(GuidePop, true);
}

void MenuManager::On_Click_GoodPop() {
    show(configPop, false);
    show(goodPop, true);
}

void MenuManager::On_Click_InforNote() {
    bool open = !shown(inforNotePop);
    show(inforNotePop, open);
    show(inforNoteON, !open);
    show(inforNoteOFF, open);
}

// A finger resting on a screen control keeps the camera still.
void MenuManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}
void MenuManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

void MenuManager::describeRightMenu(qe::TypeBuilder<MenuManager>& t) {
    t.field("rightMenuBtn", &MenuManager::rightMenuBtn)
        .field("center", &MenuManager::center)
        .field("rightMenuPopList", &MenuManager::rightMenuPopList)
        .field("buildPop", &MenuManager::buildPop)
        .field("inventoryPop", &MenuManager::inventoryPop)
        .field("shopPop", &MenuManager::shopPop)
        .field("achievementPop", &MenuManager::achievementPop)
        .field("configPop", &MenuManager::configPop)
        .field("bgmPop", &MenuManager::bgmPop)
        .field("WinPop", &MenuManager::WinPop)
        .field("LosePop", &MenuManager::LosePop)
        .field("noticePop", &MenuManager::noticePop)
        .field("noticePopText", &MenuManager::noticePopText)
        .field("GuidePop", &MenuManager::GuidePop)
        .field("goodPop", &MenuManager::goodPop)
        .field("inforNotePop", &MenuManager::inforNotePop)
        .field("inforNoteON", &MenuManager::inforNoteON)
        .field("inforNoteOFF", &MenuManager::inforNoteOFF)
        .handler("On_Click_TotalBuild", &MenuManager::On_Click_TotalBuild)
        .handler("On_Click_TotalAnimal", &MenuManager::On_Click_TotalAnimal)
        .handler("On_Click_AnimalBuy", &MenuManager::On_Click_AnimalBuy)
        .handler("On_Click_Inventory", &MenuManager::On_Click_Inventory)
        .handler("On_Click_Shop", &MenuManager::On_Click_Shop)
        .handler("On_Click_Achievement", &MenuManager::On_Click_Achievement)
        .handler("On_Click_Config", &MenuManager::On_Click_Config)
        .handler("On_Click_Shop_Close", &MenuManager::On_Click_Shop_Close)
        .handler("On_Click_Inventory_Close", &MenuManager::On_Click_Inventory_Close)
        .handler("On_Click_Achievement_Close", &MenuManager::On_Click_Achievement_Close)
        .handler("On_Click_Config_Close", &MenuManager::On_Click_Config_Close)
        .handler("On_Click_Bgm_Close", &MenuManager::On_Click_Bgm_Close)
        .handler("On_Click_NoticePop_Close", &MenuManager::On_Click_NoticePop_Close)
        .handler("On_Click_GoodPop_Close", &MenuManager::On_Click_GoodPop_Close)
        .handler("On_Click_FriendPop_Close", &MenuManager::On_Click_FriendPop_Close)
        .handler("On_Click_FamilyPop_Close", &MenuManager::On_Click_FamilyPop_Close)
        .handler("On_Click_RightBtn", &MenuManager::On_Click_RightBtn)
        .handler("On_Click_GuidePop_Open", &MenuManager::On_Click_GuidePop_Open)
        .handler("On_Click_GoodPop", &MenuManager::On_Click_GoodPop)
        .handler("On_Click_InforNote", &MenuManager::On_Click_InforNote)
        .handler("On_EventTrigger_Down", &MenuManager::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &MenuManager::On_EventTrigger_Up)
        .handler("AniStart", &MenuManager::AniStart)
        .handler("OffTuto_4", &MenuManager::OffTuto_4);
}
