/*
 * Brings up a new game's tutorial pop-ups one at a time, and also drives the short step tutorial,
 * the guide pages and the hand that points at a control. Once the first pop-up has come, each
 * frame compares the step in globalData with the state of the screen, picks the pop-up that is due
 * and shows it when its moment has held long enough. The OK handlers close a pop-up and may move
 * the step on, open the next pop-up or show a click hint. Hints and panels are reached through the
 * menu that Start looks up.
 */
#include "screen/tutorial.h"

#include <cmath>
#include <utility>

#include "field/animal/move_manager.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/ui/widgets.h"
#include "screen/menu_manager.h"
#include "state/codes.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

using qe::show;
constexpr int kKeep = -1;  // a value the animal record keeps
}  // namespace

// ---- tutorialManager ---------------------------------------------------------

void tutorialManager::Start() {
    // If the object is not found MM stays null; showHint then does nothing and screenBusy answers
    // true.
    if (qe::GameObject* s = world().find("Canvas/script")) MM = s->get<MenuManager>();
}

void tutorialManager::Update() {
    const globalData& g = globalData::Instance();
    // welcomed starts false and is not stored, so leadOn runs only after the first pop-up has been
    // called up in this same run.
    if (welcomed) return leadOn();
    // A new game greets its first friend once it has come onto the meadow.
    if (!g.isTutorial || !g.tutorialAnimal.get()) return;
    // Only frames in which the animal exists are counted, so the delay runs from its arrival and
    // not from the start of the scene.
    sinceArrival += world().time().deltaTime;
    if (sinceArrival < kWelcomeDelay) return;
    welcomed = true;
    showPop(1, true);
}

bool tutorialManager::anyPopShown() {
    // pop() gives a valid pointer for every n in this range; only the object behind the reference
    // can be null.
    for (int n = 1; n <= kPopCount; ++n)
        if (qe::GameObject* p = pop(n)->get(); p && p->activeSelf()) return true;
    return false;
}

// Holds back the cues that come after the main tutorial. nextCue does not ask it while isTutorial
// is set, so pop-ups 3 and 4 can come over an open panel.
bool tutorialManager::screenBusy() const {
    const globalData& g = globalData::Instance();
    if (g.isGacha || g.isRace || g.isBattle || g.isHideSeek || g.isTotalRace || g.isBurnningTime ||
        g.isBurnningTime_herb)
        return true;
    // Without the menu no panel can be checked, so the screen counts as taken and the cues that
    // ask here never come due.
    if (!MM) return true;
    // activeInHierarchy is asked, not activeSelf: a panel switched on under a hidden parent does
    // not hold the screen.
    for (const qe::ObjRef* o :
         {&MM->buildPop, &MM->AnimalBuyPop, &MM->inventoryPop, &MM->shopPop, &MM->configPop,
          &MM->achievementPop, &MM->bgmPop, &MM->collectAnimalPop, &MM->noticePop, &MM->rewardNoticePop,
          &MM->loginBonusPop, &MM->WinPop, &MM->LosePop, &MM->GuidePop, &MM->CheckPopForGacha, &MM->friendPop,
          &MM->familyPop, &MM->goodPop})
        if (qe::GameObject* p = o->get(); p && p->activeInHierarchy()) return true;
    return false;
}

bool tutorialManager::someoneAsks() const {
    // Clones are passed over, so a request carried only by a clone does not count.
    for (moveManager* m : world().findComponents<moveManager>())
        if (!m->isClone && m->isRequest) return true;
    return false;
}

