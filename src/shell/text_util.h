#pragma once
// Small text helpers for identifiers typed into settings by hand.
#include <string>
#include <string_view>

namespace game {

class TextUtil {
public:
    // A copy without any carriage return; a null text gives the empty text.
    static std::string RemoveCarriageReturns(const char* text);
    static std::string RemoveCarriageReturns(std::string_view text);
};

}  // namespace game
