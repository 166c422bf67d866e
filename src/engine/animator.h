#pragma once
// The least an animation state machine needs to be: a set of named triggers,
// each a short look the object's sprite renderer takes when it fires (a
// sprite, a tint and a scale), easing back to the object's resting look over
// the trigger's duration on game time. Firing a trigger while another plays
// cuts the first short (back to rest at once) and starts the new one. A
// trigger can also fire at every enable, which is how a one-shot effect (an
// explosion) plays when it appears.
//
// In data:
//   {"type": "Animator", "onEnable": "Burst",
//    "triggers": [{"name": "Damage", "color": [1, 0.3, 0.3, 1], "scale": 1.2, "duration": 0.15},
//                 {"name": "Burst", "sprite": "particle", "scale": 0.3, "duration": 0.4}]}
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/schema.h"
#include "engine/tween.h"

namespace engine {

struct AnimatorTrigger {
    std::string name;
    std::string sprite;       // shown while the trigger plays; empty keeps the sprite
    Color color{1, 1, 1, 1};  // the tint it starts at, easing back to the resting colour
    float scale = 1;          // times the resting scale at the start, easing back to 1
    float duration = 0.1f;    // seconds of game time
};

template <>
struct SettingTraits<AnimatorTrigger> {
    static void Read(const Json& j, AnimatorTrigger& v, LoadContext& c);
    static Json Write(const AnimatorTrigger& v);
};

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    static void Describe(Schema& s);

    std::vector<AnimatorTrigger> triggers;
    // Fired at every enable; empty for none.
    std::string onEnable;

    // Plays the trigger of that name; an unknown name logs a warning and does nothing.
    void SetTrigger(std::string_view name);
    // The trigger playing, empty at rest.
    const std::string& playing() const { return playing_; }
    // Back to the resting look at once.
    void Rest();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string playing_;
    Tween tween_{};
    std::string restSprite_;
    Color restColor_{1, 1, 1, 1};
    Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
