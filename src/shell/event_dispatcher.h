#pragma once
// The scene-wide publish/subscribe hub. Components register callbacks under an
// EventId and others post the id with a payload without knowing who listens.
//
// Every callback belongs to an owner component and is held by a weak handle
// to it: a callback whose owner is gone is passed over and dropped, so no
// listener has to unregister itself when it dies. A posting calls a snapshot
// of the chain, so callbacks may register, remove or destroy listeners (their
// own owner included) while they run; registrations take effect from the next
// posting, and a listener whose owner dies mid-posting is not called.
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "shell/event_id.h"

namespace game {

class EventDispatcher : public engine::Component {
public:
    static constexpr const char* kTypeName = "EventDispatcher";
    static constexpr const char* kObjectName = "Singleton - EventDispatcher";

    using Callback = std::function<void(const EventPayload&)>;
    using GamePlayCallback = std::function<void()>;

    // Which handler of its owner a callback is: two registrations of the same
    // owner's same member function are the same callback, for removal.
    struct HandlerKey {
        const std::type_info* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const HandlerKey& o) const {
            return (type == o.type || (type && o.type && *type == *o.type)) && bytes == o.bytes;
        }
    };
    template <class C>
    static HandlerKey KeyOf(void (C::*handler)(const EventPayload&)) {
        static_assert(sizeof(handler) <= sizeof(HandlerKey::bytes));
        HandlerKey k;
        k.type = &typeid(C);
        std::memcpy(k.bytes.data(), &handler, sizeof(handler));
        return k;
    }

    // The current dispatcher; made on an object of its own when there is none.
    static EventDispatcher& Instance();
    // Never makes one.
    static bool HasInstance();

    template <class C>
    void RegisterListener(EventId id, C& owner, void (C::*handler)(const EventPayload&)) {
        engine::Handle<C> h = owner.template HandleAs<C>();
        RegisterKeyed(id, owner, KeyOf(handler), [h, handler](const EventPayload& p) {
            if (C* c = h.Get()) (c->*handler)(p);
        });
    }
    // A callback without a handler identity: it leaves only with its owner
    // (or ClearAllListener).
    void RegisterListener(EventId id, engine::Component& owner, Callback callback);

    // Takes out the latest registration of that owner's handler, if any.
    template <class C>
    void RemoveListener(EventId id, C& owner, void (C::*handler)(const EventPayload&)) {
        RemoveKeyed(id, owner, KeyOf(handler));
    }

    void PostEvent(EventId id, const EventPayload& payload = {});

    void RegisterGamePlay(engine::Component& owner, GamePlayCallback callback);
    void PostEventGamePlay();

    // Drops every keyed chain; the game-play callbacks stay.
    void ClearAllListener();

    // Inspection.
    bool HasChain(EventId id) const { return listeners_.count(int32_t(id)) != 0; }
    size_t ListenerCount(EventId id) const;
    size_t gamePlayListenerCount() const { return gamePlayListeners_.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    struct Listener {
        engine::Handle<engine::Component> owner;
        HandlerKey key;
        bool keyed = false;
        std::shared_ptr<const Callback> callback;
    };
    struct GamePlayListener {
        engine::Handle<engine::Component> owner;
        std::shared_ptr<const GamePlayCallback> callback;
    };

    void RegisterKeyed(EventId id, engine::Component& owner, HandlerKey key, Callback callback);
    void RemoveKeyed(EventId id, engine::Component& owner, HandlerKey key);
    static void Prune(std::vector<Listener>& chain);

    std::map<int32_t, std::vector<Listener>> listeners_;
    std::vector<GamePlayListener> gamePlayListeners_;
    // One snapshot per nesting level of postings, kept for reuse so a posting
    // allocates nothing once warm. A deque keeps outer snapshots in place when
    // a nested posting adds a level.
    std::deque<std::vector<Listener>> snapshots_;
    std::deque<std::vector<GamePlayListener>> gamePlaySnapshots_;
    size_t depth_ = 0;
    size_t gamePlayDepth_ = 0;
};

}  // namespace game
