// The one-time openings of farm 2, farm 3, the mine, the Indian village and
// the green ranch, the play unlocks and the home-level bonus.
//
// Every handler tests the whole of its offer again before it acts: a button
// only mirrors the state of the last frame, and a handler can be reached by
// other roads than its button, so an offer not due pays and takes nothing.
#include "buildings/build_tables.h"
#include "field/event_script.h"
#include "platform/core/log.h"
#include "screen/map_manager.h"
#include "screen/reward_notice.h"
#include "state/audio_pooling.h"

using namespace buildscreen;

namespace {

using G = globalData;
using U = save::User;

// Serves twice: as the lowest home level that can earn a bonus, and as the amount bonusIndex moves
// on with each claim.
constexpr int kHomeBonusStep = 20;
constexpr int kHomeBonusAcorns = 10000;
// Camera distances that open() sets, the nearer one for the farms and the farther one for the
// mine, the village and the ranch.
constexpr int kFarmDistance = 6, kAreaDistance = 25;
// In acorns. unlockReady tests against it and unlock takes it, so the test and the charge cannot
// drift apart.
constexpr int kPlayPrice = 80000;
// Fills the notice kind in the farm rows. offAreaEffect reads that field, and it is called below
// for the mine, village and ranch rows.
constexpr int kNoMarks = 0;

// Pads a row to four conditions. A null holds is skipped both when an offer is tested and when its
// marks are drawn, so padding never blocks an opening.
constexpr Condition kNone{nullptr, nullptr, nullptr};

// Indexed by OpeningKind, so the rows must keep the order of that enum. A null map marks a farm,
// for which open() stops early; a row with a map must also fill the map button, full effect,
// banner and end call, because those are used without a null test. Each threshold in a condition
// is repeated as the price in the row's pay step, and the two must be changed together or a
// balance could go below zero.
const std::array<Opening, 5> kOpenings{{
    {&U::openFarm_2,
     {{{[](const G& g, const U&) { return g.farmFood_Remain_1 >= 10000; }, &M::openMushOK_2,
        &M::openMushYet_2},
       {[](const G& g, const U&) { return g.farmLv_1 >= 10; }, &M::openMushOK_1, &M::openMushYet_1},
       kNone,
       kNone}},
     &M::openFarm2Btn,
     &M::openFarm2Abilty,
     &M::openFarm2Lock,
     &M::openFarm2LockFree,
     8,
     kFarmDistance,
     static_cast<int>(Sfx::PlaceOpened),
     [](DataManager& d) { d.UpdateData_UserOpenBuild(1, 0, 0, 0); },
     [](G& g, DataManager& d) {
         // The condition guarantees at least 10000 here, so 12500 becomes 2500 and never less than
         // zero. The running balance and the amount handed to DataManager are separate steps and
         // must carry the same figure.
         g.farmFood_Remain_1 -= 10000;
         d.UpdateData_farmAmount(-10000, 0, 0, 0);
     },
     &M::farm2OpenEffect_Object,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     kNoMarks},
    {&U::openFarm_3,
     {{{[](const G& g, const U&) { return g.farmFood_Remain_2 >= 50000; }, &M::openStrawOK_2,
        &M::openStrawYet_2},
       {[](const G& g, const U&) { return g.farmLv_2 >= 20; }, &M::openStrawOK_1, &M::openStrawYet_1},
       kNone,
       kNone}},
     &M::openFarm3Btn,
     &M::openFarm3Abilty,
     &M::openFarm3Lock,
     &M::openFarm3LockFree,
     9,
     kFarmDistance,
     static_cast<int>(Sfx::PlaceOpened),
     [](DataManager& d) { d.UpdateData_UserOpenBuild(0, 1, 0, 0); },
     [](G& g, DataManager& d) {
         // Farm 3 is paid for with farm 2's produce, so the charge goes in the second place of
         // UpdateData_farmAmount.
         g.farmFood_Remain_2 -= 50000;
         d.UpdateData_farmAmount(0, -50000, 0, 0);
     },
     &M::farm3OpenEffect_Object,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     kNoMarks},
    {&U::openMine,
     {{{[](const G& g, const U&) { return g.farmFood_Remain_3 >= 100000; }, &M::openMineOK_2,
        &M::openMineYet_2},
       {[](const G& g, const U&) { return g.farmLv_3 >= 30; }, &M::openMineOK_1, &M::openMineYet_1},
       {[](const G& g, const U&) { return g.isHorse; }, &M::openMineOK_3, &M::openMineYet_3},
       {[](const G&, const U& u) { return u.openIndian >= 1; }, nullptr, nullptr}}},
     &M::openMineBtn,
     &M::openMineAbilty,
     &M::openMineLock,
     &M::openMineLockFree,
     3,
     kAreaDistance,
     static_cast<int>(Sfx::AreaOpened),
     [](DataManager& d) { d.UpdateData_UserOpenBuild(0, 0, 1, 0); },
     [](G& g, DataManager& d) {
         // The mine is paid for with farm 3's produce, hence the third place.
         g.farmFood_Remain_3 -= 100000;
         d.UpdateData_farmAmount(0, 0, -100000, 0);
     },
     nullptr,
     &M::MineMap,
     false,
     &MenuManager::mineMapBtn,
     &M::MineOpenEffect,
     &M::MineOpenBar,
     &M::mineOpenEffect_Object,
     "OffEffectMine",
     RewardNoticeKind::MineOpened},
    {&U::openIndian,
     {{{[](const G& g, const U&) { return g.woodCount >= 50000; }, &M::openIndianOK_2, &M::openIndianYet_2},
       {[](const G& g, const U&) { return g.homeLv >= 20; }, &M::openIndianOK_1, &M::openIndianYet_1},
       {[](const G& g, const U&) { return g.isDog; }, &M::openIndianOK_3, &M::openIndianYet_3},
       kNone}},
     &M::openIndianBtn,
     &M::openIndianAbilty,
     &M::openIndianLock,
     &M::openIndianLockFree,
     2,
     kAreaDistance,
     static_cast<int>(Sfx::AreaOpened),
     [](DataManager& d) { d.UpdateData_UserOpenBuild(0, 0, 0, 1); },
     [](G& g, DataManager& d) {
         // The village costs wood, which is the second amount of UpdateData_rewardAmount; acorns
         // are the first, as the play unlocks and the bonus pass them.
         g.woodCount -= 50000;
         d.UpdateData_rewardAmount(0, -50000, 0);
     },
     nullptr,
     &M::IndianTownMap,
     true,
     &MenuManager::indianMapBtn,
     &M::IndianOpenEffect,
     &M::IndianOpenBar,
     &M::indianOpenEffect_Object,
     "OffEffectIndian",
     RewardNoticeKind::VillageOpened},
    {&U::openGreen,
     {{{[](const G& g, const U& u) { return g.isCow || u.cowCount >= 1; }, &M::openRanchOK_1,
        &M::openRanchYet_1},
       kNone,
       kNone,
       kNone}},
     &M::openGreenBtn,
     &M::openGreenAbilty,
     &M::openGreenLock,
     &M::openGreenLockFree,
     7,
     kAreaDistance,
     static_cast<int>(Sfx::AreaOpened),
     [](DataManager& d) { d.UpdateData_UserOpenGreen(1); },
     nullptr,
     nullptr,
     &M::GreenMap,
     false,
     &MenuManager::greenMapBtn,
     &M::GreenOpenEffect,
     &M::GreenOpenBar,
     nullptr,
     "OffEffectGreen",
     RewardNoticeKind::RanchOpened},
}};

// Indexed by Play, so the order must match that enum. The last value says whether the Indian
// village must be open first: it must for the race and the total race, but not for the battle.
const std::array<PlayUnlock, 3> kPlayUnlocks{{
    {&U::openRace, &M::openRaceObj, &M::openRaceLock, &M::unlockMark_Race, "Code_Text_OpenRace",
     [](DataManager& d) { d.UpdateData_OpenPlay(1, 0, 0); }, true},
    {&U::openBattle, &M::openBattleObj, &M::openBattleLock, &M::unlockMark_Battle, "BUILD_Need",
     [](DataManager& d) { d.UpdateData_OpenPlay(0, 1, 0); }, false},
    {&U::openTotalRace, &M::openTotalRaceObj, &M::openTotalRaceLock, &M::unlockMark_TotalRace,
     "Code_Text_OpenRace", [](DataManager& d) { d.UpdateData_OpenPlay(0, 0, 1); }, true},
}};

DataManager& data() {
    return *DataManager::Instance();
}

// Gives null when the button, the child or its label is absent.
qe::Label* childLabel(qe::Button* b, std::string_view name) {
    qe::GameObject* c = b ? b->gameObject().findRelative(name) : nullptr;
    return c ? c->get<qe::Label>() : nullptr;
}

}  // namespace

