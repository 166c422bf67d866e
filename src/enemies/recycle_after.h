#pragma once
// Hands a short-lived effect back to the effects pool once it has played, so
// death effects are reused instead of piling up for the rest of the run.
#include "engine/component.h"

namespace engine {
class Schema;
}

namespace game {

class RecycleAfter : public engine::Component {
public:
    static constexpr const char* kTypeName = "RecycleAfter";
    static void Describe(engine::Schema& s);

    // Game seconds from each activation.
    float seconds = 1;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
