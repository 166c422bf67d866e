#pragma once
// The start-up scene's one component: it puts a bare game manager in place
// (so the camera's aspect is right from the first frame) and hands over to
// the scene "Game".
#include <functional>
#include <string>

#include "engine/component.h"

namespace game {

class InitGame : public engine::Component {
public:
    static constexpr const char* kTypeName = "InitGame";
    static constexpr const char* kGameScene = "Game";

    // Components cannot reach the scene manager, so the app tells InitGame
    // how to load a scene by name. Tests install their own.
    using SceneLoader = std::function<void(const std::string&)>;
    static void SetSceneLoader(SceneLoader loader);

    void Init();
    void Awake() override { Init(); }
};

}  // namespace game
