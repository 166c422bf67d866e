/*
 * Drives AudioSource components in a World against platform::NullAudio, a backend that logs the
 * calls it gets and moves its voices on only when a test calls Advance. The fixture's AudioScope
 * puts that backend and a library of two clips in place for the sources to find. Tests then
 * compare the call log, the voice state and isPlaying(). Many of them read calls() by index or
 * compare the whole sequence, so the number and order of backend calls are part of what is
 * checked.
 */
#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/audio_library.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template_loader.h"
#include "engine/world.h"
#include "platform/headless/null_audio.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using Kind = platform::AudioCall::Kind;

AudioClip Silence(const std::string& name, double seconds) {
    return AudioClip(name, 1, std::vector<int16_t>(size_t(seconds * AudioClip::kSampleRate)));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // One clip is short enough to run out within a test; the other is there for tests that cut a
    // sound off while it plays.
    AudioSourceTest() {
        library.Add(Silence("beep", 0.5));
        library.Add(Silence("tune", 2.0));
    }

    // A source with its clip set before it wakes, as a template would give it.
    AudioSource* MakeSource(const std::string& clip, bool playOnAwake = false, const char* name = "speaker") {
        GameObject* o = world.CreateObject(name);
        // The object is inactive while the component is added and set up, so the source first
        // wakes at SetActive(true). On an active object it would wake inside AddComponent, before
        // the clip and playOnAwake were known.
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetPlayOnAwake(playOnAwake);
        o->SetActive(true);
        return s;
    }

    // Drops voices and settings from the log, so that a whole sequence of calls can be compared at
    // once.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const auto& c : audio.calls()) out.push_back(c.kind);
        return out;
    }

    engine::LogCapture log;
    engine::World world;
    platform::NullAudio audio;
    engine::AudioLibrary library;
    // Declared last because it takes the addresses of the backend and the library: members are
    // destroyed in reverse order, so the scope ends before either of them goes.
    engine::AudioScope scope{&audio, &library};
};

TEST_F(AudioSourceTest, PlayStartsTheClipWithTheSourceSettingsUntilItEnds) {
    AudioSource* s = MakeSource("beep");
    s->SetVolume(0.25f);
    s->SetMute(true);
    EXPECT_TRUE(audio.calls().empty());  // nothing plays before it is asked to
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->clipLength(), 0.5f);

    // The volume and mute set earlier must travel inside the Play call itself, which is why
    // exactly one call is expected here.
    s->Play();
    ASSERT_EQ(audio.calls().size(), 1u);
    const auto& play = audio.calls()[0];
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.clip, "beep");
    EXPECT_FLOAT_EQ(play.volume, 0.25f);
    EXPECT_FALSE(play.loop);
    EXPECT_TRUE(play.mute);
    EXPECT_TRUE(s->isPlaying());  // muted voices still play

    // The two steps bracket the end of the 0.5 s clip: 0.49 s is just short of it, 0.51 s just
    // past.
    audio.Advance(0.49f);
    EXPECT_TRUE(s->isPlaying());
    audio.Advance(0.02f);
    EXPECT_FALSE(s->isPlaying());
    // Stopping a voice that already ended asks nothing of the backend.
    s->Stop();
    EXPECT_EQ(audio.calls().size(), 1u);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheStart) {
    AudioSource* s = MakeSource("beep");
    s->Play();
    audio.Advance(0.4f);
    s->Play();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
    // The Stop names the first voice and the second Play gets a new one, so a restart replaces the
    // voice rather than rewinding it.
    EXPECT_EQ(audio.calls()[1].voice, audio.calls()[0].voice);
    EXPECT_NE(audio.calls()[2].voice, audio.calls()[0].voice);
    EXPECT_EQ(audio.playingCount(), 1u);
    // This makes 0.8 s since the first Play, when the old voice would have ended, but only 0.4 s
    // into the new one.
    audio.Advance(0.4f);
    EXPECT_TRUE(s->isPlaying());  // the new voice has its whole length ahead
}

TEST_F(AudioSourceTest, StopEndsTheVoice) {
    AudioSource* s = MakeSource("tune");
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    EXPECT_EQ(audio.playingCount(), 0u);
    s->Stop();
    EXPECT_EQ(audio.calls().size(), 2u);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndSwitchingItOffFinishesThePass) {
    AudioSource* s = MakeSource("beep");
    s->SetLoop(true);
    s->Play();
    EXPECT_TRUE(audio.calls()[0].loop);
    for (int i = 0; i < 10; ++i) audio.Advance(0.3f);  // six passes
    EXPECT_TRUE(s->isPlaying());

    s->SetLoop(false);  // 3.0 s in: at the start of the seventh pass
    ASSERT_EQ(audio.calls().back().kind, Kind::SetLoop);
    EXPECT_FALSE(audio.calls().back().loop);
    // With looping off, the pass under way runs out: 0.25 s is half-way through it and 0.55 s is
    // past its end. Stopping at once would fail the first check, and looping on would fail the
    // second.
    audio.Advance(0.25f);
    EXPECT_TRUE(s->isPlaying());
    audio.Advance(0.3f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SettersReachThePlayingVoice) {
    AudioSource* s = MakeSource("tune");
    s->SetVolume(0.8f);  // not playing: nothing to tell the backend
    EXPECT_TRUE(audio.calls().empty());
    s->Play();
    const engine::VoiceId voice = audio.calls()[0].voice;
    s->SetVolume(1.5f);
    s->SetMute(true);
    s->SetMute(true);  // no change, no call
    const auto* state = audio.voice(voice);
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->volume, 1.0f);  // clamped
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    EXPECT_TRUE(state->mute);
    // The early SetVolume(0.8f) and the repeated SetMute are both absent from the log, so a call
    // goes out only for a change made while a voice plays.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::SetVolume, Kind::SetMute}));
    s->SetVolume(-1);
    EXPECT_FLOAT_EQ(audio.voice(voice)->volume, 0.0f);
}

