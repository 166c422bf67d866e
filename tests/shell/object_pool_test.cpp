// The effects pool: reuse last in first out, records by identity, recycling
// of foreign objects, the bulk operations, and copies destroyed behind the
// pool's back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/game_object.h"
#include "engine/template_loader.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/object_pool.h"

namespace {

using game::ObjectPool;

// Records where its object stood when it was enabled.
class EnableProbe : public engine::Component {
public:
    static constexpr const char* kTypeName = "EnableProbe";
    // Takes the world position at the moment of enabling, so a test can tell whether the pool had
    // placed the copy before switching it on.
    void OnEnable() override {
        ++enables;
        seenAt = transform().position();
    }
    int enables = 0;
    engine::Vec3 seenAt{};
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // The active flag is set on the template itself because a newly made copy inherits it: pass
    // false to get copies that come out inactive.
    engine::GameObject* Template(const char* name, bool active = true) {
        engine::GameObject* t = world.CreateTemplateObject(name);
        t->AddComponent<EnableProbe>();
        t->SetActive(active);
        return t;
    }
    engine::World world;
};

TEST_F(ObjectPoolTest, RecycledCopyIsReusedActiveAtTheNewPlaceLastInFirstOut) {
    engine::GameObject* fx = Template("Fx");
    engine::GameObject* holder = world.CreateObject("Holder");
    // Moved off the origin so that local and world positions differ: local (0, 1, 0) under this
    // holder is (10, 1, 0) in the world.
    holder->transform().SetPosition({10, 0, 0});

    engine::GameObject* a = ObjectPool::Spawn(fx, engine::Vec3{1, 2, 0});
    engine::GameObject* b = ObjectPool::Spawn(fx, engine::Vec3{3, 4, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    // The probe saw the spawn position, so the copy is placed before OnEnable runs. Effects that
    // read their position on enabling depend on that order.
    EXPECT_EQ(a->GetComponent<EnableProbe>()->seenAt, (engine::Vec3{1, 2, 0}));
    EXPECT_TRUE(ObjectPool::IsSpawned(a));
    EXPECT_EQ(ObjectPool::CountSpawned(fx), 2);

    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    EXPECT_FALSE(ObjectPool::IsSpawned(a));
    EXPECT_EQ(ObjectPool::CountPooled(fx), 2);
    EXPECT_FALSE(a->activeSelf());
    // Idle copies are parked under the pool's own object, which also takes them out of whatever
    // parent they had while in play.
    EXPECT_EQ(a->parent(), &ObjectPool::instance()->gameObject());

    // b went back last, so it comes out first, under the new parent.
    engine::GameObject* again = ObjectPool::Spawn(fx, holder, engine::Vec3{0, 1, 0}, engine::Quat::Identity());
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->parent(), holder);
    EXPECT_EQ(again->transform().localPosition(), (engine::Vec3{0, 1, 0}));
    // 10 + 0 and 0 + 1: parent and local position were both in place before the copy was enabled
    // again. Enabling it first would have recorded the place it was parked at.
    EXPECT_EQ(again->GetComponent<EnableProbe>()->seenAt, (engine::Vec3{10, 1, 0}));
    // Only a is left on the stack, so this spawn empties it. The two spawned copies counted below
    // are the same two objects as at the start.
    EXPECT_EQ(ObjectPool::Spawn(fx), a);
    EXPECT_EQ(ObjectPool::CountPooled(fx), 0);
    EXPECT_EQ(ObjectPool::CountSpawned(fx), 2);
}

TEST_F(ObjectPoolTest, NewCopyKeepsTheTemplatesActiveFlagAndComponentFormFindsItsComponent) {
    engine::GameObject* off = Template("Off", false);
    engine::GameObject* copy = ObjectPool::Spawn(off, engine::Vec3{5, 0, 0});
    ASSERT_NE(copy, nullptr);
    // An inactive copy still counts as spawned: IsSpawned goes by the pool's record, not by the
    // active flag.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), (engine::Vec3{5, 0, 0}));
    EXPECT_TRUE(ObjectPool::IsSpawned(copy));

    EnableProbe* probe = Template("On")->GetComponent<EnableProbe>();
    EnableProbe* spawned = ObjectPool::Spawn(probe, engine::Vec3{0, 0, 0});
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, probe);
    // A fresh copy is enabled exactly once. A second count would mean it was switched off and on
    // again while being placed.
    EXPECT_EQ(spawned->enables, 1);
    // No template gives no copy. The cast is needed to give the null a type that picks the game
    // object form over the component form.
    EXPECT_EQ(ObjectPool::Spawn(static_cast<engine::GameObject*>(nullptr)), nullptr);
}

TEST_F(ObjectPoolTest, RecyclingAnObjectThePoolDidNotHandOutDestroysIt) {
    engine::GameObject* stranger = world.CreateObject("Stranger");
    // The handle is taken while the object is alive, since the raw pointer must not be used once
    // the destroy has gone through. A handle to a destroyed object reads as null.
    engine::ObjectHandle h = stranger->handle();
    ObjectPool::Recycle(stranger);
    world.FlushDestroys();
    EXPECT_EQ(h.Get(), nullptr);
    // The stranger was destroyed and not kept: pooling it would leave a copy that belongs to no
    // template.
    EXPECT_EQ(ObjectPool::CountAllPooled(), 0);
}

TEST_F(ObjectPoolTest, RecycleAllAndDestroyAllWorkPerTemplate) {
    engine::GameObject* t1 = Template("T1");
    engine::GameObject* t2 = Template("T2");
    std::vector<engine::GameObject*> copies = {ObjectPool::Spawn(t1), ObjectPool::Spawn(t1), ObjectPool::Spawn(t2)};
    // Without an argument this takes back the copies of both templates, two of T1 and one of T2.
    ObjectPool::RecycleAll();
    engine::GameObject& poolObject = ObjectPool::instance()->gameObject();
    for (engine::GameObject* c : copies) {
        EXPECT_FALSE(ObjectPool::IsSpawned(c));
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->parent(), &poolObject);
    }
    EXPECT_EQ(ObjectPool::CountAllPooled(), 3);

