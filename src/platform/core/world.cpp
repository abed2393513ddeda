/*
 * Owns the game objects of a running world and drives their life from frame to frame. Objects sit
 * in numbered slots and are named by slot and generation, so an id kept after destruction resolves
 * to nothing even when the slot is used again. Objects are built with their callbacks held back,
 * then get Awake and OnEnable; each step advances loads, calls Start, runs the update passes,
 * routines and delayed calls, and at its end frees what was destroyed. Callbacks may create,
 * disable or destroy things at any point, which is why many loops go by index or over copies.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene_source.h"

namespace qe {

namespace {
World* gCurrent = nullptr;
constexpr int kKeptScene = 0;              // objects kept across scene loads
constexpr int kObjectsPerLoadFrame = 400;  // a load builds this many objects a frame
}  // namespace

// One queued load or unload. The builder stays empty until the job reaches the front of the queue.
struct World::LoadJob {
    std::shared_ptr<AsyncLoad> op;
    bool unload = false;
    int sceneId = -1;
    std::unique_ptr<SceneBuilder> builder;
};

// The way references reach their objects: an id is looked up in the current world only, and
// without one every reference reads as none.
GameObject* resolveObject(ObjectId id) {
    return gCurrent ? gCurrent->object(id) : nullptr;
}

double routineClockNow(bool realTime) {
    if (!gCurrent) return 0;
    return realTime ? gCurrent->time().realTime : gCurrent->time().time;
}
long routineFrameNow() {
    return gCurrent ? gCurrent->time().frameCount : 0;
}

namespace {
// Each world numbers its generations from its own base, so a handle kept from
// an earlier world never reads as an object of a later one.
uint32_t gNextGenerationBase = 1;
}  // namespace

World::World() : previous_(gCurrent) {
    generationBase_ = gNextGenerationBase;
    // Leaves room for 16,777,216 generations per world: the first starts at 1, the second at
    // 16,777,217.
    gNextGenerationBase += 1u << 24;
    gCurrent = this;
    // The kept scene is always the first entry, so a size above 1 means that some other scene
    // exists.
    scenes_.push_back({kKeptScene, "KeptAcrossLoads"});
}

// Routines go first, as their frames may hold references to objects. Then every component is
// marked destroyed before the first one is freed. The world that was current at construction takes
// over again, so nested worlds should end in reverse order.
World::~World() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (auto& s : slots_)
        if (s.object) {
            for (auto& c : s.object->components_) c->destroyed_ = true;
        }
    slots_.clear();
    gCurrent = previous_;
}

World* World::current() {
    return gCurrent;
}

// A child joins its parent's scene. A root goes to the active scene, failing that to the one
// created last, and with no scene at all among the kept objects.
GameObject* World::create(std::string name, GameObject* parent) {
    int scene = parent ? parent->scene_ : sceneId(activeScene_);
    if (scene < 0) scene = scenes_.size() > 1 ? scenes_.back().id : kKeptScene;
    return createInScene(std::move(name), scene, parent);
}

GameObject* World::createInScene(std::string name, int scene, GameObject* parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // A new slot starts at this world's base; a reused one already carries the generation that
        // destroyNow raised.
        slots_.push_back({nullptr, generationBase_});
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>();
    GameObject* o = slot.object.get();
    o->world_ = this;
    o->id_ = {index, slot.generation};
    o->name = std::move(name);
    o->scene_ = scene;
    // Objects made while a build is open are marked, and activateLoaded clears the mark when their
    // tree is complete.
    o->building_ = buildDepth_ > 0;
    byName_[o->name].push_back(o->id_);
    ++liveObjects_;
    if (parent) o->setParent(parent, false);
    return o;
}

// Adds the object under its present tag and leaves any entry under an older one. The tag searches
// compare the object's own tag for that reason.
void World::indexTag(GameObject& o) {
    auto& v = byTag_[o.tag];
    if (std::find(v.begin(), v.end(), o.id_) == v.end()) v.push_back(o.id_);
}

// Turns an id into an object, or null when the slot number is out of range, the slot is empty, or
// its generation has moved on. After the object in a slot of generation 7 is destroyed the slot
// says 8, and old ids no longer match.
GameObject* World::object(ObjectId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    if (s.generation != id.generation || !s.object) return nullptr;
    return s.object.get();
}

// Only queues the object; flushDestroyed does the work at the end of the step, so pointers to it
// hold until then. The flag makes a second call do nothing.
void World::destroy(GameObject* o) {
    if (!o || o->destroyQueued_) return;
    o->destroyQueued_ = true;
    destroyQueue_.push_back(o->id_);
}

void World::destroy(GameObject* o, float delay) {
    if (!o) return;
    if (delay <= 0) return destroy(o);
    // Counted in game time, so the delay stands still while the time scale is 0. The id is kept
    // and not the pointer, because the object may be gone by then.
    delayedDestroy_.push_back({time_.time + delay, o->id_});
}

void World::destroyImmediate(GameObject* o) {
    if (o) destroyNow(*o);
}

void World::keepAcrossLoads(GameObject* o) {
    if (!o) return;
    // Detached first, because destroying a parent takes its children along and the old scene would
    // still carry this object away.
    if (o->parent()) o->setParent(nullptr, true);
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.scene_ = kKeptScene;
        for (ObjectId c : g.children_)
            if (GameObject* k = object(c)) mark(*k);
    };
    mark(*o);
}

// Copies an object with everything below it. The tree is built with callbacks held back, attached
// to its parent, and its inner references are redirected; only then does it wake. So Awake in the
// copy already sees its place and its own references.
GameObject* World::instantiate(const GameObject& original, GameObject* parent, bool keepWorld) {
    beginBuild();
    std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                          GameObject* into) -> GameObject* {
        GameObject* o =
            createInScene(src.name, into ? into->scene_ : (parent ? parent->scene_ : src.scene_), into);
        o->tag = src.tag;
        o->layer = src.layer;
        o->activeSelf_ = src.activeSelf_;
        o->refreshActive();
        o->localPosition_ = src.localPosition_;
        o->localRotation_ = src.localRotation_;
        o->localScale_ = src.localScale_;
        if (!o->tag.empty()) byTag_[o->tag].push_back(o->id_);
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            Component* n = o->addComponent(c->type().name);
            // With no queue given, a setter that reads a reference has it resolved at once.
            LoadContext ctx{"copy of " + src.path(), o->id_, nullptr};
            for (const FieldInfo& f : c->type().fields) {
                if (f.copy) {
                    f.copy(*n, *c);
                    continue;
                }
                // A computed field is not copied; a setting that reads back as nothing (an
                // anchor preset, already copied through the plain fields) neither.
                if (f.readOnly) continue;
                Value v = f.get(*c);
                if (v.is_null()) continue;
                f.set(*n, v, ctx);
            }
            // Written directly and not through setComponentEnabled, since no callback is due
            // before the copy wakes.
            n->enabled_ = c->enabled_;
        }
        for (ObjectId cid : src.children_)
            if (GameObject* k = object(cid)) copy(*k, o);
        return o;
    };
    // Copied without a parent and attached afterwards, so copying an object underneath itself does
    // not walk into the growing copy.
    GameObject* root = copy(original, nullptr);
    if (parent) {
        root->setParent(parent, false);
        if (keepWorld) {
            root->setPosition(original.position());
            root->setRotation(original.rotation());
        }
    }
    // References inside the copy that pointed into the original now point into the copy.
    std::unordered_map<ObjectId, ObjectId> mapping;
    // Walks both trees side by side. Children were copied in order, so those at the same position
    // belong together.
    std::function<void(const GameObject&, const GameObject&)> map = [&](const GameObject& a,
                                                                        const GameObject& b) {
        mapping[a.id_] = b.id_;
        for (size_t i = 0; i < a.children_.size() && i < b.children_.size(); ++i)
            if (GameObject* x = object(a.children_[i]))
                if (GameObject* y = object(b.children_[i])) map(*x, *y);
    };
    map(original, *root);
    std::function<void(GameObject&)> remap = [&](GameObject& g) {
        auto fn = [&](ObjectId id) {
            auto it = mapping.find(id);
            // An id from outside the original tree is kept, so a reference to a shared object
            // still points to that object in the copy.
            return it == mapping.end() ? id : it->second;
        };
        for (auto& c : g.components_)
            for (const FieldInfo& f : c->type().fields)
                if (f.remap) f.remap(*c, fn);
        for (ObjectId k : g.children_)
            if (GameObject* x = object(k)) remap(*x);
    };
    remap(*root);
    // Closed before anything wakes, because onComponentAdded withholds Awake from components
    // created while a build is open.
    endBuild();
    activateLoaded({root});
    return root;
}

// Follows the remaining path from each candidate in turn, through active objects only. At every
// level the first child of the right name is taken and its siblings of that name are not tried; if
// the way ends there, the next candidate gets its chance.
GameObject* World::findPathFrom(const std::vector<ObjectId>& candidates, std::string_view rest) const {
    for (ObjectId id : candidates) {
        GameObject* o = object(id);
        if (!o || !o->live()) continue;
        if (rest.empty()) return o;
        GameObject* at = o;
        std::string_view r = rest;
        while (at && !r.empty()) {
            size_t slash = r.find('/');
            std::string_view part = r.substr(0, slash);
            // For "Panel/Title" this leaves "Title", and after the last part nothing, which ends
            // the walk.
            r = slash == std::string_view::npos ? std::string_view{} : r.substr(slash + 1);
            GameObject* next = nullptr;
            for (ObjectId c : at->children_)
                if (GameObject* k = object(c); k && k->name == part && k->activeInHierarchy()) {
                    next = k;
                    break;
                }
            at = next;
        }
        if (at) return at;
    }
    return nullptr;
}

// The first part may name an object at any depth, found through the name index. A leading slash
// limits it to objects without a parent.
GameObject* World::find(std::string_view path) const {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string first(path.substr(0, slash));
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = byName_.find(first);
    if (it == byName_.end()) return nullptr;
    if (!rooted) return findPathFrom(it->second, rest);
    std::vector<ObjectId> roots;
    for (ObjectId id : it->second)
        if (GameObject* o = object(id); o && !o->parent()) roots.push_back(id);
    return findPathFrom(roots, rest);
}

// Like find, but inactive objects count too. A match whose starting object is in the preferred
// scene wins at once; otherwise the first match elsewhere is returned.
GameObject* World::findAny(std::string_view path, int preferScene) const {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    size_t slash = path.find('/');
    auto it = byName_.find(std::string(path.substr(0, slash)));
    if (it == byName_.end()) return nullptr;
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* other = nullptr;
    for (ObjectId id : it->second) {
        GameObject* o = object(id);
        if (!o || (rooted && o->parent())) continue;
        GameObject* at = rest.empty() ? o : o->findRelative(rest);
        if (!at) continue;
        if (o->scene_ == preferScene) return at;
        if (!other) other = at;
    }
    return other;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (ObjectId id : it->second)
        if (GameObject* o = object(id); o && o->tag == tag && o->live()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (ObjectId id : it->second)
        if (GameObject* o = object(id); o && o->tag == tag && o->live()) out.push_back(o);
    return out;
}

// Goes through all slots, so the order is that of slot numbers. Objects already queued for
// destruction are left out.
std::vector<GameObject*> World::roots(int scene) const {
    std::vector<GameObject*> out;
    for (const Slot& s : slots_)
        if (s.object && !s.object->parent_ && s.object->scene_ == scene && !s.object->destroyQueued_)
            out.push_back(s.object.get());
    return out;
}

// Expects the new name to be set already and the old one exactly as it was indexed; otherwise the
// stale entry stays under its former name.
void World::onNameChanged(GameObject& o, const std::string& oldName) {
    auto& v = byName_[oldName];
    std::erase(v, o.id_);
    byName_[o.name].push_back(o.id_);
}

// ---- scenes ----

int World::sceneId(std::string_view name) const {
    // Gives -1 for a scene that is not loaded. If a name was loaded twice, the earlier entry
    // answers.
    for (const SceneEntry& s : scenes_)
        if (s.name == name) return s.id;
    return -1;
}

int World::createScene(const std::string& name) {
    int id = nextSceneId_++;
    scenes_.push_back({id, name});
    // The first scene created becomes active, and later ones leave that choice alone.
    if (activeScene_.empty()) activeScene_ = name;
    return id;
}

std::vector<std::string> World::loadedScenes() const {
    std::vector<std::string> out;
    for (const SceneEntry& s : scenes_)
        if (s.id != kKeptScene) out.push_back(s.name);
    return out;
}

void World::setActiveScene(std::string_view name) {
    if (sceneId(name) >= 0) activeScene_ = std::string(name);
}

// Only puts the load in the queue; advanceLoads does the work during later steps and reports
// through the returned object. A missing source is an error here, at the call that caused it, and
// not some frames later.
std::shared_ptr<AsyncLoad> World::loadSceneAsync(const std::string& name) {
    if (!sceneSource_) throw std::logic_error("no scene source to load \"" + name + "\" from");
    auto job = std::make_shared<LoadJob>();
    job->op = std::make_shared<AsyncLoad>();
    job->op->scene = name;
    loads_.push_back(job);
    return job->op;
}

std::shared_ptr<AsyncLoad> World::unloadSceneAsync(std::string name) {
    auto job = std::make_shared<LoadJob>();
    job->op = std::make_shared<AsyncLoad>();
    job->op->scene = std::move(name);
    job->unload = true;
    loads_.push_back(job);
    return job->op;
}

// Builds the whole scene before returning and adds it beside those already loaded. The large count
// asks for everything in one go, yet the loop goes on until the builder reports 1.
void World::loadScene(const std::string& name) {
    if (!sceneSource_) throw std::logic_error("no scene source to load \"" + name + "\" from");
    int id = createScene(name);
    auto builder = sceneSource_->begin(*this, name, id);
    beginBuild();
    while (builder->buildSome(1 << 30) < 1.0f) {
    }
    auto rootsBuilt = builder->finish();
    endBuild();
    activateLoaded(rootsBuilt);
}

void World::advanceLoads() {
    // Loads run one after the other, as queued.
    if (loads_.empty()) return;
    auto job = loads_.front();
    if (job->unload) {
        int id = sceneId(job->op->scene);
        if (id >= 0) {
            // Destroyed at once and not queued, so the scene is empty by the time its entry goes
            // and the job reports done.
            for (GameObject* r : roots(id)) destroyNow(*r);
            std::erase_if(scenes_, [&](const SceneEntry& s) { return s.id == id; });
            // The most recently created scene that remains becomes active, or none when only the
            // kept scene is left.
            if (activeScene_ == job->op->scene)
                activeScene_ = scenes_.size() > 1 ? scenes_.back().name : std::string{};
        }
        job->op->progress = 1;
        job->op->done = true;
        loads_.pop_front();
        return;
    }
    // The scene gets its entry when its job first runs, not when it was queued, so a waiting load
    // is not yet listed in loadedScenes.
    if (!job->builder) {
        job->sceneId = createScene(job->op->scene);
        job->builder = sceneSource_->begin(*this, job->op->scene, job->sceneId);
    }
    beginBuild();
    // At 400 objects a step, a scene of 1000 needs three steps.
    float built = job->builder->buildSome(kObjectsPerLoadFrame);
    endBuild();
    // Building fills only the first nine tenths: half built reads 0.45. The rest is kept for
    // finish and activation, so 1 means that the scene is awake.
    job->op->progress = std::min(built, 1.0f) * 0.9f;
    if (built >= 1.0f) {
        beginBuild();
        auto rootsBuilt = job->builder->finish();
        endBuild();
        activateLoaded(rootsBuilt);
        job->op->progress = 1;
        job->op->done = true;
        loads_.pop_front();
    }
}

// Works in whole passes over all roots: the building marks are cleared, then every Awake runs,
// then every OnEnable. An OnEnable can therefore rely on the Awake of any other active object in
// the load. Inactive roots are unmarked as well and wake when they are activated.
void World::activateLoaded(const std::vector<GameObject*>& rootsBuilt) {
    std::function<void(GameObject&)> finish = [&](GameObject& g) {
        g.building_ = false;
        for (ObjectId c : g.children_)
            if (GameObject* k = object(c)) finish(*k);
    };
    for (GameObject* r : rootsBuilt)
        if (r) finish(*r);
    for (GameObject* r : rootsBuilt)
        if (r && r->activeInHierarchy()) awakeTree(*r);
    for (GameObject* r : rootsBuilt)
        if (r && r->activeInHierarchy()) enableTree(*r);
}

// ---- life cycle ----

void World::callSafely(Component& c, void (Component::*fn)(), const char* what) {
    // An ordinary exception is logged and ends only this one callback, so the other components
    // still get theirs. A DataError goes on to the caller, as wrong data is meant to stop the run.
    try {
        (c.*fn)();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        log::error("{} of {} on {} failed: {}", what, c.typeName(), c.gameObject().path(), e.what());
    }
}

void World::awakeTree(GameObject& o) {
    // By index, with the size read anew each time, because an Awake may add components to this
    // very object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.awoken_ || c.destroyed_) continue;
        // Set before the call, so that an Awake which switches objects off and on cannot bring
        // itself about again.
        c.awoken_ = true;
        callSafely(c, &Component::Awake, "Awake");
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (GameObject* k = object(o.children_[i]); k && k->activeSelf_) awakeTree(*k);
}

void World::enableTree(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A component switched off is passed over and gets OnEnable later from
        // setComponentEnabled. The enabledCalled_ flag keeps OnEnable and OnDisable strictly in
        // turn.
        if (c.destroyed_ || !c.enabled_ || c.enabledCalled_ || !c.awoken_) continue;
        c.enabledCalled_ = true;
        startsPending_ = true;
        callSafely(c, &Component::OnEnable, "OnEnable");
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (GameObject* k = object(o.children_[i]); k && k->activeSelf_) enableTree(*k);
}

// Tells only components that had their OnEnable. Children switched off by themselves are passed
// over, as they were not active before either.
void World::disableTree(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.enabledCalled_ || c.destroyed_) continue;
        c.enabledCalled_ = false;
        callSafely(c, &Component::OnDisable, "OnDisable");
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (GameObject* k = object(o.children_[i]); k && k->activeSelf_) disableTree(*k);
}

// Reacts to the state in the hierarchy and not to the object's own switch: turning on a child of
// an inactive parent changes nothing yet. The caller passes the state from before the change.
void World::onActiveChanged(GameObject& o, bool wasActive) {
    bool now = o.activeInHierarchy();
    if (now == wasActive) return;
    ++shapeChanges_;
    if (now) {
        // While a build is open nothing wakes; activateLoaded does that once the whole tree
        // stands.
        if (buildDepth_ > 0) return;
        awakeTree(o);
        enableTree(o);
    } else {
        disableTree(o);
        // Routines of the object and of everything below it stop.
        std::function<void(GameObject&)> stop = [&](GameObject& g) {
            stopRoutines(g.id_);
            for (ObjectId c : g.children_)
                if (GameObject* k = object(c)) stop(*k);
        };
        stop(o);
    }
}

// Puts the component on the world's list and, on an active object outside a build, wakes it
// immediately. Otherwise awakeTree and enableTree reach it later.
void World::onComponentAdded(Component& c) {
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    ++componentsVersion_;
    if (buildDepth_ > 0 || !c.object_->activeInHierarchy()) return;
    c.awoken_ = true;
    callSafely(c, &Component::Awake, "Awake");
    // Asked only after Awake, which may have disabled or destroyed the component.
    if (c.enabled_ && !c.destroyed_) {
        c.enabledCalled_ = true;
        startsPending_ = true;
        callSafely(c, &Component::OnEnable, "OnEnable");
    }
}

void World::setComponentEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    ++shapeChanges_;
    // On an inactive or unawakened component only the switch is recorded, and enableTree reads it
    // when the time comes.
    if (!c.object_->activeInHierarchy() || !c.awoken_) return;
    if (on && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        startsPending_ = true;
        callSafely(c, &Component::OnEnable, "OnEnable");
    } else if (!on && c.enabledCalled_) {
        c.enabledCalled_ = false;
        callSafely(c, &Component::OnDisable, "OnDisable");
    }
}

void World::runStarts() {
    // Only after something was enabled can anything be waiting for its Start.
    if (!startsPending_) return;
    // Cleared before the loop, so an OnEnable that runs during a Start sets it again and the next
    // step looks once more.
    startsPending_ = false;
    // Components created during a Start get theirs in the same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // A component disabled before its first Start is left waiting; its next OnEnable raises
        // the flag again.
        if (c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
        c->started_ = true;
        callSafely(*c, &Component::Start, "Start");
    }
}

// Takes ownership of a routine that has already run to its first wait. One that ended without
// waiting is freed here, and its error goes to the caller.
void World::startRoutine(Component& owner, Routine&& routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (h.done()) {
        if (h.promise().error) {
            // Copied out first, because the promise that holds the error disappears with the
            // frame.
            auto err = h.promise().error;
            h.destroy();
            std::rethrow_exception(err);
        }
        h.destroy();
        return;
    }
    // An inactive owner keeps no routines, the same rule by which onActiveChanged stops them.
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed()) {
        h.destroy();
        return;
    }
    routines_.push_back({owner.gameObject().id(), h});
}

// Empties the entries without removing them, since resumeRoutines may be going through the list by
// index; it drops the empty ones at its end.
void World::stopRoutines(ObjectId owner) {
    for (auto& r : routines_)
        if (r.owner == owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
}

void World::resumeRoutines() {
    // Routines started while resuming wait for the next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        auto& p = h.promise();
        // Every wait sets at least the next frame, so a routine resumes no more than once a step
        // even when it waits for zero seconds.
        if (time_.frameCount < p.wakeFrame) continue;
        // A wake time of 0 means no clock is involved. A wait of 0.5 seconds begun at time 2.0 in
        // frame 100 ends in the first frame from 101 on whose time has reached 2.5.
        if (p.wakeTime > 0 && (p.realTime ? time_.realTime : time_.time) < p.wakeTime) continue;
        if (p.until && !p.until()) continue;
        // Cleared once it has held, so the condition is not asked again after the routine moves
        // on.
        p.until = nullptr;
        h.resume();
        h = routines_[i].handle;  // the vector may have grown
        if (h && h.done()) {
            auto err = h.promise().error;
            h.destroy();
            routines_[i].handle = {};
            if (err) {
                try {
                    std::rethrow_exception(err);
                } catch (const DataError&) {
                    throw;
                } catch (const std::exception& e) {
                    log::error("a routine failed: {}", e.what());
                }
            }
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void World::invoke(Component& c, std::string_view handler, float delay, float rate) {
    // The name is checked when the call is scheduled, so a wrong one is reported at its source and
    // not when the delay is over.
    if (!c.type().handler(handler))
        throw DataError(c.gameObject().path() + ": " + c.typeName() + " has no handler \"" +
                        std::string(handler) + "\"");
    // A negative delay counts as none, while a negative rate means that the call happens once.
    invokes_.push_back({c.gameObject().id(), &c, std::string(handler), time_.time + std::max(0.0f, delay),
                        rate, invokeSeq_++});
}

// An empty handler name cancels every pending call of the component.
void World::cancelInvoke(Component& c, std::string_view handler) {
    std::erase_if(invokes_, [&](const InvokeEntry& e) {
        return e.component == &c && (handler.empty() || e.handler == handler);
    });
}

bool World::isInvoking(const Component& c, std::string_view handler) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return e.component == &c && e.handler == handler; });
}

void World::runInvokes() {
    // Due calls fire in the order of their due time, then of their scheduling.
    for (;;) {
        auto best = invokes_.end();
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it) {
            if (it->due > time_.time) continue;
            if (best == invokes_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == invokes_.end()) return;
        InvokeEntry e = *best;
        GameObject* o = object(e.owner);
        // The owner is looked up by id before the component pointer is used, since a destroyed
        // owner may have taken the component with it.
        if (!o || e.component->destroyed()) {
            invokes_.erase(best);
            continue;
        }
        if (e.rate < 0) {
            invokes_.erase(best);
        } else {
            // Moved on from the due time and not from now, so missed calls are made up: due at 1.0
            // with a rate of 0.1, a step reaching 1.25 fires it for 1.0, 1.1 and 1.2. The lower
            // limit makes the due time advance even at rate 0, or this loop would not end.
            best->due += std::max(e.rate, 1e-4f);
            // A fresh number places the repeat behind other calls due at the same moment.
            // Rescheduling before the call also lets the handler cancel its own repetition.
            best->seq = invokeSeq_++;
        }
        try {
            e.component->call(e.handler);
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& ex) {
            log::error("delayed call {} failed: {}", e.handler, ex.what());
        }
    }
}

void World::removeFromIndex(GameObject& o) {
    if (auto it = byName_.find(o.name); it != byName_.end()) {
        std::erase(it->second, o.id_);
        if (it->second.empty()) byName_.erase(it);
    }
    if (!o.tag.empty())
        if (auto it = byTag_.find(o.tag); it != byTag_.end()) std::erase(it->second, o.id_);
}

// Ends an object during the call: children, OnDisable, routines, OnDestroy, delayed calls,
// indexes. Its memory moves to the grave lists, so pointers held by a running pass stay valid
// until flushDestroyed.
void World::destroyNow(GameObject& o) {
    // Children go first; the object's own components are told in order.
    std::vector<ObjectId> kids = o.children_;
    for (ObjectId c : kids)
        if (GameObject* k = object(c)) destroyNow(*k);
    if (o.activeInHierarchy()) disableTree(o);
    stopRoutines(o.id_);
    for (auto& c : o.components_) {
        if (c->destroyed_) continue;
        // A component that never woke is not told of its end.
        if (c->awoken_) callSafely(*c, &Component::OnDestroy, "OnDestroy");
        c->destroyed_ = true;
    }
    std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.owner == o.id_; });
    if (GameObject* p = o.parent()) std::erase(p->children_, o.id_);
    ++shapeChanges_;
    removeFromIndex(o);
    componentsDirty_ = true;
    Slot& slot = slots_[o.id_.index];
    // Keep the components alive until the component list is compacted.
    for (auto& c : o.components_) graveyard_.push_back(std::move(c));
    o.lookups_.clear();
    // From here on every id of this object fails in object(). The count passes over 0 when it
    // wraps.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    free_.push_back(o.id_.index);
    --liveObjects_;
    graveObjects_.push_back(std::move(slot.object));
}

void World::flushDestroyed() {
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].first <= time_.time) {
            destroy(object(delayedDestroy_[i].second));
            // The following entry moves into this place, so the index stays where it is.
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // An OnDestroy may queue more objects. The queue is moved aside before it is walked, and the
    // loop goes on until a round adds nothing.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : queue)
            if (GameObject* o = object(id)) destroyNow(*o);
    }
    if (componentsDirty_) {
        const size_t before = components_.size();
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        componentsDirty_ = false;
        ++componentsVersion_;
        // Lists that had seen every component lose the destroyed and stay; the rest start again.
        auto sweep = [&](auto& kept) {
            // A list is kept only if it belongs to the current compaction and had scanned every
            // component. Others would have a wrong scan position in the shortened array.
            if (kept.compactions != compactions_ || kept.scanned != before) return;
            std::erase_if(kept.list, [](Component* c) { return c->destroyed_; });
            kept.scanned = components_.size();
            // One ahead on purpose: compactions_ is raised right after the sweep, and the two then
            // agree. Lists left alone no longer match, so runPass rebuilds its own.
            kept.compactions = compactions_ + 1;
        };
        for (auto& [type, cache] : typeCache_) sweep(cache);
        for (StepList& pass : stepLists_) sweep(pass);
        ++compactions_;
    }
    // Freed last, after the component array and the kept lists have read the destroyed flag
    // through their pointers.
    graveyard_.clear();
    graveObjects_.clear();
}

namespace {

// Whether a class takes a pass is the same for all its objects: once one is seen to skip it,
// the others of the class leave that pass too, the inactive ones that never ran to show it
// among them. Classes are the program's, so this is shared by every world.
std::mutex classSkipsMutex;
// One bit for each pass a class is known to skip, gathered over time.
std::unordered_map<std::type_index, uint8_t> classSkips;

}  // namespace

void World::runPass(StepList& pass, uint8_t skip, void (Component::*fn)(), const char* what) {
    // Components are freed only at the end of a step, after every pass: the list stays valid
    // through one. Those added during the pass have not started, so they wait for the next.
    if (pass.compactions != compactions_ || pass.learnt) {
        pass.list.clear();
        pass.scanned = 0;
        pass.compactions = compactions_;
        pass.learnt = false;
    }
    // Goes on from where the last scan stopped, so a step without new components costs no search
    // and takes no lock.
    if (pass.scanned < components_.size()) {
        std::lock_guard<std::mutex> lock(classSkipsMutex);
        for (; pass.scanned < components_.size(); ++pass.scanned) {
            Component* c = components_[pass.scanned];
            if ((c->skipSteps_ & skip) || c->destroyed_) continue;
            auto known = classSkips.find(typeid(*c));
            if (known == classSkips.end() || !(known->second & skip)) pass.list.push_back(c);
        }
    }
    for (Component* c : pass.list) {
        // Checked at the moment of each call, because an earlier component in the same pass may
        // have disabled or destroyed this one.
        if ((c->skipSteps_ & skip) || !c->started_ || !c->isActiveAndEnabled()) continue;
        callSafely(*c, fn, what);
        // A skip bit that appears during the call shows that the class has nothing to do in this
        // pass. The list is marked for rebuilding next time and not altered while it is being
        // walked.
        if (c->skipSteps_ & skip) {
            pass.learnt = true;
            std::lock_guard<std::mutex> lock(classSkipsMutex);
            classSkips[typeid(*c)] |= c->skipSteps_;
        }
    }
}

// Runs one frame in a fixed order: loads, Start, fixed steps, Update, routines, delayed calls,
// LateUpdate, and the destroyed last. The world is made current for the duration, so references
// met on the way resolve here.
void World::step(float dt) {
    World* saved = gCurrent;
    gCurrent = this;
    // A long stall counts as no more than the limit and a negative time as zero. Real time adds up
    // these limited deltas too, but ignores the time scale.
    time_.unscaledDeltaTime = std::clamp(dt, 0.0f, Time::kMaxDelta);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += time_.unscaledDeltaTime;
    ++time_.frameCount;

    advanceLoads();
    // After the loads, so that objects of a scene finished in this step have had Start before its
    // first Update.
    runStarts();
    fixedAccumulator_ += time_.deltaTime;
    // Spends the saved time in equal portions: with a fixed step of 0.02, a frame of 0.05 runs two
    // and carries 0.01 over to the next frame. A short frame may run none.
    while (fixedAccumulator_ >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        runPass(stepLists_[0], Component::kNoFixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        if (hooks_.fixedStep) hooks_.fixedStep(time_.fixedDeltaTime);
    }
    if (hooks_.beforeUpdate) hooks_.beforeUpdate(time_.deltaTime);
    runPass(stepLists_[1], Component::kNoUpdate, &Component::Update, "Update");
    // Routines and delayed calls come between Update and LateUpdate, so what they move is already
    // in place for LateUpdate.
    resumeRoutines();
    runInvokes();
    if (hooks_.afterUpdate) hooks_.afterUpdate(time_.deltaTime);
    runPass(stepLists_[2], Component::kNoLateUpdate, &Component::LateUpdate, "LateUpdate");
    if (hooks_.afterLateUpdate) hooks_.afterLateUpdate(time_.deltaTime);
    flushDestroyed();
    // The world that was current before gets its turn back; if there was none, this one stays
    // current.
    gCurrent = saved ? saved : this;
}

void World::resolve(std::vector<PendingRef>& refs) {
    // The first reference that cannot be resolved throws, leaving those after it unset.
    for (PendingRef& r : refs) resolveNow(r);
}

}  // namespace qe
