/*
 * Delivers posted events to callbacks held in one chain per id, in the order they were registered,
 * with a separate list for the game-play callbacks. A posting prunes dead owners, copies the chain
 * into the snapshot for its nesting depth and calls from that copy. The dispatcher is reached
 * through one shared record, which creation or Awake fills and OnDestroy empties.
 */
#include "shell/event_dispatcher.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<EventDispatcher>& Current() {
    static SceneSingleton<EventDispatcher> current;
    return current;
}
}  // namespace

EventDispatcher& EventDispatcher::Instance() {
    if (EventDispatcher* d = Current().Get()) return *d;
    engine::GameObject* o = engine::World::Current().CreateObject(kObjectName);
    auto* d = o->AddComponent<EventDispatcher>();
    // Recording it here means the next call finds this dispatcher whether or not its Awake has run
    // yet.
    Current().Set(d);
    return *d;
}

bool EventDispatcher::HasInstance() { return Current().Get() != nullptr; }

void EventDispatcher::Awake() {
    EventDispatcher* current = Current().Get();
    if (current && current != this) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    Current().Set(this);
}

void EventDispatcher::OnDestroy() {
    // A duplicate destroyed by Awake stops here, so the recorded dispatcher keeps its listeners.
    if (!Current().Is(this)) return;
    ClearAllListener();
    Current().Clear();
}

void EventDispatcher::Prune(std::vector<Listener>& chain) {
    std::erase_if(chain, [](const Listener& l) { return !l.owner.Get(); });
}

void EventDispatcher::RegisterKeyed(EventId id, engine::Component& owner, HandlerKey key, Callback callback) {
    auto& chain = listeners_[int32_t(id)];
    Prune(chain);
    // Nothing checks for duplicates: a handler registered twice runs twice per posting. The shared
    // pointer lets snapshots copy a pointer instead of the whole function object.
    chain.push_back({owner.handle(), key, true, std::make_shared<const Callback>(std::move(callback))});
}

void EventDispatcher::RegisterListener(EventId id, engine::Component& owner, Callback callback) {
    auto& chain = listeners_[int32_t(id)];
    Prune(chain);
    chain.push_back({owner.handle(), {}, false, std::make_shared<const Callback>(std::move(callback))});
}

void EventDispatcher::RemoveKeyed(EventId id, engine::Component& owner, HandlerKey key) {
    auto it = listeners_.find(int32_t(id));
    if (it == listeners_.end()) return;
    auto& chain = it->second;
    const engine::Handle<engine::Component> h = owner.handle();
    // Searches from the back and removes one match: with A, B, A registered, removing A leaves A,
    // B. A posting already running still calls the removed handler from its snapshot.
    for (size_t i = chain.size(); i-- > 0;) {
        if (chain[i].keyed && chain[i].owner == h && chain[i].key == key) {
            chain.erase(chain.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

size_t EventDispatcher::ListenerCount(EventId id) const {
    auto it = listeners_.find(int32_t(id));
    if (it == listeners_.end()) return 0;
    // Counts living owners without pruning, so a chain can exist and still count 0.
    return size_t(std::count_if(it->second.begin(), it->second.end(),
                                [](const Listener& l) { return bool(l.owner.Get()); }));
}

void EventDispatcher::PostEvent(EventId id, const EventPayload& payload) {
    auto it = listeners_.find(int32_t(id));
    if (it == listeners_.end()) return;
    Prune(it->second);
    if (it->second.empty()) {
        listeners_.erase(it);
        return;
    }
    // The outermost posting uses slot 0 and one made inside a callback uses slot 1. Depth grows by
    // one at a time, so adding a single slot is enough.
    if (snapshots_.size() <= depth_) snapshots_.emplace_back();
    std::vector<Listener>& snapshot = snapshots_[depth_];
    snapshot.assign(it->second.begin(), it->second.end());
    ++depth_;
    // A callback may destroy this very dispatcher; after that nothing of it
    // may be touched, so the way out checks first.
    const engine::Handle<engine::Component> self = handle();
    // Runs on normal return and when a callback throws, so the depth cannot stay raised. It reads
    // the local handle first because the depth and the snapshot go with the dispatcher. Clearing
    // releases the callbacks but keeps the vector's capacity.
    struct Unwind {
        const engine::Handle<engine::Component>& self;
        EventDispatcher* d;
        std::vector<Listener>& snapshot;
        ~Unwind() {
            if (!self.Get()) return;
            snapshot.clear();
            --d->depth_;
        }
    } unwind{self, this, snapshot};
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (!snapshot[i].owner.Get()) continue;
        // This reference keeps the running function alive even if the call destroys the dispatcher
        // and its snapshots.
        std::shared_ptr<const Callback> keep = snapshot[i].callback;
        (*keep)(payload);
        if (!self.Get()) return;
    }
}

void EventDispatcher::RegisterGamePlay(engine::Component& owner, GamePlayCallback callback) {
    gamePlayListeners_.push_back({owner.handle(), std::make_shared<const GamePlayCallback>(std::move(callback))});
}

void EventDispatcher::PostEventGamePlay() {
    // Dead owners leave this list here and not at registration, so the listener count can include
    // them until the next posting.
    std::erase_if(gamePlayListeners_, [](const GamePlayListener& l) { return !l.owner.Get(); });
    if (gamePlayListeners_.empty()) return;
    if (gamePlaySnapshots_.size() <= gamePlayDepth_) gamePlaySnapshots_.emplace_back();
    std::vector<GamePlayListener>& snapshot = gamePlaySnapshots_[gamePlayDepth_];
    snapshot.assign(gamePlayListeners_.begin(), gamePlayListeners_.end());
    ++gamePlayDepth_;
    const engine::Handle<engine::Component> self = handle();
    struct Unwind {
        const engine::Handle<engine::Component>& self;
        EventDispatcher* d;
        std::vector<GamePlayListener>& snapshot;
        ~Unwind() {
            if (!self.Get()) return;
            snapshot.clear();
            --d->gamePlayDepth_;
        }
    } unwind{self, this, snapshot};
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (!snapshot[i].owner.Get()) continue;
        std::shared_ptr<const GamePlayCallback> keep = snapshot[i].callback;
        (*keep)();
        if (!self.Get()) return;
    }
}

// A posting in progress goes on with its snapshot.
void EventDispatcher::ClearAllListener() { listeners_.clear(); }

}  // namespace game
