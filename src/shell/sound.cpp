/*
 * Plays one clip on the object's audio source and starts a timed routine that switches the object
 * off.
 */
#include "shell/sound.h"

#include "engine/audio_source.h"
#include "engine/game_object.h"

namespace game::yq48 {

void Sound::Play(const std::string& clip) {
    if (!source.Get())
        if (auto* s = gameObject().GetComponent<engine::AudioSource>()) source = s->HandleAs<engine::AudioSource>();
    engine::AudioSource* s = source.Get();
    gameObject().SetName(clip);
    if (!s) return;
    s->SetClip(clip);
    s->Play();
    // The length is read after SetClip, so it is the new clip's: 1.5 s hides after 1.7 s.
    StartRoutine(HideAfter(s->clipLength() + kTailSeconds));
}

engine::Routine Sound::HideAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    gameObject().SetActive(false);
}

}  // namespace game::yq48
