/*
 * Translates alignments between enum values and names for loading and saving text. Reading accepts
 * a name or a number, and writing prefers the name.
 */
#include "engine/ui_text.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match the declaration of TextAlignment.
constexpr const char* kAlignmentNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr int kAlignmentCount = int(sizeof(kAlignmentNames) / sizeof(kAlignmentNames[0]));
}  // namespace

const char* TextAlignmentName(TextAlignment a) {
    int i = int(a);
    return i >= 0 && i < kAlignmentCount ? kAlignmentNames[i] : nullptr;
}

void SettingTraits<TextAlignment>::Read(const Json& j, TextAlignment& v, LoadContext& c) {
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        for (int i = 0; i < kAlignmentCount; ++i)
            if (name == kAlignmentNames[i]) {
                // The table index is the value: "MiddleCenter" is entry 4 and becomes alignment 4.
                v = TextAlignment(i);
                return;
            }
        c.Fail("unknown text alignment \"" + name + "\"");
    }
    int i = 0;
    SettingTraits<int>::Read(j, i, c);
    // Checked as an int, before the cast could narrow a large number into the valid range of the
    // uint8_t enum.
    if (i < 0 || i >= kAlignmentCount) c.Fail("text alignment out of range");
    v = TextAlignment(i);
}

Json SettingTraits<TextAlignment>::Write(const TextAlignment& v) {
    const char* name = TextAlignmentName(v);
    // A value without a name is written as its number.
    return name ? Json(name) : Json(int(v));
}

void UiText::Describe(Schema& s) {
    s.Field("text", &UiText::text_)
        .Field("fontSize", &UiText::fontSize_)
        .Field("color", &UiText::color_)
        .Field("alignment", &UiText::alignment_)
        .Field("raycastTarget", &UiText::raycastTarget_)
        .Field("wrap", &UiText::wrap_);
}

}  // namespace engine
