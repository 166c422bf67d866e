#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool echo = true;
#ifdef NDEBUG
    bool development = false;
#else
    bool development = true;
#endif
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Exception: return "exception";
        case LogType::Log: break;
    }
    return "info";
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }

void Log::Write(LogType type, std::string_view message, std::string_view detail) {
    LogState& s = State();
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", Prefix(type), int(message.size()), message.data());
    if (s.listeners.empty()) return;
    LogMessage msg{std::string(message), std::string(detail), type};
    // A listener may add or remove listeners; post over a copy.
    auto snapshot = s.listeners;
    for (auto& [id, fn] : snapshot) fn(msg);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](auto& p) { return p.first == id; });
}

bool Log::IsDevelopmentBuild() { return State().development; }
void Log::SetDevelopmentBuild(bool on) { State().development = on; }
void Log::SetEcho(bool on) { State().echo = on; }

LogCapture::LogCapture() {
    oldEcho_ = State().echo;
    State().echo = false;
    id_ = Log::AddListener([this](const LogMessage& m) { messages_.push_back(m); });
}
LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
    State().echo = oldEcho_;
}
bool LogCapture::Contains(std::string_view text) const {
    for (auto& m : messages_)
        if (m.message.find(text) != std::string::npos) return true;
    return false;
}
int LogCapture::Count(LogType type) const {
    int n = 0;
    for (auto& m : messages_) n += m.type == type;
    return n;
}

}  // namespace engine
