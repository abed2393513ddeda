/*
 * Puts up buildings in trial scenes and runs a swaying object and a turning tower part.
 * ClickBehaviour recognises a click on its object and passes it to the manager, which casts a ray
 * for the terrain and has the chosen Building copy its construction model there. The copy carries
 * a ConstructionBehaviour as its clock; the manager keeps a reference to it and polls it in Update
 * until it swaps itself for the finished model. MoveTarget and FollowTarget work frame by frame on
 * their own and share no state with the placement.
 */
#include "field/prototypes/placement.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/services/engine.h"

namespace {
constexpr const char* kTerrain = "Terrain";
constexpr float kUnlimitedReach = 10000;  // farther than anything a scene holds
}  // namespace

// A key that is absent leaves its member as it was in out. The _inConstructionBuilding reference
// that encode writes is not read back here.
void qe::Codec<Building>::decode(const Value& v, Building& out, const LoadContext& c) {
    if (!v.is_object()) c.fail("expected a building, got " + v.dump());
    if (v.contains("Name")) Codec<std::string>::decode(v["Name"], out.Name, c);
    if (v.contains("InConstruction")) Codec<ObjRef>::decode(v["InConstruction"], out.InConstruction, c);
    if (v.contains("Finished")) Codec<ObjRef>::decode(v["Finished"], out.Finished, c);
    if (v.contains("ConstructionTime")) Codec<int>::decode(v["ConstructionTime"], out.ConstructionTime, c);
}

qe::Value qe::Codec<Building>::encode(const Building& b) {
    return {{"Name", b.Name},
            {"InConstruction", Codec<ObjRef>::encode(b.InConstruction)},
            {"Finished", Codec<ObjRef>::encode(b.Finished)},
            {"ConstructionTime", b.ConstructionTime},
            {"_inConstructionBuilding", Codec<ObjRef>::encode(b._inConstructionBuilding)}};
}

// Returns null, with nothing created or changed, when the template does not resolve or no world is
// current.
ConstructionBehaviour* Building::InstantiateBuilding(qe::Vec3 position) {
    qe::GameObject* original = InConstruction.get();
    qe::World* w = qe::World::current();
    if (!original || !w) return nullptr;
    qe::GameObject* copy = w->instantiate(*original);
    // The copy is switched on whatever the template's own state, so templates can stay hidden in
    // the scene.
    copy->setActive(true);
    copy->setPosition(position);
    copy->setLocalRotation(original->localRotation());
    // Holds the latest copy of this kind alone; placing the same kind again overwrites it, while
    // the manager's list keeps a reference to each clock.
    _inConstructionBuilding = copy;
    auto* c = copy->add<ConstructionBehaviour>();
    c->ConstructionTime = ConstructionTime;
    c->FinishedBuilding = Finished;
    // The stamp starts at 0, so without this a model placed at world time 100 with a construction
    // time of 10 would pass the first check at once, since 100 - 0 > 10.
    c->ResetTimeStamp();
    return c;
}

// The comparison is strict: with a stamp of 100 and a time of 10, world time 110 still gives false
// and anything later gives true. Nothing here records that the swap was made, so a caller has to
// stop asking after a true.
bool ConstructionBehaviour::CheckFinished() {
    if (world().time().time - _creationTimeStamp > ConstructionTime) {
        BuildingFinished();
        return true;
    }
    return false;
}

// Without a finished template the construction model is simply removed. The place comes from the
// construction model and the rotation from the finished template.
void ConstructionBehaviour::BuildingFinished() {
    if (qe::GameObject* original = FinishedBuilding.get()) {
        qe::GameObject* done = world().instantiate(*original);
        done->setActive(true);
        done->setLocalPosition(gameObject().localPosition());
        done->setLocalRotation(original->localRotation());
    }
    // Comes last because the position of this object is still read above.
    world().destroy(&gameObject());
}

void ConstructionBehaviour::ResetTimeStamp() {
    _creationTimeStamp = static_cast<float>(world().time().time);
}

