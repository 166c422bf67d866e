// The made-ahead pool: copies made at the first spawn of a template, the
// first inactive one reused, one more made when all are busy; and the
// one-shot sound object that frees itself for it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/audio_library.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/headless/null_audio.h"
#include "shell/object_pool_manager.h"
#include "shell/sound.h"

using namespace engine;
using game::yq48::ObjectPoolManager;

namespace {

class ObjectPoolManagerTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    World world;
};

}  // namespace

TEST_F(ObjectPoolManagerTest, MakesAheadReusesTheFirstFreeCopyAndGrowsWhenAllAreBusy) {
    GameObject* templ = world.CreateTemplateObject("Spark");
    GameObject* first = ObjectPoolManager::Spawn(templ, 3);
    const auto* pool = ObjectPoolManager::Current().PoolOf(templ);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->instances.size(), 3u);
    EXPECT_EQ(pool->instances[0].Get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(pool->instances[1].Get()->activeSelf());
    EXPECT_EQ(first->parent(), &ObjectPoolManager::Current().gameObject());

    // A later count is ignored: the pool exists.
    GameObject* second = ObjectPoolManager::Spawn(templ, {2, 3, 0}, Quat::Identity(), 5);
    EXPECT_EQ(second, pool->instances[1].Get());
    EXPECT_EQ(second->transform().position(), Vec3(2, 3, 0));
    EXPECT_EQ(pool->instances.size(), 3u);

    ObjectPoolManager::Despawn(first);
    EXPECT_EQ(ObjectPoolManager::Spawn(templ, 3), first);

    ObjectPoolManager::Spawn(templ, 3);  // the third
    GameObject* fourth = ObjectPoolManager::Spawn(templ, 3);
    ASSERT_EQ(pool->instances.size(), 4u);
    EXPECT_EQ(pool->instances[3].Get(), fourth);
    EXPECT_TRUE(fourth->activeSelf());

    ObjectPoolManager::DelayDespawn(fourth, 0.1f);
    Frames(20);
    EXPECT_TRUE(fourth->activeSelf()) << "a delayed despawn does nothing";
}

TEST_F(ObjectPoolManagerTest, OnlyTheFirstManagerIsCurrent) {
    auto* a = world.CreateObject("A")->AddComponent<ObjectPoolManager>();
    world.CreateObject("B")->AddComponent<ObjectPoolManager>();
    EXPECT_EQ(&ObjectPoolManager::Current(), a);
}

// A one-shot sound names its object after the clip and frees itself 0.2 s
// after the clip ends, so the pool hands the same object out next.
TEST_F(ObjectPoolManagerTest, OneShotSoundFreesItselfForThePool) {
    AudioLibrary clips;
    clips.Add(AudioClip("blast", 1, std::vector<int16_t>(size_t(1.5 * AudioClip::kSampleRate))));
    platform::NullAudio audio;
    AudioScope scope(&audio, &clips);

    GameObject* templ = world.CreateTemplateObject("SoundObject");
    templ->AddComponent<AudioSource>();
    templ->AddComponent<game::yq48::Sound>();
    GameObject* o = ObjectPoolManager::Spawn(templ, 1);
    auto* sound = o->GetComponent<game::yq48::Sound>();
    sound->Play("blast");
    EXPECT_EQ(o->name(), "blast");
    EXPECT_TRUE(o->GetComponent<AudioSource>()->isPlaying());
    Frames(101);  // 1.683 s
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(ObjectPoolManager::Spawn(templ, 1), o);
}
