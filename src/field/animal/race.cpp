// The race and the total race on the track: the countdown with two tinted
// rivals, the legs from point to point with a fresh speed at each, the finish
// and the single race's win or loss.
#include <fmt/format.h>

#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "screen/event_feed.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
constexpr float kCountdownSeconds = 3;
constexpr float kReachStart = 1;
// Points along the track count as reached from 2 units away, so a racer turns to the next leg
// without having to stand on the point; the start and the finish need 1.
constexpr float kReachPoint = 2;
constexpr float kReachFinish = 1;
constexpr float kTurboSeconds = 5;
constexpr float kSpeedStep = 0.2f, kLastSpeedStep = 0.4f;
constexpr int kWinFaith = 5, kVillageWinFaith = 10;
// Ten minutes of heartUnitCount: at 3 a second the prize is 1800.
constexpr double kPrizeSeconds = 60 * 10;
constexpr float kRecordShowSeconds = 2;
// Just enough to keep the two rivals from being created at exactly the same position as the
// animal.
constexpr float kCloneOffset = 0.01f;
// The two rivals: orange and red.
constexpr qe::Color kRivalTints[2] = {{1, 128 / 255.f, 0, 1}, {1, 0, 0, 1}};

bool villageOpen() {
    DataManager* d = DataManager::Instance();
    return d && d->user.openIndian >= 1;
}
AudioPooling* audio() {
    return AudioPooling::Instance();
}
}  // namespace

void moveManager::raceReadyStep() {
    setSpeed(runSpeed);
    setPose(AnimalPose::Run);
    qe::GameObject* start = spot("racepoint/racePoint_1");
    if (start) goTo(start->position());
    // Until the start point is found and reached, the animal stays in RACEREADY and tries again at
    // the next step.
    if (!start || distanceTo(start->position()) >= kReachStart) return;
    setSpeed(0);
    setPose(AnimalPose::Stand);
    showRunEffect(false);
    // At the start line the animal shows the race bubble and waits. Once isRaceCheck is set, it
    // goes to IDLE with raceFlag 1, where raceIdleStep takes over with the countdown.
    if (isRaceCheck) {
        raceFlag = 1;
        enter(AnimalState::IDLE);
        isRaceCheck = false;
        return;
    }
    show(requestObj, true);
    showBubbleChild("race");
}

void moveManager::totalRaceStep() {
    raceReadTime += dt();
    if (raceReadTime > kCountdownSeconds) {
        raceReadTime = 0;
        // With this already set, raceIdleStep skips its own countdown and makes no rivals, and
        // sends the animal straight to RACE.
        isRaceStart = true;
        raceFlag = 1;
        requestType = RequestType::Racer;
        enter(AnimalState::IDLE);
    }
    setPose(AnimalPose::Ready);
}

// Rival 0 stands 0.01 behind on z and is orange, rival 1 stands 0.01 ahead and is red. Returns
// null when MC is not a mainC or no animal was made; the race then runs without that rival.
qe::GameObject* moveManager::makeRival(int which) {
    auto* field = dynamic_cast<mainC*>(MC);
    qe::GameObject* rival =
        field
            ? field->makeAnimal(animal_id, here() + qe::Vec3(0, 0, which == 0 ? -kCloneOffset : kCloneOffset))
            : nullptr;
    if (!rival) return nullptr;
    if (moveManager* m = rival->get<moveManager>()) {
        // Holds the rival in its ready pose until the animal that made it gives the start. isClone
        // keeps it from making rivals of its own, running the clock or collecting a result.
        m->isRaceStart = false;
        m->isClone = true;
        m->requestType = RequestType::Racer;
        m->animal_id = animal_id;
        m->friendName = friendName;
        m->setPose(AnimalPose::Ready);
    }
    std::vector<qe::MeshModel*> models;
    rival->getAllInChildren(models, true);
    for (qe::MeshModel* model : models) model->tint = kRivalTints[which];
    return rival;
}

