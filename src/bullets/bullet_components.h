#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// Every component class of the bullet-pattern engine and its shot types, by
// the names scenes and templates use.
void RegisterBulletComponents(engine::ComponentRegistry& registry);

}  // namespace game