// Hands out the table's own element, not a copy. That matters because open() works out the index
// from the address, and the comparisons with a particular opening are by address too.
const Opening& opening(OpeningKind o) {
    return kOpenings[static_cast<size_t>(o)];
}
const std::array<Opening, 5>& openings() {
    return kOpenings;
}
const PlayUnlock& playUnlock(Play p) {
    return kPlayUnlocks[static_cast<size_t>(p)];
}

// False once the opening's flag is set, so a finished opening is never ready again. Otherwise
// every condition must hold: 10000 from farm 1 with that farm at level 9 is refused, and at level
// 10 accepted. An index outside the table throws from at().
bool buildCollectManager::openingReady(int index) const {
    const Opening& o = kOpenings.at(static_cast<size_t>(index));
    const globalData& g = globalData::Instance();
    const save::User& u = data().user;
    if (u.*o.flag != 0) return false;
    for (const Condition& c : o.conditions)
        if (c.holds && !c.holds(g, u)) return false;
    return true;
}

// With exactly 80000 acorns and the village still closed, the battle can be unlocked but the race
// cannot. Acorns alone are therefore not enough to judge by.
bool buildCollectManager::unlockReady(int index) const {
    const PlayUnlock& p = kPlayUnlocks.at(static_cast<size_t>(index));
    const save::User& u = data().user;
    return u.*p.flag == 0 && globalData::Instance().acornCount >= kPlayPrice &&
           (!p.needsVillage || u.openIndian >= 1);
}

