#pragma once
// The advert settings: built into the facade from the scene, or taken from
// the remote settings as JSON text whose keys are exactly the field names.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/schema.h"

namespace game {

enum class BannerType : int32_t {
    Banner = 0,       // the advert service's standard size
    SmartBanner = 1,  // full width, adapted to the screen
};

struct APIInfo {
    BannerType bannerType = BannerType::Banner;
    std::string ID_APP;
    std::string ID_BANNER;
    std::string ID_FULL;
    std::string ID_REWARD;
    int32_t timeInterstitial = 20;  // seconds of game clock between interstitials
    int32_t maxClickBanner = 3;     // advert clicks a day
    int32_t maxClickFull = 3;
    int32_t maxClickVideo = 3;

    bool operator==(const APIInfo&) const = default;

    // The settings in `text`. Not JSON, a field missing or of the wrong type,
    // a banner type other than 0 or 1, or a negative number is a LoadError
    // naming `name` and the place. Unknown keys are ignored, so newer
    // settings still reach an older game.
    // `under` is where the record sits in that file (a key), if anywhere.
    static APIInfo FromJson(std::string_view text, const std::string& name, const std::string& under = {});
    std::string ToJson() const;
};

}  // namespace game

namespace engine {
template <>
struct SettingTraits<game::APIInfo> {
    static void Read(const Json& j, game::APIInfo& v, LoadContext& c);
    static Json Write(const game::APIInfo& v);
};
}  // namespace engine
