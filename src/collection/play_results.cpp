// The plays on the screen: the race record panel, the battle bet, the start of
// a total race, the hide-and-seek countdown, the win and lose pop-ups with
// their prizes and records, and the closing of a result, which gives the field
// back to the animals' everyday life.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "field/animal_list.h"
#include "field/camera_controller.h"
#include "field/event_script.h"
#include "field/event_script_calls.h"
#include "platform/animation/animator_component.h"
#include "platform/core/shown.h"
#include "platform/ui/label_text.h"
#include "screen/menu_manager.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

using qe::show;
// Both prize constants are multiplied by heartUnitCount: with a count of 5, a battle pays 5 * 600
// = 3000 and a total race 5 * 1800 = 9000.
constexpr double kBattlePrizeSeconds = 60 * 10;
constexpr double kTotalRacePrizeSeconds = 60 * 30;
constexpr float kNoTotalRaceRecord = 10;  // a saved best this short was never run
// Friendship for each family animal on the field when a total race is won: the first with
// openIndian at 1 or more, the second below that.
constexpr int kTotalRaceFaith = 4, kShortTotalRaceFaith = 2;
// Also the distance used when a lost hide and seek shows where the animal was.
constexpr float kBetCameraDistance = 6;
constexpr float kRaceVoiceDelay = 3;
constexpr float kRaceCameraDistance = 9;  // the family runners fill the view without leaving it
constexpr float kRecordShowSeconds = 2;
constexpr float kFailMarkSeconds = 5;
constexpr float kRaceCountdownSeconds = 3;
constexpr float kGoShownSeconds = 0.8f;
// Lies outside 0 to 3 on purpose: in raceBeat_ 0 means nothing shown and 1 to 3 are the count, so
// "go" needs a value of its own.
constexpr int kGoBeat = -1;

bool shownInTree(const qe::ObjRef& o) {
    qe::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}
using qe::setText;
void setIcon(const qe::Ref<qe::Image>& image, int species) {
    if (qe::Image* i = image.get())
        if (const getAnimalIcon* icons = getAnimalIcon::Instance())
            showPicture(*i, icons->GetAnimalIconSprite(species));
}
// A result card's second row (the prize, the race wins) shows only where it says something.
void showRowOf(const qe::Ref<qe::Label>& label, bool on) {
    // The row is the label's parent object, so whatever else sits in that row appears and goes
    // with the label.
    if (qe::Label* l = label.get())
        if (qe::GameObject* row = l->gameObject().parent()) row->setActive(on);
}
void clearIcon(const qe::Ref<qe::Image>& image) {
    if (qe::Image* i = image.get()) showPicture(*i, "");
}
moveManager* behaviour(const qe::ObjRef& o) {
    qe::GameObject* g = o.get();
    return g ? g->get<moveManager>() : nullptr;
}
AudioPooling* audio() {
    return AudioPooling::Instance();
}
// Precondition: the DataManager instance exists, as callers get a reference. audio() by contrast
// may be null, and its callers test it.
DataManager& data() {
    return *DataManager::Instance();
}
// Without a text manager the key itself is returned, so there is still something to show.
std::string message(const char* key) {
    textManager* t = textManager::Instance();
    return t ? t->GetMessage(key) : std::string(key);
}
// Takes faithExp and statusType from the live animal, so change those before calling. For the two
// win arguments the callers pass 0 or 1, 1 being a win just gained, not the running total.
void saveAnimal(moveManager& m, int winCount, int battleWins) {
    data().UpdateData_Animal(m.animal_Unum, m.faithExp, -1, m.statusType, -1, -1, -1, -1, -1, -1, 0, winCount,
                             battleWins, m.gameObject().position());
}
const save::MyAnimal* savedAnimal(int unum) {
    for (const save::MyAnimal& a : data().user.myAnimals)
        if (a.unum == unum) return &a;
    return nullptr;
}
void glide(qe::GameObject* to) {
    if (EventScript* es = EventScript::Find()) es->ESCameraMove(to);
}
void forgetSelection() {
    if (EventScript* es = EventScript::Find()) es->old_selectObj = nullptr;
}
// Every family animal on the field, penned ones left out.
template <class F>
void eachFamilyOnField(F&& f) {
    // The function f runs during the walk over fieldAnimalObj, so it must not change that list.
    // Entries whose object is gone or has no moveManager are passed over, and without a list
    // nothing is called.
    animalListManager* list = animalListManager::Instance();
    if (!list) return;
    for (const qe::ObjRef& o : list->fieldAnimalObj)
        if (moveManager* m = behaviour(o); m && !m->isDisable && m->statusType == Relation::Family) f(*m);
}
// The race flags and the request are cleared before ResetFamily, so that call finds an animal that
// is no longer racing.
void resetFamilyAfterTotalRace() {
    eachFamilyOnField([](moveManager& m) {
        m.isRaceStart = m.isRequest = m.isTotalRace = false;
        m.requestType = RequestType::None;
        m.ResetFamily();
    });
}
}  // namespace

