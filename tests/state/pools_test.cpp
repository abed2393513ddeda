/*
 * Checks how ObjectPoolManager fills, hands out, takes back and destroys its pooled effects. The
 * fixture builds the parent objects by name, gives the owner one template for each row of pools()
 * and steps the world once, which fills the pools. From then on PopObject hands out an active
 * object and Dispose returns it, inactive, to its own pool. The tests watch the pool counts and
 * also the world's object count, which tells destroyed objects from merely returned ones.
 */
#include "state/pools.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/world.h"
#include "state/effects.h"

namespace {

constexpr float kFrame = 1.0f / 50;

// A field with the fixed parents of the pooled effects, a template for every
// pool (kept under an inactive holder, as a scene keeps them) and one owner.
class PoolField : public ::testing::Test {
  protected:
    void SetUp() override {
        world.createScene("test");
        qe::GameObject* canvas = world.create("Canvas");
        world.create("AniData", canvas);
        qe::GameObject* bar = world.create("HeartBar", canvas);
        world.create("heartEffectTR", bar);
        world.create("heartEffectTR_2", bar);
        world.create("indianProduct");
        pooling = world.create("pooling");
        templates = world.create("templates");
        templates->setActive(false);
        owner = makeOwner("poolOwner");
        // Parents and templates have to be in place before this step, since the owner fills its
        // pools during it.
        world.step(kFrame);
    }

    ObjectPoolManager* makeOwner(const std::string& name) {
        auto* m = world.create(name)->add<ObjectPoolManager>();
        m->poolingObj = pooling;
        // A row added to pools() gets its template here by itself, but the counts below must be
        // changed to match.
        for (const ObjectPoolManager::PoolSpec& row : ObjectPoolManager::pools())
            m->*row.templ = templateFor(row);
        return m;
    }

    qe::GameObject* templateFor(const ObjectPoolManager::PoolSpec& row) {
        qe::GameObject* t = world.create(std::string(row.name) + "Item", templates);
        t->setLocalPosition(kTemplatePos);
        // Picks out heartScorePool, heartTapPool and heartSecondPool, whose items show a number
        // and need a label. The prefix is case-sensitive and leaves out clickHeartPool.
        if (std::string(row.name).starts_with("heart") && std::string(row.name) != "heartPool") {
            auto* h = t->add<heartScoreManager>();
            h->scoreText = world.create("text", t)->add<qe::Label>();
        } else {
            t->add<DestroyObject>();
        }
        return t;
    }

    // Returns a reference, as the tests change the owner's own pool. An unknown name throws, so a
    // misspelt one cannot pass for an empty pool.
    ObjectPoolManager::Pool& pool(const char* name) {
        for (const ObjectPoolManager::PoolSpec& row : ObjectPoolManager::pools())
            if (std::string(row.name) == name) return owner->*row.pool;
        throw std::invalid_argument(name);
    }

