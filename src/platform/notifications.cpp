/*
 * Routes callers to the installed notification service, or to a shared recording one when none is
 * installed. The recording one holds reminders in memory and counts calls.
 */
#include "platform/notifications.h"

#include <algorithm>

#include "engine/log.h"

namespace platform {

namespace {
RecordingNotifications& StandIn() {
    static RecordingNotifications standIn;
    return standIn;
}
// Returns a reference to the pointer so that SetCurrent can assign through it. The service is not
// owned: it must stay alive while installed.
Notifications*& Installed() {
    static Notifications* installed = nullptr;
    return installed;
}
}  // namespace

Notifications& Notifications::Current() { return Installed() ? *Installed() : StandIn(); }
void Notifications::SetCurrent(Notifications* service) { Installed() = service; }

// Counts the call even if no reminder has this id, and logs nothing.
void RecordingNotifications::Cancel(int id) {
    ++cancels_;
    std::erase_if(pending_, [id](const Reminder& r) { return r.id == id; });
}

void RecordingNotifications::ScheduleRepeating(const Reminder& reminder) {
    ++schedules_;
    // One pending notification per id, as the phone's service keeps them.
    std::erase_if(pending_, [&](const Reminder& r) { return r.id == reminder.id; });
    // A replaced reminder moves to the end. The log line below cuts to whole seconds: 1500 ms
    // shows as 1 s.
    pending_.push_back(reminder);
    engine::Log::Info("[Notification] reminder " + std::to_string(reminder.id) + " in " +
                      std::to_string(reminder.delayMs / 1000) + " s, every " + std::to_string(reminder.intervalMs / 1000) +
                      " s: " + reminder.text);
}

void RecordingNotifications::Clear() {
    pending_.clear();
    cancels_ = schedules_ = 0;
}

}  // namespace platform
