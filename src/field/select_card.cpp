// The selected-animal card: a tap on an animal (or a feed row, or the end of a
// draw or adoption show) opens it with the animal's picture, name, favourite
// fruit, relation and friendship. Friends and family open its play menu, whose
// four buttons pay a play's price in notes, put the animal into the play and
// clear the screen for it.
#include <fmt/format.h>

#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/ui/label_text.h"
#include "screen/event_feed.h"
#include "screen/menu_manager.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/tables.h"
#include "state/text_manager.h"

namespace {

using qe::show;
using qe::shown;

constexpr float kPlayCameraDistance = 6;

using qe::setText;
void enable(const qe::Ref<qe::Button>& button, bool on) {
    if (qe::Button* b = button.get()) b->interactable = on;
}
// Without a text manager the key itself is shown.
std::string message(const char* key) {
    textManager* t = textManager::Instance();
    return t ? t->GetMessage(key) : std::string(key);
}
// Digit groups: 12,480.
std::string grouped(long long v) {
    const std::string digits = std::to_string(v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 12480 that is at i =
        // 2, with 3 left. The sign test keeps -480 from turning into -,480.
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
moveManager* behaviour(qe::GameObject* o) {
    return o ? o->get<moveManager>() : nullptr;
}
// Null when nothing is selected or when the selected object has no moveManager, so the starters
// below must accept a null animal.
moveManager* selected() {
    return behaviour(globalData::Instance().Select_targetObj.get());
}
// The menu is found by its scene path, so its object has to stay at Canvas/script. Callers skip
// their screen changes when it is null.
MenuManager* screen(qe::World& w) {
    qe::GameObject* o = w.find("Canvas/script");
    return o ? o->get<MenuManager>() : nullptr;
}
void notEnoughNotes() {
    if (DataManager* d = DataManager::Instance()) d->ShowNoticeNotEnoughHeart();
}
// Takes a play's price from the balance and keeps it.
void pay(double price) {
    globalData& g = globalData::Instance();
    // The starters check the price beforehand and show the notice themselves; this last check
    // keeps the balance from going below zero.
    if (g.userLv_TotalExp < price) return;
    g.userLv_TotalExp -= price;
    if (DataManager* d = DataManager::Instance()) {
        // Gets the whole new balance, not the price. The formatted text is stored along with it so
        // that both show the same amount.
        d->UpdateData_heartAmount(g.userLv_TotalExp);
        g.heartUnitStr = d->ReturnNumber2Char(g.userLv_TotalExp);
    }
}
// Saved family (or friend and family) animals that are not in the pen.
int outOfThePen(bool friendsToo) {
    const DataManager* d = DataManager::Instance();
    if (!d) return 0;
    int n = 0;
    for (const save::MyAnimal& a : d->user.myAnimals)
        if (a.fieldInCount != -1 &&
            (a.type == Relation::Family || (friendsToo && a.type == Relation::Friend)))
            ++n;
    return n;
}
// A play interrupts a meal and a rest.
void stopMealAndRest(moveManager& m) {
    m.isEating = false;
    // The rest note is cleared only together with a rest that was under way.
    if (m.isRest) m.isRest = m.isRestNote = false;
}
// The last argument is the object the row leads back to: the starters pass this script's own
// object for a start from the card and the animal for one from a row.
void addFeedRow(const moveManager& m, int code, qe::GameObject* hub) {
    if (eventPopManager* feed = eventPopManager::Instance())
        feed->AddAnimalID(m.animal_Unum, m.animal_id, m.statusType, code, -1, hub);
}

}  // namespace

// Fills the card for the animal in Select_targetObj, which must be set before the call. Nothing
// opens during a play, in the tutorial or while isSelectPopOn is off.
void EventScript::SelectAnimalCardInfo() {
    globalData& g = globalData::Instance();
    if (g.isRace || g.isBattle || g.isHideSeek || g.isBurnningTime_herb || g.isBurnningTime ||
        g.isTotalRace || g.isTutorial || !g.isSelectPopOn)
        return;
    moveManager* m = selected();
    qe::GameObject* card = selectAnimalCard.get();
    if (!m || !card) return;
    show(buildInforPop, false);
    // A play menu left open for the previous animal is folded up and its button gets the opening
    // caption back.
    if (shown(playBtnObj)) {
        show(playBtnObj, false);
        setPlayCaption("ANIMALCOLLECT_Play");
    }
    // Switching off first makes a card that is already open start afresh for the new animal.
    card->setActive(false);
    card->setActive(true);
    show(selectAnimalCardfriendMark, false);
    show(selectAnimalCardfamilyMark, false);

    if (qe::Image* picture = selectAnimalCard_image.get()) showPicture(*picture, m->ImageOfAnimal);
    setText(selectAnimalCard_name, m->friendName);
    setText(selectAnimalCard_favoriteFood, g.FavoriteFood(m->favorityFood));
    const bool playsOpen = m->statusType == Relation::Friend || m->statusType == Relation::Family;
    enable(playOpenBtn, playsOpen);
    // For an animal that is neither friend nor family this passes false, so both marks stay
    // hidden.
    show(m->statusType == Relation::Family ? selectAnimalCardfamilyMark : selectAnimalCardfriendMark,
         playsOpen);

    DataManager* data = DataManager::Instance();
    if (!data) return;
    // The price row follows the number of animals owned. The prices are stored in globalData
    // because the starters check and charge them from there, so without the table the earlier ones
    // stay in force.
    if (data->priceAnimal) {
        const auto& row = tableRow(*data->priceAnimal, 0, static_cast<int>(data->user.myAnimals.size()));
        g.animalRacePrice = row.race;
        g.animalBattlePrice = row.battle;
        g.animalSeekPrice = row.seek;
    }
    setText(racePrice, data->ReturnNumber2Char(g.animalRacePrice));
    setText(totalRacePrice, data->ReturnNumber2Char(g.animalRacePrice));
    setText(battlePrice, data->ReturnNumber2Char(g.animalBattlePrice));
    setText(seekPrice, data->ReturnNumber2Char(g.animalSeekPrice));

    const double notes = g.userLv_TotalExp;
    // One row for each play button, with a null lock for hide and seek, which needs no unlocking.
    // With 500 notes, a race price of 300 and a battle price of 800, an unlocked race can be
    // pressed and an unlocked battle cannot. The total race shares the race price and also asks
    // for a family animal.
    struct PlayButton {
        qe::Ref<qe::Button>& button;
        const qe::ObjRef* lock;
        bool locked;
        bool affordable;
    } buttons[] = {
        {raceBtn, &raceLock, data->user.openRace <= 0, notes >= g.animalRacePrice},
        {totalRaceBtn, &totalRaceLock, data->user.openTotalRace <= 0,
         notes >= g.animalRacePrice && m->statusType == Relation::Family},
        {battleBtn, &battleLock, data->user.openBattle <= 0, notes >= g.animalBattlePrice},
        {hideBtn, nullptr, false, notes >= g.animalSeekPrice},
    };
    for (PlayButton& b : buttons) {
        if (b.lock) show(*b.lock, b.locked);
        enable(b.button, !b.locked && b.affordable);
        if (!b.locked && !b.affordable) qe::log::info("not enough heart");
    }
}

// The caption is the child named Text under the button; if any link is absent, the caption stays
// as it is.
void EventScript::setPlayCaption(const char* key) {
    if (qe::Button* b = playOpenBtn.get())
        if (qe::GameObject* caption = b->gameObject().child("Text"))
            if (auto* label = caption->get<qe::Label>()) label->setText(message(key));
}

// Keeps the friendship line and bar current while the card is open, since faithExp can change
// after the card was filled.
void EventScript::cardSteps() {
    qe::GameObject* card = selectAnimalCard.get();
    if (!card || !card->activeSelf()) return;
    moveManager* m = selected();
    if (!m) return;
    const long long f = m->faithExp;
    const long long x = m->faithMaxExp;
    std::string line;
    float bar = 0;
    if (m->statusType == Relation::Family || m->statusType == Relation::Friend) {
        show(m->statusType == Relation::Family ? selectAnimalCardfamilyMark : selectAnimalCardfriendMark,
             true);
        // Friends and family are measured against twice faithMaxExp: with 100 there and 150
        // gained, the line reads 150/200 and the bar stands at 0.75.
        const long long top = 2 * x;
        // A family animal at or past the top shows its own value on both sides, such as 250/250,
        // with a full bar. A friend's line keeps the doubled top.
        const bool full = m->statusType == Relation::Family && f >= top;
        line = grouped(f) + "/" + grouped(full ? f : top);
        bar = full ? 1.0f : top > 0 ? static_cast<float>(f) / static_cast<float>(top) : 1.0f;
    } else {
        // Other animals are measured against half of faithMaxExp: 20 gained of 100 reads 20/50
        // with the bar at 0.4. The text cuts the half down to a whole number while the bar uses
        // the exact one, and a half of zero counts as full.
        const double half = static_cast<double>(x) * 0.5;
        line = std::to_string(f) + "/" + std::to_string(static_cast<long long>(half));
        bar = half > 0 ? static_cast<float>(static_cast<double>(f) / half) : 1.0f;
    }
    setText(selectAnimalCard_faith, line);
    if (qe::Slider* s = selectAnimalCard_Slider.get()) s->setValue(bar);
    // The card closes by itself once its animal goes into the cave or is disabled.
    if (m->isCave || m->isDisable) card->setActive(false);
}

void EventScript::On_Click_inforCard_camera() {
    globalData& g = globalData::Instance();
    qe::log::info("On_Click_inforCard_camera");
    // A feed row of a play start carries the hub, not an animal: nothing to follow.
    if (!selected()) return;
    // With a menu the switch of camera target is left to animalCam; otherwise the target is set
    // directly.
    g.isSelectAnimal = true;
    if (MenuManager* menu = screen(world()))
        menu->animalCam(g.Select_targetObj);
    else
        g.C_targetObj = g.Select_targetObj;
}

void EventScript::On_Click_SelectAnimalCard_Close() {
    globalData& g = globalData::Instance();
    g.isSelectAnimal = false;
    isSelectAnimal = false;
    show(selectAnimalCard, false);
    old_selectObj = nullptr;
    // When an animal is held in selectAnimalList, closing the card hands both the selection and
    // the camera back to it.
    if (qe::GameObject* chosen = g.selectAnimalList.get()) {
        g.Select_targetObj = chosen;
        g.C_targetObj = chosen;
    }
}

// One button opens and closes the play menu, and its caption names what the next press will do.
// Presses are ignored while a play is running or a battle is being readied.
void EventScript::On_Click_PlayPopOpen() {
    const globalData& g = globalData::Instance();
    if (g.isBattleReady || g.isRace || g.isHideSeek || g.isTotalRace) return;
    const bool open = !shown(playBtnObj);
    show(playBtnObj, open);
    setPlayCaption(open ? "CloseKey" : "ANIMALCOLLECT_Play");
}

void EventScript::On_Click_RaceBtn() {
    StartRace(selected(), PlayFrom::Card);
}

// Shared by the card and the rows that can start a race; true means that the race was started. The
// notes are checked before the animal, so the notice appears even when m is null.
bool EventScript::StartRace(moveManager* m, PlayFrom from) {
    globalData& g = globalData::Instance();
    const bool fromCard = from == PlayFrom::Card;
    qe::log::error("race go");
    if (g.userLv_TotalExp < g.animalRacePrice) {
        qe::log::error("race not enough");
        notEnoughNotes();
        return false;
    }
    if (!m) return false;
    qe::GameObject* racer = &m->gameObject();
    // The card turns the camera to its animal even when that one races already.
    if (fromCard) g.racingObject = g.C_targetObj = racer;
    // An animal that is already racing is not charged a second time.
    if (m->isRaceStart) return false;
    stopMealAndRest(*m);
    qe::log::error("race go");
    g.racingObject = g.C_targetObj = g.Select_targetObj = racer;
    m->requestType = RequestType::Racer;
    m->RaceSelect();
    show(m->runEffect, true);
    addFeedRow(*m, EventFeedCode::Race, fromCard ? &gameObject() : racer);
    pay(g.animalRacePrice);
    show(selectAnimalCard, false);
    show(buildInforPop, false);
    // ClosePop hides the menu groups only if a play flag is up by now and also clears isPopMenu;
    // the version for rows hides the groups regardless and leaves that flag alone.
    if (fromCard)
        ClosePop();
    else
        TotalRaceClosePop();
    if (MenuManager* menu = screen(world())) {
        menu->RaceRecordTimeUI();
        show(menu->raceStartEffect, true);
    }
    return true;
}

void EventScript::On_Click_TotalRaceStartFromCard() {
    StartTotalRace(selected(), PlayFrom::Card);
}

// Both ways in ask for the notes, an opened race and two family animals out of the pen, but in a
// different order, and the order decides which notice or side effect comes before a refusal.
bool EventScript::StartTotalRace(moveManager* m, PlayFrom from) {
    globalData& g = globalData::Instance();
    const DataManager* data = DataManager::Instance();
    if (!data) return false;
    const bool fromCard = from == PlayFrom::Card;
    const bool opened = data->user.openTotalRace != 0;
    // Stores the count in globalData as a side effect, even when the start is then refused.
    const auto fewerThanTwo = [&g] {
        g.totalFriendFamilyCount = outOfThePen(false);
        return g.totalFriendFamilyCount < 2;
    };
    // Returns true when the notes fall short and shows the notice itself, so callers need only
    // stop.
    const auto shortOfNotes = [&g, fromCard] {
        if (g.userLv_TotalExp >= g.animalRacePrice) return false;
        if (!fromCard) qe::log::error("race not enough");
        notEnoughNotes();
        return true;
    };
    if (fromCard) {
        // A press that outlived its button (the notes were spent meanwhile) starts nothing.
        if (!opened || shortOfNotes() || fewerThanTwo() || !m) return false;
        stopMealAndRest(*m);
    } else {
        // A row asks whether the family race is open last, once the meal and rest are over.
        if (!m || fewerThanTwo()) return false;
        qe::log::error("Total race go");
        if (shortOfNotes() || m->isRaceStart) return false;
        stopMealAndRest(*m);
        qe::log::error("Total race go");
        if (!opened) return false;
    }
    qe::GameObject* racer = &m->gameObject();
    g.racingObject = racer;
    // From the card the animal is already the selected one, so only the camera target changes; a
    // row has to select it first.
    if (fromCard) {
        g.C_targetObj = racer;
    } else {
        g.Select_targetObj = racer;
        ESCameraMove(racer);
    }
    show(selectAnimalCard, false);
    show(buildInforPop, false);
    TotalRaceClosePop();
    // The menu begins the race, so racingObject and the camera target are set before this point.
    if (MenuManager* menu = screen(world())) {
        menu->On_Click_TotalRaceStart();
        menu->RaceRecordTimeUI();
    }
    pay(g.animalRacePrice);
    addFeedRow(*m, EventFeedCode::InTotalRace, fromCard ? &gameObject() : racer);
    return true;
}

void EventScript::On_Click_BattleBtn() {
    StartBattle(selected());
}

// The challenger stays untouched until an opponent has been found, so a start that fails for lack
// of one costs no notes.
bool EventScript::StartBattle(moveManager* m) {
    globalData& g = globalData::Instance();
    if (g.userLv_TotalExp < g.animalBattlePrice) {
        qe::log::error("no money");
        notEnoughNotes();
        return false;
    }
    // Friends count here as well: one friend and one family animal out of the pen are enough for a
    // battle but not for the total race.
    g.totalFriendFamilyCount = outOfThePen(true);
    if (g.totalFriendFamilyCount < 2 || g.isBattleReady || g.battleAnimal_1.get()) return false;
    qe::log::error("battle ready go");
    if (!m) return false;
    // The opponent is the first animal in list order that is a friend or family, is not m and is
    // free to fight. It is given order 2 and the challenger order 1.
    if (animalListManager* list = animalListManager::Instance())
        for (const qe::ObjRef& o : list->fieldAnimalObj) {
            moveManager* other = behaviour(o.get());
            // Nor one away in the cave: it would fight unseen and keep its absence.
            if (!other || other == m || other->isHideSeek || other->isDisable || other->isCave ||
                (other->statusType != Relation::Friend && other->statusType != Relation::Family))
                continue;
            other->isEating = false;
            g.battleAnimal_2 = &other->gameObject();
            other->BattleSelect();
            other->battleOrder = 2;
            break;
        }
    if (!g.battleAnimal_2.get()) {
        qe::log::error("No match another animal of friend");
        return false;
    }
    g.battleObject = &m->gameObject();
    stopMealAndRest(*m);
    g.battleAnimal_1 = g.Select_targetObj = &m->gameObject();
    m->BattleSelect();
    m->battleOrder = 1;
    // Must be raised before ClosePop below, which hides the menu groups only while a race, battle
    // or total race flag is set.
    g.isBattle = true;
    g.isBattleReady = true;
    ESCameraMove(&m->gameObject());
    playSound(Sfx::BattleStart);
    g.camera_distance = kPlayCameraDistance;
    pay(g.animalBattlePrice);
    show(selectAnimalCard, false);
    show(buildInforPop, false);
    ClosePop();
    return true;
}

void EventScript::On_Click_HideSeekBtn() {
    StartHideSeek(selected(), PlayFrom::Card);
}

// True means that the play was started and paid for. From both ways in, the price is checked first
// and an animal that is already seeking is turned away before its meal or rest is disturbed.
bool EventScript::StartHideSeek(moveManager* m, PlayFrom from) {
    globalData& g = globalData::Instance();
    const bool fromCard = from == PlayFrom::Card;
    if (g.userLv_TotalExp < g.animalSeekPrice) {
        notEnoughNotes();
        return false;
    }
    if (!m) return false;
    // An animal asking for hide and seek already: the card reads its bubble as
    // the player sees it, a row by the seek mark's own switch.
    const qe::GameObject* bubble = m->requestObj.get();
    const qe::GameObject* seek = bubble ? bubble->child("seek") : nullptr;
    // activeInHierarchy also needs the bubble to be showing, activeSelf does not. A seek mark left
    // on inside a hidden bubble therefore stops a row but not the card.
    const bool asking = seek && (fromCard ? seek->activeInHierarchy() : seek->activeSelf());
    if (m->isHideSeek || asking) {
        if (!fromCard) qe::log::error("isHideSeek: {}", m->isHideSeek ? "True" : "False");
        return false;
    }
    stopMealAndRest(*m);
    qe::log::error("Hide go");
    // Selection and camera both let go of the animal: the view moves to the farm instead of
    // following it. The rest of the method works through m and does not need the selection.
    g.Select_targetObj = nullptr;
    ESCameraMove(world().findWithTag("farm"));
    show(selectAnimalCard, false);
    show(buildInforPop, false);
    HideClosePop();
    m->isHideSeek = true;
    m->SeekSelect();
    addFeedRow(*m, EventFeedCode::HideSeek, fromCard ? &gameObject() : &m->gameObject());
    pay(g.animalSeekPrice);
    // HideClosePop has put away the right menu and the panels; a start from the card brings the
    // centre and left menu up and leaves the right one hidden.
    if (MenuManager* menu = fromCard ? screen(world()) : nullptr) {
        show(menu->center, true);
        show(menu->leftMenu, true);
    }
    return true;
}

namespace {
// The screen's ten panels and the right menu's highlight markers.
void closePanels(MenuManager& menu) {
    // All three closing methods below come through this list, so a new panel has to be added here
    // to be closed when a play starts.
    for (const qe::ObjRef* pop :
         {&menu.achievementPop, &menu.bgmPop, &menu.buildPop, &menu.collectAnimalPop, &menu.AnimalBuyPop,
          &menu.inventoryPop, &menu.shopPop, &menu.configPop, &menu.WinPop, &menu.LosePop})
        show(*pop, false);
    for (const qe::ObjRef& marker : menu.rightMenuActive) show(marker, false);
}
void hideScreenGroups(MenuManager& menu) {
    show(menu.rightMenu, false);
    show(menu.leftMenu, false);
    show(menu.center, false);
}
}  // namespace

// Hides the right menu but leaves the left menu and the centre as they are, unlike the total race
// version.
void EventScript::HideClosePop() {
    MenuManager* menu = screen(world());
    if (!menu) return;
    show(menu->rightMenu, false);
    closePanels(*menu);
}

// The menu groups go only while a race, battle or total race flag is set, so a caller starting a
// play must raise its flag first. Otherwise just the panels and markers close.
void EventScript::ClosePop() {
    MenuManager* menu = screen(world());
    if (!menu) return;
    closePanels(*menu);
    globalData& g = globalData::Instance();
    if (g.isRace || g.isBattle || g.isTotalRace) hideScreenGroups(*menu);
    g.isPopMenu = false;
}

// Hides the groups without looking at the play flags, so it can run before any of them is raised.
void EventScript::TotalRaceClosePop() {
    MenuManager* menu = screen(world());
    if (!menu) return;
    hideScreenGroups(*menu);
    closePanels(*menu);
}

void EventScript::On_Click_totalAnimalInfoPop() {
    show(animalInforPop, true);
}

void EventScript::On_Click_totalAnimalInfoPop_close() {
    show(animalInforPop, false);
}

void EventScript::On_Click_SelectBuildCard_Close() {
    show(buildInforPop, false);
    old_selectObj = nullptr;
}

// Besides closing the card, this sends the menu back to its home view.
void EventScript::On_Click_inforCard_Close() {
    globalData& g = globalData::Instance();
    g.isSelectAnimal = false;
    isSelectAnimal = false;
    show(inforCard, false);
    if (MenuManager* menu = screen(world())) menu->On_Click_home();
}

// Counts the whole family, those in the pen included, into the same field that the total race and
// battle starts fill by their own rules. Those starts recount before they test it.
void EventScript::allAnimalListCountFromES() {
    const DataManager* d = DataManager::Instance();
    int n = 0;
    if (d)
        for (const save::MyAnimal& a : d->user.myAnimals)
            if (a.type == Relation::Family) ++n;
    globalData::Instance().totalFriendFamilyCount = n;
}

// Adds the card's share of EventScript to the builder it is given. Handlers are registered under
// their method names, so renaming a method here also changes the name it is reached by.
void EventScript::describeCard(qe::TypeBuilder<EventScript>& t) {
    using E = EventScript;
    t.field("selectAnimalCard_image", &E::selectAnimalCard_image)
        .field("selectAnimalCard_name", &E::selectAnimalCard_name)
        .field("selectAnimalCard_favoriteFood", &E::selectAnimalCard_favoriteFood)
        .field("selectAnimalCard_faith", &E::selectAnimalCard_faith)
        .field("selectAnimalCard_Slider", &E::selectAnimalCard_Slider)
        .field("selectAnimalCardfriendMark", &E::selectAnimalCardfriendMark)
        .field("selectAnimalCardfamilyMark", &E::selectAnimalCardfamilyMark)
        .field("playBtnObj", &E::playBtnObj)
        .field("raceBtn", &E::raceBtn)
        .field("totalRaceBtn", &E::totalRaceBtn)
        .field("battleBtn", &E::battleBtn)
        .field("hideBtn", &E::hideBtn)
        .field("raceLock", &E::raceLock)
        .field("totalRaceLock", &E::totalRaceLock)
        .field("battleLock", &E::battleLock)
        .field("racePrice", &E::racePrice)
        .field("totalRacePrice", &E::totalRacePrice)
        .field("battlePrice", &E::battlePrice)
        .field("seekPrice", &E::seekPrice)
        .field("animalInforPop", &E::animalInforPop)
        .handler("SelectAnimalCardInfo", &E::SelectAnimalCardInfo)
        .handler("On_Click_inforCard_camera", &E::On_Click_inforCard_camera)
        .handler("On_Click_SelectAnimalCard_Close", &E::On_Click_SelectAnimalCard_Close)
        .handler("On_Click_PlayPopOpen", &E::On_Click_PlayPopOpen)
        .handler("On_Click_RaceBtn", &E::On_Click_RaceBtn)
        .handler("On_Click_TotalRaceStartFromCard", &E::On_Click_TotalRaceStartFromCard)
        .handler("On_Click_BattleBtn", &E::On_Click_BattleBtn)
        .handler("On_Click_HideSeekBtn", &E::On_Click_HideSeekBtn)
        .handler("ClosePop", &E::ClosePop)
        .handler("HideClosePop", &E::HideClosePop)
        .handler("TotalRaceClosePop", &E::TotalRaceClosePop)
        .handler("On_Click_totalAnimalInfoPop", &E::On_Click_totalAnimalInfoPop)
        .handler("On_Click_totalAnimalInfoPop_close", &E::On_Click_totalAnimalInfoPop_close)
        .handler("On_Click_SelectBuildCard_Close", &E::On_Click_SelectBuildCard_Close)
        .handler("On_Click_inforCard_Close", &E::On_Click_inforCard_Close)
        .handler("allAnimalListCountFromES", &E::allAnimalListCountFromES);
}
