/*
 * Sets an animal up and supplies the small steps its per-frame code is built from: moving, finding
 * places in the scene, choosing waypoints and handling the request bubble. Start clears the play
 * state, reads the species' values from the table, then looks up the places and draws a waypoint,
 * so animal_id must be set before it runs. The movement and display helpers do nothing when the
 * agent or object they need is missing. The bubble functions share countedRequest_ and the
 * field-wide totalRequestCount, which have to change together.
 */
#include "field/animal/move_manager.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "state/data_manager.h"
#include "state/global_data.h"

QE_COMPONENT(moveManager);

namespace {
// Limits the work RandomPoint may do in one call when little of the area can be walked on.
constexpr int kRandomPointTries = 30;
}  // namespace

// Publishes fields and handlers under string names. Delayed calls such as the invoke of "CloseObj"
// in endMeal depend on these strings, so renaming a method is harmless but renaming its string is
// not. Note that "singleOrDouble" leads to startSingleOrDouble.
void moveManager::describe(qe::TypeBuilder<moveManager>& t) {
    t.field("animalState", &moveManager::animalState)
        .field("agent", &moveManager::agent)
        .field("anim", &moveManager::anim)
        .field("foodPos", &moveManager::foodPos)
        .field("runEffect", &moveManager::runEffect)
        .field("rewardObj", &moveManager::rewardObj)
        .field("requestObj", &moveManager::requestObj)
        .field("rewardEffect", &moveManager::rewardEffect)
        .field("rewardAcornEffect", &moveManager::rewardAcornEffect)
        .field("coolTime", &moveManager::coolTime)
        .field("disapperTime", &moveManager::disapperTime)
        .field("runSpeed", &moveManager::runSpeed)
        .field("walkSpeed", &moveManager::walkSpeed)
        .field("animalAreaRange", &moveManager::animalAreaRange)
        .field("requestOfftime_para", &moveManager::requestOfftime_para)
        .field("randomPoint", &moveManager::randomPoint)
        .field("animal_id", &moveManager::animal_id)
        .field("animal_Unum", &moveManager::animal_Unum)
        .field("statusType", &moveManager::statusType)
        .field("faithExp", &moveManager::faithExp)
        .field("friendName", &moveManager::friendName)
        .field("favorityFood", &moveManager::favorityFood)
        .field("requestType", &moveManager::requestType)
        .field("isRequest", &moveManager::isRequest)
        .field("isClone", &moveManager::isClone)
        .field("lastTime", &moveManager::lastTime)
        .field("remainTime", &moveManager::remainTime)
        // What the input hub and the screens read and write of a play.
        .field("isRaceStart", &moveManager::isRaceStart)
        .field("raceFlag", &moveManager::raceFlag)
        .field("bonusSpeed", &moveManager::bonusSpeed)
        .field("isTotalRace", &moveManager::isTotalRace)
        .field("battleOrder", &moveManager::battleOrder)
        .field("battleClickCount", &moveManager::battleClickCount)
        .field("battleWinCount", &moveManager::battleWinCount)
        .field("isHideSeek", &moveManager::isHideSeek)
        .field("isCave", &moveManager::isCave)
        .field("isDisable", &moveManager::isDisable)
        .handler("On_Click_Request", &moveManager::On_Click_Request)
        .handler("CloseObj", &moveManager::CloseObj)
        .handler("failReview", &moveManager::failReview)
        .handler("OnReset", &moveManager::OnReset)
        .handler("OnResetIdle", &moveManager::OnResetIdle)
        .handler("startHideSeek", &moveManager::startHideSeek)
        .handler("disableAnimal", &moveManager::disableAnimal)
        .handler("enableAnimal", &moveManager::enableAnimal)
        .handler("ResetFamily", &moveManager::ResetFamily)
        .handler("RaceSelect", &moveManager::RaceSelect)
        .handler("BattleSelect", &moveManager::BattleSelect)
        .handler("SeekSelect", &moveManager::SeekSelect)
        .handler("OnTotalRace", &moveManager::OnTotalRace)
        .handler("endHideSeek", &moveManager::endHideSeek)
        .handler("OffAni", &moveManager::OffAni)
        .handler("singleOrDouble", &moveManager::startSingleOrDouble);
}

