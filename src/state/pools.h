// Effect pools: the small effects shown on every tap and reward are made when
// the field starts and reused, so play never creates or destroys objects.
//
// A pooled kind derives from PoolableObject. A taker pops an object from one of
// the pool owner's pools, places it, and the object returns itself through
// Dispose when its effect is over.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

template <class T>
class ObjectPool;

// The component base of every pooled kind.
class PoolableObject : public qe::Component {
  public:
    // Called once on each new object, right after it is made: joins the pool, inactive.
    virtual void Create(ObjectPool<PoolableObject>* pool);
    // Returns the object to its pool; a second return of the same use is ignored.
    virtual void Dispose();
    virtual void _OnEnableContents() {}
    virtual void _OnDisableContents() {}

    void OnEnable() override { _OnEnableContents(); }
    void OnDisable() override { _OnDisableContents(); }

    ObjectPool<PoolableObject>* pool() const { return pPool; }

  protected:
    ObjectPool<PoolableObject>* pPool = nullptr;

  private:
    template <class T>
    friend class ObjectPool;
};

// Free objects wait inactive on a stack (the last returned is the first taken);
// objects in use are listed in the order they were taken. An empty pool grows
// by a whole batch at once and never shrinks.
template <class T>
class ObjectPool {
  public:
    using Initializer = std::function<T*()>;

    // A placeholder: no initializer, never holds objects.
    ObjectPool() = default;
    ObjectPool(int ac, Initializer fn) : allocateCount(ac), initializer(std::move(fn)), real_(true) {}
    ObjectPool(ObjectPool&&) noexcept = default;
    ObjectPool& operator=(ObjectPool&&) noexcept = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int allocateCount = 0;
    Initializer initializer;
    std::vector<qe::Ref<T>> objList;  // in use, in the order taken

    bool isPlaceholder() const { return !real_; }
    size_t freeCount() const { return objStack.size(); }
    size_t inUseCount() const { return objList.size(); }
    size_t size() const { return freeCount() + inUseCount(); }

    void Allocate() {
        if (!initializer) return;
        for (int i = 0; i < allocateCount; ++i)
            if (T* obj = initializer()) objStack.push_back(qe::Ref<T>(obj));
    }

    // The most recently returned free object, activated; null only when the pool cannot make one.
    T* PopObject() {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (objStack.empty()) Allocate();
            while (!objStack.empty()) {
                qe::Ref<T> top = objStack.back();
                objStack.pop_back();
                T* obj = top.get();
                if (!obj) continue;  // destroyed from outside while it waited
                objList.push_back(top);
                obj->gameObject().setActive(true);
                return obj;
            }
        }
        return nullptr;
    }

    // Deactivates the object and puts it back on the free stack. An object that is
    // not in use (returned already, or of another pool) is left alone, so an effect
    // that ends by its timer and by its animation goes back once.
    void PushObject(T* obj) {
        if (!obj) return;
        const qe::ObjectId id = obj->gameObject().id();
        auto it =
            std::find_if(objList.begin(), objList.end(), [&](const qe::Ref<T>& r) { return r.id == id; });
        if (it == objList.end()) return;
        objList.erase(it);
        obj->gameObject().setActive(false);
        objStack.push_back(qe::Ref<T>(obj));
    }

    // Destroys every object of the pool, those in use included, and empties it.
    void Dispose() {
        if (!real_) return;
        for (const qe::Ref<T>& r : objList) objStack.push_back(r);
        objList.clear();
        while (!objStack.empty()) {
            T* obj = objStack.back().get();
            objStack.pop_back();
            if (!obj) continue;
            if constexpr (std::is_base_of_v<PoolableObject, T>) obj->pPool = nullptr;
            obj->world().destroy(&obj->gameObject());
        }
    }

  private:
    std::vector<qe::Ref<T>> objStack;
    bool real_ = false;
};

// One of the pool owner's effect pools.
using EffectPool = ObjectPool<PoolableObject>;

// Owns the sixteen effect pools of the field. The first owner is the live one;
// a second removes itself and leaves the first and its pools untouched.
class ObjectPoolManager : public qe::Component {
  public:
    static constexpr int kPoolCount = 16;
    using Pool = EffectPool;

    static ObjectPoolManager* GetInstance() { return singleton.get(); }

    qe::ObjRef poolingObj;  // parent of the pooled objects without a fixed parent

    Pool clickHeartPool, clickMusicPool, heartScorePool, heartTapPool, heartSecondPool, touchPool, heartPool,
        cloverPool, woodPool, juwelPool, effectPool, selectPool, selectAnimalPool, AnimalNotePool,
        AnimalNoteRestPool, noteSkillPool;

    // The template of each pool's items, set in the scene.
    qe::ObjRef clickHeartTemplate, clickMusicTemplate, heartScoreTemplate, heartTapTemplate,
        heartSecondTemplate, touchTemplate, heartTemplate, cloverTemplate, woodTemplate, juwelTemplate,
        effectTemplate, selectTemplate, selectAnimalTemplate, AnimalNoteTemplate, AnimalNoteRestTemplate,
        noteSkillTemplate;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(qe::TypeBuilder<ObjectPoolManager>& t);

    // What one pool is made of; the table is in the order the pools are filled.
    enum class Setup { None, FlatDepth, NoteScale };
    struct PoolSpec {
        const char* name;
        const char* templateName;
        Pool ObjectPoolManager::*pool;
        qe::ObjRef ObjectPoolManager::*templ;
        int batch;
        const char* parentPath;  // null: poolingObj
        Setup setup;
    };
    static const std::array<PoolSpec, kPoolCount>& pools();

  private:
    PoolableObject* makeItem(const PoolSpec& row);
    bool isLive() const { return singleton.get() == this; }
    static inline qe::Ref<ObjectPoolManager> singleton;
};
