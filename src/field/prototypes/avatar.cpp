/*
 * Moves three kinds of walker. For the avatar, a click stores tapPoint and sets the RUN state, and
 * PlayerAction, called from Update, acts on that state each frame: it steers the agent until the
 * point is near, then falls back to IDLE. The keyboard walker keeps its vertical speed in
 * moveDirection between frames and moves its controller directly. The avatar and the agent helper
 * share warpNear, which puts an agent onto the mesh.
 */
#include "field/prototypes/avatar.h"

#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "state/effects.h"
#include "state/pools.h"

namespace {
constexpr const char* kHomeSpot = "Position/basicposition";
constexpr const char* kGroundTag = "ground";
constexpr const char* kInputHub = "event_main";

// An agent that has left the mesh goes back to the mesh point nearest the spot.
void warpNear(qe::NavAgent& agent, qe::Vec3 spot) {
    // Without a navigation system or a point near the spot, the agent stays where it is.
    if (qe::NavigationSystem* nav = qe::NavigationSystem::current())
        if (auto p = nav->nearestPoint(spot)) agent.Warp(*p);
}
}  // namespace

void playerMoveManager::Start() {
    animalState = AnimalState::IDLE;
    // Grows the list until the current index has a slot: index 2 with one entry makes three. The
    // home spot then replaces whatever that slot held.
    if (wayPoints_player.size() <= static_cast<size_t>(wayPointIndex))
        wayPoints_player.resize(static_cast<size_t>(wayPointIndex) + 1);
    wayPoints_player[static_cast<size_t>(wayPointIndex)] = world().find(kHomeSpot);
}

void playerMoveManager::Update() {
    // Runs before the click is read, so a new target is followed from the next frame on. clicked
    // uses the engine without a test and relies on the one made here.
    PlayerAction();
    if (qe::Engine* e = qe::Engine::current(); e && e->input().secondaryButtonDown()) clicked();
}

void playerMoveManager::clicked() {
    qe::Engine* e = qe::Engine::current();
    auto hit = e->raycastScreen(e->input().mousePosition(), kClickReach);
    if (!hit || hit->object->tag == kGroundTag) return;
    if (ObjectPoolManager* pools = ObjectPoolManager::GetInstance())
        if (auto* marker = dynamic_cast<DestroyObject*>(pools->selectAnimalPool.PopObject())) {
            marker->SetSelectPos(&marker->gameObject(), hit->point);
            marker->init();
        }
    SetMovePosition(hit->point);
    // Faces the point at its own height, so it stays upright.
    qe::GameObject& self = gameObject();
    qe::Vec3 to = hit->point - self.position();
    to.y = 0;
    // A point straight above or below leaves no sideways direction, and normalizing a zero vector
    // would give no valid rotation.
    if (glm::length(to) > 1e-4f) self.setRotation(glm::quatLookAtLH(glm::normalize(to), qe::Vec3(0, 1, 0)));
    if (qe::GameObject* hub = world().find(kInputHub))
        if (auto* es = hub->get<EventScript>()) es->ESCameraMove(&self);
}

void playerMoveManager::SetMovePosition(qe::Vec3 point) {
    tapPoint = point;
    if (qe::Animator* a = anim.get()) {
        // IDLE sets player_stop again on every frame, so it has to be cleared as the run starts.
        a->SetBool("player_stop", false);
        a->SetTrigger("player_run");
    }
    animalState = AnimalState::RUN;
}

