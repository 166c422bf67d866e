#pragma once
// How enemies and items reach the rest of the play scene: the game manager's
// references when they are wired, else whatever the scene holds. Pointers are
// for the current call only.
namespace engine {
class GameObject;
}

namespace game {

class GameManager;
class GamePlayManager;
class LoadMap;

class PlayField {
public:
    // The recorded or scene game manager; never makes one.
    static GameManager* Game();
    static GamePlayManager* PlayManager();
    // The stage runner, parent of every enemy.
    static LoadMap* Stage();
    // The player ship's object.
    static engine::GameObject* Ship();
    // The loading screen's object is active.
    static bool LoadingScreenUp();
    // Test mode: hostile items pass through the ship.
    static bool IsTest();
};

}  // namespace game
