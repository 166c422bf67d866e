#pragma once
// Every component class the game can load from data: the engine's, the
// game's subsystems', and the app's own.
#include <functional>
#include <string>

namespace engine {
class ComponentRegistry;
}

namespace app {

void RegisterAppComponents(engine::ComponentRegistry& registry);
// Lets the game's start-up replace the scene (null: nothing to call).
void SetSceneLoader(std::function<void(const std::string&)> loader);

}  // namespace app
