// Feeds arbitrary bytes as the remote-settings file, and the text it gives
// under the advert key to the advert settings reader. Either may refuse with
// a warning naming the file; neither may crash, hang or hand back settings
// the facade cannot use.
//
//   cmake --build build/fuzz --target fuzz_remote_settings
//   build/fuzz/fuzz_remote_settings -dict=fuzz/remote_settings.dict fuzz/corpus/remote_settings
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/schema.h"
#include "platform/remote_settings.h"
#include "services/api_info.h"

namespace {
constexpr const char* kName = "remote_settings.json";
void Require(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string warning;
    const auto values = platform::RemoteSettings::Parse(text, kName, &warning);
    Require(warning.empty() || warning.starts_with(kName));
    auto it = values.find("APIInfo_android");
    if (it == values.end()) return 0;
    try {
        const game::APIInfo info = game::APIInfo::FromJson(it->second, kName, "APIInfo_android");
        Require(info.timeInterstitial >= 0 && info.maxClickBanner >= 0 && info.maxClickFull >= 0 &&
                info.maxClickVideo >= 0);
        Require(info.bannerType == game::BannerType::Banner || info.bannerType == game::BannerType::SmartBanner);
        Require(game::APIInfo::FromJson(info.ToJson(), kName) == info);
    } catch (const engine::LoadError& e) {
        Require(std::string_view(e.what()).starts_with(kName));
    }
    return 0;
}
