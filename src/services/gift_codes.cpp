/*
 * Reads and writes the gift-code table as JSON. FromJson parses the text, then walks list, entry,
 * datas and reward, checking each level before going deeper. The reader's place stack follows the
 * walk, so each push needs its pop before the next sibling, and a failure names the exact spot.
 * The result is the whole table or an error, never part of one.
 */
#include "services/gift_codes.h"

#include "engine/schema.h"
#include "platform/outside_json.h"

namespace game {
namespace {

engine::Json Write(const MyGiftCodeInfo& info) {
    // Starts as an array so that a code without rewards writes [] and not null, which FromJson
    // would refuse.
    engine::Json datas = engine::Json::array();
    for (const MyGiftCodeData& d : info.datas) datas.push_back({{"Type", d.Type}, {"Value", d.Value}});
    return {{"key", info.key}, {"datas", datas}};
}

// The length check comes first and keeps the sum small: seven digits reach 9999999 at most. "250"
// builds up as 2, 25, 250. "0042" passes as 42, "1000001" fails the last comparison, and signs,
// spaces and the empty text are refused.
bool IsAmount(const std::string& text) {
    if (text.empty() || text.size() > 7) return false;
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n <= MyGiftCodeInfos::kMaximumAmount;
}

}  // namespace

// The replace handler swaps invalid UTF-8 for a replacement character; the default handler would
// throw.
std::string MyGiftCodeInfo::ToJson() const { return Write(*this).dump(-1, ' ', false, engine::Json::error_handler_t::replace); }

std::string MyGiftCodeInfos::ToJson() const {
    engine::Json entries = engine::Json::array();
    for (const MyGiftCodeInfo& info : list) entries.push_back(Write(info));
    return engine::Json{{"list", entries}}.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

MyGiftCodeInfos MyGiftCodeInfos::FromJson(std::string_view text) {
    const std::string name = "giftCodeJson";
    engine::Json root = platform::OutsideJson::Parse(text, name, kMaximumBytes);
    platform::OutsideJson r(name);
    if (!root.is_object()) r.Fail("expected an object with a 'list'");
    auto list = root.find("list");
    // Pushed before the checks so that a missing list is reported under its own name.
    r.PushPlace("list");
    if (list == root.end()) r.Fail("missing");
    if (!list->is_array()) r.Fail("expected an array of codes");
    MyGiftCodeInfos table;
    for (size_t i = 0; i < list->size(); ++i) {
        r.PushPlace(std::to_string(i));
        const engine::Json& entry = (*list)[i];
        MyGiftCodeInfo info;
        r.Read(entry, "key", info.key);
        auto datas = entry.find("datas");
        r.PushPlace("datas");
        if (datas == entry.end()) r.Fail("missing");
        if (!datas->is_array()) r.Fail("expected an array of rewards");
        for (size_t k = 0; k < datas->size(); ++k) {
            r.PushPlace(std::to_string(k));
            MyGiftCodeData d;
            r.Read((*datas)[k], "Type", d.Type);
            r.Read((*datas)[k], "Value", d.Value);
            if (d.Type != "COIN" && d.Type != "HEART") {
                r.PushPlace("Type");
                r.Fail("expected \"COIN\" or \"HEART\"");
            }
            if (!IsAmount(d.Value)) {
                r.PushPlace("Value");
                r.Fail("expected an amount of 0 to " + std::to_string(kMaximumAmount) + " in decimal digits");
            }
            info.datas.push_back(std::move(d));
            r.PopPlace();
        }
        r.PopPlace();
        // Entries keep their order, and two with the same key are both kept.
        table.list.push_back(std::move(info));
        r.PopPlace();
    }
    return table;
}

}  // namespace game