bool buildCollectManager::bonusDue() const {
    const int home = globalData::Instance().homeLv;
    return home >= kHomeBonusStep && data().user.bonusIndex < home;
}

// Sets the whole look of each offer, including those already opened, whose button goes and whose
// opened object appears. offersEachFrame skips opened ones and relies on this having been done.
void buildCollectManager::offersWhenShown() {
    const save::User& u = data().user;
    for (size_t i = 0; i < kOpenings.size(); ++i) {
        const Opening& o = kOpenings[i];
        qe::Button* button = (this->*o.button).get();
        if (u.*o.flag >= 1) {
            show(button ? &button->gameObject() : nullptr, false);
            show((this->*o.opened).get(), true);
            continue;
        }
        // An offer that is not ready still shows its button, only not pressable.
        show(button ? &button->gameObject() : nullptr, true);
        const bool ready = openingReady(static_cast<int>(i));
        if (ready) {
            show((this->*o.lock).get(), false);
            show((this->*o.lockFree).get(), true);
        }
        setInteractable(button, ready);
        if (ready && &o == &opening(OpeningKind::Farm3)) {
            const globalData& g = globalData::Instance();
            qe::log::error("Farm2:{} vs {} lv: {} vs {}", g.farmFood_Remain_2, openNeedMushForFarm3,
                           g.farmLv_2, openNeedFarm2LvForFarm3);
        }
    }
}

void buildCollectManager::offersEachFrame() {
    const globalData& g = globalData::Instance();
    const save::User& u = data().user;
    for (size_t i = 0; i < kOpenings.size(); ++i) {
        const Opening& o = kOpenings[i];
        // open() has already set the look of an opening made while the panel is up, so there is
        // nothing to keep current.
        if (u.*o.flag != 0) continue;
        qe::Button* button = (this->*o.button).get();
        const bool ready = openingReady(static_cast<int>(i));
        if (ready) {
            show(button ? &button->gameObject() : nullptr, true);
            show((this->*o.lock).get(), false);
            show((this->*o.lockFree).get(), true);
            setInteractable(button, true);
        } else if (&o == &opening(OpeningKind::Green)) {
            show(button ? &button->gameObject() : nullptr, true);
            setInteractable(button, false);
        }
        for (const Condition& c : o.conditions) {
            // Passes over the padding and also the mine's fourth condition, the open village,
            // which counts in openingReady but has no marks to draw. The marks come in pairs, so
            // testing ok covers yet as well.
            if (!c.holds || !c.ok) continue;
            // A ready offer has just had all its conditions tested, so they are not evaluated a
            // second time.
            const bool holds = ready || c.holds(g, u);
            show((this->*c.ok).get(), holds);
            show((this->*c.yet).get(), !holds);
        }
    }
}

