#pragma once
// STUB: input model.
namespace engine {
class World;
class Input {
public:
    void BeginFrame(World& world);
    void EndFrame(World& world);
};
}  // namespace engine
