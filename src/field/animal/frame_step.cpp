// The state machine's step: the idle decision, walking between way points with
// the food-request bubble, leaving for the cave, the hide-and-seek walk and the
// wander to a random point.
#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {
constexpr float kDecisionSeconds = 3;
constexpr float kWayPointPause = 4;
constexpr float kRandPause = 2;
constexpr float kReachWayPoint = 1.5f;
constexpr float kReachExit = 1;
constexpr float kReachTap = 0.2f;
constexpr float kTutorialRequestSeconds = 0.5f;

const save::User* user() {
    DataManager* d = DataManager::Instance();
    return d ? &d->user : nullptr;
}
bool villageOpen() {
    return user() && user()->openIndian >= 1;
}
bool mineOpen() {
    return user() && user()->openMine >= 1;
}
}  // namespace

// The switch reads the state once, so a state entered during a step gets its own step on the next
// call.
void moveManager::AnimalAction() {
    recover("Position/basicposition");
    switch (animalState) {
        case AnimalState::IDLE:
            idleStep();
            break;
        case AnimalState::WALK:
            walkStep();
            break;
        case AnimalState::RUN:
            runStep();
            break;
        case AnimalState::EAT:
            eatStep();
            break;
        case AnimalState::REST:
            restStep();
            break;
        case AnimalState::SICK:
            sickStep();
            break;
        case AnimalState::PLAY:
            playStep();
            break;
        case AnimalState::FRUIT:
            fruitStep();
            break;
        case AnimalState::RAND:
            randStep();
            break;
        case AnimalState::RETURN:
            returnStep();
            break;
        case AnimalState::INDIANFLOWER:
            spotMealStep("Position/indianflowerposition", RequestType::Farm3);
            break;
        case AnimalState::INDIANLAKE:
            spotMealStep("Position/indianlakeposition", RequestType::Farm3);
            break;
        case AnimalState::MINE:
            spotMealStep("Position/mineposition", RequestType::Mine);
            break;
        case AnimalState::RACEREADY:
            raceReadyStep();
            break;
        case AnimalState::RACE:
            raceStep();
            break;
        case AnimalState::TOTALRACE:
            totalRaceStep();
            break;
        case AnimalState::BATTLEREADY:
            battleReadyStep();
            break;
        case AnimalState::BATTLEREADY2:
            battleFaceOffStep();
            break;
        case AnimalState::BATTLE:
            battleStep();
            break;
        default:
            break;  // DISABLE never steps
    }
}

// Arrival within 0.2 ends in IDLE, where idleStep keeps the animal standing as long as
// isControlAnimal is set.
void moveManager::controlMove() {
    goTo(tapPoint);
    if (distanceTo(tapPoint) <= kReachTap) {
        setSpeed(0);
        showRunEffect(false);
        enter(AnimalState::IDLE);
    }
}

// An open request is withdrawn before the animal goes. A missing exit still leads to RETURN,
// because returnStep takes it as already reached.
void moveManager::leave() {
    setSpeed(runSpeed);
    recover("Position/startPosition");
    if (qe::GameObject* exit = returnPos.get()) goTo(exit->position());
    if (bubbleShown()) withdrawRequest();
    enter(AnimalState::RETURN);
}

