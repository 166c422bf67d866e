#pragma once
// A reusable one-shot sound object: it plays a clip once and goes inactive
// shortly after the clip ends, so a pool that reuses inactive copies
// (ObjectPoolManager) finds it free again. It plays whatever the sound
// switch says; nothing in the game plays through it yet.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {
class AudioSource;
}

namespace game::yq48 {

class Sound : public engine::Component {
public:
    static constexpr const char* kTypeName = "Sound";
    // Kept after the clip's end before the object goes.
    static constexpr float kTailSeconds = 0.2f;

    // The audio source of this object, found on first use and kept.
    engine::Handle<engine::AudioSource> source;

    // The object takes the clip's name, plays it from the start, and is
    // deactivated the clip's length plus kTailSeconds later (game time).
    void Play(const std::string& clip);

private:
    engine::Routine HideAfter(float seconds);
};

}  // namespace game::yq48