TEST_F(AudioSourceTest, DeactivatingDisablingOrDestroyingStopsTheSound) {
    AudioSource* a = MakeSource("tune", false, "a");
    AudioSource* b = MakeSource("tune", false, "b");
    AudioSource* c = MakeSource("tune", false, "c");
    a->Play();
    b->Play();
    c->Play();
    ASSERT_EQ(audio.playingCount(), 3u);

    // A parent going inactive takes its children's sounds with it.
    GameObject* parent = world.CreateObject("parent");
    // The source is already playing when it gets its parent. Reparenting must not touch the voice,
    // as the sequence checked at the end has room for just one Stop per source.
    a->gameObject().SetParent(parent);
    parent->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    b->SetEnabled(false);
    EXPECT_FALSE(b->isPlaying());
    world.Destroy(&c->gameObject());
    EXPECT_TRUE(audio.voice(audio.calls()[2].voice) != nullptr);  // destroy waits for the end of the frame
    // The frame carries out the pending destroy, which gives the third Stop, after those of the
    // parent's deactivation and of SetEnabled(false).
    world.Frame(1.0f / 60);
    EXPECT_EQ(audio.playingCount(), 0u);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Play, Kind::Play, Kind::Stop, Kind::Stop, Kind::Stop}));

    // Reactivation does not bring back a sound it cut off.
    parent->SetActive(true);
    EXPECT_FALSE(a->isPlaying());
}

// Each enable starts a new voice and each disable stops it, so coming back is a fresh Play and not
// a resume. A source without the flag leaves the log at three calls.
TEST_F(AudioSourceTest, PlayOnAwakePlaysAtEveryEnable) {
    AudioSource* s = MakeSource("beep", true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);  // a pooled object coming back
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));

    AudioSource* quiet = MakeSource("beep", false);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(audio.calls().size(), 3u);
}

TEST_F(AudioSourceTest, ClipChangesAndUnknownClips) {
    AudioSource* s = MakeSource("tune");
    s->Play();
    // Changing the clip stops the voice but starts nothing; the new clip is heard only after
    // another Play. clipLength() follows the change at once.
    s->SetClip("beep");  // the old clip stops
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->clipLength(), 0.5f);
    s->Play();
    EXPECT_EQ(audio.calls().back().clip, "beep");

    s->SetClip("nope");
    // Counted after SetClip, which has already stopped the "beep" voice, so from here on only a
    // call made by Play could change the number.
    const size_t before = audio.calls().size();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clipLength(), 0.0f);
    EXPECT_EQ(audio.calls().size(), before);
    EXPECT_TRUE(log.Contains("no clip named \"nope\""));

    // An inactive source refuses to play.
    s->SetClip("beep");
    // The earlier count still holds: no voice has played since it was taken, so neither the clip
    // change, the deactivation nor the refused Play may add a call.
    s->gameObject().SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.calls().size(), before);
}

TEST_F(AudioSourceTest, WithoutABackendNothingPlays) {
    AudioSource* s = MakeSource("beep");
    // The inner scope hides the fixture's backend but keeps its library, so the clip length is
    // still known while Play has nowhere to go. The empty log shows that nothing reached the outer
    // backend either.
    engine::AudioScope none(nullptr, &library);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->clipLength(), 0.5f);
    s->Stop();
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(AudioSourceTest, AVoiceFromAnEarlierBackendIsNeverSentToANewOne) {
    AudioSource* s = MakeSource("tune");
    s->Play();
    platform::NullAudio other;
    {
        engine::AudioScope swap(&other, &library);
        // A source that compared voice numbers alone would take this voice for its own. The single
        // call expected below is this Play, so neither SetVolume nor Stop may have reached the new
        // backend.
        other.Play(*library.Find("tune"), 1, false, false);  // its first voice has the same number
        EXPECT_FALSE(s->isPlaying());
        s->SetVolume(0.1f);
        s->Stop();
        EXPECT_EQ(other.calls().size(), 1u);
    }
}

TEST_F(AudioSourceTest, MasterPauseHoldsEveryVoice) {
    AudioSource* s = MakeSource("beep");
    s->Play();
    audio.PauseAll();
    // Ten times the clip's length passes, yet a paused voice neither moves on nor ends, and the
    // source still counts as playing. After the resume, 0.6 s is enough to finish it.
    audio.Advance(5);
    EXPECT_TRUE(s->isPlaying());
    audio.ResumeAll();
    audio.Advance(0.6f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::PauseAll, Kind::ResumeAll}));
}

TEST_F(AudioSourceTest, SettingsLoadFromData) {
    engine::ComponentRegistry registry;
    registry.Register<AudioSource>();
    engine::TemplateLoader loader(world, registry);
    GameObject* t = loader.LoadTemplate(R"({"name": "boom", "components": [{"type": "AudioSource",
        "clip": "tune", "volume": 0.5, "loop": true, "mute": false, "playOnAwake": true}]})", "boom.json");
    // The one Play call expected below belongs to this copy: loading the template made no sound,
    // although its data sets playOnAwake.
    GameObject* copy = world.Instantiate(*t);
    auto* s = copy->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(audio.calls().size(), 1u);
    EXPECT_EQ(audio.calls()[0].clip, "tune");
    EXPECT_FLOAT_EQ(audio.calls()[0].volume, 0.5f);
    EXPECT_TRUE(audio.calls()[0].loop);
}

}  // namespace