// The checks stand in order of rank: the player's control holds the animal even when its time is
// over, leaving comes before racing, and the random decision comes last.
void moveManager::idleStep() {
    if (shown(runEffect)) showRunEffect(false);
    if (isControlAnimal) {
        setSpeed(0);
        setPose(AnimalPose::Stand);
        return;
    }
    if (isTimeOver) {
        leave();
        return;
    }
    setSpeed(0);
    setPose(AnimalPose::Stand);
    if (requestType == RequestType::Racer) return raceIdleStep();

    idleTime += dt();
    if (idleTime <= kDecisionSeconds) return;
    if (DataManager* data = DataManager::Instance())
        data->UpdateData_Animal_LastTime(animal_Unum, lastTime, 0);
    idleTime = 0;
    int r = world().random().range(0, 100);

    auto walk = [&] {
        enter(AnimalState::WALK);
        if (shown(runEffect)) showRunEffect(false);
    };
    auto go = [&](AnimalState s) {
        enter(s);
        showRunEffect(true);
    };
    // Until a first way point has been visited, the upper rolls all turn into walks, so sickness,
    // the mine, the lake, rest and running cannot be drawn.
    if (globalData::Instance().isTutorial || (r >= 71 && waypointCount == 0)) return walk();
    bool grazer = animal_id != kCow && animal_id >= 6;  // goes to the mine and the lake
    // One roll serves all the bands, and a band whose condition fails passes it down. A roll of 95
    // with the village shut ends in the band from 71: running, or for a leader resting (the cow
    // walks). A roll of 88 with the village open but the mine shut takes a grazer to the lake.
    if (r >= 91 && villageOpen() && statusType != Relation::Family) {
        isSick = true;
        enter(AnimalState::SICK);
        if (shown(runEffect)) showRunEffect(false);
        feed(EventFeedCode::Sick, -1);
        return;
    }
    if (r >= 86 && villageOpen() && mineOpen() && grazer) return go(AnimalState::MINE);
    if (r >= 81 && villageOpen() && grazer) return go(AnimalState::INDIANLAKE);
    if (r >= 71) {
        if (isLeader) return animal_id == kCow ? walk() : go(AnimalState::REST);
        return go(AnimalState::RUN);
    }
    if (r >= 61 && waypointCount >= 1 && animal_id != kCow) return go(AnimalState::REST);
    walk();
}

void moveManager::walkStep() {
    if (isTimeOver) {
        leave();
        return;
    }
    globalData& g = globalData::Instance();
    if (g.isTutorial) wayPointIndex = 0;
    qe::GameObject* target = wayPoints[wayPointIndex].get();
    // A group member goes on without a target, because the request timer below serves it too; a
    // single animal draws a new point and returns to IDLE.
    if (!target && !isGroup) {
        enter(AnimalState::IDLE);
        wayPointIndex = drawWayPoint();
        if (g.isTutorial) wayPointIndex = 0;
        isNavigation = false;
        return;
    }
    walkTime += dt();
    walk_requestTime = g.isTutorial ? kTutorialRequestSeconds : requestTime;
    // walkTime is not zeroed here, so while the field's places are full the request stays due and
    // opens once one is free. isRequest keeps the animal to one bubble.
    if (walkTime > walk_requestTime && !isRequest && g.totalRequestCount < g.totalRequestMaxCount)
        openRequest();
    // Followers share the request timer above but are not steered by this step.
    if (isGroup && !isLeader) return;
    if (!target) return;

    if (distanceTo(target->position()) > kReachWayPoint) {
        setSpeed(isRequest ? walkSpeed / 2 : walkSpeed);
        // The destination is sent once per way point. Both redraws in this method lower
        // isNavigation; otherwise the animal would keep heading for the old point.
        if (!isNavigation) {
            recover("Position/startPosition");
            goTo(target->position());
            isNavigation = true;
        }
        setPose(AnimalPose::Walk);
        return;
    }
    idleTime += dt();
    setPose(AnimalPose::Stand);
    setSpeed(0);
    if (idleTime <= kWayPointPause) return;
    ++waypointCount;
    int roll = world().random().range(0, 10);
    idleTime = 0;
    // An animal with an open bubble never breaks into a run here; it walks on to the next point,
    // at half speed.
    if (roll == 9 && waypointCount >= 1 && !isRequest && !g.isTutorial) {
        setSpeed(runSpeed);
        enter(AnimalState::RUN);
        showRunEffect(true);
        return;
    }
    setSpeed(walkSpeed);
    wayPointIndex = drawWayPoint();
    if (g.isTutorial) wayPointIndex = 0;
    isNavigation = false;
}

