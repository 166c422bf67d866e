/*
 * Copies text without its '\r' characters, so "a\r\nb" becomes "a\nb".
 */
#include "shell/text_util.h"

namespace game {

std::string TextUtil::RemoveCarriageReturns(const char* text) {
    // Building a string_view from a null pointer is undefined, so null stops here.
    if (!text) return {};
    return RemoveCarriageReturns(std::string_view(text));
}

std::string TextUtil::RemoveCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r') out.push_back(c);
    return out;
}

}  // namespace game