// Picks the pop-up due at the present step, or an empty Cue (pop 0) when none is. It is more than
// a query: it can hide the home hint and set foodHintSeen, so it has to run each frame while no
// pop-up is shown. Steps 4 and 5 both lead to pop-up 6, which covers a main tutorial that ended
// before pop-up 4 was answered.
tutorialManager::Cue tutorialManager::nextCue() {
    const globalData& g = globalData::Instance();
    const int step = g.tutorialIndex;
    // Takes the hint by member pointer and answers false when the menu or the object is missing.
    // It reads the hint's own switch, whatever its parents do.
    const auto hint = [this](qe::ObjRef MenuManager::*h) {
        qe::GameObject* o = MM ? (MM->*h).get() : nullptr;
        return o && o->activeSelf();
    };
    // While the main tutorial runs: the farm after the first meal, then friends and the shop
    // after the first harvest. A step the player has already gone past is left out.
    if (g.isTutorial) {
        // Pop-up 3 goes first if both flags are set at step 3. Its OK moves the step to 4, and the
        // line below can then bring pop-up 4.
        if (step == 3 && g.isTutorialFarm) return {3, kCueDelay};
        if ((step == 3 || step == 4) && g.isTutorialAnimalBuy) return {4, kCueDelay};
        return {};
    }
    // Once it is over, the buildings, the home's level and feeding everyone, one after another.
    if (step == 4 || step == 5) return screenBusy() ? Cue{} : Cue{6, kCueDelay};
    // The OK of pop-up 7 leaves the step at 6, so the step alone cannot tell whether it has been
    // shown. The cued bit does, and without it the pop-up would return whenever the panel is open.
    if (step == 6 && !cued(7)) {
        qe::GameObject* panel = MM ? MM->buildPop.get() : nullptr;
        return panel && panel->activeInHierarchy() ? Cue{7, kPanelCueDelay} : Cue{};
    }
    if (step == 6) {
        // The home hint belongs to the buildings screen and leaves with it.
        if (hint(&MenuManager::tutorial_homeUpgarad_Click) &&
            !(MM->buildPop.get() && MM->buildPop->activeInHierarchy()))
            show(MM->tutorial_homeUpgarad_Click, false);
        // buildPop is one of the panels screenBusy checks, so pop-up 8 waits until the buildings
        // screen is closed.
        return screenBusy() || !someoneAsks() ? Cue{} : Cue{8, kCueDelay};
    }
    // The step becomes 7 as pop-up 9 opens, and leadOn does not call nextCue while that is up. Its
    // OK shows the food hint, which has to be seen here once before its absence can mean that it
    // is over; foodHintSeen tells "gone again" from "not yet shown".
    if (step == 7 && !cued(10)) {
        if (hint(&MenuManager::tutorial_food_Click)) foodHintSeen = true;
        // Once everyone has been fed, the first chicken comes forward as a true friend, to be named.
        if (!foodHintSeen || hint(&MenuManager::tutorial_food_Click) || screenBusy() ||
            !g.tutorialAnimal.get())
            return {};
        return {10, kFriendCueDelay};
    }
    return {};
}

void tutorialManager::leadOn() {
    // An open pop-up gives an empty cue, which also clears the waiting time, so no other can come
    // on top of it.
    const Cue cue = anyPopShown() ? Cue{} : nextCue();
    // Any change of cue starts the count again, so a moment must hold without a break. With a
    // delay of 1.2 and frames of 0.5 seconds, waited goes 0.5, 1.0, 1.5 and the call comes in the
    // third frame; one frame without the cue puts it back to 0.
    if (cue.pop != waitingFor) {
        waitingFor = cue.pop;
        waited = 0;
    }
    if (!cue.pop) return;
    waited += world().time().deltaTime;
    if (waited < cue.after) return;
    waitingFor = 0;
    // One bit for each pop-up, so pop-up 10 sets 1u << 10, which is 1024. cued() reads these bits
    // in nextCue.
    cuedPops |= 1u << cue.pop;
    using Call = void (tutorialManager::*)();
    // Holds the pop-ups that nextCue can return. The others come by another way: 1 from Update, 2
    // from a delayed call, 5 and 9 from the OK before them. A new cue needs its entry here, or its
    // delay runs out with nothing shown.
    static constexpr std::pair<int, Call> kCalls[] = {
        {3, &tutorialManager::Tutorial_3}, {4, &tutorialManager::Tutorial_4},
        {6, &tutorialManager::Tutorial_6}, {7, &tutorialManager::Tutorial_7},
        {8, &tutorialManager::Tutorial_8}, {10, &tutorialManager::Tutorial_10}};
    for (auto [n, call] : kCalls)
        if (n == cue.pop) (this->*call)();
}