// Takes a place without testing the limit, so the caller must have checked that one is free.
void moveManager::openRequest() {
    globalData& g = globalData::Instance();
    takeRequestPlace();
    int q = world().random().range(0, 10);
    isRequest = true;
    show(requestObj, true);
    if (!isLastUP)
        if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::FarmReady);
    const save::User* u = user();
    // A closed farm passes the roll down: 1 asks for food3 if farm 3 is open, else for food2 if
    // farm 2 is open, else for food1. Rolls from 5 up ask for food1 in any case.
    if (q <= 1 && u && u->openFarm_3 >= 1) {
        requestType = RequestType::Farm3;
        showBubbleChild("food3");
    } else if (q <= 4 && u && u->openFarm_2 >= 1) {
        requestType = RequestType::Farm2;
        showBubbleChild("food2");
    } else {
        requestType = RequestType::Farm1;
        showBubbleChild("food1");
        if (g.isTutorial && animal_id == 0 && prefInt(prefKey::kFirstHint, 0) == 0) {
            // Stored before the hint is shown, so later requests find it set and the hint does not
            // come again.
            setPrefInt(prefKey::kFirstHint, 1);
            showBubbleChild("firstHelp");
            if (auto& hint = AnimalScreenCalls::get().showTutorialHint) hint(1, true);
        }
    }
    // Kept last, so the request type and the bubble are already set when the request is answered
    // without a tap.
    if (isLastUP && !g.isTotalRace) On_Click_Request();
}

void moveManager::returnStep() {
    qe::GameObject* exit = returnPos.get();
    if (exit && distanceTo(exit->position()) > kReachExit) {
        setSpeed(runSpeed);
        recover("Position/startPosition");
        goTo(exit->position());
        setPose(AnimalPose::Run);
        return;
    }
    setPose(AnimalPose::Stand);
    setSpeed(0);
    isCave = true;
    // Hidden before the warp, so the jump is not seen. The state entered below is plain IDLE,
    // which leaves isCave to tell that the animal is away.
    setRenderers(false);
    if (qe::GameObject* away = normalPos.get()) warpNear(away->position());
    enter(AnimalState::IDLE);
    feed(EventFeedCode::Cave, -1);
}

// Walks toward the basic position until isHideSeek is raised, which this step does not do itself;
// from then on the animal stands with its bubble hidden.
void moveManager::playStep() {
    if (isHideSeek) {
        setSpeed(0);
        hideBubble();
        return;
    }
    requestType = RequestType::HideAndSeek;
    setSpeed(walkSpeed);
    setPose(AnimalPose::Walk);
    if (qe::GameObject* b = basicPos.get()) goTo(b->position());
}

void moveManager::randStep() {
    goTo(randomPoint);
    qe::NavAgent* a = nav();
    // With an agent, arrival is measured to the destination it reports, otherwise to the random
    // point.
    qe::Vec3 dest = a ? a->destination() : randomPoint;
    if (distanceTo(dest) <= kReachWayPoint) {
        idleTime += dt();
        setPose(AnimalPose::Stand);
        setSpeed(0);
        if (idleTime > kRandPause) {
            globalData& g = globalData::Instance();
            // A wandering animal's bubble takes one of the field's places like any other.
            if (requestTotalTime > requestTime && waypointCount >= 1 && !isRequest &&
                g.totalRequestCount < g.totalRequestMaxCount) {
                int q = world().random().range(0, 10);
                takeRequestPlace();
                isRequest = true;
                show(requestObj, true);
                requestType = q <= 1 ? RequestType::Farm3 : q <= 4 ? RequestType::Farm2 : RequestType::Farm1;
                showBubbleChild(q <= 1 ? "food3" : q <= 4 ? "food2" : "food1");
                // Zeroed only when a bubble opens, so requestTime has to be exceeded anew before
                // the next one.
                requestTotalTime = 0;
            }
        } else {
            setPose(AnimalPose::Walk);
            setSpeed(walkSpeed);
        }
        return;
    }
    // Comes into play only out of reach of the destination: an animal with an open bubble gives up
    // the wander and goes over to WALK with a newly drawn way point.
    if (isRequest) {
        enter(AnimalState::WALK);
        ++waypointCount;
        idleTime = 0;
        setSpeed(walkSpeed);
        wayPointIndex = drawWayPoint();
        isNavigation = true;
    }
}
