/*
 * Converts the advert settings to and from JSON, with one checked path for reading. FromJson
 * parses outside text and SettingTraits::Read takes an already parsed value, but both end in
 * ReadFields, which reports through the LoadContext it is handed. Writing goes through
 * SettingTraits::Write, whose keys must match those ReadFields asks for, or written text can't be
 * read back.
 */
#include "services/api_info.h"

#include "platform/outside_json.h"

namespace game {
namespace {

constexpr size_t kMaximumBytes = 64 * 1024;

// One reader for the scene's settings and the remote ones, so both refuse
// the same things.
void ReadFields(const engine::Json& j, APIInfo& v, engine::LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object of advert settings");
    // The key stays on the place stack while its value is read, so a failure names it. Fail must
    // not return, because the lines after it use the iterator.
    auto field = [&](const char* key, auto& out) {
        c.PushPlace(key);
        auto it = j.find(key);
        if (it == j.end()) c.Fail("missing");
        engine::SettingTraits<std::decay_t<decltype(out)>>::Read(*it, out, c);
        c.PopPlace();
    };
    // Read as a plain integer first, so the enum is formed only from 0 or 1.
    int32_t banner = 0;
    field("bannerType", banner);
    if (banner != 0 && banner != 1) {
        c.PushPlace("bannerType");
        c.Fail("expected 0 (Banner) or 1 (SmartBanner)");
    }
    v.bannerType = BannerType(banner);
    field("ID_APP", v.ID_APP);
    field("ID_BANNER", v.ID_BANNER);
    field("ID_FULL", v.ID_FULL);
    field("ID_REWARD", v.ID_REWARD);
    struct Count {
        const char* key;
        int32_t* out;
    };
    for (Count n : {Count{"timeInterstitial", &v.timeInterstitial}, Count{"maxClickBanner", &v.maxClickBanner},
                    Count{"maxClickFull", &v.maxClickFull}, Count{"maxClickVideo", &v.maxClickVideo}}) {
        field(n.key, *n.out);
        // field has already popped the key, so it goes back on for the error. 0 passes and -1
        // fails.
        if (*n.out < 0) {
            c.PushPlace(n.key);
            c.Fail("expected 0 or more");
        }
    }
}

}  // namespace

APIInfo APIInfo::FromJson(std::string_view text, const std::string& name, const std::string& under) {
    engine::Json j = platform::OutsideJson::Parse(text, under.empty() ? name : name + ": /" + under, kMaximumBytes);
    platform::OutsideJson reader(name);
    if (!under.empty()) reader.PushPlace(under);
    // The defaults never survive a successful read, since ReadFields requires each field to be
    // present.
    APIInfo info;
    ReadFields(j, info, reader);
    return info;
}

std::string APIInfo::ToJson() const { return engine::SettingTraits<APIInfo>::Write(*this).dump(); }

}  // namespace game

namespace engine {

void SettingTraits<game::APIInfo>::Read(const Json& j, game::APIInfo& v, LoadContext& c) { game::ReadFields(j, v, c); }

Json SettingTraits<game::APIInfo>::Write(const game::APIInfo& v) {
    return Json{{"bannerType", int32_t(v.bannerType)}, {"ID_APP", v.ID_APP},
                {"ID_BANNER", v.ID_BANNER},           {"ID_FULL", v.ID_FULL},
                {"ID_REWARD", v.ID_REWARD},           {"timeInterstitial", v.timeInterstitial},
                {"maxClickBanner", v.maxClickBanner}, {"maxClickFull", v.maxClickFull},
                {"maxClickVideo", v.maxClickVideo}};
}

}  // namespace engine
