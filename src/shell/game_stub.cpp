// The game's subsystems live in the folders beside this one.
namespace game {}
