// The World owns every scene object and runs the frame: the life cycle of
// components, routines, delayed calls, scene loading and destruction at the
// end of the frame, in a fixed and repeatable order.
#pragma once

#include <array>
#include <deque>
#include <typeindex>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace qe {

struct Time {
    static constexpr float kMaxDelta = 1.0f / 3.0f;  // a long frame counts as a third of a second
    static constexpr float kFixedDelta = 1.0f / 50.0f;
    float deltaTime = 0;  // this frame's step, capped
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = kFixedDelta;
    double time = 0;      // game time since start
    double realTime = 0;  // unscaled time since start
    float timeScale = 1;
    long frameCount = 0;
};

// A scene load that runs over several frames; progress stops at 0.9 until
// the loaded objects are activated, as the title's bar expects.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool done = false;
    bool isDone() const { return done; }
};

// Hooks that platform modules hang into the frame without the core knowing them.
struct FrameHooks {
    std::function<void(float)> beforeUpdate;     // input, audio clock
    std::function<void(float)> fixedStep;        // physics, once per fixed step
    std::function<void(float)> afterUpdate;      // animation, before late update
    std::function<void(float)> afterLateUpdate;  // navigation sync, audio mix
};

class SceneSource;
class SceneBuilder;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    static World* current();

    // Objects.
    GameObject* create(std::string name, GameObject* parent = nullptr);
    GameObject* object(ObjectId id) const;
    // Destruction takes effect at the end of the frame.
    void destroy(GameObject* object);
    void destroy(GameObject* object, float delay);
    void destroyImmediate(GameObject* object);
    void keepAcrossLoads(GameObject* object);
    // A copy of an object (a template or a live one) with its components and children.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr, bool keepWorld = false);

    // Finding sees active objects only. A path may begin at any depth.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    // Like find, but inactive objects count too, those of one scene first: scene references.
    GameObject* findAny(std::string_view path, int preferScene) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;
    // Every component of a type (or derived from it), active or not, in creation order.
    template <class T>
    const std::vector<Component*>& ofType() const;
    std::vector<GameObject*> roots(int scene) const;
    // Every component, on active and inactive objects, in creation order.
    const std::vector<Component*>& allComponents() const { return components_; }
    size_t objectCount() const { return liveObjects_; }
    // Counts changes to what is shown and how it hangs together: objects shown or hidden,
    // moved to another parent, components added, switched on or off, or removed. Whatever
    // depends only on these may be kept while the count stays.
    uint64_t shapeChanges() const { return componentsVersion_ + shapeChanges_; }

    // Scenes.
    int sceneId(std::string_view name) const;  // -1 when not loaded
    bool isSceneLoaded(std::string_view name) const { return sceneId(name) >= 0; }
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncLoad> unloadSceneAsync(std::string name);
    void loadScene(const std::string& name);   // at once, for tests and tools
    int createScene(const std::string& name);  // an empty scene, for tests
    std::vector<std::string> loadedScenes() const;
    void setActiveScene(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    void setSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    // Activates what a scene load built: components are told "created" and "enabled".
    void activateLoaded(const std::vector<GameObject*>& roots);

    // The frame. step() runs one frame of dt seconds of real time.
    void step(float dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    FrameHooks& hooks() { return hooks_; }

    // Used by Component.
    void startRoutine(Component& owner, Routine&& routine);
    void stopRoutines(ObjectId owner);
    void invoke(Component& c, std::string_view handler, float delay, float rate);
    void cancelInvoke(Component& c, std::string_view handler);
    bool isInvoking(const Component& c, std::string_view handler) const;

    // Resolves the references gathered while loading; a required one left unset is an error.
    void resolve(std::vector<PendingRef>& refs);

    // While building (scene loads, copies), new components wait for activateLoaded.
    void beginBuild() { ++buildDepth_; }
    void endBuild() { --buildDepth_; }
    GameObject* createInScene(std::string name, int scene, GameObject* parent);
    void indexTag(GameObject& o);  // after setting a tag

    // Internal: called by GameObject.
    void onActiveChanged(GameObject& o, bool wasActive);
    void onComponentAdded(Component& c);
    void onNameChanged(GameObject& o, const std::string& oldName);
    void setComponentEnabled(Component& c, bool on);

  private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct RoutineEntry {
        ObjectId owner;
        Routine::Handle handle;
    };
    struct InvokeEntry {
        ObjectId owner;
        Component* component;
        std::string handler;
        double due;
        float rate;  // < 0: once
        uint64_t seq;
    };
    struct SceneEntry {
        int id;
        std::string name;
    };
    struct LoadJob;

    void awakeTree(GameObject& o);
    void enableTree(GameObject& o);
    void disableTree(GameObject& o);
    void runStarts();
    void resumeRoutines();
    void runInvokes();
    void flushDestroyed();
    void destroyNow(GameObject& o);
    void removeFromIndex(GameObject& o);
    void advanceLoads();
    void callSafely(Component& c, void (Component::*fn)(), const char* what);
    GameObject* findPathFrom(const std::vector<ObjectId>& candidates, std::string_view rest) const;

    int buildDepth_ = 0;
    bool startsPending_ = false;  // a component was enabled since the last pass of Starts
    uint32_t generationBase_ = 1;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t liveObjects_ = 0;
    std::vector<Component*> components_;  // creation order
    uint64_t componentsVersion_ = 1;
    uint64_t compactions_ = 0;  // sweeps of destroyed components out of the list
    uint64_t shapeChanges_ = 0;
    // For each pass of a step (fixed, update, late), the components that may still take it, in
    // creation order: most components never override a pass, and once one is seen not to it
    // leaves the list instead of being visited every frame.
    struct StepList {
        uint64_t compactions = ~uint64_t(0);  // none yet: made in full first
        size_t scanned = 0;                   // the components looked at so far, in creation order
        bool learnt = false;                  // a component was seen to skip this pass
        std::vector<Component*> list;
    };
    std::array<StepList, 3> stepLists_;
    void runPass(StepList& pass, uint8_t skip, void (Component::*fn)(), const char* what);
    // Components only join at the end of the list, and leave it all at once when the destroyed
    // are swept out: a kept list takes in the newcomers, and drops the destroyed at a sweep.
    struct TypeCache {
        uint64_t compactions = ~uint64_t(0);
        size_t scanned = 0;
        std::vector<Component*> list;
    };
    mutable std::unordered_map<std::type_index, TypeCache> typeCache_;
    bool componentsDirty_ = false;
    uint64_t nextOrder_ = 1;
    std::unordered_map<std::string, std::vector<ObjectId>> byName_;
    std::unordered_map<std::string, std::vector<ObjectId>> byTag_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::vector<std::unique_ptr<GameObject>> graveObjects_;
    std::vector<std::pair<double, ObjectId>> delayedDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t invokeSeq_ = 0;
    std::vector<SceneEntry> scenes_;
    int nextSceneId_ = 1;
    std::string activeScene_;
    std::deque<std::shared_ptr<LoadJob>> loads_;
    std::shared_ptr<SceneSource> sceneSource_;
    Time time_;
    double fixedAccumulator_ = 0;
    Random random_;
    FrameHooks hooks_;
    World* previous_ = nullptr;
    friend class GameObject;
};

template <class T>
const std::vector<Component*>& World::ofType() const {
    // Kept per type, taking in newcomers as they come: systems look their
    // components up every frame.
    auto& cache = typeCache_[std::type_index(typeid(T))];
    if (cache.compactions != compactions_) {
        cache.list.clear();
        cache.scanned = 0;
        cache.compactions = compactions_;
    }
    for (; cache.scanned < components_.size(); ++cache.scanned)
        if (dynamic_cast<T*>(components_[cache.scanned])) cache.list.push_back(components_[cache.scanned]);
    return cache.list;
}

// Finding sees finished, active objects only: nothing of a load under way.
template <class T>
T* World::findComponent() const {
    for (Component* c : ofType<T>())
        if (!c->destroyed() && c->gameObject().live()) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> World::findComponents() const {
    std::vector<T*> out;
    for (Component* c : ofType<T>())
        if (!c->destroyed() && c->gameObject().live()) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
Ref<T>::Ref(T* c) {
    if (c) id = c->gameObject().id();
}

template <class T>
T* Ref<T>::get() const {
    GameObject* o = resolveObject(id);
    return o ? o->template get<T>() : nullptr;
}

}  // namespace qe