void ConstructionBehaviour::describe(qe::TypeBuilder<ConstructionBehaviour>& t) {
    t.field("ConstructionTime", &ConstructionBehaviour::ConstructionTime)
        .field("FinishedBuilding", &ConstructionBehaviour::FinishedBuilding)
        .field("_creationTimeStamp", &ConstructionBehaviour::_creationTimeStamp)
        .handler("CheckFinished", &ConstructionBehaviour::CheckFinished)
        .handler("ResetTimeStamp", &ConstructionBehaviour::ResetTimeStamp);
}
QE_COMPONENT(ConstructionBehaviour);

// Looks the manager up again whenever the cached reference no longer resolves. The result is null
// when there is no world or no manager in it, so callers must check.
DemoManagerBehaviour* DemoManagerBehaviour::Instance() {
    if (!_instance.get())
        if (qe::World* w = qe::World::current()) _instance = w->findComponent<DemoManagerBehaviour>();
    return _instance.get();
}

// Works in two passes, since erasing entries while the first loop walks the same vector would
// invalidate its iterators.
void DemoManagerBehaviour::Update() {
    for (auto& c : InConstruction)
        if (ConstructionBehaviour* b = c.get(); b && b->CheckFinished()) buildingsFinished.push_back(c);
    // A model destroyed by anything else is let go as well.
    std::erase_if(InConstruction, [&](const qe::Ref<ConstructionBehaviour>& c) {
        // Finished entries are matched by id, so their removal does not depend on when a destroyed
        // component stops resolving.
        return !c.get() || std::any_of(buildingsFinished.begin(), buildingsFinished.end(),
                                       [&](const auto& f) { return f.id == c.id; });
    });
    buildingsFinished.clear();
}

// The entry is an index into Buildings: with four kinds listed, entries 1 and 3 can be chosen,
// while entry 13 needs at least fourteen. A refused entry leaves the earlier choice and mode
// untouched.
void DemoManagerBehaviour::choose(int entry) {
    // A list too short for the button chooses nothing.
    if (entry >= static_cast<int>(Buildings.size())) return;
    _selectMode = true;
    _selectedBuilding = entry;
}

// The range is checked again because the index and the list are both registered fields and may
// change without choose. The pointer leads into the vector and lasts until Buildings is resized.
const Building* DemoManagerBehaviour::selected() const {
    if (_selectedBuilding < 0 || _selectedBuilding >= static_cast<int>(Buildings.size())) return nullptr;
    return &Buildings[static_cast<size_t>(_selectedBuilding)];
}

void DemoManagerBehaviour::EnvironmentClicked() {
    // Passing this check is what makes the unchecked index into Buildings further down valid.
    if (!_selectMode || !selected()) return;
    qe::Engine* e = qe::Engine::current();
    if (!e) return;
    auto hit = e->raycastScreen(e->input().mousePosition(), kUnlimitedReach);
    // The terrain is told by its object's name alone. A miss leaves the select mode on, so the
    // next click can try again.
    if (!hit || hit->object->name != kTerrain) return;
    qe::log::info("terrain check");
    if (ConstructionBehaviour* c =
            Buildings[static_cast<size_t>(_selectedBuilding)].InstantiateBuilding(hit->point))
        InConstruction.push_back(c);
    // One choice gives one placement; another needs a button press first.
    _selectMode = false;
}

void DemoManagerBehaviour::describe(qe::TypeBuilder<DemoManagerBehaviour>& t) {
    t.field("Buildings", &DemoManagerBehaviour::Buildings)
        .field("_selectMode", &DemoManagerBehaviour::_selectMode)
        .field("_selectedBuilding", &DemoManagerBehaviour::_selectedBuilding)
        .readonly("underConstruction",
                  [](const DemoManagerBehaviour& d) { return static_cast<int>(d.InConstruction.size()); })
        .handler("On_Click_build_1", &DemoManagerBehaviour::On_Click_build_1)
        .handler("On_Click_build_2", &DemoManagerBehaviour::On_Click_build_2)
        .handler("On_Click_build_3", &DemoManagerBehaviour::On_Click_build_3)
        .handler("EnvironmentClicked", &DemoManagerBehaviour::EnvironmentClicked);
}
QE_COMPONENT(DemoManagerBehaviour);

