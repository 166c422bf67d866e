// Feeds arbitrary bytes to the gift-code table reader. A table comes from
// outside: the reader must hand back a table whose every reward is one the
// game can pay, or refuse it with an error naming "giftCodeJson", and never
// crash or hang.
//
//   cmake --build build/fuzz --target fuzz_gift_code_table
//   build/fuzz/fuzz_gift_code_table -dict=fuzz/gift_code_table.dict fuzz/corpus/gift_code_table
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/schema.h"
#include "services/gift_codes.h"

namespace {
void Require(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const game::MyGiftCodeInfos table = game::MyGiftCodeInfos::FromJson(text);
        for (const game::MyGiftCodeInfo& entry : table.list)
            for (const game::MyGiftCodeData& d : entry.datas) {
                Require(d.Type == "COIN" || d.Type == "HEART");
                Require(!d.Value.empty() && std::stoll(d.Value) <= game::MyGiftCodeInfos::kMaximumAmount);
            }
        // What the reader took, it takes again from its own writing.
        Require(game::MyGiftCodeInfos::FromJson(table.ToJson()).list.size() == table.list.size());
    } catch (const engine::LoadError& e) {
        Require(std::string_view(e.what()).starts_with("giftCodeJson"));
    }
    return 0;
}
