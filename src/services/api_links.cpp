// The facade's sharing and platform questions.
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/system_links.h"
#include "services/api.h"

namespace game {

std::string API::StoreWebLink() { return std::string(kStoreAddress) + "/store/apps/details?id=" + kApplicationId; }

// Sharing here means copying the store link to the clipboard. The caller gets no result; success
// or failure shows only in the log.
void API::ShareApp() {
    const std::string text = StoreWebLink();
    if (platform::SystemLinks::Current().CopyText(text))
        engine::Log::Info("[Links] the game's link is on the clipboard: " + text);
    else
        engine::Log::Warning("[Links] could not put the game's link on the clipboard");
}

// Compares the current sizes on each call. A square screen, say 800 by 800, is not portrait.
bool API::IsPortrail() const {
    const engine::Input& in = gameObject().world().input();
    return in.screenWidth() < in.screenHeight();
}

}  // namespace game
