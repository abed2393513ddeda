// The battle of two animals in a ring: both run to the ring, face off at their
// posts while the player bets, then charge and clash until a winner is drawn
// (the player's taps help side 1) or fifty seconds pass and it is a draw.
#include <cmath>

#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "field/event_script.h"
#include "platform/core/log.h"
#include "screen/event_feed.h"
#include "state/audio_pooling.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"

namespace {
constexpr float kReachRing = 0.5f;
constexpr float kReachPost = 0.3f;
constexpr float kPopRepeat = 2;    // after the wait: the bet pop-up comes again every 5 s
constexpr float kResultShown = 5;  // after the wait: the result is sounded and shown
constexpr float kResultEnd = 6;    // after the wait: the battle is over
constexpr float kDrawSeconds = 50;
// Both fighters add to the count from their own steps, so when both register every meeting it
// stands at 10 after five and reaches 11 or 12 in the sixth.
constexpr int kClashesToDecide = 11;
constexpr int kWinFaith = 8;
constexpr float kWideReach = 1.6f;  // big animals clash from further off

bool wide(int species) {
    switch (species) {
        case 20:
        case 21:
        case 26:
        case 27:
        case 29:
        case 30:
        case 31:
        case 32:
            return true;
        default:
            return false;
    }
}
moveManager* fighter(const qe::ObjRef& o) {
    qe::GameObject* g = o.get();
    return g ? g->get<moveManager>() : nullptr;
}
// Switching on is asked for at each step of backing off, hence the early return; switching off is
// applied even if the flag is already down.
void powerUp(bool on) {
    EventScript* es = EventScript::Find();
    if (!es) return;
    if (on && es->isPower) return;
    es->isPower = on;
    if (qe::GameObject* p = es->powerUP.get()) p->setActive(on);
}
}  // namespace

// Side 1 walks to its post facing side 2, side 2 to its own facing side 1.
void moveManager::toPost(float speed, int pose) {
    globalData& g = globalData::Instance();
    bool first = battleOrder == 1;
    const qe::ObjRef& post = first ? battleStartPos_1 : battleStartPos_2;
    setSpeed(speed);
    setPose(pose);
    if (qe::GameObject* p = post.get()) goTo(p->position());
    face(first ? g.battleAnimal_2.get() : g.battleAnimal_1.get());
}

void moveManager::face(qe::GameObject* other) {
    if (!other) return;
    qe::Vec3 look = other->position() - here();
    // Height is left out, so the animal never tilts. Yaw is zero along +z: an offset of (1, 0, 0)
    // gives atan2(1, 0), 90 degrees. With almost no offset there is no direction to take, so the
    // old heading stays.
    if (glm::length(qe::Vec2(look.x, look.z)) > 1e-4f)
        gameObject().setEuler({0, glm::degrees(std::atan2(look.x, look.z)), 0});
}

void moveManager::battleReadyStep() {
    globalData& g = globalData::Instance();
    setSpeed(runSpeed);
    setPose(AnimalPose::Run);
    qe::GameObject* ring = battlePos.get();
    if (ring) goTo(ring->position());
    if (!ring || distanceTo(ring->position()) >= kReachRing) return;
    // The flags are tested before this animal sets its own, so the last to arrive moves on at a
    // later step. Both stay up until battleReset, which lets each fighter pass here in its own
    // step.
    if (g.battleAnimal_1.get() && g.battleAnimal_2.get() && g.isBattlePos_1 && g.isBattlePos_2) {
        enter(AnimalState::BATTLEREADY2);
        return;
    }
    (battleOrder == 2 ? g.isBattlePos_2 : g.isBattlePos_1) = true;
    showRunEffect(false);
    setSpeed(0);
    setPose(AnimalPose::Ready);
}