// Connects this manager in two directions: buttons inside the pop-ups get their handlers, and the
// slots of AnimalScreenCalls get the functions through which the animals' side drives the screen.
// Both hold a qe::Ref and look the manager up at each call instead of keeping a raw this, so a
// call that comes after the manager is gone does nothing.
void MenuManager::answerPlayCalls() {
    AnimalScreenCalls& calls = AnimalScreenCalls::get();
    qe::Ref<MenuManager> self(this);
    // The buttons of the play pop-ups, under the pop-up objects the scene gives.
    auto bind = [self](const qe::ObjRef& pop, const char* path, const char* name,
                       void (MenuManager::*handler)()) {
        qe::GameObject* root = pop.get();
        qe::GameObject* o = root ? root->findRelative(path) : nullptr;
        // Earlier click handlers are cleared first, so connecting a button again does not make one
        // click act twice. A missing pop-up, path or Button is passed over.
        if (qe::Button* b = o ? o->get<qe::Button>() : nullptr) {
            b->onClick.clear();
            b->bind(name, nullptr, [self, handler] {
                if (MenuManager* m = self.get()) (m->*handler)();
            });
        }
    };
    bind(raceTimeRecordUI, "close", "MenuManager.RaceRecordTimeUI_Close",
         &MenuManager::RaceRecordTimeUI_Close);
    bind(hideSeekPop, "box/ok", "MenuManager.On_Click_HideSeekPop_OK", &MenuManager::On_Click_HideSeekPop_OK);
    bind(battlePop, "box/side1/pick", "MenuManager.On_Click_BattlePop_Win_1",
         &MenuManager::On_Click_BattlePop_Win_1);
    bind(battlePop, "box/side2/pick", "MenuManager.On_Click_BattlePop_Win_2",
         &MenuManager::On_Click_BattlePop_Win_2);
    bind(WinPop, "box/ok", "MenuManager.On_Click_Result_Win_Close", &MenuManager::On_Click_Result_Win_Close);
    bind(LosePop, "box/ok", "MenuManager.On_Click_Result_Lose_Close",
         &MenuManager::On_Click_Result_Lose_Close);
    // Turns a function that takes the manager into one a slot can hold: the manager is filled in
    // at call time, and the slot's own arguments follow it.
    auto with = [self](auto f) {
        return [self, f](auto&&... args) {
            if (MenuManager* m = self.get()) f(*m, args...);
        };
    };
    calls.showRaceText = with([](MenuManager& m, bool on) {
        show(m.RaceText, on);
        // Hiding the banner also ends the start effect, while showing the banner leaves the effect
        // to the code that starts the race.
        if (!on) show(m.raceStartEffect, false);
    });
    calls.showRaceRecordAni = with([](MenuManager& m, bool on) {
        show(m.raceRecordAni, on);
        if (on) m.RaceRecordTimeUI();  // the panel shows the best just run
    });
    calls.showBattlePop = with([](MenuManager& m, bool on) { show(m.battlePop, on); });
    calls.InitBattle = with([](MenuManager& m) { m.InitBattle(); });
    calls.SetResultBattle = with([](MenuManager& m, int winType) { m.SetResultBattle(winType); });
    calls.SetResultTotalRace = with([](MenuManager& m) { m.SetResultTotalRace(); });
    calls.closeCollection = with([](MenuManager& m) { show(m.collectAnimalPop, false); });
    calls.showRightMenu = with([](MenuManager& m) { show(m.rightMenu, true); });
    calls.setPlayAnimalObj = with([](MenuManager& m, qe::GameObject* animal) { m.playAnimalObj = animal; });
    // Fills the offer before showing it, then raises isPopMenuForClick, which
    // On_Click_HideSeekPop_OK lowers again.
    calls.showHideSeekPop = with([](MenuManager& m, int species, const std::string& name) {
        setIcon(m.seekAnimalIcon, species);
        setText(m.seekAnimalNmae, name);
        show(m.hideSeekPop, true);
        show(m.rightMenu, false);
        globalData::Instance().isPopMenuForClick = true;
    });
    // Serves three outcomes: WinRace and WinHide share WinPop, and the third uses LosePop. It only
    // displays, since species, texts and prize arrive ready in r; battles and total races have
    // their own methods, SetResultBattle and SetResultTotalRace, which also pay the prize.
    calls.showPlayResult = with([](MenuManager& m, const PlayResult& r) {
        bool won = r.heading != PlayResult::LoseRace;
        show(won ? m.WinPop : m.LosePop, true);
        show(r.heading == PlayResult::WinRace   ? m.WinRaceObj
             : r.heading == PlayResult::WinHide ? m.WinHideObj
                                                : m.LoseRaceObj,
             true);
        setIcon(won ? m.WinAnimalIcon : m.LoseAnimalIcon, r.species);
        setText(won ? m.winAnimalName : m.loseAnimalName, r.name);
        setText(won ? m.winFaithExpText : m.loseFaithExpText, r.faithText);
        if (r.heading == PlayResult::WinRace) setText(m.winCountRace, data().ReturnNumber2Char(r.prize));
        if (r.heading == PlayResult::WinHide) setText(m.winCountRace, "");
        showRowOf(m.winCountRace, r.heading == PlayResult::WinRace);
        showRowOf(m.loseCountRace, r.heading == PlayResult::LoseRace);
        // The result cards are reused by several plays, so fields this outcome does not need are
        // emptied; otherwise the figures of an earlier result would still stand there.
        setText(m.winCountBattle, "");
        if (r.heading == PlayResult::LoseRace) {
            setText(m.loseCountRace, std::to_string(r.raceWins));
            setText(m.loseCountBattle, "");
        }
        show(m.hideSeekRemainTimePop, false);
        globalData::Instance().isPopMenuForClick = true;
    });
}