// A click needs the press and the release over this object, with pressedHere_ carrying the first
// half from frame to frame.
void ClickBehaviour::Update() {
    qe::Engine* e = qe::Engine::current();
    if (!e) return;
    const qe::Input& in = e->input();
    if (!in.mouseButtonDown() && !in.mouseButtonUp()) return;
    // A press on the screen's controls is theirs.
    if (e->ui().isPointOverUi(in.mousePosition())) {
        // A release over a control gets here too, so a press begun on the ground and let go over a
        // button is no click.
        pressedHere_ = false;
        return;
    }
    auto hit = e->raycastScreen(in.mousePosition());
    const bool here = hit && hit->object == &gameObject();
    // The press is handled before the release, so both arriving in one frame still count as a
    // click.
    if (in.mouseButtonDown()) pressedHere_ = here;
    if (in.mouseButtonUp()) {
        if (pressedHere_ && here)
            if (DemoManagerBehaviour* m = DemoManagerBehaviour::Instance()) m->EnvironmentClicked();
        pressedHere_ = false;
    }
}

void ClickBehaviour::describe(qe::TypeBuilder<ClickBehaviour>&) {}
QE_COMPONENT(ClickBehaviour);

void MoveTarget::Start() {
    gameObject().setPosition(From);
}

// Covers a share of the remaining way each frame: 10 units off with a frame of 0.1 s it moves 1,
// then 0.9. Such easing only creeps up on the goal, hence the turn at kTurnDistance. The clamp
// keeps a frame longer than a second from overshooting.
void MoveTarget::Update() {
    const qe::Vec3 goal = back ? From : To;
    const float f = std::clamp(world().time().deltaTime, 0.0f, 1.0f);
    gameObject().setPosition(glm::mix(gameObject().position(), goal, f));
    if (glm::distance(gameObject().position(), goal) < kTurnDistance) back = !back;
}

void MoveTarget::describe(qe::TypeBuilder<MoveTarget>& t) {
    t.field("From", &MoveTarget::From).field("To", &MoveTarget::To).field("back", &MoveTarget::back);
}
QE_COMPONENT(MoveTarget);

void FollowTarget::Start() {
    if (!Target.get())
        qe::log::error("Please assign a target for the tower {} at {}", gameObject().name, typeName());
}

void FollowTarget::Update() {
    qe::GameObject* target = Target.get();
    qe::GameObject* part = TowerRotator.get();
    if (!target || !part) return;
    const qe::Vec3 to = target->position() - part->position();
    // A target straight above or below gives no heading, and a look direction parallel to the up
    // axis would make the look rotation undefined.
    if (glm::length(to) >= Range || glm::length(qe::Vec3(to.x, 0, to.z)) < 1e-4f) return;
    const qe::Quat look = glm::quatLookAtLH(glm::normalize(to), qe::Vec3(0, 1, 0));
    // The share of the turn made this frame: a Speed of 2 and a frame of 0.02 s give 0.04.
    const float f = std::clamp(Speed * world().time().deltaTime, 0.0f, 1.0f);
    qe::Quat r = glm::slerp(part->localRotation(), look, f);
    // Dropping x and z leaves the turn about the vertical; the result must then be normalised to
    // be a rotation again.
    r.x = 0;
    r.z = 0;
    part->setLocalRotation(glm::normalize(r));
}

void FollowTarget::describe(qe::TypeBuilder<FollowTarget>& t) {
    t.field("TowerRotator", &FollowTarget::TowerRotator)
        .field("Target", &FollowTarget::Target)
        .field("Range", &FollowTarget::Range)
        .field("Speed", &FollowTarget::Speed);
}
QE_COMPONENT(FollowTarget);
