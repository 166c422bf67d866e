// The small scene utilities: the camera shake, the endless backdrop scroll,
// the canvas fitted to the screen's shape, pooled particle effects handing
// themselves back, and the transform shortcuts.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/canvas_scaler.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/scrolling_background.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/camera_shake.h"
#include "shell/canvas_follow_device.h"
#include "shell/object_pool.h"
#include "shell/particle_control.h"
#include "shell/repeat_bg.h"
#include "shell/transform_shortcuts.h"

using namespace engine;
using namespace game;

namespace {

class SceneUtilities : public ::testing::Test {
protected:
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Collects what is logged during a test, so that a test can also check that no error was
    // raised.
    LogCapture log;
    World world;
};

}  // namespace

TEST_F(SceneUtilities, ShakeJittersAboutRestForTimeOverDecayThenRestsExactly) {
    // A fixed seed makes the jitter the same on each run.
    Random::Seed(4);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* shake = cam->AddComponent<CameraShake>();
    ASSERT_EQ(CameraShake::Instance(), shake);
    const Vec3 rest{0, 0, -10};

    // The time runs down at decay 2, so 0.4 lasts 0.2 s, which is 12 frames at 1/60 s. The second
    // value is the furthest the camera may stray from rest.
    shake->Vibrate(0.4f, 0.3f);
    bool moved = false;
    for (int i = 0; i < 12; ++i) {  // 0.2 s of game time
        Frames(1);
        const Vec3 p = cam->transform().localPosition();
        EXPECT_LE(Vec3::Distance(p, rest), 0.3f + 1e-5f);
        moved |= Vec3::Distance(p, rest) > 0;
    }
    EXPECT_TRUE(moved);
    Frames(2);  // float steps may leave a sliver of time for one more frame
    EXPECT_EQ(cam->transform().localPosition(), rest);

    // A call mid-shake starts over with its own time instead of adding up.
    shake->Vibrate(0.4f, 0.3f);
    // Six frames are 0.1 s, which uses up 0.2 of the 0.4 and leaves the first shake half done.
    Frames(6);
    shake->Vibrate(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(shake->remainingTime, 0.2f);
    // The new time of 0.2 is gone after 6 frames, with 2 spare for rounding. Added to the 0.2 left
    // over it would need 12, and the camera would still be shaking here.
    Frames(8);
    EXPECT_EQ(cam->transform().localPosition(), rest) << "0.2 at decay 2 lasts 0.1 s, not 0.3";
    shake->Vibrate(1, 1);
    // Left alone this shake would run for 0.5 s. Stopping it has the camera at its exact rest
    // position by the next frame.
    shake->StopVibrate();
    Frames(1);
    EXPECT_EQ(cam->transform().localPosition(), rest);
}

TEST_F(SceneUtilities, RepeatBGScrollsATenthOfATextureEveryTimeMove) {
    struct Case {
        bool isHor;
        int sign;
        Vec2 after3s;
    };
    // 3 s at 0.3 s per step is 10 steps of a tenth, so one whole texture. The offset runs against
    // the sign: sign 1 gives -1 on x, sign -1 gives +1 on y.
    for (const Case& c : {Case{true, 1, {-1, 0}}, Case{false, -1, {0, 1}}}) {
        GameObject* o = world.CreateObject("Stars");
        auto* bg = o->AddComponent<ScrollingBackground>();
        // With the background's own speed at zero, the offset measured below comes from RepeatBG
        // alone.
        bg->speed = 0;
        auto* scroll = o->AddComponent<RepeatBG>();
        scroll->isHor = c.isHor;
        scroll->sign = c.sign;
        scroll->timeMove = 0.3f;
        // A frame of no length lets the component start without using up any scroll time, so the
        // 30 frames that follow count in full.
        Frames(1, 0);  // starts
        Frames(30, 0.1f);
        EXPECT_NEAR(bg->textureOffset.x, c.after3s.x, 1e-4f);
        EXPECT_NEAR(bg->textureOffset.y, c.after3s.y, 1e-4f);
        world.Destroy(o);
        Frames(1, 0);
    }

    // Set up paused: nothing moves until Play, and Pause holds it where it is.
    GameObject* o = world.CreateObject("Held");
    auto* bg = o->AddComponent<ScrollingBackground>();
    auto* scroll = o->AddComponent<RepeatBG>();
    scroll->Play();  // before the set-up: nothing to resume
    // Has to be cleared before the first frame, while the component has not been set up yet.
    scroll->isAutoPlay = false;
    Frames(10, 0.1f);
    EXPECT_EQ(bg->textureOffset.x, 0);
    scroll->Play();
    Frames(3, 0.1f);
    const float at = bg->textureOffset.x;
    // One tenth for the 0.3 s since Play. The full second spent held back is not made up
    // afterwards.
    EXPECT_NEAR(at, -0.1f, 1e-4f);
    scroll->Pause();
    Frames(10, 0.1f);
    EXPECT_EQ(bg->textureOffset.x, at);

    // Without a background beside it there is nothing to scroll.
    world.CreateObject("Bare")->AddComponent<RepeatBG>();
    Frames(3, 0.1f);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(SceneUtilities, CanvasFollowDeviceMatchesTowardHeightAsTheScreenGrowsLonger) {
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    struct Case {
        int w, h;
        float match;
    };
    // The match is the long side over the short side, minus 1: 2100 / 900 - 1 = 1.3333. It is not
    // capped at 1, and turning the screen on its side changes nothing, as the last two cases show.
    for (const Case& c : {Case{1000, 1000, 0}, Case{500, 1000, 1}, Case{900, 2100, 1.3333333f}, Case{1080, 1920, 0.7777778f},
                          Case{1920, 1080, 0.7777778f}}) {
        Screen::SetSize(c.w, c.h);
        GameObject* canvas = world.CreateObject("Canvas");
        // Kept inactive while the components are added and their fields set, so the fit runs with
        // these values when the canvas is switched on. The checks follow at once, with no frame
        // between.
        canvas->SetActive(false);
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        auto* fit = canvas->AddComponent<CanvasFollowDevice>();
        fit->IsUseCame = true;
        fit->MaxCamSize = 6;
        canvas->SetActive(true);
        EXPECT_NEAR(scaler->matchWidthOrHeight(), c.match, 1e-5f) << c.w << "x" << c.h;
        // MinCamSize + t * (MinCamSize - MaxCamSize): smaller as the screen grows longer.
        EXPECT_NEAR(Camera::main(world)->orthographicSize(), 5 - c.match, 1e-5f) << c.w << "x" << c.h;
        // The frame carries out the destroy, so the next case starts without this canvas.
        world.Destroy(canvas);
        Frames(1);
    }
}

TEST_F(SceneUtilities, ParticleControlHandsTheEffectBackAfterItsDuration) {
    GameObject* templ = world.CreateTemplateObject("Boom");
    templ->AddComponent<ParticleSystem>()->duration = 0.5f;
    templ->AddComponent<ParticleControl>();
    GameObject* fx = ObjectPool::Spawn(templ, {1, 2, 0});
    ASSERT_TRUE(fx->activeInHierarchy());
    // 0.5 s is 30 frames. The effect must still be out after 29 and back after 31, which leaves a
    // frame of slack for rounding on each side.
    Frames(29);
    EXPECT_TRUE(ObjectPool::IsSpawned(fx));
    Frames(2);
    EXPECT_FALSE(ObjectPool::IsSpawned(fx));
    EXPECT_EQ(ObjectPool::CountPooled(templ), 1);
    EXPECT_FALSE(fx->activeSelf());

    // Handed out again, it goes back again; one pending hand-back per outing.
    EXPECT_EQ(ObjectPool::Spawn(templ, {0, 0, 0}), fx);
    Frames(31);
    // Still 1 and not 2: the same copy was put back once, without a second entry for it on the
    // stack.
    EXPECT_EQ(ObjectPool::CountPooled(templ), 1);

    // Part of a larger effect: the whole of it goes back.
    GameObject* whole = world.CreateTemplateObject("Burst");
    GameObject* part = world.CreateTemplateObject("Sparks", whole);
    part->AddComponent<ParticleSystem>()->duration = 0.25f;
    // The handle names the template's root, yet what goes back below is burst, the copy's own
    // root. The template itself is never handed in.
    part->AddComponent<ParticleControl>()->parent = whole->handle();
    GameObject* burst = ObjectPool::Spawn(whole, {0, 0, 0});
    ASSERT_NE(burst, nullptr);
    // 0.25 s is 15 frames, plus one for rounding.
    Frames(16);
    EXPECT_EQ(ObjectPool::CountPooled(whole), 1);
    EXPECT_FALSE(burst->activeSelf());
}

TEST_F(SceneUtilities, TransformShortcutsSetAndFoldEulerAngles) {
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({1, 1, 0});
    GameObject* o = world.CreateObject("Thing", parent);
    Transform& t = o->transform();

    TransformShortcuts::SetPosition(t, 3, 4, 0);
    EXPECT_EQ(t.position(), Vec3(3, 4, 0));
    // The flag chooses the space: false clears the local position, which lands on the parent at
    // (1, 1, 0), and true clears the world position.
    TransformShortcuts::ResetPosition(t, false);
    EXPECT_EQ(t.position(), Vec3(1, 1, 0)) << "local zero is the parent's place";
    TransformShortcuts::ResetPosition(t, true);
    EXPECT_EQ(t.position(), Vec3(0, 0, 0));

    TransformShortcuts::SetEulerAngles(t, 0, 0, 355);
    TransformShortcuts::AddEulerZ(t, 10);
    EXPECT_NEAR(t.eulerAngles().z, 5, 1e-3f) << "365 folds to 5";
    TransformShortcuts::SetEulerAngles(t, 10, 0, 30);
    // Changing one angle must leave the other two as they were. The checks allow a small error
    // because the angles are read back from a rotation.
    TransformShortcuts::SetEulerY(t, 40);
    EXPECT_NEAR(t.eulerAngles().x, 10, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().y, 40, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().z, 30, 1e-3f);
    // 40 + 330 = 370, which folds to 10.
    TransformShortcuts::AddEulerY(t, 330);
    EXPECT_NEAR(t.eulerAngles().y, 10, 1e-3f);
    TransformShortcuts::ResetRotation(t, true);
    EXPECT_EQ(t.rotation(), Quat::Identity());
}