// Draws the panel from the saved best, with isTotalRace choosing between the two records. Code
// that has just set a new best must therefore save it before calling this, as SetResultTotalRace
// does.
void MenuManager::RaceRecordTimeUI() {
    globalData& g = globalData::Instance();
    const DataManager::User& u = data().user;
    show(raceTimeRecordUI, true);
    // Exactly one of the two shows: raceBlack while openIndian is 0 or less, raceUI above that.
    show(raceBlack, u.openIndian <= 0);
    show(raceUI, u.openIndian > 0);
    if (moveManager* racer = behaviour(g.racingObject)) setIcon(currentAnimalIcon, racer->animal_id);
    float best = g.isTotalRace ? u.bestTimeforTotalRace : u.bestTimeforRace;
    // The two records mark "none yet" differently. A saved 9.5 is a real time for a single race,
    // but counts as no record for a total race, where 10 or less does.
    bool none = g.isTotalRace ? best <= kNoTotalRaceRecord : best <= 0;
    if (none) {
        setText(bestAnimalName, "");
        show(defaultIcon, true);
        return;
    }
    show(defaultIcon, false);
    setText(bestTime, fmt::format("{:.2f} sec", best));
    // The record keeps the holder's serial number, and the name comes from the saved animal, so a
    // renamed holder appears under its present name.
    if (const save::MyAnimal* holder =
            savedAnimal(g.isTotalRace ? u.bestTimeforTotalRaceUnum : u.bestTimeforRaceUnum)) {
        setText(bestAnimalName, holder->friendName);
        setIcon(bestAnimalIcon, holder->id);
    }
}

