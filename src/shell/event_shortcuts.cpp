/*
 * Forwards to EventDispatcher::Instance(), so even a posting creates the dispatcher when there is
 * none.
 */
#include "shell/event_shortcuts.h"

namespace game {

void EventShortcuts::RegisterListener(engine::Component& component, EventId id, EventDispatcher::Callback listener) {
    EventDispatcher::Instance().RegisterListener(id, component, std::move(listener));
}

void EventShortcuts::PostEvent(engine::Component& /*component*/, EventId id, const EventPayload& value) {
    EventDispatcher::Instance().PostEvent(id, value);
}

// Listeners receive the empty std::monostate alternative and are not told which component posted.
void EventShortcuts::PostEvent(engine::Component& /*component*/, EventId id) {
    EventDispatcher::Instance().PostEvent(id, EventPayload{});
}

}  // namespace game
