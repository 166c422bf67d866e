/*
 * Forwards size reads and writes to the current world's input model, so Screen keeps no state
 * itself.
 */
#include "engine/screen.h"

#include "engine/input.h"
#include "engine/world.h"

namespace engine {

int Screen::width() { return World::Current().input().screenWidth(); }
int Screen::height() { return World::Current().input().screenHeight(); }
void Screen::SetSize(int width, int height) { World::Current().input().SetScreenSize(width, height); }

}  // namespace engine