// Works out the current beat from the racer's state at each call and compares it with raceBeat_.
// The countdown object is touched only when the beat changes, so each beat's animation starts once
// although this runs every frame. With no race on, or no racer, the beat is 0 and the countdown is
// hidden.
void MenuManager::raceCountdownStep() {
    globalData& g = globalData::Instance();
    moveManager* racer = g.isRace || g.isTotalRace ? behaviour(g.racingObject) : nullptr;
    // 3, 2, 1 while the runners wait at the start, then "go" for a moment; 0 nothing.
    int beat = 0;
    if (racer && !racer->isRaceStart) {
        using S = moveManager::AnimalState;
        // Two states count as waiting: TOTALRACE for a total race, and for a single race IDLE with
        // raceFlag 1 and a Racer request. An idle animal without both of these shows no count.
        const bool waiting =
            racer->animalState == S::TOTALRACE || (racer->animalState == S::IDLE && racer->raceFlag == 1 &&
                                                   racer->requestType == RequestType::Racer);
        // Rounds the rest of the three seconds up: a raceReadTime of 0 gives 3, 1.2 leaves 1.8 and
        // gives 2, 2.5 gives 1. The clamp keeps 1 on screen if the wait runs past three seconds,
        // because 0 would hide the count before the start.
        if (waiting)
            beat = std::clamp(static_cast<int>(std::ceil(kRaceCountdownSeconds - racer->raceReadTime)), 1,
                              static_cast<int>(kRaceCountdownSeconds));
    } else if (racer && racer->raceFlag != 9 && g.raceTime < kGoShownSeconds) {
        // Holds only during the first 0.8 seconds of raceTime; after that the beat falls back to 0
        // and the word disappears.
        beat = kGoBeat;
    }
    if (beat != raceBeat_) {
        raceBeat_ = beat;
        // Hidden first even when another number follows, so that showing it again enables it
        // afresh and its animation restarts. Left active from 3 to 2, it would only change its
        // text.
        show(raceCountdown, false);
        if (beat != 0) {
            setText(raceCountdownText, beat == kGoBeat ? message("UI_Play_Go") : std::to_string(beat));
            show(raceCountdown, true);
            // Its animation sounds the beat: the count's tick, or the start on "go".
            if (beat == kGoBeat)
                if (qe::GameObject* o = raceCountdown.get())
                    if (auto* a = o->get<qe::Animator>()) a->Play("go");
        }
    }
    // Written each frame: the banner's own text key is read when it first shows.
    if (qe::GameObject* banner = RaceText.get(); banner && banner->activeInHierarchy())
        if (qe::GameObject* line = banner->child("text"))
            if (auto* label = line->get<qe::Label>()) {
                // Beats 1 to 3 give the ready text. Both "go" and 0 give the other one, so the
                // banner keeps it for the rest of the run. The comparison below avoids setting an
                // equal text every frame.
                std::string text = message(beat > 0 ? "UI_Play_Ready" : "UI_Play_RaceGo");
                if (label->text != text) label->setText(text);
            }
}

void MenuManager::RaceRecordTimeUI_Close() {
    show(raceTimeRecordUI, false);
}

// Prepares both sides of the bet but does not show the pop-up, which is the job of the
// showBattlePop slot. The pop-up flag raised at the end is lowered by either pick.
void MenuManager::InitBattle() {
    globalData& g = globalData::Instance();
    // Holds references, not copies, so the loop below writes to the manager's own labels and
    // images. A side whose animal is gone is skipped.
    struct Side {
        const qe::ObjRef& animal;
        qe::Ref<qe::Image>& icon;
        qe::Ref<qe::Label>&name, &faith, &wins;
    } sides[] = {
        {g.battleAnimal_1, battleAnimalIcon_1, battleAnimalName_1, battleAnimalFaith_1, battleAnimalWin_1},
        {g.battleAnimal_2, battleAnimalIcon_2, battleAnimalName_2, battleAnimalFaith_2, battleAnimalWin_2},
    };
    for (Side& s : sides)
        if (moveManager* m = behaviour(s.animal)) {
            setText(s.name, m->friendName);
            setIcon(s.icon, m->animal_id);
            setText(s.faith, std::to_string(m->faithExp));
            setText(s.wins, std::to_string(m->battleWinCount));
        }
    globalData::Instance().isPopMenuForClick = true;
}

void MenuManager::On_Click_BattlePop_Win_1() {
    globalData& g = globalData::Instance();
    // Kept until the battle ends: SetResultBattle compares it with battleWinnerOrder and also
    // takes from it the animal shown on the card.
    g.battleWinnerSelect = 1;
    if (AudioPooling* a = audio()) a->PlayVoice(VoiceIndex::Battle);
    glide(g.battleAnimal_1.get());
    g.camera_distance = kBetCameraDistance;
    g.isBattleStart = true;
    show(battlePop, false);
    if (moveManager* m = behaviour(g.battleObject)) m->battleClickCount = 0;
    g.isPopMenuForClick = false;
}

void MenuManager::On_Click_BattlePop_Win_2() {
    globalData& g = globalData::Instance();
    g.battleWinnerSelect = 2;
    g.C_targetObj = g.battleAnimal_2;
    g.camera_distance = kBetCameraDistance;
    g.isBattleStart = true;
    show(battlePop, false);
    g.isPopMenuForClick = false;
}

