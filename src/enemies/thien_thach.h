#pragma once
// A meteor: a spinning rock that crosses the field in a straight line, from
// the top, the right or the left as its wave says, at the wave's speed. Shot
// to pieces it bursts, scores its kind + 3 and lets go of the bonus it was
// given; one nobody hits slips away below the screen. Meteors live under the
// meteor parent and are reused, like enemies, by object name.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/event_id.h"
#include "stage/info_enemy.h"

namespace engine {
class Schema;
}

namespace game {

class ThienThach : public engine::Component {
public:
    static constexpr const char* kTypeName = "ThienThach";
    static void Describe(engine::Schema& s);

    // A meteor this low has left the field.
    static constexpr float kFloorY = -7.0f;
    static constexpr float kMoveSeconds = 0.02f;
    static constexpr float kStepPerSpeed = 0.1f;
    static constexpr float kBreakUpSeconds = 2.0f;
    // The rocket's blast deals this much, and it is meant to break any
    // ordinary meteor: it counts as kBlastCountsAs.
    static constexpr float kBlastDamage = 7.0f;
    static constexpr float kBlastCountsAs = 100.0f;

    // Shown for the break-up of a meteor destroyed by hits.
    engine::ObjectHandle effExplode;
    // The spinning body with the "Enemy" collider.
    engine::ObjectHandle goBody;
    float speed = 0;
    BulletKind dropBonus = BulletKind::Bullet1;
    float health = 0;
    int32_t typeMeteor = 0;
    engine::Vec3 direction{};
    // The stage runner has logged that this meteor cannot come on screen.
    bool stuckReported = false;

    // Messages.
    void SetBonus(BulletKind kind) { dropBonus = kind; }
    void Init(InfoEnemy info);
    void Move();
    void TakeDamage(float damage);
    // The break-up routine, not started.
    engine::Routine Vanish(bool explode);

    // The unit direction of flight for a wave's "thienthach=" side.
    static engine::Vec3 DirectionForSide(int32_t side);
    // On the field, on its way across it, or breaking up.
    bool CanComeOnScreen() const;

    void OnEnable() override;

private:
    bool spinning_ = false;
    bool breakingUp_ = false;
};

}  // namespace game
