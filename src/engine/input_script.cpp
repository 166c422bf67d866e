#include "engine/input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

InputScript& InputScript::Add(uint64_t frame, Kind kind, Vec2 position, Key key, AppEvent app, std::string name) {
    const bool pointer = kind == Kind::Down || kind == Kind::Move || kind == Kind::Up;
    Action a{frame, kind, position, key, app, std::move(name), pointer && canvasPixels_};
    anyCanvas_ = anyCanvas_ || a.canvas;
    auto pos = std::upper_bound(actions_.begin() + std::ptrdiff_t(next_), actions_.end(), a.frame,
                                [](uint64_t f, const Action& b) { return f < b.frame; });
    actions_.insert(pos, std::move(a));
    return *this;
}

InputScript& InputScript::PointerDown(uint64_t frame, float x, float y) { return Add(frame, Kind::Down, {x, y}); }
InputScript& InputScript::PointerMove(uint64_t frame, float x, float y) { return Add(frame, Kind::Move, {x, y}); }
InputScript& InputScript::PointerUp(uint64_t frame, float x, float y) { return Add(frame, Kind::Up, {x, y}); }
InputScript& InputScript::PointerUp(uint64_t frame) { return Add(frame, Kind::UpHere); }

InputScript& InputScript::Tap(uint64_t frame, float x, float y) {
    PointerDown(frame, x, y);
    return PointerUp(frame + 1, x, y);
}

InputScript& InputScript::Drag(uint64_t frame, Vec2 from, Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    PointerDown(frame, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // The last step lands exactly on `to`.
        Vec2 p = i == steps ? to : from + (to - from) * (float(i) / float(steps));
        PointerMove(frame + uint64_t(i), p.x, p.y);
    }
    return PointerUp(frame + uint64_t(steps) + 1, to.x, to.y);
}

InputScript& InputScript::KeyDown(uint64_t frame, Key key) { return Add(frame, Kind::KeyDown, {}, key); }
InputScript& InputScript::KeyUp(uint64_t frame, Key key) { return Add(frame, Kind::KeyUp, {}, key); }
InputScript& InputScript::KeyPress(uint64_t frame, Key key) {
    KeyDown(frame, key);
    return KeyUp(frame + 1, key);
}

InputScript& InputScript::ClickButton(uint64_t frame, std::string_view objectName) {
    return Add(frame, Kind::Click, {}, Key::None, AppEvent::Pause, std::string(objectName));
}

InputScript& InputScript::App(uint64_t frame, AppEvent e) { return Add(frame, Kind::App, {}, Key::None, e); }

InputScript& InputScript::InCanvasPixels(bool on) {
    canvasPixels_ = on;
    return *this;
}

void InputScript::Apply(uint64_t frame, Input& input, float canvasScale, Vec2 canvasOffset) {
    for (; next_ < actions_.size() && actions_[next_].frame <= frame; ++next_) {
        const Action& a = actions_[next_];
        const Vec2 p = a.canvas ? canvasOffset + a.position * canvasScale : a.position;
        switch (a.kind) {
            case Kind::Down: input.PushPointerDown(p.x, p.y); break;
            case Kind::Move: input.PushPointerMove(p.x, p.y); break;
            case Kind::Up: input.PushPointerUp(p.x, p.y); break;
            case Kind::UpHere: input.PushPointerUp(); break;
            case Kind::KeyDown: input.PushKeyDown(a.key); break;
            case Kind::KeyUp: input.PushKeyUp(a.key); break;
            case Kind::Click: input.PushClickButton(a.name); break;
            case Kind::App: input.PushAppEvent(a.app); break;
        }
    }
}

namespace {

constexpr const char* kKeyNames[] = {
    "None",       "Escape",      "Return",    "Space",      "Backspace", "Tab",       "LeftShift",
    "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",  "LeftArrow", "RightArrow",
    "UpArrow",    "DownArrow",   "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5",
    "Alpha6", "Alpha7", "Alpha8", "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == size_t(Key::Count), "one name per key");

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ReadFrame(const std::string& word, uint64_t& out) {
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(word.c_str(), &end, 10);
    // Frame 0 would be before the first frame run; a billion frames is days.
    if (errno != 0 || *end != '\0' || v < 1 || v > 1000000000ULL) return false;
    out = v;
    return true;
}

bool ReadPixel(const std::string& word, float& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = float(v);
    return true;
}

bool ReadSteps(const std::string& word, int& out) {
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 1 || v > 10000) return false;
    out = int(v);
    return true;
}

}  // namespace

Key InputScript::KeyByName(std::string_view name) {
    if (SameWord(name, "Back")) return kBackKey;
    for (size_t i = 1; i < size_t(Key::Count); ++i)
        if (SameWord(name, kKeyNames[i])) return Key(i);
    return Key::None;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName, std::string& error) {
    InputScript script;
    script.InCanvasPixels();
    size_t lineNo = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::istringstream in{std::string(line)};
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        uint64_t frame = 0;
        if (!ReadFrame(w[0], frame)) return fail("'" + w[0] + "' is not a frame number (1 or more)");
        if (w.size() < 2) return fail("a frame number needs an action (click, tap, drag or key)");
        const std::string& verb = w[1];
        const size_t args = w.size() - 2;
        if (verb == "click") {
            if (args != 1) return fail("click takes one object name");
            script.ClickButton(frame, w[2]);
        } else if (verb == "tap") {
            float x = 0, y = 0;
            if (args != 2) return fail("tap takes X Y");
            if (!ReadPixel(w[2], x) || !ReadPixel(w[3], y)) return fail("tap takes two numbers of pixels");
            script.Tap(frame, x, y);
        } else if (verb == "drag") {
            float c[4] = {};
            int steps = 0;
            if (args != 5) return fail("drag takes X1 Y1 X2 Y2 STEPS");
            for (int i = 0; i < 4; ++i)
                if (!ReadPixel(w[2 + size_t(i)], c[i])) return fail("drag takes four numbers of pixels, then STEPS");
            if (!ReadSteps(w[6], steps)) return fail("drag's STEPS is a whole number from 1 to 10000, not '" + w[6] + "'");
            script.Drag(frame, {c[0], c[1]}, {c[2], c[3]}, steps);
        } else if (verb == "key") {
            if (args != 1) return fail("key takes one key name");
            Key k = KeyByName(w[2]);
            if (k == Key::None) return fail("no key named '" + w[2] + "'");
            script.KeyPress(frame, k);
        } else {
            return fail("unknown action '" + verb + "' (click, tap, drag or key)");
        }
        if (end == text.size()) break;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    std::ifstream f;
    if (std::filesystem::is_regular_file(path, ec)) f.open(path, std::ios::binary);
    if (!f.is_open() || !f) {
        error = path + ": cannot read the input file";
        return std::nullopt;
    }
    std::ostringstream all;
    all << f.rdbuf();
    std::string text = all.str();
    // Windows line ends read like Unix ones.
    std::erase(text, '\r');
    return Parse(text, path, error);
}

}  // namespace engine