// Decides the bet. A winType of 0 is a draw and never wins, even if the stored order equals the
// bet; otherwise the bet wins when battleWinnerSelect equals battleWinnerOrder. Win or lose, the
// card shows the animal that was backed, and an animal that no longer exists leaves the name
// empty.
void MenuManager::SetResultBattle(int winType) {
    globalData& g = globalData::Instance();
    if (AudioPooling* a = audio()) a->StopVoice();
    moveManager* bet = behaviour(g.battleWinnerSelect == 1 ? g.battleAnimal_1 : g.battleAnimal_2);
    int species = bet ? bet->animal_id : 0;
    std::string name = bet ? bet->friendName : std::string();
    if (winType != 0 && g.battleWinnerSelect == g.battleWinnerOrder) {
        show(WinPop, true);
        show(WinBattleObj, true);
        setText(winFaithExpText, "+ 8");
        setText(winAnimalName, name);
        setIcon(WinAnimalIcon, species);
        double prize = g.heartUnitCount * kBattlePrizeSeconds;
        setText(winCountBattle, data().ReturnNumber2Char(prize));
        setText(winCountRace, "");
        showRowOf(winCountBattle, true);
        // The prize is added to the running total first, because the call below is given the new
        // total and not the prize.
        g.userLv_TotalExp += prize;
        data().UpdateData_heartAmount(g.userLv_TotalExp);
        data().UpdateData_userRecord(0, 0, 0, 1);
    } else {
        show(LosePop, true);
        // A draw uses the lose pop-up too, under a heading of its own.
        show(winType != 0 ? LoseBattleObj : DrawBattleObj, true);
        setText(loseFaithExpText, "+ 1");
        setText(loseAnimalName, name);
        setIcon(LoseAnimalIcon, species);
        setText(loseCountBattle, "");
        setText(loseCountRace, "");
        showRowOf(loseCountBattle, false);
    }
    g.isPopMenuForClick = true;
}

// Starts a total race with the animal selected at this moment as the backed one. Its serial number
// stays in TotalRaceSelectWin, and SetResultTotalRace later compares it with the winner's. All
// family animals on the field run, not just the backed one.
void MenuManager::On_Click_TotalRaceStart() {
    globalData& g = globalData::Instance();
    if (shownInTree(collectAnimalPop)) show(collectAnimalPop, false);
    g.isPopMenu = false;
    g.TotalRaceAnimalObj = g.Select_targetObj;
    moveManager* backed = behaviour(g.TotalRaceAnimalObj);
    // 0 stands for no backed animal, for when the selected object is gone or is not an animal.
    g.TotalRaceSelectWin = backed ? backed->animal_Unum : 0;
    // The backed animal's time is the one the record panel runs.
    g.racingObject = g.TotalRaceAnimalObj;
    // Set before OnTotalRace is called below, so the runners already find the total race under
    // way.
    g.isTotalRace = true;
    if (auto* camera = world().findComponent<cameraControllerManager>()) camera->faceRaceStart();
    g.camera_distance = kRaceCameraDistance;
    eachFamilyOnField([](moveManager& m) { m.OnTotalRace(); });
    show(RaceText, true);
    show(raceStartEffect, true);
    // Called by name after three seconds, so this string has to follow any renaming of the handler
    // in describePlays. The same holds for "OffAni" and "initSet".
    invoke("startRaceBGM", kRaceVoiceDelay);
}

void MenuManager::startRaceBGM() {
    if (AudioPooling* a = audio()) a->PlayVoice(VoiceIndex::Race);
}

