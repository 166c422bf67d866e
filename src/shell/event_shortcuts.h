#pragma once
// Shortcuts from any component to the current event dispatcher. The calling
// component owns what it registers: its callbacks go when it goes.
#include "shell/event_dispatcher.h"

namespace game {

class EventShortcuts {
public:
    template <class C>
    static void RegisterListener(C& component, EventId id, void (C::*listener)(const EventPayload&)) {
        EventDispatcher::Instance().RegisterListener(id, component, listener);
    }
    static void RegisterListener(engine::Component& component, EventId id, EventDispatcher::Callback listener);
    static void PostEvent(engine::Component& component, EventId id, const EventPayload& value);
    static void PostEvent(engine::Component& component, EventId id);
};

}  // namespace game
