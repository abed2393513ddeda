// An animal's everyday life on the field: one component per animal that walks
// it between way points, opens its request bubble, runs it to meals and rests,
// makes it sick, counts a visitor's stay and promotes it by its faith.
//
//     moveManager* m = animal->get<moveManager>();
//     if (m->isRequest) m->On_Click_Request();  // a tap on the bubble
//
// Split by concern: move_manager.cpp (set-up, spots and the bubble),
// frame_step.cpp (the state machine's step, walking and requests), meals.cpp
// (meals, rest and sickness), life_cycle.cpp (the per-frame driver),
// serving.cpp (serving a request), notes.cpp (the note and double-tap
// routines), plays.cpp (the play entries, the pen and the way back),
// race.cpp (the race and the total race), battle.cpp (the battle).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animator_component.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_components.h"

class MenuManager;

// What an animal asks for; after a meal a friend or visitor gains this much faith.
namespace RequestType {
inline constexpr int None = 0;
inline constexpr int Farm1 = 1;  // also a meal at the food spot
inline constexpr int Farm2 = 2;
inline constexpr int Farm3 = 3;  // also a meal at the lake or flower spot
inline constexpr int Mine = 5;
inline constexpr int HideAndSeek = 8;
inline constexpr int Medicine = 9;
inline constexpr int Racer = 99;
}  // namespace RequestType

// The relation of an animal to the player, as saved.
namespace Relation {
inline constexpr int Visitor = 0;
inline constexpr int Friend = 1;
inline constexpr int Family = 2;
inline constexpr int DrawnVisitor = 3;  // came from a jewel draw; a visitor all the same
}  // namespace Relation

// The animation controller's integer "animation".
namespace AnimalPose {
inline constexpr int Stand = 0;
inline constexpr int Walk = 1;
inline constexpr int Run = 2;
inline constexpr int Ready = 3;
inline constexpr int Eat = 4;
inline constexpr int Sick = 5;  // also a hidden animal and a battle's loser
}  // namespace AnimalPose

class moveManager : public qe::Component {
  public:
    enum class AnimalState : int {
        IDLE = 0,
        WALK = 1,
        RUN = 2,
        EAT = 3,
        REST = 4,
        SICK = 5,
        PLAY = 6,
        RACE = 7,
        RACEREADY = 8,
        FRUIT = 9,
        BATTLEREADY = 10,
        BATTLEREADY2 = 11,
        BATTLE = 12,
        RAND = 13,
        RETURN = 14,
        TOTALRACE = 15,
        INDIANFLOWER = 16,
        INDIANLAKE = 17,
        MINE = 18,
        DISABLE = 19,
    };

    static constexpr int kWayPointCount = 29;
    static constexpr int kHidingSpotCount = 20;
    static constexpr int kCow = 21;
    static constexpr int kFirstSpecial = 22;

    bool isControlAnimal = false;
    qe::Vec3 tapPoint{0};
    bool isFavoritFood = false;
    bool isClone = false;
    AnimalState animalState = AnimalState::IDLE;
    float TotalTime = 0;
    float disapperTime = 0;
    float requestTotalTime = 0;
    float requestTime = 0;
    float restTotalTime = 0;
    float restTime = 30;
    float idleTime = 0;
    float eatTime = 0;
    float eatTimeEffect = 0;
    float raceReadTime = 0;
    float raceBonusTime = 0;
    float battleReadyTime = 0;
    float battleWaitTime = 3;
    float requestOfftime = 0;
    float requestOfftime_para = 5;
    float respawnTime = 0;
    float coolTime = 0;
    float walkTime = 0;
    float walk_requestTime = 5;
    float runSpeed = 2;
    float walkSpeed = 0.5f;
    float animalAreaRange = 5;
    bool isMoving = false, isEating = false, isWait = false;
    qe::Ref<qe::NavAgent> agent;
    qe::Ref<qe::Animator> anim;
    qe::ObjRef foodPosition;
    qe::ObjRef basicPos;
    qe::ObjRef foodPos;
    qe::ObjRef battlePos, battleStartPos_1, battleStartPos_2;
    qe::ObjRef returnPos;
    qe::ObjRef normalPos;
    std::array<qe::ObjRef, kWayPointCount> wayPoints{};
    int wayPointIndex = 0;
    MenuManager* MM = nullptr;
    qe::Component* MC = nullptr;  // the field controller on "mainManager"
    qe::ObjRef runEffect;
    qe::ObjRef raceObj, raceObj1;
    bool isAlways = false, isHungry = false, isPlay = false;
    bool isSick = false;
    int statusType = Relation::Visitor;
    int faithExp = 0;
    int faithMaxExp = 0;
    int rarity = 0;
    std::string friendName;
    int favorityFood = 0;
    std::vector<int> skillAction, rewardType;
    int rewardCount = 0;
    int maxFood = 0;
    qe::Vec3 initPos{0};
    float lastTime = 0, remainTime = 0;
    int fieldCount = 0;
    int raceWinCount = 0;
    float speed_animal_food = 1.5f, speed_animal_patrol = 1;
    int eatFood = 0;
    bool isEat = true;
    int EatCount = 0, CanEatCount = 5;
    int requestType = RequestType::None;
    qe::Vec2 screenPosition{0};
    bool isActiveID = false;
    bool isReward = false;
    bool isTouch = false;
    qe::ObjRef rewardObj;
    qe::ObjRef requestObj;
    qe::ObjRef rewardEffect, rewardAcornEffect;
    bool isNavigation = false;
    std::string NameOfAnimal;
    std::string ImageOfAnimal;
    int animal_id = 0;
    int animal_Unum = 0;
    int waypointCount = 0;
    bool isRequest = false;
    int battleWinCount = 0;
    bool isWinRecord = false;
    bool isRaceCheck = false;
    bool isRaceStart = false;
    bool isRaceEnd = false;
    float raceSpeed = 0;
    int raceFlag = 0;
    int randSpeed = 0;
    float bonusSpeed = 0;
    bool isRaceWin = false;
    int battleClickCount = 0;
    qe::ObjRef racePoint_3, racePoint_4, racePoint_5, racePoint_6, racePoint_7, racePoint_8;
    std::array<qe::ObjRef, kHidingSpotCount> hideSeek{};
    bool isHideSeek = false;
    bool isLeader = false, isGroup = false;
    int groupID = 0;
    qe::ObjRef followObj;
    int battleOrder = -1;
    bool isConflict = false;
    int clickCount = 0;
    bool isTimeOver = false;
    bool isCave = false;
    bool isDisable = false;
    bool isTotalRace = false;
    bool isRest = false, isRestNote = false;
    bool isLastUP = false;
    qe::Vec3 randomPoint{0};
    float battleDis = 1;
    float battleTime = 0;
    bool isBattleResult = false;
    int pSetWaypoint = 0, pSetWaypointStart = 0;
    float touchDuration = 0;
    qe::Touch touch;

