// The wave emitter's cycle: waits for play, spawns the current wave under
// itself, waits until the copy is empty, removes it and moves on, wrapping.
#include "bullets/showcase/qev_emitter.h"

#include "demo_fixture.h"

namespace {

using engine::GameObject;
using game::QevEmitter;

struct QevEmitterTest : demotest::DemoFixture {
    QevEmitter* MakeEmitter(std::vector<GameObject*> waves) {
        GameObject* e = world.CreateObject("Emitter");
        e->SetActive(false);
        e->transform().SetPosition({1, 6, 0});
        emitter = e->AddComponent<QevEmitter>();
        for (GameObject* w : waves) emitter->Waves.push_back(w->handle());
        e->SetActive(true);
        return emitter;
    }
    GameObject* Wave() const { return emitter->currentWave().Get(); }
    // Empties the wave in play, as hits and the destroy area do.
    void ClearWave() {
        GameObject* w = Wave();
        ASSERT_NE(w, nullptr);
        while (w->childCount() > 0) world.DestroyImmediate(w->GetChild(0));
    }
    QevEmitter* emitter = nullptr;
};

TEST_F(QevEmitterTest, WaitsForPlayThenCyclesTheWavesInOrderWrappingAround) {
    MakeManager();
    GameObject* a = Template("A", 2);
    GameObject* b = Template("B", 1);
    GameObject* c = Template("C", 3);
    MakeEmitter({a, b, c});
    Frames(5);
    EXPECT_EQ(Wave(), nullptr) << "nothing while the title shows";
    EXPECT_EQ(emitter->spawned(), 0);

    title->SetActive(false);
    Frames(1);
    ASSERT_NE(Wave(), nullptr) << "the first wave comes in the frame play begins";
    EXPECT_EQ(Wave()->name(), "A");
    EXPECT_EQ(Wave()->parent(), &emitter->gameObject()) << "a child of the emitter";
    EXPECT_EQ(Wave()->transform().position(), (engine::Vec3{1, 6, 0})) << "at the emitter";
    EXPECT_EQ(Wave()->childCount(), 2);

    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        order.push_back(Wave()->name());
        GameObject* old = Wave();
        const engine::ObjectHandle oldHandle = old->handle();
        Frames(3);
        EXPECT_EQ(Wave(), old) << "a wave with children stays";
        ClearWave();
        Frames(1);
        ASSERT_NE(Wave(), nullptr);
        EXPECT_NE(Wave()->handle(), oldHandle) << "the next wave in the frame the last one emptied";
        Frames(1);
        EXPECT_EQ(oldHandle.Get(), nullptr) << "the empty copy is gone";
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
}

TEST_F(QevEmitterTest, OneTemplateRepeatsAndAWaveInPlayOutlastsTheEndOfPlay) {
    MakeManager();
    title->SetActive(false);
    MakeEmitter({Template("Only", 1)});
    Frames(2);
    GameObject* first = Wave();
    ASSERT_NE(first, nullptr);
    // Play ends: the wave stays until it is empty, then nothing comes until play begins.
    title->SetActive(true);
    Frames(3);
    EXPECT_EQ(Wave(), first);
    ClearWave();
    Frames(3);
    EXPECT_EQ(Wave(), nullptr);
    EXPECT_EQ(emitter->spawned(), 1);
    title->SetActive(false);
    Frames(1);
    ASSERT_NE(Wave(), nullptr);
    EXPECT_EQ(Wave()->name(), "Only");
    EXPECT_EQ(emitter->spawned(), 2);
    EXPECT_EQ(emitter->waveIndex(), 0);
}

TEST_F(QevEmitterTest, NoWavesSpawnNothingAndEmptyTemplatesDoNotSpin) {
    MakeEmitter({});
    Frames(3);
    EXPECT_EQ(emitter->spawned(), 0);
    EXPECT_FALSE(log.Contains("QevManager")) << "no waves: the manager is not even looked for";

    // Without a manager the emitter says so and spawns nothing.
    MakeEmitter({Template("A", 1)});
    Frames(2);
    EXPECT_EQ(emitter->spawned(), 0);
    EXPECT_TRUE(log.Contains("found no QevManager"));

    // Templates without children come and go, but a frame passes between rounds.
    MakeManager(false);
    MakeEmitter({Template("E1"), Template("E2")});
    Frames(3);
    EXPECT_GE(emitter->spawned(), 2);
    EXPECT_LE(emitter->spawned(), 8);
}

}  // namespace
