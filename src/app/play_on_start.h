#pragma once
#include <cstdint>
#include <optional>

// Takes a run straight from the game scene's start into game play, as the
// pre-level panel's start button will. It asks once, in its own start hook,
// which runs after the game manager's (the manager comes first in the scene).
#include "engine/component.h"
#include "engine/schema.h"

namespace app {

class PlayOnStart : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayOnStart";
    static void Describe(engine::Schema&) {}
    // What the command line asks of the run: a level to start instead of the
    // chosen one, and the ship's test mode (this run only, never stored).
    struct Request {
        std::optional<int32_t> level;
        bool invincible;
    };
    static inline Request request{std::nullopt, false};

    void Start() override;
};

}  // namespace app
