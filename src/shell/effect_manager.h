#pragma once
// The scene's effect manager: it registers itself and keeps a list of effect
// objects, empty for now (nothing fills it yet).
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class EffectManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "EffectManager";

    // The last one started; nullptr when there is none.
    static EffectManager* Instance();

    std::vector<engine::ObjectHandle> effects;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
