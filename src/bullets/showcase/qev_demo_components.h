#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// The demo game's components, by the names its scene and templates use.
void RegisterDemoComponents(engine::ComponentRegistry& registry);

}  // namespace game