// Compares the backed serial number with the winner's. A loss adds one friendship point, saves it
// and returns early, so everything after that block is for a win: the prize, friendship for the
// backed animal, the win count and perhaps a new record.
void MenuManager::SetResultTotalRace() {
    globalData& g = globalData::Instance();
    const DataManager::User& u = data().user;
    moveManager* backed = behaviour(g.TotalRaceAnimalObj);
    int species = backed ? backed->animal_id : 0;
    std::string name = backed ? backed->friendName : std::string();
    show(RaceText, false);
    show(raceStartEffect, false);
    if (g.TotalRaceSelectWin != g.RaceSelectWinUNum) {
        if (AudioPooling* a = audio()) a->PlaySE(Sfx::Loss);
        show(LosePop, true);
        show(LoseBattleObj, true);
        setText(loseFaithExpText, "+ 1");
        setText(loseAnimalName, name);
        setIcon(LoseAnimalIcon, species);
        setText(loseCountBattle, "");
        showRowOf(loseCountBattle, false);
        if (backed) {
            // The live animal is changed first, because saveAnimal reads faithExp from it.
            backed->faithExp += 1;
            saveAnimal(*backed, 0, 0);
        }
        g.isPopMenuForClick = true;
        return;
    }
    if (AudioPooling* a = audio()) a->PlaySE(Sfx::Win);
    show(WinPop, true);
    show(WinRaceObj, true);
    int n = 0;
    // Counts from the save rather than from the field list: family members whose fieldInCount is
    // not -1, which leaves out the penned ones.
    for (const save::MyAnimal& a : u.myAnimals)
        if (a.type == Relation::Family && a.fieldInCount != -1) ++n;
    g.totalFriendFamilyCount = n;
    bool village = u.openIndian >= 1;
    // With 6 family animals out, the village case gives 4 * 6 = 24 and the other 2 * 6 = 12. The
    // backed animal alone receives the sum.
    int each = village ? kTotalRaceFaith : kShortTotalRaceFaith;
    // The same sum in both cases, with the share that this island pays.
    setText(winFaithExpText, fmt::format("{} {} X {} ={}", message("Code_Text_Join"), n, each, each * n));
    setText(winAnimalName, name);
    setIcon(WinAnimalIcon, species);
    double prize = g.heartUnitCount * kTotalRacePrizeSeconds;
    setText(winCountRace, data().ReturnNumber2Char(prize));
    setText(winCountBattle, "");
    showRowOf(winCountRace, true);
    g.userLv_TotalExp += prize;
    data().UpdateData_heartAmount(g.userLv_TotalExp);
    if (backed) {
        backed->faithExp += each * n;
        ++backed->battleWinCount;
        // The 1 reports the win just gained, while the live count was raised separately in the
        // line before.
        saveAnimal(*backed, 0, 1);
    }
    data().UpdateData_userRecord(1, 0, 0, 0);
    if (village) {
        // A saved 0 means no record yet. Otherwise only a shorter time replaces it: 28.2 beats
        // 30.5, and an equal time leaves the old holder in place.
        if (u.bestTimeforTotalRace == 0 || u.bestTimeforTotalRace > g.recordTotalRaceTimeLong) {
            // Saved before the panel is drawn, since RaceRecordTimeUI reads the saved best; the
            // other way round it would show the old one.
            data().UpdateData_bestRecordTotalRace(g.recordTotalRaceTimeLong, g.RaceSelectWinUNum);
            show(raceRecordAni, true);
            RaceRecordTimeUI();
        }
        // Runs after any win in the village case, with or without a new record; hiding an object
        // that is already hidden changes nothing.
        invoke("OffAni", kRecordShowSeconds);
    }
    g.isPopMenuForClick = true;
}

void MenuManager::OffAni() {
    show(raceRecordAni, false);
}

// Begins the search: the offer closes, the remaining time appears and countDown takes over. The
// countdown ends by itself when the game is won, closed or started anew, so nothing here has to
// stop an earlier one.
void MenuManager::On_Click_HideSeekPop_OK() {
    show(hideSeekPop, false);
    show(hideSeekRemainTimePop, true);
    startRoutine(countDown(hideSeekTime));
    if (AudioPooling* a = audio()) a->PlayVoice(VoiceIndex::HideAndSeek);
    globalData& g = globalData::Instance();
    g.C_targetObj = world().findWithTag("farm");
    g.isPopMenuForClick = false;
    named::call(this, "On_Click_resetView", {qe::Value(1)});
}

qe::Routine MenuManager::countDown(float ftime) {
    globalData& g = globalData::Instance();
    // Starting a countdown and closing either result both raise seekRound_, so an older routine
    // finds that its own number no longer matches. Without this, a countdown left over from a
    // closed game could write over the new one's time or open the lose pop-up in the middle of it.
    const int round = ++seekRound_;
    // Found, closed or replaced by a newer game: this countdown has nothing more to say.
    auto over = [&] { return round != seekRound_ || g.isHideSeekSuccess || !g.isHideSeek; };
    int t = static_cast<int>(ftime);
    while (t > 0) {
        setText(hideSeekRemainTime, fmt::format("{:02} sec", t));
        co_await qe::seconds(1);
        --t;
        // Checked straight after the wait, because the game goes on while this routine sleeps. A
        // find during the last second therefore still ends it before the loss below.
        if (over()) co_return;
    }
    setText(hideSeekRemainTime, "00 sec");
    if (AudioPooling* a = audio()) a->StopVoice();
    if (AudioPooling* a = audio()) a->PlaySE(Sfx::Loss);
    if (!isMainCam) named::call(this, "On_Click_ChangeCamera");
    g.isHideFailWait = true;
    show(LosePop, true);
    show(LoseHideObj, true);
    setText(loseFaithExpText, "+ 1");
    setText(loseCountBattle, "");
    showRowOf(loseCountBattle, false);
    // The animal set through the setPlayAnimalObj slot. If it is gone, the pop-up still opens, but
    // no point is given or saved.
    if (moveManager* m = behaviour(playAnimalObj)) {
        m->faithExp += 1;
        saveAnimal(*m, 0, 0);
        setIcon(LoseAnimalIcon, m->animal_id);
        setText(loseAnimalName, m->friendName);
    }
    g.isPopMenuForClick = true;
}

