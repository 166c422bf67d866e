#pragma once
// NotificationTest: the daily reminder that invites the player back. While
// the game runs nothing is pending; each time it goes to the background or
// quits with reminders on, one repeating reminder is scheduled, and coming
// back withdraws it. The home screen's toggle switches reminders on and off.
#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace game {

class NotificationTest : public engine::Component {
public:
    static constexpr const char* kTypeName = "NotificationTest";
    static constexpr const char* kSettingKey = "NotificationSetting";
    static constexpr int kReminderId = 1;
    static constexpr const char* kTitle = "Zarnoth";
    static constexpr const char* kText = "Come back and get new best score!";
    static void Describe(engine::Schema& s) { s.Field("time", &NotificationTest::time); }

    // Milliseconds before the first reminder and between reminders.
    int32_t time = 72000000;

    // The first one made; a later one stays but never takes over. Without
    // any, the calls below still read and write the setting.
    static NotificationTest* Ins();

    static bool IsCanNotice();
    static void TurnOn();
    static void TurnOff();
    void Repeating();
    void Stop();
    void OnAction(int actionId);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int appListener_ = 0;
    bool listening_ = false;
};

}  // namespace game