// Brings the animal to a fresh state. Values assigned here, the two speeds among them, replace
// whatever the fields held before.
void moveManager::Start() {
    // The screen answers through AnimalScreenCalls; MM stays for the screen's own use.
    if (qe::GameObject* field = world().find("mainManager"))
        MC = field->components().empty() ? nullptr : field->components().front().get();

    battleOrder = -1;
    isControlAnimal = false;
    clickCount = 0;
    isConflict = isWinRecord = isFavoritFood = isRequest = false;
    waypointCount = 0;
    isReward = isActiveID = false;
    runSpeed = 2;
    walkSpeed = 0.5f;
    CanEatCount = 5;
    EatCount = 0;
    TotalTime = requestTotalTime = raceReadTime = 0;
    isEat = true;
    isHideSeek = false;
    isRaceCheck = isRaceStart = isRaceEnd = isRaceWin = false;
    raceSpeed = bonusSpeed = 0;
    raceFlag = randSpeed = 0;

    // If the table is not loaded, these values keep what they had. faithMaxExp sets both
    // promotions in promote: with 100, a visitor becomes a friend at 50 faith and a friend becomes
    // family at 200.
    if (DataManager* data = DataManager::Instance(); data && data->entityAnimal) {
        const animalData::Param& row = tableRow(*data->entityAnimal, 0, animal_id);
        walk_requestTime = requestTime = row.requestTime;
        faithMaxExp = row.maxFaith;
        // The table's remainTime column is the time spent in the cave before comeBack. It is not
        // the member remainTime, which countStay uses as the length of a visitor's stay.
        respawnTime = row.remainTime;
    }
    findSpots();
    wayPointIndex = drawWayPoint();
    setPose(AnimalPose::Stand);
}

// Looks up the fixed places by their scene paths. Names in the scene count from 1 and the arrays
// from 0, so wayPoints[0] holds waypoint_1.
void moveManager::findSpots() {
    foodPosition = spot("Position/foodposition");
    basicPos = spot("Position/basicposition");
    findBattleSpots();
    returnPos = spot("Position/startPosition");
    normalPos = spot("Position/alreadyposition_2");
    for (int k = 0; k < kWayPointCount; ++k)
        wayPoints[k] = spot(("wayPoint/waypoint_" + std::to_string(k + 1)).c_str());
    // A value meaning "not settled yet": it makes the next full Update look again for waypoints
    // that are still empty, and Update stores the world's real change count once it has them.
    wayPointsHeldAt_ = ~std::uint64_t{0};
    for (int k = 0; k < kHidingSpotCount; ++k)
        hideSeek[k] = spot(("shadowpoint/shadowPoint_" + std::to_string(k + 1)).c_str());
}

// Update repeats this about every two seconds, so the battle moves to the village places soon
// after openIndian is set, without a restart.
void moveManager::findBattleSpots() {
    DataManager* data = DataManager::Instance();
    bool village = data && data->user.openIndian >= 1;
    battlePos = spot(village ? "Position/battlePosition" : "Position/F_battlePosition");
    battleStartPos_1 = spot(village ? "Position/battleStartPosition_1" : "Position/F_battleStartPosition_1");
    battleStartPos_2 = spot(village ? "Position/battleStartPosition_2" : "Position/F_battleStartPosition_2");
}