qe::ObjRef* tutorialManager::pop(int n) {
    // Entry n - 1 belongs to pop-up n, so the order matters. Raising kPopCount without adding an
    // entry would leave a null member pointer at the end.
    static constexpr qe::ObjRef tutorialManager::*pops[kPopCount] = {
        &tutorialManager::tutorialPop_1, &tutorialManager::tutorialPop_2, &tutorialManager::tutorialPop_3,
        &tutorialManager::tutorialPop_4, &tutorialManager::tutorialPop_5, &tutorialManager::tutorialPop_6,
        &tutorialManager::tutorialPop_7, &tutorialManager::tutorialPop_8, &tutorialManager::tutorialPop_9,
        &tutorialManager::tutorialPop_10};
    // Numbers outside the range, such as 0 or 11, give null, and showPop then does nothing.
    return n >= 1 && n <= kPopCount ? &(this->*pops[n - 1]) : nullptr;
}

void tutorialManager::showPop(int n, bool on) {
    if (qe::ObjRef* p = pop(n)) show(*p, on);
}

void tutorialManager::reach(int index, bool store) {
    // The step in memory changes at once, whether or not it is stored, so the next nextCue already
    // sees it.
    globalData::Instance().tutorialIndex = index;
    if (store) setPrefInt(kStepKey, index);
}

void tutorialManager::showHint(qe::ObjRef MenuManager::*hint) {
    if (MM) show(MM->*hint, true);
}

void tutorialManager::On_Click_Tutorial_1_OK() {
    // Step 2 is held in memory only; the first step written to the prefs is 3, when pop-up 2 is
    // answered.
    reach(2, false);
    showPop(1, false);
    // For this second no pop-up is shown and leadOn keeps running, but step 2 matches no case in
    // nextCue, so nothing slips in between.
    invoke("Tutorial_2", kSecondPopDelay);
}

void tutorialManager::On_Click_Tutorial_2_OK() {
    reach(3, true);
    showPop(2, false);
}

void tutorialManager::On_Click_Tutorial_3_OK() {
    reach(4, true);
    showPop(3, false);
}

void tutorialManager::On_Click_Tutorial_4_OK() {
    // The step is stored before pop-up 5 opens, so the OK of pop-up 5 has no step to set.
    reach(5, true);
    showPop(4, false);
    showPop(5, true);
}

void tutorialManager::On_Click_Tutorial_5_OK() {
    showPop(5, false);
    showHint(&MenuManager::tutorial_AnimalBuy_Click);
}

void tutorialManager::On_Click_Tutorial_6_OK() {
    reach(6, true);
    showPop(6, false);
    showHint(&MenuManager::tutorial_Build_Click);
}

void tutorialManager::On_Click_Tutorial_7_OK() {
    showPop(7, false);
    showHint(&MenuManager::tutorial_homeUpgarad_Click);
}

void tutorialManager::On_Click_Tutorial_8_OK() {
    // Closing 8 and opening 9 in the same call leaves no frame in which nextCue could act on step
    // 7 before pop-up 9 is up.
    reach(7, true);
    showPop(8, false);
    showPop(9, true);
}

void tutorialManager::On_Click_Tutorial_9_OK() {
    showPop(9, false);
    showHint(&MenuManager::tutorial_food_Click);
}

void tutorialManager::On_Click_Tutorial_10_OK() {
    // No case in nextCue matches step 8, so this ends the cues.
    reach(8, true);
    showPop(10, false);
    makeTutorialAnimalFriend();
}

void tutorialManager::makeTutorialAnimalFriend() {
    qe::GameObject* animal = globalData::Instance().tutorialAnimal.get();
    if (MM) MM->new_SetFriendPop(animal);
    auto* m = animal ? animal->get<moveManager>() : nullptr;
    if (!m) return;
    // Stores the relation Friend with the animal's present faithExp and position; kKeep marks the
    // values that the record keeps. Without a moveManager nothing is stored.
    DataManager::Instance()->UpdateData_Animal(m->animal_Unum, m->faithExp, kKeep, Relation::Friend, kKeep,
                                               kKeep, kKeep, kKeep, kKeep, kKeep, 0, 0, 0,
                                               animal->position());
}

