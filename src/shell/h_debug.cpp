/*
 * Draws recent engine log messages over the game. While enabled, a listener passes each message to
 * OnLogMessage, which appends it to the shared queue; Update trims the queue from the old end and
 * OnGUI draws it from the new end. Awake builds the styles that OnGUI uses.
 */
#include "shell/h_debug.h"

#include "engine/schema.h"
#include "engine/screen.h"

namespace game {

void HDebug::Describe(engine::Schema& s) {
    s.Field("height", &HDebug::height);
    s.Field("width", &HDebug::width);
    s.Field("margin", &HDebug::margin);
    s.Field("fontSize", &HDebug::fontSize);
    s.Field("backgroundAlpha", &HDebug::backgroundAlpha);
    s.Field("backgroundColor", &HDebug::backgroundColor);
    s.Field("textColor", &HDebug::textColor);
    s.Field("screenMaxLog", &HDebug::screenMaxLog);
}

// Only calls made through these three wrappers are filtered by build. Messages written straight to
// engine::Log do not pass this check.
void HDebug::Log(std::string_view message) {
    if (engine::Log::IsDevelopmentBuild()) engine::Log::Info(message);
}

void HDebug::LogWarning(std::string_view message) {
    if (engine::Log::IsDevelopmentBuild()) engine::Log::Warning(message);
}

void HDebug::LogError(std::string_view message) {
    if (engine::Log::IsDevelopmentBuild()) engine::Log::Error(message);
}

void HDebug::OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type) {
    entries_.push_back(LogEntry{message, stackTrace, type});
}

engine::Color HDebug::ColorOf(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Assert:
        case engine::LogType::Exception: return {1, 0, 0, 1};
        case engine::LogType::Warning: return {1, 0.92f, 0.016f, 1};
        case engine::LogType::Log: return {1, 1, 1, 1};
    }
    return {1, 1, 1, 1};
}

void HDebug::Awake() {
    // The setting itself keeps the alpha, so what is drawn and what is shown
    // in the inspector agree.
    backgroundColor.a = backgroundAlpha;
    boxStyle_ = engine::GuiStyle{};
    boxStyle_.backgroundTexture = engine::Texture2D::FromColor(backgroundColor);
    boxStyle_.wordWrap = false;
    boxStyle_.padding = 5;
    boxStyle_.fontSize = fontSize;
    labelStyle_ = engine::GuiStyle{};
    labelStyle_.textColor = textColor;
    labelStyle_.padding = 0;
    labelStyle_.fontSize = fontSize;
    entries_.clear();
}

void HDebug::OnEnable() {
    listener_ = engine::Log::AddListener(
        [this](const engine::LogMessage& m) { OnLogMessage(m.message, m.detail, m.type); });
}

void HDebug::OnDisable() {
    engine::Log::RemoveListener(listener_);
    listener_ = 0;
}

// With 10 entries and a limit of 7 the three oldest go. The signed comparison lets a limit of zero
// or less empty the queue, and the empty check then ends the loop for a negative limit.
void HDebug::Update() {
    while (int64_t(entries_.size()) > int64_t(screenMaxLog) && !entries_.empty()) entries_.pop_front();
}

// The margin is taken off twice, once for each side. With the default settings a 1920 by 1080
// screen gives a box at 10, 10 that is 1900 wide and 304 high.
engine::Rect HDebug::BoxRect() const {
    return {float(margin), float(margin), width * float(engine::Screen::width()) - 2.0f * float(margin),
            height * float(engine::Screen::height()) - 2.0f * float(margin)};
}

void HDebug::OnGUI() {
    if (entries_.empty()) return;
    engine::Gui::BeginArea(BoxRect(), boxStyle_);
    // Only the entries there when the pass began, newest first; walking by
    // index keeps a message logged meanwhile from shifting the walk, without
    // copying the queue every frame.
    const size_t n = entries_.size();
    for (size_t i = n; i-- > 0;) {
        // The reference stays valid if drawing logs a message, since appending to a deque does not
        // move its elements.
        const LogEntry& e = entries_[i];
        labelStyle_.textColor = ColorOf(e.type);
        engine::Gui::Label(e.message, labelStyle_);
        engine::Gui::Label(e.stackTrace, labelStyle_);
    }
    engine::Gui::EndArea();
}

}  // namespace game
