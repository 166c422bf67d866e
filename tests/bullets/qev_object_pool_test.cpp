/*
 * Checks how the pool hands out copies of a template, takes them back and forgets them. A copy
 * counts as free once its own active flag is off, so tests release copies with a plain
 * SetActive(false) as well as through ReleaseGameObject. Each template has its own list of copies,
 * and a request reuses a free copy from that list or makes a new one. Destroyed copies leave the
 * list, which the tests check after FlushDestroys has carried the destroy out.
 */
#include "bullets/qev_object_pool.h"

#include "bullet_test_support.h"

using namespace game;
using bullettest::BulletWorld;
using engine::Vec3;

namespace {

class QevObjectPoolTest : public BulletWorld {};

// Notes the position its object has at the moment it is enabled, which shows whether the pool
// placed the copy before switching it on.
struct PoseProbe : engine::Component {
    static constexpr const char* kTypeName = "PoseProbe";
    Vec3 seen{};
    void OnEnable() override { seen = transform().position(); }
};

TEST_F(QevObjectPoolTest, HandsOutTheNewestFreeCopyFirst) {
    QevObjectPool& p = pool();
    engine::GameObject* a = p.GetGameObject(bulletTemplate, {}, {}, false);
    engine::GameObject* b = p.GetGameObject(bulletTemplate, {}, {}, false);
    engine::GameObject* c = p.GetGameObject(bulletTemplate, {}, {}, false);
    ASSERT_EQ(p.templateIds().size(), 1u);
    EXPECT_EQ(a->parent(), &p.gameObject());
    a->SetActive(false);
    b->SetActive(false);
    // Both a and b are free; b was made later and comes back first. c stays active throughout, so
    // it cannot be handed out again.
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), b);
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), a);
    // None free: a new copy.
    engine::GameObject* d = p.GetGameObject(bulletTemplate, {}, {}, false);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    EXPECT_EQ(Pooled().size(), 4u);
    EXPECT_EQ(p.GetActivePooledObjectCount(), 4);
}

TEST_F(QevObjectPoolTest, ForcedRequestsMakeNewCopies) {
    QevObjectPool& p = pool();
    engine::GameObject* a = p.GetGameObject(bulletTemplate, {}, {}, false);
    a->SetActive(false);
    engine::GameObject* forced = p.GetGameObject(bulletTemplate, {}, {}, true);
    // The forced request passes over a although it is free, and leaves it free for the next
    // ordinary request.
    EXPECT_NE(forced, a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), a);
    // Without a template there is nothing to copy, so the result is null.
    EXPECT_EQ(p.GetGameObject(nullptr, {}, {}, false), nullptr);
}

TEST_F(QevObjectPoolTest, DropsDestroyedCopiesAndSkipsHiddenOnes) {
    QevObjectPool& p = pool();
    engine::GameObject* a = p.GetGameObject(bulletTemplate, {}, {}, false);
    engine::GameObject* b = p.GetGameObject(bulletTemplate, {}, {}, false);
    a->SetActive(false);
    b->SetActive(false);
    world.Destroy(b);
    world.FlushDestroys();
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), a);
    // The request also cleared out the entry of the destroyed b, leaving a alone in the list.
    EXPECT_EQ(Pooled().size(), 1u);

    // Own flag on under an inactive parent: neither free nor counted active.
    engine::GameObject* holder = world.CreateObject("Holder");
    a->SetParent(holder);
    holder->SetActive(false);
    EXPECT_EQ(p.GetActivePooledObjectCount(), 0);
    engine::GameObject* next = p.GetGameObject(bulletTemplate, {}, {}, false);
    // Reusing a here would hand out a copy that its user still holds, since its own flag is on and
    // only its parent hides it.
    EXPECT_NE(next, a);
    // Released while its parent was hidden: found again.
    a->SetActive(false);
    next->SetActive(false);
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), next);
}

