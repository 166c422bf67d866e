#pragma once
// The title's prompt names the input that starts play where the game runs.
#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace engine {
class UiText;
}

namespace game {

class QevTitle : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevTitle";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> StartGUIText{};

    void Start() override;
};

}  // namespace game
