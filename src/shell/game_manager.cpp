/*
 * Starts the game scene on its home screen, switches between screens and keeps coins and sound
 * switches in step with the preferences. Awake settles which manager is the recorded one; Start
 * then runs Init, which restores stored values before it announces the coin total and shows a
 * screen. Screen changes hide the roots, show the requested one and tell music, loading and
 * game-play listeners as needed. Preferences, sound manager and screen handles may each be absent,
 * and the steps that need them are then skipped.
 */
#include "shell/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "player/shop_manager.h"
#include "shell/event_dispatcher.h"
#include "shell/event_shortcuts.h"
#include "shell/game_play_manager.h"
#include "shell/scene_singleton.h"
#include "shell/screens/game_play.h"
#include "shell/screens/home_manager.h"
#include "shell/screens/loading_manager.h"
#include "shell/screens/select_level_manager.h"
#include "shell/sound_manager.h"
#include "stage/load_map.h"
#include "ui/component_extensions.h"

namespace game {

namespace {

SceneSingleton<GameManager>& Current() {
    static SceneSingleton<GameManager> current;
    return current;
}
// Kept outside the component, so currentScreen() can answer when no manager exists.
ScreenId gCurrentScreen = ScreenId::HOME;

engine::Preferences* Prefs(const engine::Component& c) { return c.gameObject().world().preferences(); }

}  // namespace

void GameManager::Describe(engine::Schema& s) {
    s.Field("homeManager", &GameManager::homeManager)
        .Field("selectLevelManager", &GameManager::selectLevelManager)
        .Field("gamePlayManager", &GameManager::gamePlayManager)
        .Field("coin", &GameManager::coin)
        .Field("level", &GameManager::level)
        .Field("sound", &GameManager::sound)
        .Field("music", &GameManager::music)
        .Field("checks", &GameManager::checks)
        .Field("config", &GameManager::config)
        .Field("loadManager", &GameManager::loadManager)
        .Field("isEndless", &GameManager::isEndless)
        .Field("isTest", &GameManager::isTest)
        .Field("playerController", &GameManager::playerController)
        .Field("gamePlay", &GameManager::gamePlay)
        .Field("shopManager", &GameManager::shopManager);
}

GameManager& GameManager::Instance() {
    if (GameManager* gm = Current().Get()) return *gm;
    engine::World& world = engine::World::Current();
    // The scene's own manager wins over a new bare one, whoever asks first.
    if (GameManager* found = world.FindObjectOfType<GameManager>()) {
        Current().Set(found);
        return *found;
    }
    engine::GameObject* o = world.CreateObject(kObjectName);
    // Nothing sets its screen handles here, so the screen code has to cope with empty ones.
    auto* gm = o->AddComponent<GameManager>();
    Current().Set(gm);
    return *gm;
}

bool GameManager::HasInstance() { return Current().Get() != nullptr; }

ScreenId GameManager::currentScreen() { return gCurrentScreen; }

void GameManager::Awake() {
    GameManager* current = Current().Get();
    // The record already holds this manager if Instance() found it in the scene before its Awake
    // ran.
    if (!current || current == this) {
        Current().Set(this);
        // A new game scene starts on its home screen, whatever an earlier
        // scene's manager last showed.
        gCurrentScreen = ScreenId::HOME;
    } else {
        gameObject().world().Destroy(&gameObject());
    }
    // A duplicate reaches this line too, since Destroy above does not leave the function.
    if (engine::Camera* cam = engine::Camera::main(gameObject().world())) cam->SetAspect(kAspect);
    if (isTest)
        if (engine::Preferences* p = Prefs(*this)) p->SetInt("max", 100);
}

void GameManager::Start() {
    // A duplicate on its way out, or the start-up scene's stand-in, stays inert.
    if (bare_ || !Current().Is(this)) return;
    Init();
    engine::Preferences* p = Prefs(*this);
    // The stored switches are inverted: 0 means on and 1 means off. Without preferences the music
    // is not muted.
    if (SoundManager* sm = SoundManager::Instance()) sm->MuteMusic(p && p->GetInt("music") != 0);
}

void GameManager::Init() {
    engine::Preferences* p = Prefs(*this);
    RestoreCoin();
    if (p) {
        if (!p->HasKey("power")) p->SetInt("power", 1);
        sound = p->GetInt("sound") == 0;
        music = p->GetInt("music") == 0;
    } else {
        sound = music = true;
    }
    // Adding 0 leaves the total alone but saves it and posts Coin, so listeners can show the
    // restored value. It has to follow RestoreCoin.
    ChangeCoin(0);
    ChangeState(ScreenId::HOME);
}

void GameManager::ChangeState(ScreenId screen) {
    // This compares with the screen being left, so it must run before gCurrentScreen is
    // overwritten. Going from GAMEPLAY to GAMEPLAY does not reset the map here.
    if (gCurrentScreen == ScreenId::GAMEPLAY && screen != ScreenId::GAMEPLAY)
        if (LoadingManager* lm = loadManager.Get())
            if (LoadMap* map = lm->loadMap.Get()) map->ResetData();
    gCurrentScreen = screen;

    // Hiding these four roots first means no earlier one stays visible beside the new screen.
    ComponentExtensions::Hide(homeManager.Get());
    ComponentExtensions::Hide(selectLevelManager.Get());
    ComponentExtensions::Hide(gamePlayManager.Get());
    ComponentExtensions::Hide(shopManager.Get());

    SoundManager* sm = SoundManager::Instance();
    if (screen == ScreenId::GAMEPLAY) {
        if (sm) sm->PlayScreenMusic(ScreenId::GAMEPLAY);
        if (GamePlayManager* gpm = gamePlayManager.Get()) {
            ComponentExtensions::Show(gpm->gamePlay.Get(), 1);
            ComponentExtensions::Show(gpm, 1);
        }
        if (LoadingManager* lm = loadManager.Get()) lm->Init();
        // Leaving here keeps the game-play posting below for the other screens.
        return;
    }
    EventDispatcher::Instance().PostEventGamePlay();
    if (screen == ScreenId::HOME) {
        if (sm) sm->PlayScreenMusic(ScreenId::HOME);
        ComponentExtensions::Show(homeManager.Get(), 1);
    } else if (screen == ScreenId::SELECTLEVEL) {
        if (sm) sm->PlayScreenMusic(ScreenId::SELECTLEVEL);
        ComponentExtensions::Show(selectLevelManager.Get(), 1);
    } else if (screen == ScreenId::SHOP) {
        // No music call is made for the shop, so whatever was playing is left as it is.
        ComponentExtensions::Show(shopManager.Get(), 1);
    }
}

void GameManager::RestoreCoin() {
    // Set before anything else, even without preferences, so ChangeCoin does not restore a second
    // time and discard later changes.
    coinRestored_ = true;
    if (coin < 0) coin = 0;
    engine::Preferences* p = Prefs(*this);
    if (!p) return;
    if (p->HasKey("coin")) {
        // Stored values are outside input: a negative total is no total.
        coin = std::max<int32_t>(0, p->GetInt("coin"));
    } else {
        // The scene's own value stays in coin. With 50 set in the scene and nothing stored, 0 is
        // written here and Init's ChangeCoin(0) then stores 50.
        p->SetInt("coin", 0);
    }
}

void GameManager::ChangeCoin(int32_t delta) {
    // A payment that comes before the manager's start (a gift code redeemed
    // in the first frame) adds to the stored total, not to the scene's
    // starting value, which would overwrite what the player owns.
    if (!coinRestored_ && !bare_) RestoreCoin();
    // The sum is made in 64 bits so it cannot overflow before the checks.
    int64_t total = int64_t(coin) + int64_t(delta);
    // A payment beyond the total is dropped whole: with 30 coins, -50 leaves 30, saves nothing and
    // posts nothing. The caller gets no result, so it must compare with coin beforehand.
    if (total < 0) return;
    total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
    coin = int32_t(total);
    if (engine::Preferences* p = Prefs(*this)) p->SetInt("coin", coin);
    // Posted last, so a listener reads the new total from both coin and the preferences.
    EventShortcuts::PostEvent(*this, EventId::Coin);
}

void GameManager::ShowSwitch(engine::UiImage* image, bool on) const {
    size_t i = on ? 1 : 0;
    // With no image, or too few entries in checks, the picture is left unchanged.
    if (image && i < checks.size()) image->SetSprite(checks[i]);
}

void GameManager::ChangeSound(engine::UiImage* image) {
    sound = !sound;
    ShowSwitch(image, sound);
    if (engine::Preferences* p = Prefs(*this)) p->SetInt("sound", sound ? 0 : 1);
}

void GameManager::ChangeMusic(engine::UiImage* image) {
    // Here music still holds the old state: if it was on, true is passed and the music is muted.
    // Moving this below the flip would reverse it.
    if (SoundManager* sm = SoundManager::Instance()) sm->MuteMusic(music);
    music = !music;
    ShowSwitch(image, music);
    if (engine::Preferences* p = Prefs(*this)) p->SetInt("music", music ? 0 : 1);
}

void GameManager::DeletData() {
    // Clears the preferences but not the fields here, so the next successful ChangeCoin stores the
    // coin total held in memory again.
    if (engine::Preferences* p = Prefs(*this)) p->DeleteAll();
}

void GameManager::Update() {
    engine::World& world = gameObject().world();
    if (!world.input().GetKeyDown(engine::kBackKey)) return;
    HomeManager* home = homeManager.Get();
    // The back key asks to quit only while the home screen is showing; on other screens this does
    // nothing. The request is queued as an input event and not carried out here.
    if (home && home->gameObject().activeInHierarchy()) world.input().PushAppEvent(engine::AppEvent::QuitRequested);
}

}  // namespace game