void moveManager::battleFaceOffStep() {
    globalData& g = globalData::Instance();
    // battleReset does not lower this flag, so the previous fight's result would still hold it up
    // and block both the result sound and the draw of this one.
    g.isWinSEFlag = false;
    toPost(walkSpeed, AnimalPose::Walk);
    qe::GameObject* post = (battleOrder == 1 ? battleStartPos_1 : battleStartPos_2).get();
    if (post && distanceTo(post->position()) < kReachPost) setPose(AnimalPose::Ready);
    battleReadyTime += dt();
    if (battleReadyTime > battleWaitTime + kPopRepeat) {
        battleReadyTime = 0;
        if (battleOrder == 1) {
            AnimalScreenCalls& calls = AnimalScreenCalls::get();
            if (calls.showBattlePop) calls.showBattlePop(true);
            if (calls.InitBattle) calls.InitBattle();
            feed(EventFeedCode::InBattle, -1);
        }
    }
    if (!g.isBattleStart) return;
    if (auto& pop = AnimalScreenCalls::get().showBattlePop) pop(false);
    isBattleResult = false;
    moveManager* a = fighter(g.battleAnimal_1);
    moveManager* b = fighter(g.battleAnimal_2);
    // One big animal is enough to widen the reach. Both fighters look at the same pair, so each
    // stores the same value: 1.6 if either is wide, otherwise 1.
    battleDis = (a && wide(a->animal_id)) || (b && wide(b->animal_id)) ? kWideReach : 1;
    if (battleOrder == 1) playSound(Sfx::BattleRing);  // the bell of the ring, once per fight
    enter(AnimalState::BATTLE);
}

// Each fighter runs this for itself, but side 1 alone keeps the clock, draws the winner and
// records the outcome, so these happen once. After the winner is drawn, battleReadyTime leads
// through the last charge, the result and the end.
void moveManager::battleStep() {
    globalData& g = globalData::Instance();
    qe::GameObject* one = g.battleAnimal_1.get();
    qe::GameObject* two = g.battleAnimal_2.get();
    if (!one || !two) {  // the other animal went away: nothing to fight
        // Emptying both references makes the other fighter, if it is still in this state, take the
        // same exit at its next step.
        battleReset();
        animalReset();
        enter(AnimalState::IDLE);
        return;
    }
    bool first = battleOrder == 1;
    if (first) {
        battleTime += dt();
        // A result already sounded can no longer turn into a draw.
        if (battleTime > kDrawSeconds && !isBattleResult && !g.isWinSEFlag) {
            battleDraw();
            return;
        }
    }
    float d = glm::distance(one->position(), two->position());
    int& W = g.battleWinnerOrder;
    if (W == 0) {
        // isConflict belongs to this fighter and holds until it is back at its post, so one
        // meeting counts once per fighter however many steps the two stay close.
        if (d < battleDis && !isConflict) {
            isConflict = true;
            if (first) playSound(Sfx::BattleHit);
            ++g.BattleConflictCount;
            if (first)
                if (ObjectPoolManager* p = ObjectPoolManager::GetInstance())
                    for (qe::GameObject* at : {one, two})
                        if (auto* fx = dynamic_cast<DestroyObject*>(p->selectPool.PopObject())) {
                            fx->SetSelectPos(&fx->gameObject(), at->position());
                            fx->init();
                        }
            if (g.BattleConflictCount >= kClashesToDecide && first) {
                int r = world().random().range(0, 10);
                qe::log::error(">>>>>>>>>>>>>>>>>>>>>battle click count:{}", battleClickCount);
                // Taps add to the roll for side 1, which wins from 5: 61 taps give 2, so a roll of
                // 3 wins and a roll of 2 loses, while at 50 taps the roll itself must be 5.
                int bonus = battleClickCount >= 91   ? 3
                            : battleClickCount >= 61 ? 2
                            : battleClickCount >= 51 ? 1
                                                     : 0;
                W = r + bonus >= 5 ? 1 : 2;
                powerUp(false);
            }
        } else if (isConflict) {
            powerUp(true);
            toPost(walkSpeed, AnimalPose::Walk);
            qe::GameObject* post = (first ? battleStartPos_1 : battleStartPos_2).get();
            if (post && distanceTo(post->position()) < kReachPost) isConflict = false;
        } else {
            setSpeed(runSpeed);
            setPose(AnimalPose::Run);
            qe::GameObject* foe = first ? two : one;
            goTo(foe->position());
            face(foe);
        }
        return;
    }

    setPose(AnimalPose::Run);
    qe::GameObject* foe = first ? two : one;
    setSpeed((first ? W == 1 : W == 2) ? runSpeed : 0);
    goTo(foe->position());
    face(foe);
    battleReadyTime += dt();
    // The later limit is tested first. What follows the next test therefore runs repeatedly
    // between wait + 5 and wait + 6, and its one-time actions need their own flags.
    if (battleReadyTime > battleWaitTime + kResultEnd) {
        battleReadyTime = 0;
        setSpeed(walkSpeed);
        setPose(AnimalPose::Stand);
        if (first) {
            // Side 2 is stopped here, before its own end comes round, so it is reset here too.
            if (moveManager* other = fighter(g.battleAnimal_2)) {
                other->battleReadyTime = 0;
                other->enter(AnimalState::IDLE);
                other->animalReset();
            }
            enter(AnimalState::IDLE);
            // Comes after the look-up of side 2, since it empties that reference.
            battleReset();
        }
        // Side 2 coming here first resets only itself; the shared state waits for side 1.
        animalReset();
        return;
    }
    if (battleReadyTime <= battleWaitTime + kResultShown) return;
    if (first && !g.isWinSEFlag) {
        g.isWinSEFlag = true;
        playSound(g.battleWinnerSelect == W ? Sfx::Win : Sfx::Loss);
        if (!isBattleResult) {
            isBattleResult = true;
            if (auto& result = AnimalScreenCalls::get().SetResultBattle) result(1);
        }
    }
    bool won = first ? W == 1 : W == 2;
    if (won) {
        // Replaces the charge set earlier in this same step, so the winner turns back to its post.
        toPost(walkSpeed, AnimalPose::Ready);
    } else {
        setSpeed(0);
        setPose(AnimalPose::Sick);
    }
    // Only side 1's animal is credited, and once per fight: 8 faith for a win, 1 for a loss.
    if (!first || isWinRecord) return;
    isWinRecord = true;
    int gain = won ? kWinFaith : 1;
    faithExp += gain;
    saveAnimal(0, won ? 1 : 0);
    if (won) ++battleWinCount;
    feed(EventFeedCode::Faith, gain);
}

