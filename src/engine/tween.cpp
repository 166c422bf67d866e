#include "engine/tween.h"
namespace engine {
void TweenManager::Tick(float, float) {}
}  // namespace engine
