#pragma once
// Engine log: info, warning, error, plus a log-message event that debug tools
// and tests subscribe to. Never log secrets.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogMessage {
    std::string message;
    std::string detail;  // where it came from; no stack traces are gathered
    LogType type = LogType::Log;
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message, std::string_view detail = {});

    // The log-message event. Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Whether this is a development build (debug tools show themselves).
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool on);

    // Echo to stderr (on by default; tests and headless tools may silence it).
    static void SetEcho(bool on);
};

// `text` with every control character (C0, DEL and the C1 range written as
// UTF-8) spelt as \xNN, for showing outside text in a message or a terminal.
std::string EscapeControl(std::string_view text);

// Captures every message while alive; handy in tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogMessage>& messages() const { return messages_; }
    bool Contains(std::string_view text) const;
    int Count(LogType type) const;
    void Clear() { messages_.clear(); }

private:
    int id_ = 0;
    bool oldEcho_ = true;
    std::vector<LogMessage> messages_;
};

}  // namespace engine