    // Nonzero and different on each axis, so a lost placement or a z flattened to 0 shows up.
    static constexpr qe::Vec3 kTemplatePos{3, 4, 5};
    // The items of the three heart-number pools carry a text child.
    static constexpr size_t kHeartNumberPools = 3;
    // 145 items plus a text child for each of the five items in three pools: 145 + 15 = 160.
    static constexpr size_t kPooledObjects = 145 + kHeartNumberPools * 5;
    static constexpr size_t kTemplateObjects = ObjectPoolManager::kPoolCount + kHeartNumberPools;
    qe::World world;
    qe::GameObject* pooling = nullptr;
    qe::GameObject* templates = nullptr;
    ObjectPoolManager* owner = nullptr;
};

TEST_F(PoolField, StartFillsEveryPoolWithOneBatchOfInactiveObjectsUnderItsParent) {
    struct Case {
        const char* pool;
        size_t batch;
        const char* parent;
        bool flatDepth;
        bool noteScale;
    };
    const Case cases[] = {
        {"clickHeartPool", 5, "AniData", false, false},
        {"clickMusicPool", 5, "AniData", false, false},
        {"heartScorePool", 5, "heartEffectTR", false, false},
        {"heartTapPool", 5, "heartEffectTR_2", true, false},
        {"heartSecondPool", 5, "heartEffectTR_2", true, false},
        {"touchPool", 20, "pooling", false, false},
        {"heartPool", 20, "pooling", false, false},
        {"cloverPool", 20, "pooling", false, false},
        {"woodPool", 10, "pooling", false, false},
        {"juwelPool", 10, "pooling", false, false},
        {"effectPool", 10, "pooling", false, false},
        {"selectPool", 10, "pooling", false, false},
        {"selectAnimalPool", 5, "pooling", false, false},
        {"AnimalNotePool", 5, "pooling", false, true},
        {"AnimalNoteRestPool", 5, "pooling", false, true},
        {"noteSkillPool", 5, "indianProduct", false, false},
    };
    size_t total = 0;
    std::set<qe::GameObject*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        ObjectPoolManager::Pool& p = pool(c.pool);
        ASSERT_EQ(p.freeCount(), c.batch);
        EXPECT_EQ(p.inUseCount(), 0u);
        total += p.size();
        // Pops exactly one batch and returns nothing; one pop more would grow the pool and spoil
        // the size check below.
        for (size_t i = 0; i < c.batch; ++i) {
            PoolableObject* item = p.PopObject();
            ASSERT_NE(item, nullptr);
            qe::GameObject& o = item->gameObject();
            EXPECT_TRUE(seen.insert(&o).second) << "an object belongs to one pool";
            EXPECT_EQ(item->pool(), &p);
            ASSERT_NE(o.parent(), nullptr);
            EXPECT_EQ(o.parent()->name, c.parent);
            // Every parent sits at the origin, so the kept world placement is the template's.
            const qe::Vec3 wanted{kTemplatePos.x, kTemplatePos.y, c.flatDepth ? 0.0f : kTemplatePos.z};
            EXPECT_EQ(o.localPosition(), wanted);
            EXPECT_EQ(o.localScale(), c.noteScale ? qe::Vec3(0.37f, 0.22f, 0.3f) : qe::Vec3(1));
        }
        EXPECT_EQ(p.size(), c.batch) << "popping a full batch makes nothing new";
    }
    EXPECT_EQ(total, 145u);
}

TEST_F(PoolField, AnEmptyPoolGrowsByABatchAndTheLastReturnedIsTakenFirst) {
    ObjectPoolManager::Pool& p = pool("heartScorePool");
    std::vector<PoolableObject*> taken;
    taken.reserve(6);
    // Five pops use up the first batch. The sixth adds five, which leaves 6 in use and 4 free.
    for (int i = 0; i < 6; ++i) taken.push_back(p.PopObject());
    EXPECT_EQ(p.size(), 10u) << "the sixth pop made five more";
    EXPECT_EQ(p.inUseCount(), 6u);
    for (PoolableObject* o : taken) EXPECT_TRUE(o->gameObject().activeSelf());

    // These two land on top of the four free objects, number 4 last, so the next pops give 4 and
    // then 2.
    taken[2]->Dispose();
    taken[4]->Dispose();
    EXPECT_FALSE(taken[2]->gameObject().activeSelf());
    EXPECT_EQ(p.PopObject(), taken[4]);
    EXPECT_EQ(p.PopObject(), taken[2]);
    EXPECT_EQ(p.inUseCount(), 6u);
    EXPECT_EQ(p.size(), 10u) << "a pool keeps its largest size";
}

