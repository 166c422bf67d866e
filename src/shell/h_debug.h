#pragma once
// The on-screen log: the latest messages of the engine's log in a translucent
// box at the top of the screen, newest first. It listens while enabled and
// keeps the last `screenMaxLog` entries (trimmed once a frame, so a burst
// shows in full for the frame it arrives in). The queue is shared by every
// overlay, and a new overlay starts it afresh.
//
// The static Log/LogWarning/LogError calls write to the engine's log only in
// development builds, so chatty diagnostics cost nothing in a release.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/math.h"

namespace engine {
class Schema;
}

namespace game {

struct LogEntry {
    std::string message;
    std::string stackTrace;
    engine::LogType type = engine::LogType::Log;
};

class HDebug : public engine::Component {
public:
    static constexpr const char* kTypeName = "HDebug";
    static void Describe(engine::Schema& s);

    float height = 0.3f;
    float width = 1.0f;
    int32_t margin = 10;
    int32_t fontSize = 14;
    float backgroundAlpha = 0.5f;
    engine::Color backgroundColor{0, 0, 0, 1};
    engine::Color textColor{1, 1, 1, 1};
    int32_t screenMaxLog = 7;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    void OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type);

    // Oldest first.
    static const std::deque<LogEntry>& entries() { return entries_; }
    // Where the box goes on the current screen, pixels from the top-left.
    engine::Rect BoxRect() const;
    const engine::GuiStyle& boxStyle() const { return boxStyle_; }
    static engine::Color ColorOf(engine::LogType type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

private:
    static inline std::deque<LogEntry> entries_{};
    engine::GuiStyle boxStyle_{};
    engine::GuiStyle labelStyle_{};
    int listener_ = 0;
};

}  // namespace game