// A racer passes through here twice: before the race for the countdown and the start, and after
// it, when raceStep has set raceFlag to 9, for the result and the clean-up.
void moveManager::raceIdleStep() {
    globalData& g = globalData::Instance();
    if (!isRaceStart) {
        if (!isClone) {
            // Runs at every step of the countdown; the null checks keep it to one rival per slot
            // and retry a rival that could not be made.
            if (!raceObj.get()) raceObj = makeRival(0);
            if (!raceObj1.get()) raceObj1 = makeRival(1);
            raceReadTime += dt();
            if (raceReadTime > kCountdownSeconds) {
                if (AudioPooling* a = audio()) a->PlayVoice(VoiceIndex::Race);
                // The rivals are released in the same step as the animal itself, so none gets a
                // head start.
                for (qe::ObjRef* r : {&raceObj, &raceObj1})
                    if (qe::GameObject* o = r->get())
                        if (moveManager* m = o->get<moveManager>()) {
                            m->isRaceStart = true;
                            m->raceFlag = 1;
                        }
                isRaceStart = true;
                raceReadTime = 0;
            }
        }
        setPose(AnimalPose::Ready);
        return;
    }
    if (raceFlag != 9) {
        enter(AnimalState::RACE);
        return;
    }
    showRunEffect(false);
    if (isTotalRace) {
        if (AudioPooling* a = audio()) a->StopVoice();
    } else if (!isClone) {
        // A finished rival gets no result; it idles until the player's animal finishes and
        // destroys it.
        if (isRaceWin)
            raceWon();
        else
            raceLost();
        if (AudioPooling* a = audio()) a->StopVoice();
        isRaceStart = false;
        requestType = RequestType::None;
        // Emptying the slots as well lets the next race make fresh rivals.
        for (qe::ObjRef* r : {&raceObj, &raceObj1})
            if (qe::GameObject* o = r->get()) {
                world().destroy(o);
                *r = nullptr;
            }
        isRequest = isNavigation = isEating = false;
        eatTime = walkTime = 0;
    }
    enter(AnimalState::IDLE);
    (void)g;
    if (auto& race = AnimalScreenCalls::get().showRaceText) race(false);
}

void moveManager::raceWon() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    qe::log::error("Win Reward");
    int gain = villageOpen() ? kVillageWinFaith : kWinFaith;
    faithExp += gain;
    saveAnimal(1, 0);
    // Raised before the result window opens, so the count shown includes this win.
    ++raceWinCount;
    if (data) data->UpdateData_userRecord(1, 0, 0, 0);
    feed(EventFeedCode::Faith, gain);
    if (AudioPooling* a = audio()) a->PlaySE(Sfx::Win);
    double prize = g.heartUnitCount * kPrizeSeconds;
    g.userLv_TotalExp += prize;
    if (data) data->UpdateData_heartAmount(g.userLv_TotalExp);
    if (auto& pop = AnimalScreenCalls::get().showPlayResult)
        pop({PlayResult::WinRace, animal_id, friendName, fmt::format("+ {}", gain), prize, raceWinCount});
    // With the village closed raceStep cuts the track short after point 3, and no best time is
    // kept for that shorter run.
    if (!villageOpen()) return;
    g.recordRaceTimeLong = g.raceTime;
    qe::log::error("recordRaceTimeLong of Race Time: {}", g.raceTime);
    // A stored 0 means no record yet, so the first time is always taken; after a best of 48, a run
    // of 50 changes nothing and one of 45 replaces it.
    if (data && (data->user.bestTimeforRace == 0 || data->user.bestTimeforRace > g.raceTime)) {
        if (auto& ani = AnimalScreenCalls::get().showRaceRecordAni) ani(true);
        data->UpdateData_bestRecordRace(g.raceTime, animal_Unum);
    }
    // Called by name, so renaming OffAni means changing this string too.
    invoke("OffAni", kRecordShowSeconds);
}

void moveManager::raceLost() {
    faithExp += 1;
    saveAnimal(0, 0);
    qe::log::error("Lose");
    feed(EventFeedCode::Faith, 1);
    if (AudioPooling* a = audio()) a->PlaySE(Sfx::Loss);
    if (auto& pop = AnimalScreenCalls::get().showPlayResult)
        pop({PlayResult::LoseRace, animal_id, friendName, "+ 1", 0, raceWinCount});
}

// With runSpeed 2 and a step of 0.2, a roll of 8 gives 2.2, 5 gives 1.8 and 2 stays at 2. The roll
// is kept in randSpeed because choosePoint uses it too.
void moveManager::rollSpeed(float step) {
    randSpeed = world().random().range(0, 10);
    raceSpeed = randSpeed >= 7 ? runSpeed + step : randSpeed >= 4 ? runSpeed - step : runSpeed;
}

// Picks one of the variants of point k and heads there. For k = 4, a draw of 8 takes the plain
// racePoint_4; a draw of 3 takes racePoint_4_2 if randSpeed is 4 or more, otherwise racePoint_4_3.
qe::GameObject* moveManager::choosePoint(int k) {
    int s = world().random().range(0, 10);
    std::string name = "racepoint/racePoint_" + std::to_string(k);
    if (s < 7) name += randSpeed >= 4 ? "_2" : "_3";
    qe::GameObject* p = spot(name.c_str());
    qe::ObjRef* slots[] = {&racePoint_3, &racePoint_4, &racePoint_5,
                           &racePoint_6, &racePoint_7, &racePoint_8};
    // Points 3 to 8 map to slots 0 to 5. A point that was not found leaves its slot null, and
    // raceStep then picks again.
    if (k >= 3 && k <= 8) *slots[k - 3] = p;
    if (p) goTo(p->position());
    return p;
}