TEST_F(PoolField, AnObjectReturnedTwiceIsReturnedOnce) {
    ObjectPoolManager::Pool& p = pool("selectPool");
    PoolableObject* a = p.PopObject();
    a->Dispose();
    a->Dispose();
    // A second return counted again would make 11 here and could hand the same object to both pops
    // below.
    EXPECT_EQ(p.freeCount(), 10u);
    PoolableObject* first = p.PopObject();
    PoolableObject* second = p.PopObject();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a) << "the object must not be handed out twice";
    EXPECT_TRUE(a->gameObject().activeSelf());

    // Nor may an object of another pool land on this one.
    PoolableObject* stranger = pool("touchPool").PopObject();
    p.PushObject(stranger);
    // The refused object changes nothing: first and second are still in use, and the stranger
    // stays active for its own pool.
    EXPECT_EQ(p.inUseCount(), 2u);
    EXPECT_TRUE(stranger->gameObject().activeSelf());
}

TEST_F(PoolField, DisposeDestroysEveryObjectOfAPoolIncludingThoseInUse) {
    // A default-made pool has no way to make objects, yet it must accept Dispose and answer a pop
    // with null.
    ObjectPoolManager::Pool placeholder;
    placeholder.Dispose();
    EXPECT_EQ(placeholder.PopObject(), nullptr) << "a placeholder pool makes nothing";

    ObjectPoolManager::Pool& p = pool("effectPool");
    std::vector<qe::ObjRef> objects;
    objects.reserve(3);
    for (int i = 0; i < 3; ++i) objects.push_back(&p.PopObject()->gameObject());
    // These rounds put back what they take, leaving 7 free beside the 3 in use, so Dispose meets
    // both kinds.
    for (int i = 0; i < 2; ++i) p.PopObject()->Dispose();
    const size_t before = world.objectCount();
    p.Dispose();
    EXPECT_EQ(p.size(), 0u);
    // The pool's size drops at once; the world's count is read after a step, which lets the
    // destruction take effect.
    world.step(kFrame);
    EXPECT_EQ(world.objectCount(), before - 10);
    for (const qe::ObjRef& o : objects) EXPECT_FALSE(o);
}

TEST_F(PoolField, DestroyingTheOwnerDisposesItsPoolsAndLetsGo) {
    const size_t before = world.objectCount();
    PoolableObject* inUse = pool("heartScorePool").PopObject();
    qe::ObjRef inUseObject = &inUse->gameObject();
    world.destroy(&owner->gameObject());
    world.step(kFrame);
    // The 160 pooled objects and the owner itself make 161 fewer; templates and parents stay.
    EXPECT_EQ(world.objectCount(), before - kPooledObjects - 1);
    EXPECT_FALSE(inUseObject);
    EXPECT_EQ(ObjectPoolManager::GetInstance(), nullptr);
}

TEST_F(PoolField, ASecondOwnerRemovesItselfAndLeavesTheFirstReachable) {
    EXPECT_EQ(ObjectPoolManager::GetInstance(), owner);
    const size_t before = world.objectCount();
    ObjectPoolManager* second = makeOwner("secondOwner");
    // The second owner is gone after the steps below, so the test keeps a reference it can still
    // ask and does not touch the raw pointer again.
    qe::ObjRef secondObject = &second->gameObject();
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(ObjectPoolManager::GetInstance(), owner);
    // The second owner's templates stay; none of the first owner's pooled objects went with it.
    EXPECT_EQ(world.objectCount(), before + kTemplateObjects);
    EXPECT_EQ(pool("heartScorePool").size(), 5u);
    EXPECT_NE(pool("heartScorePool").PopObject(), nullptr);
}

TEST_F(PoolField, AMissingParentIsReportedAndMakesNothing) {
    qe::ObjRef bar = world.find("Canvas/HeartBar");
    // Switching off HeartBar also takes heartEffectTR_2 beneath it out of the active objects. The
    // five items made at the start still come out; the sixth pop needs new ones, gets null and
    // leaves the size at 5.
    bar->setActive(false);  // the path is looked up among active objects when the pool grows
    ObjectPoolManager::Pool& p = pool("heartTapPool");
    for (int i = 0; i < 5; ++i) ASSERT_NE(p.PopObject(), nullptr);
    EXPECT_EQ(p.PopObject(), nullptr);
    EXPECT_EQ(p.size(), 5u);
}

}  // namespace
