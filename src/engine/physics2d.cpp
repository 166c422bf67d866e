#include "engine/physics2d.h"
namespace engine {
void Physics2D::Step(World&, float) {}
}  // namespace engine
