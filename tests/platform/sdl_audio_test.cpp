// The mixer backend against SDL's dummy audio driver (no sound card needed).
// Built only where the test binary links the SDL platform library and
// defines ZARNOTH_SDL_AUDIO_TESTS; skipped when SDL's audio will not start.
#if defined(ZARNOTH_SDL_AUDIO_TESTS)

#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio_clip.h"
#include "engine/log.h"

namespace {

using engine::AudioClip;

AudioClip Tone(const char* name, double seconds) {
    return AudioClip(name, 1, std::vector<int16_t>(size_t(seconds * AudioClip::kSampleRate), 1000));
}

// The dummy device mixes on its own thread in real time; give it time to get
// there, but never fail on a slow machine just for being slow.
bool EndsWithin(platform::SdlAudio& audio, engine::VoiceId voice, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (!audio.IsPlaying(voice)) return true;
        SDL_Delay(10);
    }
    return !audio.IsPlaying(voice);
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<platform::SdlAudio>(2);
        if (!audio->isOpen()) GTEST_SKIP() << "no SDL audio here";
    }
    engine::LogCapture log;
    std::unique_ptr<platform::SdlAudio> audio;
    AudioClip tick = Tone("tick", 0.1);
    AudioClip tune = Tone("tune", 1.0);
};

TEST_F(SdlAudioTest, OneShotsEndLoopsGoOnUntilSwitchedOff) {
    auto once = audio->Play(tick, 1, false, false);
    EXPECT_TRUE(audio->IsPlaying(once));
    EXPECT_TRUE(EndsWithin(*audio, once, 3000));

    auto looped = audio->Play(tick, 0.5f, true, true);
    SDL_Delay(300);
    EXPECT_TRUE(audio->IsPlaying(looped));
    audio->SetLoop(looped, false);
    EXPECT_TRUE(EndsWithin(*audio, looped, 3000));
    audio->Update();
}

TEST_F(SdlAudioTest, FullChannelsGiveUpTheOldestOneShotNeverALoop) {
    auto music = audio->Play(tune, 1, true, false);
    auto first = audio->Play(tune, 1, false, false);
    auto second = audio->Play(tune, 1, false, false);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->IsPlaying(second));
    auto loop2 = audio->Play(tune, 1, true, false);
    EXPECT_FALSE(audio->IsPlaying(second));
    EXPECT_EQ(audio->Play(tick, 1, false, false), engine::kNoVoice);
    audio->Stop(music);
    audio->Stop(loop2);
    EXPECT_FALSE(audio->IsPlaying(music));
}

TEST_F(SdlAudioTest, MasterPauseHoldsVoices) {
    // A clip long enough that a busy machine cannot let it end between the
    // play and the pause: the mixer runs on its own thread in real time.
    auto v = audio->Play(tune, 1, false, false);
    audio->PauseAll();
    auto late = audio->Play(tune, 1, false, false);
    SDL_Delay(300);
    EXPECT_TRUE(audio->IsPlaying(v));
    EXPECT_TRUE(audio->IsPlaying(late));
    audio->ResumeAll();
    EXPECT_TRUE(EndsWithin(*audio, v, 3000));
    EXPECT_TRUE(EndsWithin(*audio, late, 3000));
}

}  // namespace

#endif
