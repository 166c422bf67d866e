#include "engine/input.h"
namespace engine {
void Input::BeginFrame(World&) {}
void Input::EndFrame(World&) {}
}  // namespace engine