// Closes through the same handlers as the buttons, so an open result gets its full reset and not
// just hidden objects. With neither pop-up visible it does nothing.
void MenuManager::endShownResult() {
    if (shownInTree(WinPop)) On_Click_Result_Win_Close();
    if (shownInTree(LosePop)) On_Click_Result_Lose_Close();
}

// Returns from any won play to the ordinary field: it hides every win heading without asking which
// one was open, clears the flags of all plays and brings the menus back.
void MenuManager::On_Click_Result_Win_Close() {
    globalData& g = globalData::Instance();
    // Makes a countdown that is still sleeping stop at its next check.
    ++seekRound_;
    if (!isMainCam) named::call(this, "On_Click_ChangeCamera");
    for (const qe::ObjRef* o : {&WinPop, &WinHideObj, &WinRaceObj, &WinBattleObj, &hideSeekRemainTimePop})
        show(*o, false);
    g.isHideFailWait = g.isWinFlag = g.isWinFlag_TotalRace = g.isHideSeek = g.isHideSeekSuccess = false;
    // The found animal is handed to the camera target before the reference is dropped.
    if (g.hideSeekObj.get()) {
        g.C_targetObj = g.hideSeekObj;
        g.hideSeekObj = nullptr;
    }
    // Has to come before isTotalRace is cleared below, since that flag is what tells whether the
    // family took part.
    if (g.isTotalRace) resetFamilyAfterTotalRace();
    g.recordTotalRaceTimeLong = g.recordRaceTimeLong = g.raceTime = 0;
    setText(bestAnimalName, "");
    setText(bestTime, "");
    clearIcon(bestAnimalIcon);
    if (shownInTree(raceTimeRecordUI)) show(raceTimeRecordUI, false);
    g.isRace = g.isBattle = g.isTotalRace = false;
    g.racingObject = nullptr;
    g.battleObject = nullptr;
    g.isPopMenuForClick = false;
    show(rightMenu, true);
    show(leftMenu, true);
    show(center, true);
    forgetSelection();
}

// Closes a lost or drawn play in one of two ways. If an animal is still hiding, it is revealed
// first: the camera glides to it, a mark is put at its place, and initSet finishes the job five
// seconds later. Otherwise the flags are cleared and the menus return at once. The times, the
// record panel and the pop-up flag are reset in both cases.
void MenuManager::On_Click_Result_Lose_Close() {
    globalData& g = globalData::Instance();
    ++seekRound_;
    if (!isMainCam) named::call(this, "On_Click_ChangeCamera");
    for (const qe::ObjRef* o : {&LosePop, &LoseHideObj, &LoseRaceObj, &LoseBattleObj, &DrawBattleObj})
        show(*o, false);
    if (qe::GameObject* hider = g.hideSeekObj.get()) {
        show(hideSeekRemainTimePop, false);
        g.isHideSeekSuccess = false;
        if (AudioPooling* a = audio()) a->PlaySE(Sfx::LossClosed);
        if (moveManager* m = hider->get<moveManager>()) m->failReview();
        glide(hider);
        g.Select_targetObj = hider;
        if (qe::GameObject* mark = circleForSeek.get()) {
            mark->setPosition(hider->position());
            mark->setActive(true);
        }
        g.camera_distance = kBetCameraDistance;
        g.racingObject = nullptr;
        g.battleObject = nullptr;
        // hideSeekObj stays set on this path, because initSet still needs it to end the game for
        // that animal.
        invoke("initSet", kFailMarkSeconds);
    } else {
        show(rightMenu, true);
        show(leftMenu, true);
        show(center, true);
        // As in the win case, the family is reset while isTotalRace still says that it ran.
        if (g.isTotalRace) resetFamilyAfterTotalRace();
        g.isWinFlag = g.isWinFlag_TotalRace = g.isHideSeek = g.isRace = g.isBattle = g.isTotalRace = false;
        g.racingObject = nullptr;
        g.battleObject = nullptr;
    }
    g.recordTotalRaceTimeLong = g.recordRaceTimeLong = g.raceTime = 0;
    if (shownInTree(raceTimeRecordUI)) show(raceTimeRecordUI, false);
    g.isPopMenuForClick = false;
    forgetSelection();
}