void tutorialManager::describe(qe::TypeBuilder<tutorialManager>& t) {
    // The names are plain strings: "Tutorial_2" here has to match the name given to invoke.
    t.field("tutorialPop_1", &tutorialManager::tutorialPop_1)
        .field("tutorialPop_2", &tutorialManager::tutorialPop_2)
        .field("tutorialPop_3", &tutorialManager::tutorialPop_3)
        .field("tutorialPop_4", &tutorialManager::tutorialPop_4)
        .field("tutorialPop_5", &tutorialManager::tutorialPop_5)
        .field("tutorialPop_6", &tutorialManager::tutorialPop_6)
        .field("tutorialPop_7", &tutorialManager::tutorialPop_7)
        .field("tutorialPop_8", &tutorialManager::tutorialPop_8)
        .field("tutorialPop_9", &tutorialManager::tutorialPop_9)
        .field("tutorialPop_10", &tutorialManager::tutorialPop_10)
        .handler("On_Click_Tutorial_1_OK", &tutorialManager::On_Click_Tutorial_1_OK)
        .handler("On_Click_Tutorial_2_OK", &tutorialManager::On_Click_Tutorial_2_OK)
        .handler("On_Click_Tutorial_3_OK", &tutorialManager::On_Click_Tutorial_3_OK)
        .handler("On_Click_Tutorial_4_OK", &tutorialManager::On_Click_Tutorial_4_OK)
        .handler("On_Click_Tutorial_5_OK", &tutorialManager::On_Click_Tutorial_5_OK)
        .handler("On_Click_Tutorial_6_OK", &tutorialManager::On_Click_Tutorial_6_OK)
        .handler("On_Click_Tutorial_7_OK", &tutorialManager::On_Click_Tutorial_7_OK)
        .handler("On_Click_Tutorial_8_OK", &tutorialManager::On_Click_Tutorial_8_OK)
        .handler("On_Click_Tutorial_9_OK", &tutorialManager::On_Click_Tutorial_9_OK)
        .handler("On_Click_Tutorial_10_OK", &tutorialManager::On_Click_Tutorial_10_OK)
        .handler("Tutorial_2", &tutorialManager::Tutorial_2)
        .handler("Tutorial_3", &tutorialManager::Tutorial_3)
        .handler("Tutorial_4", &tutorialManager::Tutorial_4)
        .handler("Tutorial_5", &tutorialManager::Tutorial_5)
        .handler("Tutorial_6", &tutorialManager::Tutorial_6)
        .handler("Tutorial_7", &tutorialManager::Tutorial_7)
        .handler("Tutorial_8", &tutorialManager::Tutorial_8)
        .handler("Tutorial_10", &tutorialManager::Tutorial_10);
}
QE_COMPONENT(tutorialManager);

// ---- simpleTutorialManager ---------------------------------------------------

void simpleTutorialManager::toStep(int n) {
    // Exactly one step shows for 1 to 3; any other number would hide all three.
    show(step_1, n == 1);
    show(step_2, n == 2);
    show(step_3, n == 3);
}

void simpleTutorialManager::describe(qe::TypeBuilder<simpleTutorialManager>& t) {
    t.field("step_1", &simpleTutorialManager::step_1)
        .field("step_2", &simpleTutorialManager::step_2)
        .field("step_3", &simpleTutorialManager::step_3)
        .handler("On_Click_ToStep_1", &simpleTutorialManager::On_Click_ToStep_1)
        .handler("On_Click_ToStep_2", &simpleTutorialManager::On_Click_ToStep_2)
        .handler("On_Click_ToStep_3", &simpleTutorialManager::On_Click_ToStep_3);
}
QE_COMPONENT(simpleTutorialManager);

// ---- guideManager --------------------------------------------------------------

void guideManager::openPage(int n) {
    // For n = 0 the cast wraps to a huge index, which fails both bounds checks below: every page
    // is then hidden and no tab is marked.
    const size_t chosen = static_cast<size_t>(n - 1);
    // Everything is reset first and the chosen page set afterwards, so the previous page need not
    // be remembered. The two lists may differ in length, hence the separate check for the button.
    for (size_t i = 0; i < guide.size(); ++i) {
        show(guide[i], false);
        if (i < button.size())
            if (qe::GameObject* b = button[i].get())
                if (auto* btn = b->get<qe::Button>()) btn->interactable = true;
    }
    if (chosen < guide.size()) show(guide[chosen], true);
    // The tab of the open page cannot be pressed until another page is opened.
    if (chosen < button.size())
        if (qe::GameObject* b = button[chosen].get())
            if (auto* btn = b->get<qe::Button>()) btn->interactable = false;
}

