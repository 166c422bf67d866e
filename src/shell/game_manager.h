#pragma once
// The one component through which the rest of the game reaches the game
// scene: the screen roots, the play-state owner, the loading screen, the
// player ship and the tuning asset. It owns the coin total and the sound and
// music switches, mirrored in the preferences, and switches menu screens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "shell/game_config.h"
#include "shell/screen_id.h"

namespace engine {
class UiImage;
}

namespace game {

class HomeManager;
class SelectLevelManager;
class GamePlayManager;
class LoadingManager;
class PlayerController;
class GamePlay;
class ShopManager;

class GameManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameManager";
    static constexpr const char* kObjectName = "GameManager";
    static constexpr float kAspect = 0.5625f;
    static void Describe(engine::Schema& s);

    // The live manager: the recorded one, else one found in the scene, else a
    // new bare one on an object of its own.
    static GameManager& Instance();
    static bool HasInstance();
    // The screen last requested through ChangeState.
    static ScreenId currentScreen();

    engine::Handle<HomeManager> homeManager;
    engine::Handle<SelectLevelManager> selectLevelManager;
    engine::Handle<GamePlayManager> gamePlayManager;
    int32_t coin = 0;
    int32_t level = 1;
    bool sound = true;
    bool music = true;
    // Switch images: index 0 off, index 1 on.
    std::vector<std::string> checks;
    GameConfig config;
    engine::Handle<LoadingManager> loadManager;
    bool isEndless = false;
    bool isTest = false;
    engine::Handle<PlayerController> playerController;
    engine::Handle<GamePlay> gamePlay;
    // The shop screen's root: shown for SHOP, hidden with the other roots.
    engine::Handle<ShopManager> shopManager;

    void Init();
    void ChangeState(ScreenId screen);
    void ChangeCoin(int32_t delta);
    void ChangeSound(engine::UiImage* image);
    void ChangeMusic(engine::UiImage* image);
    void DeletData();

    // The start-up scene's stand-in: it only sets the camera's aspect, never
    // reads or writes stored state and never touches screens or sound.
    void MakeBare() { bare_ = true; }
    bool bare() const { return bare_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // The image shows checks[1] when on and checks[0] when off (the settings
    // switches of the pause and settings panels).
    void ShowSwitch(engine::UiImage* image, bool on) const;

private:
    // Reads the stored coin total into `coin` (once the first time coins
    // change or the manager starts).
    void RestoreCoin();

    bool bare_ = false;
    bool coinRestored_ = false;
};

}  // namespace game
