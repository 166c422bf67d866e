#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// The ship's weapons (BulletManager, Bullet), by the names scenes and
// templates use. The ship itself is registered with the shell.
void RegisterPlayerComponents(engine::ComponentRegistry& registry);

}  // namespace game
