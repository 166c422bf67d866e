/*
 * Builds a playable scene around the ship by patching the shell scene's JSON text, then drives the
 * game into play. ShipScene swaps two entries of that text for fuller ones, the fixture registers
 * the component types they name, and EnterShipPlay loads the result, switches to the gameplay
 * screen and waits for the play state. The accessors find their objects by name in the loaded
 * scene, so a test has to enter play before it uses the ship, the bullets or the target.
 */
#pragma once
// The shell's small game scene with the ship wired as the game wires it (gun
// point, shield, rocket anchor, pause and rocket buttons), the volley builder
// with the shipped bullet template, and a target that records the damage it
// is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/input.h"
#include "player/bullet.h"
#include "player/bullet_manager.h"
#include "player/player_components.h"
#include "player/player_controller.h"

namespace shiptest {

// Receives what player bullets and the ship's ram send.
class DamageTarget : public engine::Component {
public:
    // The scene text refers to the component by this name, so the two have to change together.
    static constexpr const char* kTypeName = "DamageTarget";
    static void Describe(engine::Schema& s) { s.Message("TakeDamage", &DamageTarget::TakeDamage); }
    void TakeDamage(float amount) { received.push_back(amount); }
    std::vector<float> received;
};

// Replaces the first match and leaves later ones alone. If the text is missing, the test is marked
// as failed and the input comes back unchanged, so a change in the shell scene shows up here and
// not as a puzzling failure further on. EXPECT is used because ASSERT cannot return from a
// function that gives back a value.
inline std::string ReplaceOnce(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

inline std::string ShipScene() {
    std::string s = shelltest::kShellScene;
    // The search text must match the shell scene character for character, line breaks and
    // indentation included. Besides the wired ship, the new text adds the bullet manager and two
    // objects at y 20, 24 units above the ship. Target listens for TakeDamage; Deaf has the same
    // tagged body but no component to hear the message.
    s = ReplaceOnce(s, R"( {"name": "Player", "tag": "Player", "position": [0, -4],
  "components": [{"type": "PlayerController", "fxPower": {"ref": "Player/FxPower"}}],
  "children": [{"name": "FxPower", "active": false}]},)",
                    R"( {"name": "Player", "tag": "Player", "position": [0, -4],
  "components": [{"type": "CircleCollider2D", "radius": 0.35},
                 {"type": "PlayerController", "fxPower": {"ref": "Player/FxPower"},
                  "arrGun1": [{"ref": "Player/Gun"}], "goSafe": {"ref": "Player/Safe"},
                  "trRocket": {"ref": "Player/RocketAnchor"},
                  "btnPause": {"ref": "Canvas/GamePlay/BtnPause", "component": "UiButton"},
                  "btnRocket": {"ref": "Canvas/GamePlay/BtnRocket", "component": "UiButton"}}],
  "children": [{"name": "FxPower", "active": false}, {"name": "Gun", "position": [0, 0.5]},
               {"name": "RocketAnchor", "position": [1.5, 0]}, {"name": "Safe", "active": false}]},
 {"name": "BulletManager", "components": [{"type": "BulletManager",
   "prbBullet": [{"template": "PlayerBullet", "component": "Bullet"}]}]},
 {"name": "Target", "position": [0, 20], "components": [{"type": "DamageTarget"}],
  "children": [{"name": "Body", "tag": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.4}]}]},
 {"name": "Deaf", "position": [0, 20],
  "children": [{"name": "Body", "tag": "Enemy", "components": [{"type": "CircleCollider2D", "radius": 0.4}]}]},)");
    // Puts the two buttons in front of the Health entry and then repeats that entry, so nothing is
    // lost from the canvas. The ship's btnPause and btnRocket references point at these names, and
    // both buttons start inactive.
    s = ReplaceOnce(s, R"(    {"name": "Health", "components": [{"type": "UiText"}]},)",
                    R"(    {"name": "BtnPause", "active": false, "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
       "anchoredPosition": [-100, -100], "sizeDelta": [120, 120]}, {"type": "UiButton"}]},
    {"name": "BtnRocket", "active": false, "components": [{"type": "UiRect", "sizeDelta": [120, 120]}, {"type": "UiButton"}]},
    {"name": "Health", "components": [{"type": "UiText"}]},)");
    return s;
}

class ShipFixture : public shelltest::ShellFixture {
protected:
    ShipFixture() {
        // Done in the constructor, before LoadShell can run, because the scene text names these
        // types.
        game::RegisterPlayerComponents(registry);
        registry.Register<DamageTarget>();
    }

    void EnterShipPlay() {
        LoadShell(ShipScene());
        Frames(1);
        gm().ChangeState(game::ScreenId::GAMEPLAY);
        Frames(60);
        // In a helper, ASSERT ends just the helper: the calling test carries on after a failure
        // here.
        ASSERT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    }
    // Past the fly-in and the shield.
    void EnterOpenPlay() {
        EnterShipPlay();
        // 300 frames on top of the 60 already run. The checks below confirm that this was long
        // enough for the shield to drop and that the ship is still alive.
        Frames(300);
        ASSERT_FALSE(ship().shieldUp());
        ASSERT_FALSE(game::PlayerController::isDie);
    }

    // Volleys only when a test asks for them.
    void StopAutoFire() { ship().CancelInvoke("FireTick"); }

    // The lookup result is dereferenced at once, here and in the next two accessors, so the scene
    // has to be loaded first.
    game::PlayerController& ship() const { return *Get<game::PlayerController>("Player"); }
    game::BulletManager& bullets() const { return *Get<game::BulletManager>("BulletManager"); }
    DamageTarget& target() const { return *Get<DamageTarget>("Target"); }
    engine::Camera& camera() { return *engine::Camera::main(world); }

    // Turns a point on the z = 0 plane into screen coordinates and drops the depth.
    engine::Vec2 ScreenOf(engine::Vec2 worldPoint) {
        engine::Vec3 s = camera().WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
        return {s.x, s.y};
    }
    // Bullets are children of the manager's own object, and those not in flight are inactive. The
    // result follows child order, which need not be the order of firing.
    std::vector<game::Bullet*> LiveBullets() const {
        std::vector<game::Bullet*> out;
        engine::GameObject& pool = bullets().gameObject();
        for (int i = 0; i < pool.childCount(); ++i)
            if (engine::GameObject* c = pool.GetChild(i); c && c->activeSelf()) out.push_back(c->GetComponent<game::Bullet>());
        return out;
    }
    // Counts active and idle bullets alike, so an unchanged number after a volley means that it
    // used bullets already in the pool.
    int PoolSize() const { return bullets().gameObject().childCount(); }
};

}  // namespace shiptest