void guideManager::On_Click_GuidePop_Close() {
    show(guidePop, false);
}

void guideManager::describe(qe::TypeBuilder<guideManager>& t) {
    t.field("button", &guideManager::button)
        .field("guide", &guideManager::guide)
        .field("guidePop", &guideManager::guidePop)
        .handler("On_Click_Guide_1", &guideManager::On_Click_Guide_1)
        .handler("On_Click_Guide_2", &guideManager::On_Click_Guide_2)
        .handler("On_Click_Guide_3", &guideManager::On_Click_Guide_3)
        .handler("On_Click_Guide_4", &guideManager::On_Click_Guide_4)
        .handler("On_Click_Guide_5", &guideManager::On_Click_Guide_5)
        .handler("On_Click_GuidePop_Close", &guideManager::On_Click_GuidePop_Close);
}
QE_COMPONENT(guideManager);

// ---- tutorialPointer -------------------------------------------------------------

void tutorialPointer::LateUpdate() {
    // The target is looked up again each frame, so a control that appears or is replaced later is
    // still found.
    qe::GameObject* t = target.empty() ? gameObject().parent() : world().find(target);
    auto* tr = t && t->activeInHierarchy() ? t->get<qe::UiRect>() : nullptr;
    show(hand, tr != nullptr);
    // A press on the control answers the hint.
    auto* button = tr ? t->get<qe::Button>() : nullptr;
    // A newly watched button starts from its present count, so old presses do not answer the hint:
    // taken over at 4 clicks, it reacts at 5. A hidden control gives a null button, so its count
    // is taken afresh when it returns.
    if (button != watched.get()) {
        watched = qe::Ref<qe::Button>(button);
        clicksSeen = button ? button->clickCount : 0;
    } else if (button && button->clickCount > clicksSeen) {
        clicksSeen = button->clickCount;
        if (qe::GameObject* hint = closes.get()) {
            hint->setActive(false);
            return;
        }
    }
    auto* own = gameObject().get<qe::UiRect>();
    if (!tr || !own) return;
    qe::GameObject* parent = gameObject().parent();
    auto* pr = parent ? parent->get<qe::UiRect>() : nullptr;
    const qe::Vec2 origin = pr ? qe::Vec2(pr->rect.x, pr->rect.y) : qe::Vec2(0);
    // On the game clock, so that two hints at the same control bob as one hand.
    const float phase = static_cast<float>(world().time().time);
    // Runs from 0 to bob, so with bob 8 the hand moves between gap and gap + 8 units from the
    // control and never nearer. One swing takes about 1.05 seconds (2π / 6).
    const float nudge = bob * 0.5f * (1 + std::sin(phase * 6.0f));
    const qe::Rect& r = tr->rect;
    const qe::Vec2 half = own->size * 0.5f;
    // Starts from the centre and replaces one axis, so the hand stays centred on the other. Any
    // side not named below counts as left: with r.x 100, gap 6 and a hand 20 wide, its centre
    // moves between 84 and 76.
    qe::Vec2 at = r.center();
    if (side == "right")
        at.x = r.x + r.w + gap + half.x + nudge;
    else if (side == "above")
        at.y = r.y + r.h + gap + half.y + nudge;
    else if (side == "below")
        at.y = r.y - gap - half.y - nudge;
    else
        at.x = r.x - gap - half.x - nudge;
    // Anchors at the parent's lower left corner and a central pivot make pos the offset of the
    // hand's centre from that corner, hence the subtraction of origin.
    own->anchorMin = own->anchorMax = {0, 0};
    own->pivot = {0.5f, 0.5f};
    own->pos = at - origin;
}

void tutorialPointer::describe(qe::TypeBuilder<tutorialPointer>& t) {
    t.field("target", &tutorialPointer::target)
        .field("side", &tutorialPointer::side)
        .field("gap", &tutorialPointer::gap)
        .field("bob", &tutorialPointer::bob)
        .field("hand", &tutorialPointer::hand)
        .field("closes", &tutorialPointer::closes);
}
QE_COMPONENT(tutorialPointer);
