#pragma once
// The engine's own component classes, by the names data files use.
namespace engine {

class ComponentRegistry;

// Registers every component class the engine itself provides. The app calls
// this once, then registers the game's components.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