void buildCollectManager::closePanels() {
    globalData& g = globalData::Instance();
    MenuManager* menu = screen(world());
    // The screen controller opens this same panel as its buildings panel.
    show(buildCollectPop.get(), false);
    // The panel is looked up as a registered field and used only if its value is a string, which
    // is then taken as the path of the object to hide. A controller without such a field is passed
    // over.
    if (menu && menu->type().field("buildPop")) {
        qe::Value path = menu->getField("buildPop");
        if (path.is_string()) show(world().find(path.get<std::string>()), false);
    }
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    if (menu)
        for (qe::ObjRef& marker : menu->rightMenuActive) show(marker.get(), false);
}

// Runs in a fixed order: test, close the panels, turn to the place, save the opening, charge for
// it, then show the results. Everything that changes the player's state comes after the test, so a
// refused call leaves no trace.
void buildCollectManager::open(const Opening& o) {
    // The index is the distance from the start of the table, which holds only if o is an element
    // of kOpenings itself. A copied row would give a meaningless index.
    const int index = static_cast<int>(&o - kOpenings.data());
    if (!openingReady(index)) return;
    globalData& g = globalData::Instance();
    closePanels();
    if (EventScript* hub = EventScript::Find()) hub->On_Click_buildInfor(o.place);
    // The village's map appears before the camera distance changes, the mine's and the ranch's
    // after it; mapBeforeDistance picks one of the two lines, so the map is shown once.
    if (o.map && o.mapBeforeDistance) show((this->*o.map).get(), true);
    g.camera_distance = o.distance;
    if (o.map && !o.mapBeforeDistance) show((this->*o.map).get(), true);
    playSE(o.sound);
    o.saveStep(data());
    if (qe::Button* b = (this->*o.button).get()) show(&b->gameObject(), false);
    // The ranch has no pay step: having a cow is its condition and nothing is taken.
    if (o.pay) o.pay(g, data());
    show((this->*o.opened).get(), true);
    if (o.fieldEffect) show((this->*o.fieldEffect).get(), true);
    // The two farms are finished here. What follows reads row members that are null for them.
    if (!o.map) return;
    if (MenuManager* menu = screen(world())) show((menu->*o.mapButton).get(), true);
    show((this->*o.fullEffect).get(), true);
    playSE(static_cast<int>(Sfx::Fireworks));
    show((this->*o.banner).get(), true);
    if (o.areaFieldEffect) show((this->*o.areaFieldEffect).get(), true);
    if (&o == &opening(OpeningKind::Indian)) {
        // The village brings the note skill with it.
        show(lockIndianSkill.get(), false);
        show(indianAniSkill.get(), true);
        setInteractable(activeNoteBtn.get(), true);
        if (MenuManager* menu = screen(world())) show(menu->noteSkillLock.get(), false);
    }
    // The closing step is called by name after four seconds, so endCall has to match the name of
    // one of the OffEffect methods below. Renaming one means changing its row too.
    invoke(o.endCall, kAreaEffectSeconds);
}

// The second half of an area opening, run when the effect time is over: it takes down the effect
// and banner that open() put up, then brings the notice for that area.
void buildCollectManager::offAreaEffect(const Opening& o) {
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    show((this->*o.fullEffect).get(), false);
    show((this->*o.banner).get(), false);
    MenuManager* menu = screen(world());
    qe::GameObject* notice = menu ? menu->rewardNoticePop.get() : nullptr;
    // The menu flags and effects are dealt with before this point, so they are cleared even when
    // there is no notice to show.
    if (!notice) return;
    notice->setActive(true);
    if (auto* n = notice->get<rewardNoticeManager>()) n->InitPop(o.noticeKind, -1);
}

void buildCollectManager::unlocksWhenShown() {
    const save::User& u = data().user;
    for (const PlayUnlock& p : kPlayUnlocks) {
        qe::Button* button = (this->*p.button).get();
        if (u.*p.flag < 1) {
            if (globalData::Instance().acornCount >= kPlayPrice) show((this->*p.mark).get(), true);
            setText(childLabel(button, "Text"), text(p.lockedKey));
            continue;
        }
        // The same finished look that unlock() gives at the moment of purchase. A change to one
        // belongs in the other, or a play would look different once the panel is shown again.
        setInteractable(button, false);
        setText(childLabel(button, "Text"), text("Code_Text_CanPlay"));
        setText(childLabel(button, "canlevelUp_juwel"), "");
        if (button) show(button->gameObject().findRelative("juwelImage"), false);
        show((this->*p.lock).get(), false);
        show((this->*p.mark).get(), false);
    }
}

