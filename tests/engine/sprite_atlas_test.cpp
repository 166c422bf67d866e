// World sprites are drawn from the atlas as one quad each. What matters: the
// picture is the one the mesh gives, a cell is painted once per sprite and
// size, and a reloaded sprite, a new size or a full atlas never shows a stale
// or missing picture.
#include "engine/sprite_atlas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "platform/headless/software_rasterizer.h"

using namespace engine;

namespace {

// Has one shape of each kind, and the circle is partly transparent (alpha C0), so a comparison of
// pictures also covers blending over the body.
constexpr const char* kShip = R"({"size": [1, 1.2], "shapes": [
  {"polygon": [[0, 0.6], [0.5, -0.6], [0, -0.3], [-0.5, -0.6]], "color": "#3C78DC"},
  {"circle": [0, 0.05], "radius": 0.18, "color": "#F0F0FAC0"},
  {"stroke": [[-0.3, -0.45], [0.3, -0.45]], "width": 0.06, "color": "#FF8020"}]})";

// Holds a world with a camera, and paints its sprites in two ways: Draw goes through the renderer
// and its atlas, DrawMeshes maps the triangles to the screen by hand. Agreement then compares the
// two pictures.
struct SpriteAtlasTest : ::testing::Test {
    void SetUp() override {
        library.LoadText("ship", kShip, "ship.json");
        GameObject* cam = world.CreateObject("camera");
        cam->SetTag(Camera::kMainCameraTag);
        // Opaque black is what Agreement takes as "no ink", so changing this colour would make it
        // count the background.
        cam->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    }
    // Does not enter the sprite in renderers. A test that uses DrawMeshes, or switches sprites off
    // later, has to store the pointer there itself.
    SpriteRenderer* Add(Vec3 pos, float degrees = 0, Vec3 scale = {1, 1, 1}) {
        GameObject* o = world.CreateObject("s");
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles({0, 0, degrees});
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("ship");
        return r;
    }
    // The frame as the renderer builds it (from the atlas).
    void Draw(platform::SoftwareRasterizer& out) {
        renderer.Build(world, list);
        out.Render(list);
    }
    // The same sprites painted straight from their meshes, as before the atlas.
    void DrawMeshes(platform::SoftwareRasterizer& out) {
        renderer.Build(world, list);
        out.Render(list);  // clears and bars
        out.Resize(list.screenWidth, list.screenHeight);
        // Wipes the atlas picture rendered just above, so that what remains at the end comes from
        // the meshes alone.
        out.Fill(0xFF000000u);
        const Sprite& s = *library.Find("ship");
        for (SpriteRenderer* r : renderers) {
            Vec3 p = r->transform().position();
            // The sprite's own x and y axes in world units, with scale and rotation applied. A
            // vertex is the position plus v.x times ax plus v.y times ay, so a negative scale
            // mirrors the shape without a special case.
            Vec3 ax = r->transform().rotation() * Vec3{r->transform().lossyScale().x, 0, 0};
            Vec3 ay = r->transform().rotation() * Vec3{0, r->transform().lossyScale().y, 0};
            auto at = [&](Vec2 v) {
                DrawVertex d;
                // 192 pixels to the unit around the centre (540, 960): world (-1.5, 2) lands at
                // (252, 1344). These constants fit a 1080 by 1920 screen, so this can't be used
                // after a change of screen size.
                d.x = (p.x + ax.x * v.x + ay.x * v.y) * 192 + 540;
                d.y = (p.y + ax.y * v.x + ay.y * v.y) * 192 + 960;
                return d;
            };
            for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
                DrawVertex a = at(s.vertices[s.indices[t]].position), b = at(s.vertices[s.indices[t + 1]].position),
                           c = at(s.vertices[s.indices[t + 2]].position);
                a.color = s.vertices[s.indices[t]].packed;
                b.color = s.vertices[s.indices[t + 1]].packed;
                c.color = s.vertices[s.indices[t + 2]].packed;
                out.DrawTriangle(a, b, c);
            }
        }
    }
    // Of the pixels either picture inks, the share both show alike.
    static double Agreement(const platform::SoftwareRasterizer& a, const platform::SoftwareRasterizer& b) {
        long inked = 0, same = 0;
        for (int row = 0; row < a.height(); ++row)
            for (int x = 0; x < a.width(); ++x) {
                PackedColor p = a.PixelAt(x, row), q = b.PixelAt(x, row);
                // Background in both pictures is left out; counted as agreement, it would bring
                // the share close to 1 however badly the sprite was drawn.
                if (p == 0xFF000000u && q == 0xFF000000u) continue;
                ++inked;
                int d = 0;
                // Adds up the differences of the three colour channels and ignores alpha. A total
                // below 24 passes as alike, which absorbs small rounding differences in blending.
                for (int s = 0; s < 24; s += 8) d += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
                same += d < 24;
            }
        // Two blank pictures give 0, not 1, so a sprite that is never drawn fails the comparison.
        return inked ? double(same) / double(inked) : 0;
    }
    // Counts draw commands, not sprites: quads that share the atlas can go out in one command, so
    // two sprites may give 1.
    size_t Textured() const {
        size_t n = 0;
        for (const DrawCommand& c : list.commands()) n += c.kind == DrawCommand::Kind::Triangles && c.textured;
        return n;
    }

    World world;
    SpriteLibrary library;
    // Declared after the library it points to, so it is destroyed first and never refers to a
    // library that is gone.
    SpriteLibraryScope scope{&library};
    Renderer renderer;
    DrawList list;
    std::vector<SpriteRenderer*> renderers;
};

