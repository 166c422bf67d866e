#pragma once
// The game's sound service: the screen music, the button click. It owns its
// audio sources; other code calls its operations and never touches them.
// Whether a play request starts anything is decided by the "sound" switch
// (ComponentExtensions::PlayAudio).
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "shell/screen_id.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static void Describe(engine::Schema& s);

    // The last one created; nullptr when there is none (or it is gone).
    static SoundManager* Instance();

    // Clip names from the sound library.
    std::string clipButtonClick;
    std::string clipSoundBgMenu;
    std::string clipSoundBgLevel;
    std::string clipSoundBgGamePlay;

    void PlayScreenMusic(ScreenId screen);
    void PlayButtonClick();
    void MuteMusic(bool mute);

    engine::AudioSource* clickSource() const;
    engine::AudioSource* musicSource() const;

    void Awake() override;

private:
    engine::Handle<engine::AudioSource> clickSource_;
    engine::Handle<engine::AudioSource> musicSource_;
};

}  // namespace game
