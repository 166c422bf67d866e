/*
 * Schedules and cancels one repeating reminder as the game leaves and returns to the foreground.
 * Awake registers an app listener that first cancels the reminder, then schedules it again unless
 * the event is Resume or reminders are off. The on/off setting lives in the preferences and is
 * read at each such event, so the static calls work without an instance.
 */
#include "services/notification_test.h"

#include <algorithm>
#include <iterator>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "platform/notifications.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<NotificationTest>& Current() {
    static SceneSingleton<NotificationTest> current;
    return current;
}
engine::Preferences* Prefs() { return engine::World::Current().preferences(); }
}  // namespace

NotificationTest* NotificationTest::Ins() { return Current().Get(); }

bool NotificationTest::IsCanNotice() {
    engine::Preferences* p = Prefs();
    // On by default: a setting never saved, or no preferences at all, counts as on. A stored value
    // other than 1 counts as off.
    return !p || p->GetInt(kSettingKey, 1) == 1;
}

// Only stores the choice. Nothing is scheduled or cancelled until the next app event.
void NotificationTest::TurnOn() {
    if (engine::Preferences* p = Prefs()) p->SetInt(kSettingKey, 1);
}

void NotificationTest::TurnOff() {
    if (engine::Preferences* p = Prefs()) p->SetInt(kSettingKey, 0);
}

void NotificationTest::Repeating() {
    platform::Reminder r;
    r.id = kReminderId;
    // The default of 72000000 ms is 20 hours, used both as the first delay and as the interval.
    r.delayMs = int64_t(time);
    r.intervalMs = int64_t(time);
    r.title = kTitle;
    r.text = kText;
    const uint8_t accent[4] = {255, 68, 68, 255};
    std::copy(std::begin(accent), std::end(accent), r.accent);
    r.sound = r.vibrate = r.lights = true;
    r.channel = "default";
    platform::Notifications::Current().ScheduleRepeating(r);
}

void NotificationTest::Stop() { platform::Notifications::Current().Cancel(kReminderId); }

void NotificationTest::OnAction(int actionId) { engine::Log::Info("Got action " + std::to_string(actionId)); }

void NotificationTest::Awake() {
    if (!Current().Get()) Current().Set(this);
    // Only the instance that is reached acts, so a second copy never
    // schedules a second reminder.
    engine::Handle<NotificationTest> self = HandleAs<NotificationTest>();
    // The listener holds a handle, not this, so it does nothing once the component is gone.
    appListener_ = gameObject().world().input().AddAppListener([self](engine::AppEvent e) {
        NotificationTest* n = self.Get();
        if (!n || !Current().Is(n)) return;
        n->Stop();
        if (e != engine::AppEvent::Resume && IsCanNotice()) n->Repeating();
    });
    listening_ = true;
}

// Withdraws a reminder that an earlier run left pending.
void NotificationTest::Start() { Stop(); }

void NotificationTest::OnDestroy() {
    // The flag tells whether appListener_ holds a real registration, so destruction without Awake
    // removes nothing.
    if (listening_) gameObject().world().input().RemoveAppListener(appListener_);
}

}  // namespace game