// Gives the upper bound for drawWayPoint, which grows as areas open. The mine is tested first, so
// with both the mine and the village open the result is 24, not 16.
int moveManager::SetWaypoint() {
    DataManager* data = DataManager::Instance();
    constexpr int kMineRange = 24, kVillageRange = 16, kHomeRange = 7;
    pSetWaypoint = data && data->user.openMine >= 1     ? kMineRange
                   : data && data->user.openIndian >= 1 ? kVillageRange
                                                        : kHomeRange;
    return pSetWaypoint;
}

// Gives the lower bound: species above kCow start at 3 and leave the first waypoints to the
// others.
int moveManager::SetWaypointStart() {
    pSetWaypointStart = animal_id > kCow ? 3 : 0;
    return pSetWaypointStart;
}

// Picks a waypoint number by species. The cow's ranch and the fixed ranges come first and ignore
// which other areas are open; the rest draw between the two bounds. With the village open and the
// mine closed, a species above kCow that gets this far draws between 3 and 16.
int moveManager::drawWayPoint() {
    qe::Random& rng = world().random();
    DataManager* data = DataManager::Instance();
    if (animal_id == kCow && data && data->user.openGreen > 0) return rng.range(25, 29);  // the ranch
    if (animal_id >= 0 && animal_id <= 3) return rng.range(0, 3);
    if (animal_id == 4 || animal_id == 5) return rng.range(5, 7);
    int low = SetWaypointStart();
    return rng.range(low, SetWaypoint());
}

