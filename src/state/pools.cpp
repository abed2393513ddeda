/*
 * Fills the field's effect pools from one table and ties each new object to its pool. Awake
 * settles which owner is live, and Start and OnDestroy return at once for any other. Start gives
 * each pool a maker bound to its table row; the pool calls it for the first batch and again
 * whenever a taker finds the pool empty. Objects then pass between taker and pool without this
 * owner, until OnDestroy disposes the pools.
 */
#include "state/pools.h"

#include "platform/core/log.h"

void PoolableObject::Create(ObjectPool<PoolableObject>* pool) {
    pPool = pool;
    gameObject().setActive(false);
}

// PushObject looks the object up among those in use, so a second call changes nothing. Once the
// pool itself has been disposed pPool is null, and the call does nothing.
void PoolableObject::Dispose() {
    if (pPool) pPool->PushObject(this);
}

namespace {
// Fixed parents of the pooled interface effects, looked up whenever a pool fills or grows.
constexpr const char* kTapEffects = "Canvas/AniData";
constexpr const char* kHeartNumbers = "Canvas/HeartBar/heartEffectTR";
constexpr const char* kHeartNumbersFlat = "Canvas/HeartBar/heartEffectTR_2";
constexpr const char* kVillageProduct = "indianProduct";

// The heart notes over animals are drawn squashed, so that they read as notes from the field camera.
const qe::Vec3 kNoteScale{0.37f, 0.22f, 0.3f};
}  // namespace

const std::array<ObjectPoolManager::PoolSpec, ObjectPoolManager::kPoolCount>& ObjectPoolManager::pools() {
    using M = ObjectPoolManager;
    // The table is static because the makers from Start keep references to its rows. Its length
    // must match kPoolCount: with a row too few it still compiles, but the last row holds null
    // member pointers, which Start would follow.
    static const std::array<PoolSpec, kPoolCount> table{{
        {"clickHeartPool", "clickHeartTemplate", &M::clickHeartPool, &M::clickHeartTemplate, 5, kTapEffects,
         Setup::None},
        {"clickMusicPool", "clickMusicTemplate", &M::clickMusicPool, &M::clickMusicTemplate, 5, kTapEffects,
         Setup::None},
        {"heartScorePool", "heartScoreTemplate", &M::heartScorePool, &M::heartScoreTemplate, 5, kHeartNumbers,
         Setup::None},
        {"heartTapPool", "heartTapTemplate", &M::heartTapPool, &M::heartTapTemplate, 5, kHeartNumbersFlat,
         Setup::FlatDepth},
        {"heartSecondPool", "heartSecondTemplate", &M::heartSecondPool, &M::heartSecondTemplate, 5,
         kHeartNumbersFlat, Setup::FlatDepth},
        {"touchPool", "touchTemplate", &M::touchPool, &M::touchTemplate, 20, nullptr, Setup::None},
        {"heartPool", "heartTemplate", &M::heartPool, &M::heartTemplate, 20, nullptr, Setup::None},
        {"cloverPool", "cloverTemplate", &M::cloverPool, &M::cloverTemplate, 20, nullptr, Setup::None},
        {"woodPool", "woodTemplate", &M::woodPool, &M::woodTemplate, 10, nullptr, Setup::None},
        {"juwelPool", "juwelTemplate", &M::juwelPool, &M::juwelTemplate, 10, nullptr, Setup::None},
        {"effectPool", "effectTemplate", &M::effectPool, &M::effectTemplate, 10, nullptr, Setup::None},
        {"selectPool", "selectTemplate", &M::selectPool, &M::selectTemplate, 10, nullptr, Setup::None},
        {"selectAnimalPool", "selectAnimalTemplate", &M::selectAnimalPool, &M::selectAnimalTemplate, 5,
         nullptr, Setup::None},
        {"AnimalNotePool", "AnimalNoteTemplate", &M::AnimalNotePool, &M::AnimalNoteTemplate, 5, nullptr,
         Setup::NoteScale},
        {"AnimalNoteRestPool", "AnimalNoteRestTemplate", &M::AnimalNoteRestPool, &M::AnimalNoteRestTemplate,
         5, nullptr, Setup::NoteScale},
        {"noteSkillPool", "noteSkillTemplate", &M::noteSkillPool, &M::noteSkillTemplate, 5, kVillageProduct,
         Setup::None},
    }};
    return table;
}

