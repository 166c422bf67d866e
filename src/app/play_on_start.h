#pragma once
#include <cstdint>
#include <optional>

// What the command line asks of the game scene's start, for tests and
// unattended runs: a level started straight away, as the pre-level shop's
// start button would, or endless play, as the home screen's endless button
// would, and the ship's test mode. The app places it after the
// game scene has loaded, so its start hook runs after the game manager's.
#include "engine/component.h"
#include "engine/schema.h"

namespace app {

class PlayOnStart : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayOnStart";
    static void Describe(engine::Schema&) {}
    // What the command line asks of the run: a level to start instead of the
    // chosen one, and the ship's test mode (this run only, never stored).
    // `endless`: endless play from `level` (map 1 when none).
    struct Request {
        std::optional<int32_t> level;
        bool invincible;
        bool endless = false;
    };
    static inline Request request{std::nullopt, false, false};

    void Start() override;
};

}  // namespace app
