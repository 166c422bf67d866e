#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// Every component class of the game, so scenes and templates can name them.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