void ObjectPoolManager::Awake() {
    if (ObjectPoolManager* live = singleton.get(); live && live != this) {
        world().destroy(&gameObject());
        return;
    }
    singleton = qe::Ref<ObjectPoolManager>(this);
}

void ObjectPoolManager::Start() {
    if (!isLive()) return;  // a second owner on its way out
    for (const PoolSpec& row : pools()) {
        Pool& pool = this->*row.pool;
        // Items keep the address of this member as their pool, so a filled pool must stay where it
        // is.
        pool = Pool(row.batch, [this, &row] { return makeItem(row); });
        pool.Allocate();
    }
}

// Makes one item for a row's pool, or logs the reason and returns null. Allocate skips nulls, so a
// pool without a template stays empty and PopObject gives null after trying two batches: with a
// batch of 5, one take logs ten errors.
PoolableObject* ObjectPoolManager::makeItem(const PoolSpec& row) {
    qe::GameObject* original = (this->*row.templ).get();
    if (!original) {
        qe::log::error("{}: {} has no template", gameObject().path(), row.name);
        return nullptr;
    }
    qe::GameObject* parent = row.parentPath ? world().find(row.parentPath) : poolingObj.get();
    if (!parent) {
        qe::log::error("{}: {} finds no parent {}", gameObject().path(), row.name,
                       row.parentPath ? row.parentPath : "poolingObj");
        return nullptr;
    }
    qe::GameObject* copy = world().instantiate(*original, parent, true);
    switch (row.setup) {
        case Setup::None:
            break;
        case Setup::FlatDepth: {
            qe::Vec3 p = copy->localPosition();
            copy->setLocalPosition({p.x, p.y, 0});
            break;
        }
        case Setup::NoteScale:
            copy->setLocalScale(kNoteScale);
            break;
    }
    // The pool can only hold a PoolableObject, so a copy without one is destroyed here instead of
    // being left under its parent.
    auto* item = copy->get<PoolableObject>();
    if (!item) {
        qe::log::error("{}: the template of {} is not a pooled effect", original->path(), row.name);
        world().destroy(copy);
        return nullptr;
    }
    // The item is switched off here, after its setup, and stays off until PopObject takes it.
    item->Create(&(this->*row.pool));
    return item;
}

void ObjectPoolManager::OnDestroy() {
    // Only the live owner has pools to dispose; a second one must leave them and the singleton alone.
    if (!isLive()) return;
    // This list is separate from the table, so a pool added there must be added here too. Objects
    // still in use are destroyed as well; a pool that Start has not built is a placeholder, and
    // its Dispose returns at once.
    for (Pool ObjectPoolManager::*pool :
         {&ObjectPoolManager::clickMusicPool, &ObjectPoolManager::clickHeartPool,
          &ObjectPoolManager::touchPool, &ObjectPoolManager::heartPool, &ObjectPoolManager::cloverPool,
          &ObjectPoolManager::woodPool, &ObjectPoolManager::juwelPool, &ObjectPoolManager::effectPool,
          &ObjectPoolManager::selectPool, &ObjectPoolManager::heartScorePool,
          &ObjectPoolManager::heartTapPool, &ObjectPoolManager::heartSecondPool,
          &ObjectPoolManager::selectAnimalPool, &ObjectPoolManager::AnimalNotePool,
          &ObjectPoolManager::AnimalNoteRestPool, &ObjectPoolManager::noteSkillPool})
        (this->*pool).Dispose();
    // Frees the place, so that the next owner to wake becomes the live one.
    singleton = {};
}

void ObjectPoolManager::describe(qe::TypeBuilder<ObjectPoolManager>& t) {
    t.field("poolingObj", &ObjectPoolManager::poolingObj, true);
    // Start reads the same rows, so a template field and the pool it feeds cannot drift apart.
    for (const PoolSpec& row : pools()) t.field(row.templateName, row.templ, true);
}
QE_COMPONENT(ObjectPoolManager);
