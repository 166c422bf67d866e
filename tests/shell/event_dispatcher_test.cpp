/*
 * Pins down the order and lifetime rules of the event dispatcher: who is called, in what order,
 * and what happens when listeners or the dispatcher change during a posting. Small listener
 * components write their names into one shared list, and the tests compare that list with the
 * expected sequence. A posting works on a snapshot of the registrations, while the life of each
 * owner is checked at the moment of its call. Several tests rest on that difference.
 */
#include "shell/event_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/event_shortcuts.h"

namespace {

using game::BulletKind;
using game::EventDispatcher;
using game::EventId;
using game::EventPayload;
using game::EventShortcuts;

// A listener with a named member handler that logs who was called.
class Ear : public engine::Component {
public:
    static constexpr const char* kTypeName = "Ear";
    std::string name;
    // Shared by the listeners of a test, so the order between different listeners can be seen.
    // Left null, calls are still recorded in payloads.
    std::vector<std::string>* calls = nullptr;
    std::vector<EventPayload> payloads;
    void OnEvent(const EventPayload& p) {
        payloads.push_back(p);
        if (calls) calls->push_back(name);
    }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // The world owns the component through its object, so the returned pointer is good until that
    // object is destroyed.
    Ear* MakeEar(const std::string& name) {
        auto* e = world.CreateObject(name)->AddComponent<Ear>();
        e->name = name;
        e->calls = &calls;
        return e;
    }
    engine::World world;
    std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, CallsInRegistrationOrderAndRemovesTheLatestRegistration) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    d.RegisterListener(EventId::Disable, *a, &Ear::OnEvent);
    d.RegisterListener(EventId::Disable, *b, &Ear::OnEvent);
    d.RegisterListener(EventId::Disable, *a, &Ear::OnEvent);
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));
    calls.clear();
    // A is registered twice, around B. Taking away the latest one turns A, B, A into A, B;
    // removing the earliest would have left B, A.
    d.RemoveListener(EventId::Disable, *a, &Ear::OnEvent);
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    // Removing what is not there changes nothing.
    d.RemoveListener(EventId::Coin, *a, &Ear::OnEvent);
    calls.clear();
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventDispatcherTest, AnEmptiedChainIsDroppedAtTheNextPostingAndStartsAfresh) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    d.RegisterListener(EventId::Coin, *a, &Ear::OnEvent);
    d.RemoveListener(EventId::Coin, *a, &Ear::OnEvent);
    // Removing the last listener leaves an empty chain behind. The next posting of that event
    // drops it, which is why HasChain changes its answer without another removal.
    EXPECT_TRUE(d.HasChain(EventId::Coin));
    d.PostEvent(EventId::Coin);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(d.HasChain(EventId::Coin));
    d.RegisterListener(EventId::Coin, *a, &Ear::OnEvent);
    d.PostEvent(EventId::Coin);
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    d.PostEvent(EventId::Music);  // nobody listens: nothing happens
}

TEST_F(EventDispatcherTest, PayloadsArriveAsGiven) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    d.RegisterListener(EventId::Bullet, *a, &Ear::OnEvent);
    d.PostEvent(EventId::Bullet, BulletKind::Power);
    // A zero is a payload of its own and must not be confused with a posting that carries none,
    // which arrives as monostate.
    d.PostEvent(EventId::Bullet, int32_t(0));
    d.PostEvent(EventId::Bullet);
    ASSERT_EQ(a->payloads.size(), 3u);
    EXPECT_EQ(a->payloads[0], EventPayload(BulletKind::Power));
    EXPECT_EQ(a->payloads[1], EventPayload(int32_t(0)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a->payloads[2]));
}

TEST_F(EventDispatcherTest, RegistrationsDuringAPostingWaitForTheNextOne) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    Ear* late = MakeEar("late");
    bool added = false;
    // A callback given as a lambda is still tied to an owner, here A. The flag limits it to one
    // registration, so the second posting does not add another one.
    d.RegisterListener(EventId::Disable, *a, [&](const EventPayload&) {
        calls.push_back("A");
        if (!added) d.RegisterListener(EventId::Disable, *late, &Ear::OnEvent);
        added = true;
    });
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    d.PostEvent(EventId::Disable);
    // The list is not cleared between the postings: the first gives A, the second gives A and then
    // late.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A", "late"}));
}

TEST_F(EventDispatcherTest, DeadOwnersArePassedOverAndPruned) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    Ear* c = MakeEar("C");
    d.RegisterListener(EventId::Disable, *a, &Ear::OnEvent);
    d.RegisterListener(EventId::Disable, *b, &Ear::OnEvent);
    d.RegisterListener(EventId::Disable, *c, &Ear::OnEvent);
    // Destroy takes effect at FlushDestroys. The count is already 2 before the next posting, so
    // dead owners are left out of it without a posting to clean them up.
    world.Destroy(&b->gameObject());
    world.FlushDestroys();
    EXPECT_EQ(d.ListenerCount(EventId::Disable), 2u);
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
}

