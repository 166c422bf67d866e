#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the shell's components and the parts of the stage, player, panel
// and advert classes the shell stands on.
void RegisterShellComponents(engine::ComponentRegistry& registry);

}  // namespace game
