/*
 * Runs an enemy that patrols, then chases. While gotIt is false, Update tests a circle for the
 * target, keeps the body moving and turns it round when the sight line is blocked; once gotIt is
 * set, later frames go straight to the chase. Contacts arrive separately through the trigger and
 * collision callbacks, which end in one of three ways of dying.
 */
#include "field/prototypes/side_view.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kProjectileTag = "Projectile";
constexpr const char* kNeutralizedTag = "neutralized";
constexpr float kDieDelay = 0.1f;
constexpr float kDefeatDelay = 0.5f;

qe::Vec2 flat(qe::Vec3 p) {
    return {p.x, p.y};
}
}  // namespace

// A target set in the scene wins over the search by tag. The query setting belongs to the shared
// physics, so it holds for other queries there as well.
void new_enemy::Start() {
    if (!target.get()) target = world().findWithTag(kPlayerTag);
    if (qe::Physics2DSystem* ps = qe::Physics2DSystem::current())
        ps->physics().setQueriesStartInColliders(true);
}

// Climbs through the parents, so a collider on a child of the target counts as the target.
bool new_enemy::isTarget(const qe::GameObject* o) const {
    const qe::GameObject* t = target.get();
    for (; o && t; o = o->parent())
        if (o == t) return true;
    return false;
}

// An index past the end of the list hides all the sprites.
void new_enemy::show(size_t sprite) {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (qe::GameObject* s = sprites[i].get()) s->setActive(i == sprite);
}

void new_enemy::Update() {
    qe::Physics2DSystem* ps = qe::Physics2DSystem::current();
    qe::GameObject& self = gameObject();
    if (!gotIt && ps) {
        for (qe::GameObject* o : ps->overlapCircle(flat(self.position()), range))
            if (isTarget(o)) gotIt = true;
        // The vertical speed is passed back unchanged so that falling goes on during the patrol.
        if (auto* rb = self.get<qe::Rigidbody2D>()) rb->setVelocity({velocity, rb->velocity().y});
        qe::GameObject* from = sightStart.get();
        qe::GameObject* to = sightEnd.get();
        colliding =
            from && to &&
            ps->linecast(flat(from->position()), flat(to->position()), static_cast<uint32_t>(detectWhat));
        if (colliding) {
            // Mirroring x also swings round sight points that are children of the enemy, so the
            // next cast looks the new way.
            qe::Vec3 s = self.localScale();
            self.setLocalScale({-s.x, s.y, s.z});
            velocity = -velocity;
        }
        if (!gotIt) return;
    }
    qe::GameObject* t = target.get();
    if (!t) return;
    const qe::Vec3 at = self.position();
    // A negative x scale marks a mirrored target, so its sign flips the facing. With the enemy at
    // x 0 and an unrotated target at x 5 with scale 1, the dot product is 5: it looks away, and
    // the step doubles from 0.05 to 0.1.
    const qe::Vec3 facing = t->localScale().x * t->right();
    const bool looksAway = glm::dot(t->position() - at, facing) > 0;
    show(looksAway ? 1 : 0);
    const float step = looksAway ? 2 * ratio : ratio;
    const qe::Vec2 way = flat(t->position()) - flat(at);
    const float length = glm::length(way);
    // Within one step it lands on the target exactly, which also avoids dividing by a length of
    // zero.
    const qe::Vec2 moved = length <= step ? flat(t->position()) : flat(at) + way / length * step;
    self.setPosition({moved.x, moved.y, at.z});
}

void new_enemy::OnTriggerEnter2D(qe::GameObject& other) {
    if (other.tag == kProjectileTag)
        Die();
    else if (other.tag == kPlayerTag)
        Die_noBonus();
}

// A player's contact counts when it lies above the weakness object; the player is then pushed
// upwards.
void new_enemy::OnCollisionEnter2D(qe::GameObject& other, qe::Vec2 contactPoint) {
    if (other.tag == kPlayerTag) {
        const qe::GameObject* weak = weakness.get();
        if (weak && contactPoint.y > weak->position().y) {
            Dies();
            if (auto* rb = other.get<qe::Rigidbody2D>()) rb->AddForce({0, kPushUp});
        }
    } else if (other.tag == kProjectileTag) {
        Dies();
    }
}

void new_enemy::spawn(const qe::ObjRef& templ) {
    if (qe::GameObject* original = templ.get()) {
        qe::GameObject* copy = world().instantiate(*original);
        copy->setActive(true);
        copy->setPosition(gameObject().position());
        copy->setRotation({1, 0, 0, 0});
    }
}

// Leaves magItem behind as well, which a touch by the player, through Die_noBonus, does not.
void new_enemy::Die() {
    spawn(explosion);
    world().destroy(&gameObject(), kDieDelay);
    spawn(magItem);
}

void new_enemy::Die_noBonus() {
    spawn(explosion);
    world().destroy(&gameObject(), kDieDelay);
}

// The object lingers for kDefeatDelay, so it is retagged at once; indexTag has to follow the
// change to work with the new tag.
void new_enemy::Dies() {
    spawn(effectObj);
    world().destroy(&gameObject(), kDefeatDelay);
    gameObject().tag = kNeutralizedTag;
    world().indexTag(gameObject());
}

void new_enemy::describe(qe::TypeBuilder<new_enemy>& t) {
    t.field("sprites", &new_enemy::sprites)
        .field("target", &new_enemy::target)
        .field("ratio", &new_enemy::ratio)
        .field("gotIt", &new_enemy::gotIt)
        .field("range", &new_enemy::range)
        .field("explosion", &new_enemy::explosion)
        .field("magItem", &new_enemy::magItem)
        .field("effectObj", &new_enemy::effectObj)
        .field("velocity", &new_enemy::velocity)
        .field("sightStart", &new_enemy::sightStart)
        .field("sightEnd", &new_enemy::sightEnd)
        .field("detectWhat", &new_enemy::detectWhat)
        .field("weakness", &new_enemy::weakness)
        .field("colliding", &new_enemy::colliding)
        .handler("Die", &new_enemy::Die)
        .handler("Die_noBonus", &new_enemy::Die_noBonus)
        .handler("Dies", &new_enemy::Dies);
}
QE_COMPONENT(new_enemy);