TEST_F(SpriteAtlasTest, TheAtlasGivesThePictureTheMeshGives) {
    struct Pose {
        Vec3 pos;
        float degrees;
        Vec3 scale;
        double least;  // share of inked pixels alike
    };
    // Upright at its own size the cell lands texel for pixel; turned or
    // flipped, nearest sampling moves an edge pixel here and there.
    const Pose poses[] = {{{-1.5f, 2, 0}, 0, {1, 1, 1}, 0.97},
                          {{1.5f, 2, 0}, 30, {1, 1, 1}, 0.9},
                          {{-1.5f, -2, 0}, 180, {-1.5f, 1, 1}, 0.9},
                          {{1.5f, -2, 0}, 75, {0.5f, 0.7f, 1}, 0.85}};
    for (const Pose& p : poses) {
        // Hides the sprite of the previous pose, which stays in the world and would otherwise
        // appear in the atlas picture but not in the mesh one.
        for (SpriteRenderer* r : renderers) r->gameObject().SetActive(false);
        renderers = {Add(p.pos, p.degrees, p.scale)};
        platform::SoftwareRasterizer atlas, mesh;
        Draw(atlas);
        // Proves that the picture came from the atlas; if the renderer fell back to the mesh, the
        // comparison below would hold without testing anything.
        EXPECT_EQ(Textured(), 1u);
        DrawMeshes(mesh);
        EXPECT_GT(Agreement(atlas, mesh), p.least) << "at " << p.degrees << " degrees, scale " << p.scale.x;
    }
}

TEST_F(SpriteAtlasTest, ACellIsPaintedOncePerSpriteAndSize) {
    SpriteRenderer* a = Add({0, 0, 0});
    Add({1, 1, 0}, 45);  // turned, same size: the same cell
    renderer.Build(world, list);
    ASSERT_NE(list.atlas, nullptr);
    // The version changes when something is painted into the atlas, so comparing it between frames
    // tells whether a cell was added.
    const uint64_t painted = list.atlas->version();
    renderer.Build(world, list);
    EXPECT_EQ(list.atlas->version(), painted) << "a steady frame paints nothing";

    a->transform().SetLocalScale({1.01f, 1.01f, 1});
    renderer.Build(world, list);
    EXPECT_EQ(list.atlas->version(), painted) << "a size within 1/32 reuses the cell";

    a->transform().SetLocalScale({2, 2, 1});
    renderer.Build(world, list);
    EXPECT_NE(list.atlas->version(), painted) << "twice the size gets a cell of its own";
    // The two sprites now use different cells, but both cells lie in the same image, so one
    // command still draws them.
    EXPECT_EQ(Textured(), 1u);
}

TEST_F(SpriteAtlasTest, AReloadedSpriteOrANewWindowSizeIsPaintedAfresh) {
    Add({0, 0, 0});
    platform::SoftwareRasterizer out;
    Draw(out);
    // Packed colours keep alpha in the top byte and red in the lowest, so #3C78DC reads as
    // FFDC783C. The pixel is about (0.2, -0.3) in world units, on the body and clear of the circle
    // and the stroke.
    EXPECT_EQ(out.ScreenPixel(578, 902), 0xFFDC783Cu) << "the body's blue";

    library.LoadText("ship", R"({"size": [1, 1.2], "shapes": [{"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5]],
                                "color": "#20C040"}]})",
                     "ship.json");
    Draw(out);
    // This point, about (0.2, -0.2), lies inside both the old body and the new triangle, so a
    // stale cell would show blue and not a gap.
    EXPECT_EQ(out.ScreenPixel(578, 922), 0xFF40C020u) << "the reloaded sprite, not the old cell";

    world.input().SetScreenSize(540, 960);
    Draw(out);
    // Half the screen size halves the scale to 96 pixels per unit around (270, 480), so this is
    // nearly the same spot of the sprite as before.
    EXPECT_EQ(out.ScreenPixel(289, 460), 0xFF40C020u) << "painted again at the new scale";
}

TEST_F(SpriteAtlasTest, WhatDoesNotFitIsDrawnFromItsMeshAndTheNextFrameStartsOver) {
    // Sizes far apart, each a cell of its own, until the image is full.
    for (int i = 0; i < 60; ++i) renderers.push_back(Add({0, 0, 0}, 0, Vec3{2.0f + 0.2f * float(i), 2.0f, 1}));
    renderer.Build(world, list);
    ASSERT_TRUE(list.atlas->full());
    size_t meshes = 0;
    for (const DrawCommand& c : list.commands()) meshes += c.kind == DrawCommand::Kind::Triangles && !c.textured;
    EXPECT_GT(meshes, 0u) << "the ones left over still draw";
    EXPECT_GT(Textured(), 0u);

    // Leaves one sprite active, whose cell fits easily once the full image has been emptied.
    for (size_t i = 1; i < renderers.size(); ++i) renderers[i]->gameObject().SetActive(false);
    renderer.Build(world, list);
    EXPECT_FALSE(list.atlas->full());
    EXPECT_EQ(Textured(), 1u);
}

}  // namespace