    // One of T1 back in play, one pooled; T2 pooled.
    engine::GameObject* inPlay = ObjectPool::Spawn(t1);
    // inPlay is one of these two objects, because the spawn reused a pooled copy. The two handles
    // therefore cover both a spawned and a pooled T1, and they must be taken before DestroyAll.
    std::vector<engine::ObjectHandle> t1Copies = {copies[0]->handle(), copies[1]->handle()};
    ObjectPool::DestroyAll(t1);
    world.FlushDestroys();
    for (auto& h : t1Copies) EXPECT_EQ(h.Get(), nullptr);
    (void)inPlay;
    EXPECT_EQ(ObjectPool::CountSpawned(t1), 0);
    EXPECT_EQ(ObjectPool::CountPooled(t1), 0);
    EXPECT_EQ(ObjectPool::CountPooled(t2), 1);
    // T2's copy can still be reached through its raw pointer because destroying T1's copies leaves
    // other templates alone.
    EXPECT_NE(copies[2]->handle().Get(), nullptr);
}

TEST_F(ObjectPoolTest, GetPooledListsTopOfTheStackFirstAndAppendsOnlyWhenAsked) {
    engine::GameObject* t = Template("T");
    engine::GameObject* a = ObjectPool::Spawn(t);
    engine::GameObject* b = ObjectPool::Spawn(t);
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    engine::GameObject* other = world.CreateObject("Other");
    // The unrelated entry shows what happens to the caller's list: with false it is dropped, with
    // true it stays in front of the pooled copies.
    std::vector<engine::GameObject*> list = {other};
    ObjectPool::GetPooled(t, list, false);
    EXPECT_EQ(list, (std::vector<engine::GameObject*>{b, a}));
    list = {other};
    ObjectPool::GetPooled(t, list, true);
    EXPECT_EQ(list, (std::vector<engine::GameObject*>{other, b, a}));
    EXPECT_EQ(ObjectPool::GetPooled(t), (std::vector<engine::GameObject*>{b, a}));
    // This takes b off the top of the stack. a stays pooled, so c is the one spawned copy listed.
    engine::GameObject* c = ObjectPool::Spawn(t);
    EXPECT_EQ(ObjectPool::GetSpawned(t), (std::vector<engine::GameObject*>{c}));
}

TEST_F(ObjectPoolTest, CopiesDestroyedBehindThePoolsBackAreForgotten) {
    engine::GameObject* t = Template("T");
    // A pooled copy destroyed by other code: the next spawn makes a new one.
    engine::GameObject* pooled = ObjectPool::Spawn(t);
    ObjectPool::Recycle(pooled);
    // The pool is not told about this destroy, so its stack still has an entry for a dead object.
    // Spawn has to pass over such entries instead of returning them.
    world.DestroyImmediate(pooled);
    engine::GameObject* fresh = ObjectPool::Spawn(t);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(ObjectPool::CountPooled(t), 0);

    // A spawned copy destroyed by other code no longer counts, and recycling
    // it changes nothing; an object that later takes its slot is a stranger.
    engine::ObjectHandle gone = fresh->handle();
    // The same again for a copy that is out: its record must stop counting although Recycle was
    // never called.
    world.DestroyImmediate(fresh);
    EXPECT_EQ(ObjectPool::CountSpawned(t), 0);
    engine::GameObject* newcomer = world.CreateObject("Newcomer");
    EXPECT_FALSE(ObjectPool::IsSpawned(newcomer));
    // The old handle stays null even if the newcomer sits in the same slot, which is why records
    // have to go by identity and not by place.
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(ObjectPool::CountAllPooled(), 0);
}

TEST_F(ObjectPoolTest, InstanceIsTheScenesPoolOrANewOneAndALaterPoolTakesOver) {
    // No pool exists in this scene yet, so the first call makes one, and further calls return the
    // same one.
    ObjectPool* made = ObjectPool::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "ObjectPool");
    EXPECT_EQ(ObjectPool::instance(), made);
    // The newest pool takes over, the reverse of ObjectPoolManager, where the first one stays
    // current. A pointer kept from instance() can therefore fall out of date.
    ObjectPool* later = world.CreateObject("Effects")->AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::instance(), later);
    world.DestroyImmediate(&later->gameObject());
    // The record is gone with it; the first pool still in the scene is found.
    EXPECT_EQ(ObjectPool::instance(), made);
}

TEST_F(ObjectPoolTest, SpawnsFromALoadedTemplateAtAWorldPosition) {
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    engine::TemplateLoader loader(world, registry);
    engine::GameObject* fx = loader.LoadTemplate(R"({"name": "Spark", "children": [{"name": "Glow"}]})",
                                                 "templates/Spark.json");
    ASSERT_NE(fx, nullptr);
    engine::GameObject* copy = ObjectPool::SpawnFromPool(fx, {1.5f, -2, 0});
    ASSERT_NE(copy, nullptr);
    // The copy of a template is an ordinary scene object, active and without a parent, and its
    // children are copied with it.
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), (engine::Vec3{1.5f, -2, 0}));
    EXPECT_NE(copy->Find("Glow"), nullptr);
}

}  // namespace