TEST_F(EventDispatcherTest, ListenersDyingDuringAPostingAreNotCalled) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* killer = MakeEar("killer");
    Ear* victim = MakeEar("victim");
    Ear* last = MakeEar("last");
    // Taken beforehand, so the callback needs no access to the victim component when it destroys
    // the object.
    engine::GameObject* victimObject = &victim->gameObject();
    d.RegisterListener(EventId::BulletEnemy, *killer, [&](const EventPayload&) {
        calls.push_back("killer");
        world.DestroyImmediate(victimObject);
    });
    d.RegisterListener(EventId::BulletEnemy, *victim, &Ear::OnEvent);
    d.RegisterListener(EventId::BulletEnemy, *last, &Ear::OnEvent);
    // The victim is in the snapshot but its owner is dead when its turn comes, so it is passed
    // over. The posting goes on to the next listener and does not stop at the gap.
    d.PostEvent(EventId::BulletEnemy);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "last"}));
    // A listener removing itself mid-posting still gets this posting.
    calls.clear();
    // Removal differs from death: the owner is still alive, so the registration removed here stays
    // in the running snapshot and is called once more. A later posting would not reach it.
    d.RegisterListener(EventId::Coin, *last, [&](const EventPayload&) {
        calls.push_back("first");
        d.RemoveListener(EventId::Coin, *last, &Ear::OnEvent);
    });
    d.RegisterListener(EventId::Coin, *last, &Ear::OnEvent);
    d.PostEvent(EventId::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

TEST_F(EventDispatcherTest, APostingInsideAPostingKeepsBothSnapshots) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    // The inner posting runs to its end before the outer one continues. The list therefore reads
    // outer, then B for Coin, then B for Disable.
    d.RegisterListener(EventId::Disable, *a, [&](const EventPayload&) {
        calls.push_back("outer");
        d.PostEvent(EventId::Coin);
    });
    d.RegisterListener(EventId::Coin, *b, &Ear::OnEvent);
    d.RegisterListener(EventId::Disable, *b, &Ear::OnEvent);
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "B", "B"}));
}

TEST_F(EventDispatcherTest, AFailingCallbackEndsThePostingAndLeavesTheChains) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    d.RegisterListener(EventId::Disable, *a, [](const EventPayload&) { throw std::runtime_error("boom"); });
    d.RegisterListener(EventId::Disable, *b, &Ear::OnEvent);
    // The exception passes through PostEvent to the caller and B, next in line, is not called.
    // Both registrations remain, so the failing listener would run again at the next posting.
    EXPECT_THROW(d.PostEvent(EventId::Disable), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d.ListenerCount(EventId::Disable), 2u);
}

TEST_F(EventDispatcherTest, ASecondDispatcherRemovesItselfAndTheFirstKeepsItsListeners) {
    EventDispatcher& first = EventDispatcher::Instance();
    EXPECT_EQ(first.gameObject().name(), "Singleton - EventDispatcher");
    Ear* a = MakeEar("A");
    first.RegisterListener(EventId::Coin, *a, &Ear::OnEvent);
    engine::GameObject* other = world.CreateObject("Other");
    // The newcomer takes its whole object with it, so Other can no longer be found after the
    // flush. The first instance stays in place, and a posting through the shortcuts still reaches
    // A.
    other->AddComponent<EventDispatcher>();
    world.FlushDestroys();
    EXPECT_EQ(world.FindByName("Other"), nullptr);
    EXPECT_EQ(&EventDispatcher::Instance(), &first);
    EventShortcuts::PostEvent(*a, EventId::Coin);
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
}

TEST_F(EventDispatcherTest, AfterTheDispatcherGoesTheNextOneStartsEmpty) {
    EventDispatcher& first = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    EventShortcuts::RegisterListener(*a, EventId::Coin, &Ear::OnEvent);
    world.Destroy(&first.gameObject());
    world.FlushDestroys();
    EXPECT_FALSE(EventDispatcher::HasInstance());
    // Instance makes a new dispatcher when there is none. Registrations belonged to the old one,
    // so A is not called although it is still alive and never removed itself.
    EventDispatcher& second = EventDispatcher::Instance();
    EXPECT_EQ(second.gameObject().name(), "Singleton - EventDispatcher");
    EXPECT_FALSE(second.HasChain(EventId::Coin));
    second.PostEvent(EventId::Coin);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, ClearAllListenerKeepsTheGamePlayCallbacks) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    int games = 0;
    d.RegisterListener(EventId::Coin, *a, &Ear::OnEvent);
    d.RegisterGamePlay(*a, [&] { ++games; });
    d.RegisterGamePlay(*a, [&] { ++games; });
    // Clears the event chains but not the game-play callbacks, which are kept apart. The same
    // owner may hold several of these, and both run, giving 2.
    d.ClearAllListener();
    d.PostEvent(EventId::Coin);
    d.PostEventGamePlay();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(games, 2);
    // Game-play callbacks go with their owner too.
    world.DestroyImmediate(&a->gameObject());
    // With the owner destroyed neither callback runs, so the counter stays at 2, and no
    // registration is left after this posting.
    d.PostEventGamePlay();
    EXPECT_EQ(games, 2);
    EXPECT_EQ(d.gamePlayListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ADispatcherDestroyedByItsOwnListenerEndsThePostingSafely) {
    EventDispatcher& d = EventDispatcher::Instance();
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    d.RegisterListener(EventId::Disable, *a, [&](const EventPayload&) {
        calls.push_back("A");
        // Destroys the dispatcher while its own PostEvent is still running. The posting must then
        // end without touching its members, so B is not called even though its owner lives. From
        // here on the reference d is dangling, which is why the final check uses the static
        // HasInstance.
        world.DestroyImmediate(&d.gameObject());
    });
    d.RegisterListener(EventId::Disable, *b, &Ear::OnEvent);
    d.PostEvent(EventId::Disable);
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    EXPECT_FALSE(EventDispatcher::HasInstance());
}

}  // namespace
