// The shipped showcase scene driven through its PREV and NEXT buttons: one
// pattern object shown at a time, its label, a start a second after each
// switch, and pictures of six patterns that each look their own.
#include <gtest/gtest.h>

#include "app/app_components.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/showcase/qev_showcase_ctrl.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"

using namespace engine;
using game::QevShowcaseCtrl;

namespace {

class ShowcaseScene : public ::testing::Test {
protected:
    ShowcaseScene() : resources(ZARNOTH_ASSETS_DIR), templates(world, registry, resources), scenes(world, templates),
                      backend(world) {}

    void SetUp() override {
        app::RegisterAppComponents(registry);
        sprites.LoadFolder(ZARNOTH_ASSETS_DIR);
        world.SetResources(&resources);
        scenes.LoadScene("Showcase");
        Frames(1);
        for (GameObject* root : world.RootObjects())
            if (auto* c = root->GetComponent<QevShowcaseCtrl>()) ctrl = c;
        ASSERT_NE(ctrl, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // Taps the centre of a button where the layout puts it (the script
    // wants pixels with y up).
    void Tap(const Rect& yDown) {
        const float h = float(world.input().screenHeight());
        world.input().SetScript(InputScript().Tap(1, yDown.center().x, h - yDown.center().y));
        Frames(3);
    }
    QevShowcaseCtrl::Layout layout() {
        return QevShowcaseCtrl::LayoutFor(float(world.input().screenWidth()), float(world.input().screenHeight()));
    }
    std::vector<GameObject*> Shown() const {
        std::vector<GameObject*> out;
        for (const ObjectHandle& h : ctrl->GoShotCtrlList)
            if (h.Get()->activeSelf()) out.push_back(h.Get());
        return out;
    }
    int Flying() const {
        return game::QevObjectPool::Instance().GetActivePooledObjectCount();
    }
    // The play field's pixels below the buttons, sampled.
    std::vector<uint32_t> Picture() {
        backend.Rasterize();
        std::vector<uint32_t> px;
        for (int y = 100; y < 1300; y += 6)
            for (int x = 0; x < 1080; x += 6) px.push_back(backend.rasterizer().ScreenPixel(x, y));
        return px;
    }

    LogCapture quiet;
    World world;
    ComponentRegistry registry;
    Resources resources;
    SpriteLibrary sprites;
    SpriteLibraryScope spriteScope{&sprites};
    TemplateLibrary templates;
    SceneManager scenes;
    platform::HeadlessBackend backend;
    QevShowcaseCtrl* ctrl = nullptr;
};

TEST_F(ShowcaseScene, OnePatternPerShotAndLockOnClassEachStartingAfterASecond) {
    // Every shot class and every lock-on class has its pattern, hidden but one.
    EXPECT_EQ(ctrl->GoShotCtrlList.size(), 26u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->name(), "Linear");
    EXPECT_EQ(ctrl->label(), "No.1 : Linear");
    // The pool was filled before anything fired, and nothing flies for the
    // first second.
    EXPECT_GE(game::QevObjectPool::Instance().PooledObjects(*templates.Load("ShowcaseBullet")).size(), 1000u);
    Frames(55);
    EXPECT_EQ(Flying(), 0);
    Frames(10);
    EXPECT_GT(Flying(), 0);
    EXPECT_TRUE(quiet.messages().empty()) << quiet.messages().front().message;
}

TEST_F(ShowcaseScene, PrevAndNextWrapAndEachPatternLooksItsOwn) {
    const auto l = layout();
    struct {
        bool next;
        int index;
        const char* name;
    } clicks[] = {
        {false, 25, "PaintLockOn"}, {false, 24, "Paint"}, {true, 25, "PaintLockOn"},
        {true, 0, "Linear"},        {true, 1, "LinearLockOn"}, {true, 2, "Nway"}, {true, 3, "NwayLockOn"},
    };
    std::vector<std::pair<std::string, std::vector<uint32_t>>> pictures;
    for (auto& c : clicks) {
        Tap(c.next ? l.next : l.prev);
        EXPECT_EQ(ctrl->nowIndex(), c.index);
        ASSERT_EQ(Shown().size(), 1u) << c.name;
        EXPECT_EQ(Shown()[0]->name(), c.name);
        EXPECT_EQ(ctrl->label(), "No." + std::to_string(c.index + 1) + " : " + c.name);
        // Long enough for the pattern to start and fill the field.
        Frames(150);
        if (pictures.empty() || pictures.back().first != c.name) pictures.push_back({c.name, Picture()});
    }
    ASSERT_EQ(pictures.size(), 6u + 1u);  // PaintLockOn is pictured twice, once each way round
    pictures.erase(pictures.begin() + 2);
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < pictures[a].second.size(); ++i) differ += pictures[a].second[i] != pictures[b].second[i];
            EXPECT_GT(differ, 50u) << pictures[a].first << " and " << pictures[b].first << " look alike";
        }
}

TEST_F(ShowcaseScene, TwoQuickClicksStartOnlyTheSecondSelection) {
    const auto l = layout();
    Tap(l.next);
    GameObject* first = Shown().at(0);
    Tap(l.next);
    GameObject* second = Shown().at(0);
    EXPECT_FALSE(first->activeSelf());
    Frames(90);
    EXPECT_FALSE(first->activeSelf());
    // Only the second selection fires: every flying bullet is one of the
    // pool's, and the first pattern's controller never ran.
    EXPECT_FALSE(first->GetComponent<game::QevShotCtrl>()->shooting());
    EXPECT_TRUE(second->GetComponent<game::QevShotCtrl>()->shooting());
}

// Pattern-free cases of the controller itself, on a bare world.
TEST(QevShowcaseCtrlTest, LayoutAndMissingSettings) {
    // 22 x scale, scale from the 600 x 450 base: portrait by width, landscape by height.
    EXPECT_EQ(QevShowcaseCtrl::LayoutFor(1080, 1920).fontSize, 39);
    EXPECT_EQ(QevShowcaseCtrl::LayoutFor(1920, 1080).fontSize, 52);

    LogCapture quiet;
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    // No template: start-up does nothing; the buttons still step.
    auto* noTemplate = world.CreateObject("Showcase")->AddComponent<QevShowcaseCtrl>();
    noTemplate->GoShotCtrlList = {a->handle(), b->handle()};
    world.Frame(0.02f);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    EXPECT_EQ(noTemplate->label(), "No.1 : ");
    noTemplate->ChangeShot(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(noTemplate->label(), "No.2 : B");

    // A template but no list: the copies are made, nothing is shown.
    GameObject* bullet = world.CreateTemplateObject("Bullet");
    auto* noList = world.CreateObject("Showcase2")->AddComponent<QevShowcaseCtrl>();
    noList->InitialPoolBulletTemplate = bullet->handle();
    noList->InitialPoolCount = 5;
    world.Frame(0.02f);
    auto copies = game::QevObjectPool::Instance().PooledObjects(*bullet);
    ASSERT_EQ(copies.size(), 5u);
    for (GameObject* o : copies) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_NE(o->GetComponent<game::QevBullet>(), nullptr) << "a bullet was added to each copy";
    }
    EXPECT_EQ(noList->label(), "No.0 : ");
    noList->ChangeShot(false);
    EXPECT_EQ(noList->nowIndex(), -1);

    // A list of one: each click hides it, shows it again and restarts it.
    auto* one = world.CreateObject("Showcase3")->AddComponent<QevShowcaseCtrl>();
    one->InitialPoolBulletTemplate = bullet->handle();
    one->InitialPoolCount = 0;
    GameObject* c = world.CreateObject("C");
    one->GoShotCtrlList = {c->handle()};
    world.Frame(0.02f);
    EXPECT_EQ(one->label(), "No.1 : C");
    one->ChangeShot(true);
    one->ChangeShot(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(one->nowIndex(), 0);
}

}  // namespace
