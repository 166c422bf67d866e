// The welcome scene rendered headless: sprites and text land where the camera
// and canvas maths put them, and a scripted click changes the counter.
#include <gtest/gtest.h>

#include "app/app_components.h"
#include "app/click_counter.h"
#include "engine/audio.h"
#include "engine/audio_library.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_audio.h"

using namespace engine;

namespace {

// Plain ints, so sums of up to 765 and comparisons with an added margin don't wrap as bytes would.
struct Rgb {
    int r, g, b;
};
// Red is the lowest byte, then green, then blue; the top byte is dropped. For example 0xFF102030
// gives r 48, g 32, b 16.
Rgb Channels(PackedColor c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

class WelcomeScene : public ::testing::Test {
protected:
    WelcomeScene()
        : resources(ZARNOTH_ASSETS_DIR), templates(world, registry, resources), scenes(world, templates),
          backend(world) {}

    // The scene is loaded after the components, sprites, clips and resources are in place, and one
    // frame is run so that the tests start from a world that has been stepped and drawn.
    void SetUp() override {
        app::RegisterAppComponents(registry);
        sprites.LoadFolder(ZARNOTH_ASSETS_DIR);
        clips.LoadFolder(ZARNOTH_ASSETS_DIR);
        world.SetResources(&resources);
        scenes.LoadScene("Welcome");
        world.Frame(1.0f / 60.0f);
    }

    // Where a world point lands in screen pixels (y up).
    Vec2 Screen(Vec3 worldPoint) const { return Camera::main()->WorldToScreenPoint(worldPoint).xy(); }
    // Rasterizes on each call, so the pixel comes from the latest frame. The position is cut to
    // whole pixels, not rounded.
    Rgb At(Vec2 p) {
        backend.Rasterize();
        return Channels(backend.rasterizer().ScreenPixel(int(p.x), int(p.y)));
    }
    // The whole string is compared with each root's name and then passed unchanged to that root's
    // own Find, so a path must not begin with the root's name.
    GameObject* Find(const char* path) {
        for (GameObject* root : world.RootObjects()) {
            if (root->name() == path) return root;
            if (GameObject* o = root->Find(path); o) return o;
        }
        return nullptr;
    }

    // The order of these members is the order of construction: the scopes, templates, scenes and
    // backend all refer to objects declared above them.
    LogCapture quiet;
    World world;
    ComponentRegistry registry;
    Resources resources;
    SpriteLibrary sprites;
    SpriteLibraryScope spriteScope{&sprites};
    AudioLibrary clips;
    platform::NullAudio audio;
    AudioScope audioScope{&audio, &clips};
    TemplateLibrary templates;
    SceneManager scenes;
    platform::HeadlessBackend backend;
};

}  // namespace

TEST_F(WelcomeScene, SpritesLandWhereTheCameraPutsThem) {
    // The camera's centre is the screen's centre.
    Vec2 centre = Screen(Camera::main()->transform().position());
    // Half of a 1080 x 1920 screen.
    EXPECT_FLOAT_EQ(centre.x, 540.0f);
    EXPECT_FLOAT_EQ(centre.y, 960.0f);
    Rgb background = At({20, 960});
    // The ship's white hull sits on the player's position; just beside the
    // ship there is only space.
    Vec3 ship = Find("Player")->transform().position();
    Rgb hull = At(Screen(ship + Vec3{0, 0.1f, 0}));
    // The three channels add up to at most 765, so a sum over 500 means a bright, near-white
    // pixel.
    EXPECT_GT(hull.r + hull.g + hull.b, 500);
    Rgb beside = At(Screen(ship + Vec3{1.2f, 0, 0}));
    // Compared with the sampled background rather than with pure black; the margin of 60 is shared
    // by the three channels.
    EXPECT_LT(beside.r + beside.g + beside.b, background.r + background.g + background.b + 60);
    // The coin is gold: much more red than blue.
    Rgb coin = At(Screen(Find("Coin")->transform().position() + Vec3{0.15f, 0, 0}));
    EXPECT_GT(coin.r, coin.b + 100);
}

TEST_F(WelcomeScene, TextLandsInItsRectAndAClickChangesTheCounter) {
    auto* counter = Find("Counter")->GetComponent<UiText>();
    Rect rect = Find("Counter")->GetComponent<UiRect>()->screenRect();
    // Samples every second pixel both ways, about a quarter of the rect, and counts the near-white
    // ones. The sum is taken before the comparison, so each sample adds 1 or 0: 255 three times is
    // 765 and adds 1, while 200 three times is 600 and adds 0.
    auto countLit = [&] {
        backend.Rasterize();
        int lit = 0;
        for (int y = int(rect.y); y < int(rect.yMax()); y += 2)
            for (int x = int(rect.x); x < int(rect.xMax()); x += 2) {
                Rgb p = Channels(backend.rasterizer().ScreenPixel(x, y));
                lit += p.r + p.g + p.b > 600;
            }
        return lit;
    };
    int before = countLit();
    EXPECT_GT(before, 0) << "white text inside the counter's rect";
    // No text spills below the rect.
    Rgb under = At({rect.center().x, rect.y - 12});
    EXPECT_LT(under.r + under.g + under.b, 600);

    Rect button = Find("Button")->GetComponent<UiRect>()->screenRect();
    // The rect is in y-up pixels, as the script expects, so its centre is passed on without
    // flipping. The tap is set for frame 2 and four frames are run, leaving time for the click to
    // take effect.
    world.input().SetScript(InputScript().Tap(2, button.center().x, button.center().y));
    for (int i = 0; i < 4; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(counter->text(), "Clicks: 1");
    EXPECT_EQ(Find("Welcome")->GetComponent<app::ClickCounter>()->count(), 1);
    // Only a difference is asked for, since the new digit may light more or fewer pixels than the
    // old one.
    EXPECT_NE(countLit(), before) << "the counter's pixels show the new text";
    bool clicked = false;
    // One Play call among those recorded is enough; which clip was played is not checked.
    for (const auto& call : audio.calls())
        clicked |= call.kind == platform::AudioCall::Kind::Play;
    EXPECT_TRUE(clicked) << "the click plays its sound";
}