TEST_F(QevObjectPoolTest, PlacesACopyBeforeItsEnableHooksRun) {
    // Added before the first request, so that the copy made from the template carries the probe
    // too.
    bulletTemplate->AddComponent<PoseProbe>();
    QevObjectPool& p = pool();
    engine::GameObject* a = p.GetGameObject(bulletTemplate, {1, 2, 0}, {}, false);
    EXPECT_EQ(a->GetComponent<PoseProbe>()->seen, (Vec3{1, 2, 0}));
    p.ReleaseGameObject(a, false);
    p.ReleaseGameObject(a, false);  // already free: no change
    EXPECT_FALSE(a->activeSelf());
    engine::GameObject* again = p.GetGameObject(bulletTemplate, {-3, 4, 0}, engine::Quat::Euler(0, 0, 90), false);
    EXPECT_EQ(again, a);
    // A reused copy is moved before it is enabled as well; otherwise the probe would still read
    // the old place, (1, 2, 0).
    EXPECT_EQ(a->GetComponent<PoseProbe>()->seen, (Vec3{-3, 4, 0}));
}

// On waking, asks the pool for a copy of each of these templates.
struct PullsOthers : engine::Component {
    static constexpr const char* kTypeName = "PullsOthers";
    // Static, so a copy sees the same templates without a field having to be carried over from the
    // template. It outlives each world, so the test clears it before and after use to leave no
    // pointers to dead templates.
    static inline std::vector<engine::GameObject*> others;
    void Awake() override {
        for (engine::GameObject* t : others) QevObjectPool::Instance().GetGameObject(t, {}, {}, false);
    }
};

TEST_F(QevObjectPoolTest, ACopyThatFillsOtherListsAsItWakesKeepsItsOwnEntry) {
    // The lists are made while the first copy is still being made, so the
    // pool's own list of lists grows under it.
    PullsOthers::others.clear();
    for (int i = 0; i < 9; ++i) PullsOthers::others.push_back(world.CreateTemplateObject("Other"));
    bulletTemplate->AddComponent<PullsOthers>();
    QevObjectPool& p = pool();
    engine::GameObject* a = p.GetGameObject(bulletTemplate, {}, {}, false);
    ASSERT_NE(a, nullptr);
    // The bullet template and the nine others make ten lists, all present once the outer request
    // returns.
    EXPECT_EQ(p.templateIds().size(), 10u);
    // The outer copy is recorded exactly once in its own list, despite the nine nested requests
    // made while it woke.
    EXPECT_EQ(p.PooledEntryCount(*bulletTemplate), 1u);
    for (engine::GameObject* t : PullsOthers::others) EXPECT_EQ(p.PooledEntryCount(*t), 1u);
    EXPECT_EQ(p.GetActivePooledObjectCount(), 10);
    // Released, each copy is found again in its own list.
    a->SetActive(false);
    engine::GameObject* other = p.PooledObjects(*PullsOthers::others[4]).at(0);
    other->SetActive(false);
    EXPECT_EQ(p.GetGameObject(PullsOthers::others[4], {}, {}, false), other);
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), a);
    PullsOthers::others.clear();
}

TEST_F(QevObjectPoolTest, KeepsTemplatesApart) {
    engine::GameObject* other = world.CreateTemplateObject("Other");
    QevObjectPool& p = pool();
    engine::GameObject* a = p.GetGameObject(bulletTemplate, {}, {}, false);
    a->SetActive(false);
    engine::GameObject* b = p.GetGameObject(other, {}, {}, false);
    // The free bullet copy is no answer to a request for another template.
    EXPECT_NE(b, a);
    EXPECT_EQ(p.templateIds().size(), 2u);
    b->SetActive(false);
    EXPECT_EQ(p.GetGameObject(bulletTemplate, {}, {}, false), a);
    // Passing true destroys the copy instead of freeing it, so its entry is gone after the flush.
    p.ReleaseGameObject(a, true);
    world.FlushDestroys();
    EXPECT_EQ(Pooled().size(), 0u);
}

}  // namespace
