#pragma once
// The game's sound service: the screen music, the button click, the play
// effects (ship death, weapon pickup), enemy hits and deaths, the ship's
// shots. It owns its
// audio sources; other code calls its operations and never touches them.
// Whether a play request starts anything is decided by the "sound" switch
// (ComponentExtensions::PlayAudio).
#include <string>
#include <vector>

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
    std::string clipPlayerDie;
    std::string clipBonusBullet;
    std::string clipEnemyHit;
    std::string clipEnemyDie;
    // Shot clips by weapon kind.
    std::vector<std::string> bullets;

    // Volumes of the play sounds.
    static constexpr float kEnemyHitVolume = 0.1f;
    static constexpr float kEnemyDieVolume = 0.4f;
    static constexpr float kShotVolume = 0.3f;
    static constexpr size_t kMaxEnemySources = 8;

    void PlayScreenMusic(ScreenId screen);
    void PlayButtonClick();
    void MuteMusic(bool mute);
    // 0: the ship died, 1: a weapon bonus was taken; others play nothing.
    void PlayPlayerSound(int kind);
    // 0: an enemy was hit, 1: an enemy died, on the first idle enemy source
    // (one more is added when all are busy, so hits in a burst overlap);
    // any other kind leaves that source without a clip.
    void PlayEnemySound(int kind);
    // The shot clip of that weapon kind; out of range plays nothing.
    void PlayShot(int kind);

    engine::AudioSource* clickSource() const;
    engine::AudioSource* musicSource() const;
    engine::AudioSource* playerSource() const;
    engine::AudioSource* shotSource() const;
    size_t enemySourceCount() const { return enemySources_.size(); }
    engine::AudioSource* enemySource(size_t i) const;

    void Awake() override;

private:
    engine::Handle<engine::AudioSource> clickSource_;
    engine::Handle<engine::AudioSource> musicSource_;
    engine::Handle<engine::AudioSource> playerSource_;
    engine::Handle<engine::AudioSource> shotSource_;
    std::vector<engine::Handle<engine::AudioSource>> enemySources_;
    size_t nextSteal_ = 0;
};

}  // namespace game
