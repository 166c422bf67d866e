#pragma once
// The shipped game scene in process, headless, driven like a player drives
// it: scripted clicks on buttons by object name, then enough frames for the
// press animation (0.2 s) to end and the action to run.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/app_components.h"
#include "shipped_scene_fixture.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/ui_button.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "platform/notifications.h"
#include "platform/system_links.h"
#include "services/api.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/play_state.h"
#include "stage/load_map.h"

namespace apptest {

class ShippedGame : public ShippedSceneFixture {
protected:
    ShippedGame() {
        game::LoadMap::failure.clear();
        platform::Notifications::SetCurrent(&notifications);
        platform::SystemLinks::SetCurrent(&links);
        app::SetSceneLoader([this](const std::string& name) { scenes.LoadScene(name); });
    }
    ~ShippedGame() override {
        app::SetSceneLoader(nullptr);
        platform::Notifications::SetCurrent(nullptr);
        platform::SystemLinks::SetCurrent(nullptr);
        game::API::standInVideoReady = false;
    }

    // Clicks the named button and lets its action run. Fails the test when
    // no such button is up and pressable.
    void Click(const std::string& name) {
        engine::UiButton* b = engine::UiButton::FindByName(world, name);
        ASSERT_NE(b, nullptr) << "no active button " << name;
        ASSERT_TRUE(b->interactable()) << name << " is not interactable";
        world.input().PushClickButton(name);
        Frames(20);
    }
    game::GameManager& gm() { return game::GameManager::Instance(); }
    game::ScreenId screen() const { return game::GameManager::currentScreen(); }
    // An object by its path from a root ("Canvas/Home/Coin").
    engine::GameObject* Find(std::string_view path) const {
        const size_t slash = path.find('/');
        for (engine::GameObject* o : world.RootObjects()) {
            if (o->name() != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return o;
            if (engine::GameObject* found = o->Find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    template <class T>
    T* Get(std::string_view path) const {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Shown(std::string_view path) const {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    platform::RecordingNotifications notifications;
    platform::RecordingLinks links;
};

}  // namespace apptest
