#pragma once
// Local notifications: what the game asks of the operating system's
// notification service. The desktop has none that the game may rely on, so
// the service in use is the recording stand-in unless an app installs another.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Reminder {
    int id = 0;
    int64_t delayMs = 0;     // before the first showing
    int64_t intervalMs = 0;  // between showings
    std::string title;
    std::string text;
    uint8_t accent[4] = {0, 0, 0, 0};  // RGBA
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    std::string largeIcon;
    std::string soundName;
    std::string channel;
    std::vector<std::string> actions;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void Cancel(int id) = 0;
    virtual void ScheduleRepeating(const Reminder& reminder) = 0;

    // The service in use: the stand-in until SetCurrent names another.
    static Notifications& Current();
    // nullptr goes back to the stand-in.
    static void SetCurrent(Notifications* service);
};

// Keeps what is pending and a log of every call, and says each in the log.
class RecordingNotifications : public Notifications {
public:
    void Cancel(int id) override;
    void ScheduleRepeating(const Reminder& reminder) override;

    const std::vector<Reminder>& pending() const { return pending_; }
    int cancels() const { return cancels_; }
    int schedules() const { return schedules_; }
    void Clear();

private:
    std::vector<Reminder> pending_;
    int cancels_ = 0;
    int schedules_ = 0;
};

}  // namespace platform
