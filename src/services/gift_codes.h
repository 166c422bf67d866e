#pragma once
// The gift-code table: codes a player can type for a bundle of rewards, held
// as JSON text whose keys are exactly the field names below.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct MyGiftCodeData {
    std::string Type;   // "COIN" or "HEART"
    std::string Value;  // the amount, as decimal text
};

struct MyGiftCodeInfo {
    std::string key;  // the code the player types
    std::vector<MyGiftCodeData> datas;

    std::string ToJson() const;
};

struct MyGiftCodeInfos {
    // The largest table and the largest single amount we accept.
    static constexpr size_t kMaximumBytes = 256 * 1024;
    static constexpr int32_t kMaximumAmount = 1000000;

    std::vector<MyGiftCodeInfo> list;

    // The table in `text`. It comes from outside, so anything but a well-formed
    // table is a LoadError naming "giftCodeJson" and the place: not JSON, a
    // member given twice, a field missing or of the wrong type, a reward kind
    // other than "COIN" or "HEART", an amount that is not decimal digits or is
    // above kMaximumAmount, or text over kMaximumBytes.
    static MyGiftCodeInfos FromJson(std::string_view text);
    std::string ToJson() const;
};

}  // namespace game
