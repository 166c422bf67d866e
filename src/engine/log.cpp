/*
 * Escapes control characters in each message, echoes it to stderr if echo is on, then hands it to
 * the listeners in the order they were added. Info, Warning and Error all go through Write, and
 * one process-wide state holds the listeners and flags. LogCapture is itself a listener that mutes
 * the echo while it lives.
 */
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
// Built on first use, so a message logged during static initialisation still finds it ready.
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

std::string EscapeControl(std::string_view text) {
    // Gives the number of bytes to escape at i: C2 85 gives 2, while C2 A9 is a printable
    // character and gives 0. Newlines and tabs count as controls too, so a message stays on one
    // line.
    auto needs = [&](size_t i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return 1;
        // The C1 controls as UTF-8 (U+0080..U+009F): some terminals act on them too.
        if (c == 0xC2 && i + 1 < text.size()) {
            unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if (d >= 0x80 && d <= 0x9F) return 2;
        }
        return 0;
    };
    size_t i = 0;
    while (i < text.size() && needs(i) == 0) ++i;
    if (i == text.size()) return std::string(text);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(text.substr(0, i));
    while (i < text.size()) {
        int n = needs(i);
        if (n == 0) {
            out += text[i++];
            continue;
        }
        // Each byte becomes four characters: a tab comes out as \x09, the pair C2 9B as \xc2\x9b.
        for (int k = 0; k < n; ++k, ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }

void Log::Write(LogType type, std::string_view message, std::string_view detail) {
    LogState& s = State();
    // Messages quote outside text (file, scene and script names, script
    // lines); a terminal must not act on what they carry.
    std::string shown = EscapeControl(message);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", Prefix(type), shown.c_str());
    if (s.listeners.empty()) return;
    // This moves the text out of shown, so the echo has to come before it.
    LogMessage msg{std::move(shown), EscapeControl(detail), type};
    // A listener may add or remove listeners; post over a copy.
    auto snapshot = s.listeners;
    // A listener removed during this loop still gets the current message; one added waits for the
    // next.
    for (auto& [id, fn] : snapshot) fn(msg);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    // Ids only count up, so an old id does not match a later listener.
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
    // The earlier setting is kept, not assumed to be on, so an inner capture that ends first
    // leaves the outer one muted.
    oldEcho_ = State().echo;
    State().echo = false;
    // The listener holds this object's address, so the capture must stay in place until its
    // destructor removes it.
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
