#pragma once
// A line (or block) of UI text in its rect. Drawing lives in the backends;
// this is the model they read.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace engine {

enum class TextAlignment : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// "UpperLeft" ... "LowerRight"; nullptr for a value out of range.
const char* TextAlignmentName(TextAlignment a);

// Data may name the alignment ("MiddleCenter") or give its number (0..8).
template <>
struct SettingTraits<TextAlignment> {
    static void Read(const Json& j, TextAlignment& v, LoadContext& c);
    static Json Write(const TextAlignment& v);
};

class UiText final : public Component {
public:
    static constexpr const char* kTypeName = "UiText";
    static void Describe(Schema& s);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    // Whether presses land on this text (a button's label passes them on to it).
    // Lines wider than the rect break at spaces (off: one line, clipped by
    // nothing, as long as the text is).
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool raycastTarget_ = true;
    bool wrap_ = false;
};

}  // namespace engine