void playerMoveManager::PlayerAction() {
    qe::NavAgent* a = agent.get();
    if (!a) return;
    if (!a->isOnNavMesh()) {
        qe::log::error("SetDestination error");
        if (qe::GameObject* home = world().find(kHomeSpot)) warpNear(*a, home->position());
    }
    switch (animalState) {
        case AnimalState::RUN:
            a->setSpeed(runSpeed);
            a->SetDestination(tapPoint);
            if (glm::distance(gameObject().position(), tapPoint) < kArrival) {
                // The destination stays set, so speed 0 is what halts the agent, and the next run
                // restores the speed. The animator gets its stop from the IDLE case one frame
                // later.
                a->setSpeed(0);
                animalState = AnimalState::IDLE;
            }
            break;
        case AnimalState::WALK:
            a->setSpeed(walkSpeed);
            if (qe::Animator* an = anim.get()) an->SetTrigger("player_walk");
            if (wayPointIndex >= 0 && static_cast<size_t>(wayPointIndex) < wayPoints_player.size())
                if (qe::GameObject* w = wayPoints_player[static_cast<size_t>(wayPointIndex)].get())
                    a->SetDestination(w->position());
            break;
        case AnimalState::IDLE:
            if (qe::Animator* an = anim.get()) an->SetBool("player_stop", true);
            break;
        default:
            break;
    }
}

void playerMoveManager::describe(qe::TypeBuilder<playerMoveManager>& t) {
    t.field("animalState", &playerMoveManager::animalState)
        .field("agent", &playerMoveManager::agent)
        .field("anim", &playerMoveManager::anim)
        .field("wayPoints_player", &playerMoveManager::wayPoints_player)
        .field("wayPointIndex", &playerMoveManager::wayPointIndex)
        .field("runSpeed", &playerMoveManager::runSpeed)
        .field("walkSpeed", &playerMoveManager::walkSpeed)
        .field("tapPoint", &playerMoveManager::tapPoint)
        .handler("PlayerAction", &playerMoveManager::PlayerAction);
}
QE_COMPONENT(playerMoveManager);

void CharacterMovement::Start() {
    controller = gameObject().get<qe::CharacterController>();
}

void CharacterMovement::Update() {
    qe::CharacterController* c = controller.get();
    qe::Engine* e = qe::Engine::current();
    if (!c || !e) return;
    const qe::Input& in = e->input();
    const float dt = world().time().deltaTime;
    // Downward speed builds up until it reaches -gravity, on the ground as well. With the default
    // values a jump starts at 7 and turns downward after about 0.47 seconds.
    if (moveDirection.y > -gravity) moveDirection.y -= gravity * dt;
    c->Move(moveDirection * dt);
    const float pace = in.key("left shift") ? 2 * speed : speed;
    qe::GameObject& o = gameObject();
    const qe::Vec3 left = -o.right();
    if (c->isGrounded()) {
        if (in.keyDown("space")) {
            moveDirection.y = speed;
            return;
        }
        // One key counts at a time, in the order w, s, a, d. SimpleMove is given a speed, while
        // Move is given a distance and so needs dt.
        if (in.key("w"))
            c->SimpleMove(o.forward() * pace);
        else if (in.key("s"))
            c->SimpleMove(o.forward() * -pace);
        else if (in.key("a"))
            c->SimpleMove(left * pace);
        else if (in.key("d"))
            c->SimpleMove(left * -pace);
    } else if (in.key("w")) {
        // In the air only w steers; the other direction keys wait for the ground.
        c->Move(o.forward() * (dt * pace));
    }
}

void CharacterMovement::describe(qe::TypeBuilder<CharacterMovement>& t) {
    t.field("speed", &CharacterMovement::speed)
        .field("gravity", &CharacterMovement::gravity)
        .field("moveDirection", &CharacterMovement::moveDirection);
}
QE_COMPONENT(CharacterMovement);

void AnimalManager::Awake() {
    // An agent that was set beforehand is kept.
    if (!m_nav.get()) m_nav = gameObject().get<qe::NavAgent>();
}

void AnimalManager::Start() {
    SetMovePos(gameObject().position());
}

// Puts the agent at the mesh point nearest to the given one at once; it does not walk there.
void AnimalManager::SetMovePos(qe::Vec3 point) {
    if (qe::NavAgent* a = m_nav.get()) warpNear(*a, point);
}

void AnimalManager::describe(qe::TypeBuilder<AnimalManager>& t) {
    t.field("m_nav", &AnimalManager::m_nav).field("m_anim", &AnimalManager::m_anim);
}
QE_COMPONENT(AnimalManager);