// raceFlag tells the leg: 1 heads for point 2, 2 to 6 for points 3 to 7, 7 for point 8, 8 for
// point 9, and 9 means finished. Each leg sets its target again at every step and moves on once
// the racer is within reach.
void moveManager::raceStep() {
    globalData& g = globalData::Instance();
    if (raceFlag != 9) {
        // Only the animal in racingObject moves the shared clock; if each racer added its own dt,
        // the time would run several times too fast.
        if (g.racingObject.get() && moveManagerOf(g.racingObject.get()) &&
            moveManagerOf(g.racingObject.get())->animal_Unum == animal_Unum && !isClone)
            g.raceTime += dt();
        (g.isTotalRace ? g.recordTotalRaceTimeLong : g.recordRaceTimeLong) = g.raceTime;
        // A bonus lasts five seconds of racing; the timer goes back to zero with it, so the next
        // one gets its full time.
        if (!isClone && bonusSpeed > 0) {
            raceBonusTime += dt();
            if (raceBonusTime > kTurboSeconds) {
                qe::log::error(">>>>>>>>>>>>>>>>>Turbo end");
                raceBonusTime = 0;
                bonusSpeed = 0;
            }
        }
    }
    showRunEffect(true);
    setPose(AnimalPose::Run);
    qe::ObjRef* legs[] = {&racePoint_3, &racePoint_4, &racePoint_5, &racePoint_6, &racePoint_7};
    auto near = [&](const qe::ObjRef& p, float reach) { return p.get() && distanceTo(p) < reach; };
    if (raceFlag == 1) {
        setSpeed(runSpeed);
        qe::GameObject* p2 = spot("racepoint/racePoint_2");
        if (p2) goTo(p2->position());
        if (p2 && distanceTo(p2->position()) < kReachPoint) {
            // Rolled before the pick, because choosePoint reads the new randSpeed to choose the
            // variant.
            rollSpeed(kSpeedStep);
            choosePoint(3);
            raceFlag = 2;
        }
    } else if (raceFlag >= 2 && raceFlag <= 6) {
        // Set at every step, so a bonus that starts or ends in the middle of a leg takes effect at
        // once.
        setSpeed(raceSpeed + bonusSpeed);
        qe::ObjRef& target = *legs[raceFlag - 2];
        if (!target.get()) choosePoint(raceFlag + 1);  // lost its pick (a reload): picks again
        if (qe::GameObject* t = target.get()) goTo(t->position());
        if (near(target, kReachPoint)) {
            // With the village closed the track leaves out points 4 to 7: from point 3 the racer
            // goes straight to point 8.
            if (raceFlag == 2 && !villageOpen()) {
                choosePoint(8);
                rollSpeed(kSpeedStep);
                raceFlag = 7;
            } else {
                rollSpeed(kSpeedStep);
                // Reaching point 4 with raceFlag 3 picks point 5, and the flag then becomes 4 to
                // match. From flag 6 the pick is point 8 and the flag becomes 7, where both tracks
                // meet.
                choosePoint(raceFlag + 2);
                ++raceFlag;
            }
        }
    } else if (raceFlag == 7) {
        setSpeed(raceSpeed + bonusSpeed);
        if (!racePoint_8.get()) choosePoint(8);
        if (qe::GameObject* t = racePoint_8.get()) goTo(t->position());
        if (near(racePoint_8, kReachPoint)) {
            // The last stretch varies twice as much: with runSpeed 2 it is run at 2.4, 1.6 or 2.
            rollSpeed(kLastSpeedStep);
            if (qe::GameObject* p9 = spot("racepoint/racePoint_9")) goTo(p9->position());
            raceFlag = 8;
        }
    } else if (raceFlag == 8) {
        setSpeed(raceSpeed + bonusSpeed);
        qe::GameObject* p9 = spot("racepoint/racePoint_9");
        if (p9) goTo(p9->position());
        if (p9 && distanceTo(p9->position()) < kReachFinish) {
            // The winner is settled before the switch to IDLE, because raceIdleStep reads
            // isRaceWin at its next step.
            finishRace();
            raceFlag = 9;
            enter(AnimalState::IDLE);
        }
    }
}

// The first to arrive takes the win flag, and later arrivals change nothing.
void moveManager::finishRace() {
    globalData& g = globalData::Instance();
    if (isTotalRace) {
        if (g.isWinFlag_TotalRace) return;
        if (villageOpen()) {
            g.recordTotalRaceTimeLong = g.raceTime;
            qe::log::error("recordTotalRaceTimeLong of Race Time: {}", g.raceTime);
        }
        g.isWinFlag_TotalRace = true;
        g.RaceSelectWinUNum = animal_Unum;
        if (auto& result = AnimalScreenCalls::get().SetResultTotalRace) result();
        return;
    }
    // A rival that arrives first takes the shared flag and sets isRaceWin on itself, so the
    // player's animal keeps false and raceIdleStep treats its race as lost.
    if (!g.isWinFlag) {
        g.isWinFlag = true;
        isRaceWin = true;
    }
}

moveManager* moveManager::moveManagerOf(qe::GameObject* o) {
    return o ? o->get<moveManager>() : nullptr;
}

void moveManager::OffAni() {
    if (auto& ani = AnimalScreenCalls::get().showRaceRecordAni) ani(false);
}