// The delayed second half of closing a lost hide and seek. endHideSeek is called before
// hideSeekObj is dropped, as the animal is reached through it; if the animal has gone meanwhile,
// the mark is still hidden and the menus still return.
void MenuManager::initSet() {
    globalData& g = globalData::Instance();
    show(circleForSeek, false);
    if (moveManager* m = behaviour(g.hideSeekObj)) m->endHideSeek();
    g.hideSeekObj = nullptr;
    show(leftMenu, true);
    show(center, true);
}

// The strings are the names by which members are reached from outside the code, so they must stay
// as they are, odd spellings such as seekAnimalNmae included. startRaceBGM, OffAni and initSet are
// listed as handlers because invoke calls them by these names.
void MenuManager::describePlays(qe::TypeBuilder<MenuManager>& t) {
    using M = MenuManager;
    t.field("hideSeekPop", &M::hideSeekPop)
        .field("seekAnimalIcon", &M::seekAnimalIcon)
        .field("seekAnimalNmae", &M::seekAnimalNmae)
        .field("hideSeekRemainTimePop", &M::hideSeekRemainTimePop)
        .field("hideSeekRemainTime", &M::hideSeekRemainTime)
        .field("battlePop", &M::battlePop)
        .field("battleAnimalIcon_1", &M::battleAnimalIcon_1)
        .field("battleAnimalIcon_2", &M::battleAnimalIcon_2)
        .field("battleAnimalName_1", &M::battleAnimalName_1)
        .field("battleAnimalName_2", &M::battleAnimalName_2)
        .field("battleAnimalWin_1", &M::battleAnimalWin_1)
        .field("battleAnimalWin_2", &M::battleAnimalWin_2)
        .field("battleAnimalFaith_1", &M::battleAnimalFaith_1)
        .field("battleAnimalFaith_2", &M::battleAnimalFaith_2)
        .field("WinHideObj", &M::WinHideObj)
        .field("WinRaceObj", &M::WinRaceObj)
        .field("WinBattleObj", &M::WinBattleObj)
        .field("LoseHideObj", &M::LoseHideObj)
        .field("LoseRaceObj", &M::LoseRaceObj)
        .field("LoseBattleObj", &M::LoseBattleObj)
        .field("DrawBattleObj", &M::DrawBattleObj)
        .field("playAnimalObj", &M::playAnimalObj)
        .field("WinAnimalIcon", &M::WinAnimalIcon)
        .field("LoseAnimalIcon", &M::LoseAnimalIcon)
        .field("winAnimalName", &M::winAnimalName)
        .field("loseAnimalName", &M::loseAnimalName)
        .field("winFaithExpText", &M::winFaithExpText)
        .field("loseFaithExpText", &M::loseFaithExpText)
        .field("winCountRace", &M::winCountRace)
        .field("winCountBattle", &M::winCountBattle)
        .field("loseCountRace", &M::loseCountRace)
        .field("loseCountBattle", &M::loseCountBattle)
        .field("RaceText", &M::RaceText)
        .field("raceStartEffect", &M::raceStartEffect)
        .field("raceCountdown", &M::raceCountdown)
        .field("raceCountdownText", &M::raceCountdownText)
        .field("circleForSeek", &M::circleForSeek)
        .field("raceTimeRecordUI", &M::raceTimeRecordUI)
        .field("raceBlack", &M::raceBlack)
        .field("raceUI", &M::raceUI)
        .field("raceRecordAni", &M::raceRecordAni)
        .field("bestAnimalName", &M::bestAnimalName)
        .field("bestAnimalIcon", &M::bestAnimalIcon)
        .field("defaultIcon", &M::defaultIcon)
        .field("currentAnimalIcon", &M::currentAnimalIcon)
        .field("bestTime", &M::bestTime)
        .handler("RaceRecordTimeUI", &M::RaceRecordTimeUI)
        .handler("RaceRecordTimeUI_Close", &M::RaceRecordTimeUI_Close)
        .handler("On_Click_BattlePop_Win_1", &M::On_Click_BattlePop_Win_1)
        .handler("On_Click_BattlePop_Win_2", &M::On_Click_BattlePop_Win_2)
        .handler("On_Click_TotalRaceStart", &M::On_Click_TotalRaceStart)
        .handler("On_Click_HideSeekPop_OK", &M::On_Click_HideSeekPop_OK)
        .handler("On_Click_Result_Win_Close", &M::On_Click_Result_Win_Close)
        .handler("On_Click_Result_Lose_Close", &M::On_Click_Result_Lose_Close)
        .handler("startRaceBGM", &M::startRaceBGM)
        .handler("OffAni", &M::OffAni)
        .handler("initSet", &M::initSet);
}