    void Start() override;
    void Update() override;  // the per-frame driver
    static void describe(qe::TypeBuilder<moveManager>& t);

    // The state machine's step; the driver calls it once a frame.
    void AnimalAction();
    int SetWaypoint();
    int SetWaypointStart();
    bool RandomPoint(qe::Vec3 center, float range, qe::Vec3& result);
    void failReview();
    void OnReset();
    void OnResetIdle();

    // Serves whatever the bubble asks for: food, medicine, a race or hide and seek.
    void On_Click_Request();

    // Plays: entries, endings and resets.
    void RaceSelect();
    void BattleSelect();
    void SeekSelect();
    void OnTotalRace();
    void startHideSeek();
    void endHideSeek();
    void disableAnimal();
    void enableAnimal();
    void ResetFamily();
    void SetMovePosition(qe::Vec3 setPos);
    void CloseObj();
    void OffAni();

    // Routines.
    qe::Routine CheckAnimalState();
    qe::Routine restNoteAni();
    qe::Routine restNoteAni_normal();
    qe::Routine familyNoteAni();
    qe::Routine singleOrDouble();
    void startSingleOrDouble();  // the routine started by name, so that it can be stopped by name

    // Whether the animal races, fights or hides, or is on its way to one of these.
    bool inPlay() const;

    // Whether the shown bubble holds one of the field's limited food-request places.
    bool holdsRequestPlace() const { return countedRequest_; }
    // Frees that place, if it held one (the bubble itself stays as it is).
    void releaseRequestPlace();

  private:
    AnimalState state() const { return animalState; }
    void enter(AnimalState s) { animalState = s; }
    float dt() const;
    qe::NavAgent* nav() const { return agent.get(); }
    void setSpeed(float s);
    void setPose(int pose);
    void goTo(qe::Vec3 target);
    float distanceTo(qe::Vec3 target) const;
    float distanceTo(const qe::ObjRef& spot) const;
    qe::Vec3 here() const { return gameObject().position(); }
    qe::GameObject* spot(const char* path) const;
    // Puts an agent that left the mesh back on it, near a named spot.
    void recover(const char* nearSpot);
    void warpNear(qe::Vec3 p);
    void show(const qe::ObjRef& o, bool on);
    bool shown(const qe::ObjRef& o) const;
    void showRunEffect(bool on) { show(runEffect, on); }
    void setRenderers(bool on);
    void findSpots();
    void findBattleSpots();
    int drawWayPoint();

    // The bubble.
    bool bubbleShown() const { return shown(requestObj); }
    void hideBubbleChildren();
    void hideBubble();
    void showBubbleChild(const char* name);
    void openRequest();  // a counted food request while walking
    void takeRequestPlace();
    // Takes the bubble away and frees its place among the field's requests when it held one.
    void withdrawRequest();

    // Frame steps of the states.
    void idleStep();
    void walkStep();
    void leave();
    void controlMove();
    void returnStep();
    void playStep();
    void randStep();
    void runStep();
    void spotMealStep(const char* path, int mealType);
    void fruitStep();
    void eatStep();
    void endMeal();
    void restStep();
    void sickStep();

    // The driver's parts.
    void comeBack();
    qe::GameObject* fieldEntry() const;
    void countStay();
    void promote();
    void faceCamera();
    void watchDoubleTap();

    // Faith and its record.
    void addFaith(int gain);
    void saveAnimal(int winCount = 0, int battleWinCount = 0);
    void feed(int code, int faith);

    // Request kinds.
    void serveFood(double& stock, int farm);
    void serveMedicine();
    void serveHideAndSeek();
    void serveRacer();

    void payNote();
    void floatingNumber();
    void restNote();

    // The race (race.cpp).
    void raceReadyStep();
    void totalRaceStep();
    void raceIdleStep();
    void raceStep();
    void rollSpeed(float step);
    qe::GameObject* choosePoint(int k);
    qe::GameObject* makeRival(int which);
    void finishRace();
    void raceWon();
    void raceLost();
    static moveManager* moveManagerOf(qe::GameObject* o);

    // The battle (battle.cpp).
    void battleReadyStep();
    void battleFaceOffStep();
    void battleStep();
    void battleDraw();
    void battleReset();
    void animalReset();
    void toPost(float speed, int pose);
    void face(qe::GameObject* other);

    bool countedRequest_ = false;
    // The world's shape count when every way point was last found: until it moves on, none
    // of them can have gone.
    std::uint64_t wayPointsHeldAt_ = ~std::uint64_t{0};
};
