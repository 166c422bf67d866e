#pragma once
// Registers the popups and panels of the menus by name, for scenes and templates.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace game