// Looks for a walkable point within range of center. The result is written in both cases: on
// failure it holds the animalArea position, or the origin if that object is missing, and the
// return value tells the two apart.
bool moveManager::RandomPoint(qe::Vec3 center, float range, qe::Vec3& result) {
    qe::NavigationSystem* navSystem = qe::NavigationSystem::current();
    qe::Random& rng = world().random();
    constexpr float kSampleReach = 1;
    for (int i = 0; i < kRandomPointTries && navSystem; ++i) {
        qe::Vec3 offset;
        // Draws from a cube and throws away points outside the unit sphere, which spreads the
        // directions evenly. For example, (0.9, 0.9, 0.9) has length 1.56 and is drawn again.
        do {
            offset = {rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
        } while (glm::length(offset) > 1);
        qe::Vec3 p = center + offset * range;
        // The nearest walkable point may be far from the one drawn, so a hit more than 1 unit away
        // counts as a failed try. Without this test, points outside the mesh would crowd onto its
        // edge.
        if (auto hit = navSystem->nearestPoint(p); hit && glm::distance(*hit, p) <= kSampleReach) {
            result = *hit;
            return true;
        }
    }
    qe::GameObject* area = world().find("animalArea");
    result = area ? area->position() : qe::Vec3(0);
    return false;
}

void moveManager::failReview() {
    setSpeed(0);
    setPose(AnimalPose::Ready);
    qe::log::error("Check animation");
}

// Changes the state alone; request, meal and timer fields stay as they are, unlike in OnResetIdle.
void moveManager::OnReset() {
    enter(AnimalState::RUN);
}

void moveManager::OnResetIdle() {
    isRequest = false;
    eatTime = 0;
    isNavigation = false;
    // Left set, this would make the next Update put the animal straight back into EAT.
    isEating = false;
    enter(AnimalState::IDLE);
}

// ---- moving and the scene ----

float moveManager::dt() const {
    return world().time().deltaTime;
}

void moveManager::setSpeed(float s) {
    if (qe::NavAgent* a = nav()) a->setSpeed(s);
}

void moveManager::setPose(int pose) {
    static const std::string kPose = "animation";  // set every frame: the name is made once
    if (qe::Animator* a = anim.get()) a->SetInteger(kPose, pose);
}

// Safe to repeat each frame, as the step functions do, but the agent should be on the mesh first;
// see recover.
void moveManager::goTo(qe::Vec3 target) {
    if (qe::NavAgent* a = nav()) a->SetDestination(target);
}

float moveManager::distanceTo(qe::Vec3 target) const {
    return glm::distance(here(), target);
}

// A missing object counts as infinitely far, so a test such as "within reach" fails without a
// separate null check.
float moveManager::distanceTo(const qe::ObjRef& s) const {
    qe::GameObject* o = s.get();
    return o ? distanceTo(o->position()) : INFINITY;
}

qe::GameObject* moveManager::spot(const char* path) const {
    return world().find(path);
}

// Moves the agent to the walkable point nearest p, however far that is. The animal stays where it
// is when there is no navigation, no agent or no such point.
void moveManager::warpNear(qe::Vec3 p) {
    qe::NavigationSystem* navSystem = qe::NavigationSystem::current();
    qe::NavAgent* a = nav();
    if (!navSystem || !a) return;
    if (auto point = navSystem->nearestPoint(p)) a->Warp(*point);
}

// Called ahead of goTo, since an agent off the mesh cannot take a destination. It costs little
// when the agent is already on the mesh, so the step functions can call it each frame.
void moveManager::recover(const char* nearSpot) {
    qe::NavAgent* a = nav();
    if (!a || a->isOnNavMesh()) return;
    qe::log::error("SetDestination error");
    if (qe::GameObject* s = spot(nearSpot)) warpNear(s->position());
}

void moveManager::show(const qe::ObjRef& o, bool on) {
    if (qe::GameObject* g = o.get()) g->setActive(on);
}

// A missing object counts as hidden.
bool moveManager::shown(const qe::ObjRef& o) const {
    qe::GameObject* g = o.get();
    return g && g->activeSelf();
}

// Switches the drawing of the models and leaves the object itself active, so Update can go on
// counting the cave time of an animal that is out of sight.
void moveManager::setRenderers(bool on) {
    std::vector<qe::MeshModel*> models;
    gameObject().getAllInChildren(models, true);
    for (qe::MeshModel* m : models) m->setEnabled(on);
}

// ---- the bubble ----

void moveManager::hideBubbleChildren() {
    // The icons are children of one bubble object, and all are switched off so that an old icon
    // does not stay beside the next one.
    qe::GameObject* bubble = requestObj.get();
    if (!bubble) return;
    for (size_t i = 0; i < bubble->childCount(); ++i)
        if (qe::GameObject* c = bubble->child(i)) c->setActive(false);
}

// Changes only what is seen. isRequest and the counted place remain, which is what a meal under
// way needs; withdrawRequest gives those up too.
void moveManager::hideBubble() {
    hideBubbleChildren();
    show(requestObj, false);
}

// Turns on one icon but neither shows the bubble nor hides the other icons, so the caller must see
// to both.
void moveManager::showBubbleChild(const char* name) {
    if (qe::GameObject* bubble = requestObj.get())
        if (qe::GameObject* c = bubble->child(name)) c->setActive(true);
}

// A reset, a play or a return from the cave drops the request but keeps its place: the next
// bubble reuses that place rather than taking a second one, which no meal would give back.
void moveManager::takeRequestPlace() {
    // The flag lets each animal count once at most. With a total of 2, a first call makes it 3 and
    // a repeated call leaves it at 3.
    if (countedRequest_) return;
    countedRequest_ = true;
    ++globalData::Instance().totalRequestCount;
}

void moveManager::releaseRequestPlace() {
    // An animal that holds no place must not lower the total, or it would give away a place
    // belonging to another.
    if (!countedRequest_) return;
    countedRequest_ = false;
    globalData& g = globalData::Instance();
    // The total is shared state, so it is kept from going below zero even if it was reset while
    // this animal still held a place.
    if (g.totalRequestCount > 0) --g.totalRequestCount;
    qe::log::error("request count: {}", g.totalRequestCount);
}

// Ends a request completely: bubble, flag and place. It may be called when no request is open, as
// endMeal can do; the total then stays unchanged.
void moveManager::withdrawRequest() {
    hideBubble();
    isRequest = false;
    releaseRequestPlace();
}