void moveManager::battleDraw() {
    globalData& g = globalData::Instance();
    qe::log::error("Draw");
    g.isWinSEFlag = true;
    battleTime = 0;
    isBattleResult = true;
    if (auto& result = AnimalScreenCalls::get().SetResultBattle) result(0);
    float walk = walkSpeed;
    // Taken before battleReset empties the references, because both fighters are still needed for
    // animalReset afterwards. The walk speed copied above is this animal's and goes to both.
    moveManager* both[] = {fighter(g.battleAnimal_1), fighter(g.battleAnimal_2)};
    for (moveManager* m : both)
        if (m) {
            m->battleReadyTime = 0;
            m->setSpeed(walk);
            m->setPose(AnimalPose::Stand);
            m->enter(AnimalState::IDLE);
        }
    battleReset();
    for (moveManager* m : both)
        if (m) m->animalReset();
    powerUp(false);
}

// Clears what the fighters share; what each animal holds itself is left to animalReset.
void moveManager::battleReset() {
    globalData& g = globalData::Instance();
    g.BattleConflictCount = 0;
    g.battleWinnerOrder = 0;
    g.isBattlePos_1 = g.isBattlePos_2 = false;
    g.battleAnimal_1 = nullptr;
    g.battleAnimal_2 = nullptr;
    g.battleWinnerSelect = 0;
    g.isBattleStart = false;
    g.isBattleReady = false;
}

// battleReadyTime is not cleared here, so the decided end and the draw zero it themselves. The
// order -1 puts the animal on neither side.
void moveManager::animalReset() {
    isConflict = isWinRecord = isRequest = isNavigation = isEating = false;
    eatTime = walkTime = battleTime = 0;
    battleOrder = -1;
}