void buildCollectManager::unlocksEachFrame() {
    const save::User& u = data().user;
    for (size_t i = 0; i < kPlayUnlocks.size(); ++i) {
        const PlayUnlock& p = kPlayUnlocks[i];
        // An unlocked play keeps its disabled button and its new text; going on would set them by
        // readiness again.
        if (u.*p.flag != 0) continue;
        const bool ready = unlockReady(static_cast<int>(i));
        // Works both ways: if spending takes the acorns from 80000 to 79999 while the panel is up,
        // the mark goes and the button is disabled again.
        show((this->*p.mark).get(), ready);
        // The handler refuses a play that cannot be unlocked yet; its button says so.
        setInteractable((this->*p.button).get(), ready);
    }
}

void buildCollectManager::unlock(const PlayUnlock& p) {
    // As in open(), the index comes from the address, so p must be an element of kPlayUnlocks.
    if (!unlockReady(static_cast<int>(&p - kPlayUnlocks.data()))) return;
    playSE(static_cast<int>(Sfx::PlaceOpened));
    p.saveStep(data());
    qe::Button* button = (this->*p.button).get();
    setInteractable(button, false);
    setText(childLabel(button, "Text"), text("Code_Text_CanPlay"));
    setText(childLabel(button, "canlevelUp_juwel"), "");
    if (button) show(button->gameObject().findRelative("juwelImage"), false);
    // The test above guarantees the full price is there: 95000 acorns become 15000. The same
    // amount goes to DataManager as a negative change.
    globalData::Instance().acornCount -= kPlayPrice;
    data().UpdateData_rewardAmount(-kPlayPrice, 0, 0);
    show((this->*p.lock).get(), false);
}

void buildCollectManager::bonusRule() {
    // Below the first step the button is left exactly as it was, neither shown nor hidden.
    if (globalData::Instance().homeLv < kHomeBonusStep) return;
    show(bonusBtn.get(), bonusDue());
}

void buildCollectManager::On_Click_Bonus() {
    if (!bonusDue()) return;
    // Moves on by one step and not up to the home level, so a level far ahead is paid one click at
    // a time: home level 65 with an index of 20 stores 40, which is still behind.
    data().Update_userBonus(data().user.bonusIndex + kHomeBonusStep);
    data().UpdateData_rewardAmount(kHomeBonusAcorns, 0, 0);
    globalData::Instance().acornCount += kHomeBonusAcorns;
    show(bonusBtn.get(), false);
    show(bonusEff.get(), true);
    invoke("OffBonusAni", kBonusEffectSeconds);
    // Must come after the button has been hidden, since it shows it again when a further bonus is
    // owed.
    bonusRule();
}

// Reached by name from the timer that On_Click_Bonus starts, so the name there and here must
// agree.
void buildCollectManager::OffBonusAni() {
    show(bonusEff.get(), false);
}

// The opening handlers differ only in the row they pass; the tests, the payment and the effects
// are all in open().
void buildCollectManager::On_Click_OpenFarm2() {
    open(opening(OpeningKind::Farm2));
}
void buildCollectManager::On_Click_OpenFarm3() {
    open(opening(OpeningKind::Farm3));
}
void buildCollectManager::On_Click_OpenMine() {
    open(opening(OpeningKind::Mine));
}
void buildCollectManager::On_Click_OpenIndian() {
    open(opening(OpeningKind::Indian));
}
void buildCollectManager::On_Click_OpenGreen() {
    open(opening(OpeningKind::Green));
}
// Called through the endCall names in the table, each with the row that started the effect, so the
// notice matches the area just opened.
void buildCollectManager::OffEffectMine() {
    offAreaEffect(opening(OpeningKind::Mine));
}
void buildCollectManager::OffEffectIndian() {
    offAreaEffect(opening(OpeningKind::Indian));
}
void buildCollectManager::OffEffectGreen() {
    offAreaEffect(opening(OpeningKind::Green));
}
// A press on a play that is already unlocked, too dear or waiting for the village ends in unlock()
// with nothing charged.
void buildCollectManager::On_Click_OpenRace() {
    unlock(playUnlock(Play::Race));
}
void buildCollectManager::On_Click_OpenBattle() {
    unlock(playUnlock(Play::Battle));
}
void buildCollectManager::On_Click_OpenTotalRace() {
    unlock(playUnlock(Play::TotalRace));
}
