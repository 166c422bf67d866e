/*
 * Checks what the engine's renderer puts into a draw list for a given world, without any window or
 * graphics device: the tests read back commands, vertices, indices and texts and compare them with
 * hand-computed pixels. A shared fixture holds the world, the sprite library, a main camera and
 * the list; a test adds objects, calls Build, then reads the batches. World sprites come first,
 * then particles and backgrounds, then retained UI through a derived fixture that adds a scaled
 * canvas. The last tests drive the draw list and the colour packing directly, with no world. The
 * list is rewritten by the next Build, so batch pointers have to be fetched again after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas_scaler.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/scrolling_background.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/ui_toggle.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A 1080x1920 window and a camera 10 units tall: 192 pixels a unit, the
// camera's centre at pixel (540, 960).
struct RendererTest : ::testing::Test {
    // The camera is tagged as the main one and given a colour other than black, so its own clear
    // can be told from the black of the letterbox bars.
    void SetUp() override {
        // One unit wide and centred on its origin, so at scale 1 it draws 192 pixels wide, 96 to
        // either side of its position. Many expected numbers below rest on this, and on its two
        // triangles giving six indices.
        library.LoadText("square", R"({"shapes": [{"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}]})",
                         "square.json");
        library.LoadText("dot", R"({"size": [0.2, 0.2], "shapes": [{"circle": [0, 0], "radius": 0.1}]})", "dot.json");
        library.LoadText("white", R"({"shapes": [{"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}]})",
                         "white.json");
        camObject = world.CreateObject("camera");
        camObject->SetTag(Camera::kMainCameraTag);
        camera = camObject->AddComponent<Camera>();
        camera->SetBackgroundColor({0, 0, 0.5f, 1});
    }
    // The object carries the sprite's name as its own, and it is a root, so the position given is
    // its world position. Creation order matters to callers: among equal sorting orders and
    // sprites it decides who is drawn later.
    SpriteRenderer* Sprite(const std::string& sprite, Vec3 pos, int order = 0) {
        GameObject* o = world.CreateObject(sprite);
        o->transform().SetPosition(pos);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        return r;
    }
    void Build() { renderer.Build(world, list); }
    // Returns pointers into the list's own commands, leaving out clears and texts. They hold only
    // until the list changes, which is why tests call this again after each Build.
    std::vector<const DrawCommand*> Batches() const {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : list.commands())
            if (c.kind == DrawCommand::Kind::Triangles) out.push_back(&c);
        return out;
    }
    // The bounding box of a batch's vertices.
    Rect Bounds(const DrawCommand& c) const {
        // Starts inside out, so the first vertex sets all four edges. Vertices are reached through
        // the indices, so only those the batch draws count. A batch with no indices would come out
        // with a negative size.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            const DrawVertex& v = list.vertices()[list.indices()[i]];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    World world;
    SpriteLibrary library;
    // Declared after the library because it is built from its address. Members are destroyed in
    // reverse order, so the scope ends before the library it points to goes away.
    SpriteLibraryScope scope{&library};
    GameObject* camObject = nullptr;
    Camera* camera = nullptr;
    Renderer renderer;
    DrawList list;
};

TEST_F(RendererTest, ClearsWithTheCameraColourAndBlackBarsWhenLetterboxed) {
    Build();
    ASSERT_FALSE(list.commands().empty());
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(list.commands()[0].clearColor, PackColor({0, 0, 0.5f, 1}));
    // A view that fills the window needs one clear, and that clear carries a clip of zero width
    // rather than the view's rectangle.
    EXPECT_EQ(list.commands()[0].clip.width, 0);

    // At 1600x1200 the view no longer fills the window, so two clears are expected. The order
    // matters: the black one covers everything, bars included, and the camera's colour then goes
    // over the view alone. Swapped, the black would wipe the view.
    world.input().SetScreenSize(1600, 1200);
    Build();
    EXPECT_EQ(list.screenWidth, 1600);
    ASSERT_GE(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].clearColor, 0xFF000000u);
    EXPECT_EQ(list.commands()[1].kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(list.commands()[1].clip, camera->pixelRect());
    EXPECT_EQ(list.commands()[1].clearColor, PackColor({0, 0, 0.5f, 1}));
}

TEST_F(RendererTest, SpritesFollowPositionRotationScaleAndFlip) {
    SpriteRenderer* r = Sprite("square", {1, 2, 0});
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // The centre lands at (540 + 1 * 192, 960 + 2 * 192) = (732, 1344) and the box starts half a
    // square, 96 pixels, before it: (636, 1248). Pixel y grows upwards, as world y does.
    EXPECT_EQ(Bounds(*batches[0]), (Rect{540 + 192 - 96, 960 + 384 - 96, 192, 192}));
    EXPECT_EQ(batches[0]->clip, camera->pixelRect()) << "world drawing is clipped to the view";

    // Scale 2 x 1, then a quarter turn: the long side stands up.
    r->transform().SetLocalScale({2, 1, 1});
    r->transform().SetEulerAngles({0, 0, 90});
    Build();
    Rect b = Bounds(*Batches()[0]);
    // The side scaled to 2 units is 384 pixels and ends up vertical; the other stays 192. The
    // compare allows a little slack because a 90 degree turn does not come out exact in floats.
    EXPECT_NEAR(b.width, 192, 1e-3);
    EXPECT_NEAR(b.height, 384, 1e-3);
    EXPECT_NEAR(b.center().x, 540 + 192, 1e-3);

    // A flip mirrors the mesh: the first vertex (-0.5, -0.5) goes right.
    r->transform().SetEulerAngles({0, 0, 0});
    r->transform().SetLocalScale({1, 1, 1});
    Build();
    // The x of the first vertex drawn, taken before and after the flip. Mirrored about the centre
    // at 732, the two must add up to twice that: 636 + 828 = 1464. This fails if the flip turns
    // about anything but the sprite's position.
    float plain = list.vertices()[list.indices()[Batches()[0]->firstIndex]].x;
    r->SetFlipX(true);
    Build();
    float flipped = list.vertices()[list.indices()[Batches()[0]->firstIndex]].x;
    EXPECT_NEAR(plain + flipped, 2 * (540 + 192), 1e-3);

    // Tinted: the sprite's white times the renderer's colour.
    r->SetColor({1, 0, 0, 0.5f});
    Build();
    EXPECT_EQ(list.vertices()[list.indices()[Batches()[0]->firstIndex]].color, PackColor({1, 0, 0, 0.5f}));
}

TEST_F(RendererTest, ChildSpritesDrawAtTheirWorldPose) {
    // Under a plain root (read straight from the store), under a turned and
    // scaled root, and a level deeper still (the parent chain).
    GameObject* plain = world.CreateObject("plain");
    plain->transform().SetPosition({1, 1, 0});
    GameObject* turned = world.CreateObject("turned");
    turned->transform().SetPosition({-1, 0, 0});
    turned->transform().SetEulerAngles({0, 0, 30});
    turned->transform().SetLocalScale({2, 0.5f, 1});
    GameObject* middle = world.CreateObject("middle", turned);
    middle->transform().SetLocalPosition({0.5f, 1, 0});
    struct Case {
        GameObject* parent;
        Vec3 local;
    };
    const Case cases[] = {{plain, {0.5f, -1, 0}}, {turned, {1, 0, 0}}, {middle, {0, 1, 0}}};
    std::vector<SpriteRenderer*> renderers;
    for (const Case& c : cases) {
        GameObject* o = world.CreateObject("child", c.parent);
        o->transform().SetLocalPosition(c.local);
        o->transform().SetLocalEulerAngles({0, 0, 15});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("square");
        // Each child gets its own order, 0, 1 and 2, read before the push. Equal sprites of one
        // order would merge into one batch; this way batch i belongs to renderer i.
        r->SetSortingOrder(int(renderers.size()));
        renderers.push_back(r);
    }
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Transform& t = renderers[i]->transform();
        Vec3 p = t.position();
        // The corners are the unit square through the world rotation and scale.
        Vec3 ax = t.rotation() * Vec3{t.lossyScale().x * 0.5f, 0, 0};
        Vec3 ay = t.rotation() * Vec3{0, t.lossyScale().y * 0.5f, 0};
        // Half the size of the upright box around a turned rectangle is the sum of the absolute
        // parts of its two half axes. The child under the plain root is turned by 15 degrees: 0.5
        // * (0.966 + 0.259) = 0.612 units, so its box is about 235 pixels wide.
        float halfW = std::fabs(ax.x) + std::fabs(ay.x), halfH = std::fabs(ax.y) + std::fabs(ay.y);
        Rect b = Bounds(*batches[i]);
        // The child of the plain root stands at (1 + 0.5, 1 - 1) = (1.5, 0), so its box is centred
        // at pixel (828, 960).
        EXPECT_NEAR(b.center().x, 540 + 192 * p.x, 1e-2) << i;
        EXPECT_NEAR(b.center().y, 960 + 192 * p.y, 1e-2) << i;
        EXPECT_NEAR(b.width, 2 * 192 * halfW, 1e-2) << i;
        EXPECT_NEAR(b.height, 2 * 192 * halfH, 1e-2) << i;
    }
}

TEST_F(RendererTest, AChildOfAPlainRootDrawsBitForBitAsARootAtItsWorldPose) {
    // Rotations as the bullet batch leaves them (not unit to the last bit),
    // unit ones, a tilted one and a zero one (drawn unturned), side by side
    // in one run: each child's quad must be exactly its twin's, a root given
    // the child's world position, rotation and scale.
    GameObject* holder = world.CreateObject("holder");
    holder->transform().SetPosition({0.25f, -0.5f, 0});
    const float s = std::sin(0.3f), c = std::cos(0.3f);
    struct Case {
        Quat local;
        Vec3 scale;
        bool flipX;
    };
    const Case cases[] = {{{0, 0, 0.6f * 1.0001f, 0.8f * 1.0001f}, {1, 1, 1}, false},
                          {{0, 0, s, c}, {1.5f, 0.75f, 1}, true},
                          {{0.1f, 0.2f, 0.3f, 0.9f}, {1, 1, 1}, false},
                          {{0, 0, 0, 0}, {1, 1, 1}, false},
                          {{0, 0, -s * 0.999f, c * 0.999f}, {0.5f, 2, 1}, false},
                          {{0, 0, 0, 1}, {1, 1, 1}, true}};
    TransformStore& store = world.transforms();
    std::vector<SpriteRenderer*> children, twins;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject* o = world.CreateObject("child", holder);
        o->transform().SetLocalPosition({float(i) * 0.5f - 1.5f, float(i % 3) - 1, 0});
        o->transform().SetLocalScale(cases[i].scale);
        // Written straight into the store so that the quaternion stays exactly as listed,
        // including the ones that are not of unit length. The same is done for the twins below,
        // whose rotation has to equal the child's world rotation to the last bit.
        store.LocalRotation(o->transform().slot()) = cases[i].local;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("square");
        r->SetFlipX(cases[i].flipX);
        children.push_back(r);
    }
    // The twins are made in the same order as the children but with sorting order 1, so they form
    // the second batch and index k of one batch matches index k of the other. The world pose is
    // read only once the children are fully set up.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Transform& t = children[i]->transform();
        GameObject* o = world.CreateObject("twin");
        o->transform().SetPosition(t.position());
        o->transform().SetLocalScale(t.lossyScale());
        store.LocalRotation(o->transform().slot()) = t.rotation();
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("square");
        r->SetSortingOrder(1);
        r->SetFlipX(cases[i].flipX);
        twins.push_back(r);
    }
    // The zero quaternion of case 3 reads back as no rotation in world space, which is also what
    // its twin was given.
    EXPECT_EQ(children[3]->transform().rotation(), Quat::Identity());
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    // Six indices a quad, so 36 in each batch. These are hard stops because the loop below indexes
    // both batches up to that count.
    ASSERT_EQ(batches[0]->indexCount, 6u * std::size(cases));
    ASSERT_EQ(batches[1]->indexCount, 6u * std::size(cases));
    // The compares are exact on purpose: a tolerance would hide a child path that rounds
    // differently from the root path. The message k / 6 names the case that differs.
    for (uint32_t k = 0; k < 6u * std::size(cases); ++k) {
        const DrawVertex& a = list.vertices()[list.indices()[batches[0]->firstIndex + k]];
        const DrawVertex& b = list.vertices()[list.indices()[batches[1]->firstIndex + k]];
        EXPECT_EQ(a.x, b.x) << k / 6;
        EXPECT_EQ(a.y, b.y) << k / 6;
        EXPECT_EQ(a.u, b.u) << k / 6;
        EXPECT_EQ(a.v, b.v) << k / 6;
    }
}

// A pool's bullets and some roots in a churn: moved in and out of the view,
// turned, scaled (a new atlas cell, or too big for one and drawn from the
// mesh), flipped, tinted and switched off and on. Every frame must draw, in
// draw order and bit for bit, what the plain formulas give each sprite on
// its own from its Transform: the same culls, corners, colours and batches.
TEST_F(RendererTest, APoolInChurnDrawsBitForBitWhatEachSpriteAloneWould) {
    GameObject* holder = world.CreateObject("holder");
    holder->transform().SetPosition({0.25f, -0.5f, 0});
    // Keeps the library's sprite beside its renderer, so that the expected result can be worked
    // out from the sprite's own radius, bounds and mesh.
    struct Bullet {
        SpriteRenderer* r;
        const engine::Sprite* sprite;
    };
    std::vector<Bullet> bullets;
    const char* names[] = {"square", "dot"};
    // Every fifth object is a root, every seventh a dot and every eleventh has sorting order 1.
    // The steps share no factor, so parents, sprites and orders mix instead of always falling
    // together.
    for (int i = 0; i < 220; ++i) {
        GameObject* o = world.CreateObject("b", i % 5 == 4 ? nullptr : holder);
        auto* r = o->AddComponent<SpriteRenderer>();
        const char* name = names[i % 7 == 3 ? 1 : 0];
        r->SetSprite(name);
        r->SetSortingOrder(i % 11 == 5 ? 1 : 0);
        bullets.push_back({r, library.Find(name)});
    }
    // Two tilts (few, so the atlas never fills), and scales: a square 7
    // units wide is wider than the atlas's largest cell.
    const Quat tilts[] = {Quat::Euler(30, 0, 10), Quat::Euler(0, 50, 0)};
    // Scale 1 appears three times to make it the most likely pick. At scale 7 a square is 7 * 192
    // = 1344 pixels wide.
    const float scales[] = {1, 1, 1, 1.5f, 0.5f, 7};
    TransformStore& store = world.transforms();
    auto shuffle = [&](Bullet& b) {
        Transform& t = b.r->transform();
        // The view reaches about 2.8 units sideways and 5 up and down from the camera, so
        // positions up to 5 and 8 put a good share of the sprites outside or across its edge and
        // exercise the cull.
        t.SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-8.0f, 8.0f), 0});
        // The integer form of Range has to leave out its upper end, since the result is used as an
        // index here and with the 220 bullets below.
        const float scale = scales[Random::Range(0, int(std::size(scales)))];
        t.SetLocalScale({scale, scale, 1});
        // Ten equally likely outcomes: 0 and 1 take a ready tilt, 2 the stored one that is not
        // unit, 3 to 5 a flat turn made slightly too long, and 6 to 9 a flat turn without that
        // stretch.
        const int turn = Random::Range(0, 10);
        if (turn < 2) {
            t.SetRotation(tilts[turn]);
        } else if (turn == 2) {
            // A tilt about y stored as it is, not unit: a child divides it through.
            store.LocalRotation(t.slot()) = {0, 0.28f, 0.1f, 0.95f};
        } else {
            // As the bullet batch leaves a turn: not unit to the last bit.
            const float a = Random::Range(0.0f, 6.28f), wobble = turn < 6 ? 1.0001f : 1.0f;
            // Goes round the rotation setter so the small length error survives into the store.
            // With a wobble of 1.0001 the quaternion's length is off in the fourth decimal, enough
            // to change result bits if a path normalises where another does not.
            store.LocalRotation(t.slot()) = {0, 0, std::sin(a) * wobble, std::cos(a) * wobble};
        }
        b.r->SetFlipX(Random::Range(0, 4) == 0);
        b.r->SetFlipY(Random::Range(0, 6) == 0);
        b.r->SetColor(Random::Range(0, 5) == 0 ? Color{1, 0.5f, 0.25f, 0.75f} : Color{1, 1, 1, 1});
    };
    // A fixed seed makes a run repeatable, so the frame and batch in a failure message point at
    // the same state next time.
    Random::Seed(7);
    for (Bullet& b : bullets) shuffle(b);

    // World to pixels is p * s + o on each axis. Here s is 1080 / 5.625 = 192 across and 1920 / 10
    // = 192 up, and o puts the camera's position at the view's centre. The camera does not move in
    // this test, so these are worked out once.
    const Rect px = camera->pixelRect();
    const float hw = camera->orthographicHalfWidth(), hh = camera->orthographicSize();
    const Vec3 cp = camObject->transform().position();
    const float sX = px.width / (2 * hw), sY = px.height / (2 * hh);
    const float oX = px.center().x - sX * cp.x, oY = px.center().y - sY * cp.y;
    const float minX = cp.x - hw, minY = cp.y - hh, maxX = cp.x + hw, maxY = cp.y + hh;

    // One batch as the list should hold it. Corners are stored per index, not per vertex, so the
    // compare does not depend on how vertices are shared between triangles.
    struct Batch {
        int32_t order;
        uint32_t sprite;
        bool textured;
        std::vector<DrawVertex> corners;  // one per index
    };
    for (int frame = 0; frame < 120; ++frame) {
        // Between 5 and 39 picks change each frame and the rest keep their state, so both fresh
        // and unchanged sprites are checked together. A bullet can be picked more than once.
        for (int c = Random::Range(5, 40); c > 0; --c) shuffle(bullets[size_t(Random::Range(0, 220))]);
        for (int c = Random::Range(0, 12); c > 0; --c) {
            GameObject& o = bullets[size_t(Random::Range(0, 220))].r->gameObject();
            // A bullet picked twice in one frame ends up as it began, so fewer may really change
            // than were picked.
            o.SetActive(!o.activeSelf());
        }
        Build();

        // What each sprite alone gives, in draw order: sorting order, then
        // sprite, then creation.
        std::vector<const Bullet*> order;
        // Bullets are stored in creation order and inactive ones are left out here. The stable
        // sort below keeps that order among sprites with equal sorting order and id, which is the
        // last rule of the draw order.
        for (const Bullet& b : bullets)
            if (b.r->gameObject().activeInHierarchy()) order.push_back(&b);
        std::stable_sort(order.begin(), order.end(), [](const Bullet* a, const Bullet* b) {
            if (a->r->sortingOrder() != b->r->sortingOrder()) return a->r->sortingOrder() < b->r->sortingOrder();
            return a->sprite->id < b->sprite->id;
        });
        std::vector<Batch> want;
        for (const Bullet* b : order) {
            const Transform& t = b->r->transform();
            const Vec3 p = t.position(), s = t.lossyScale();
            const Quat q = t.rotation();
            // A flip is a negative scale on that axis, so it mirrors the corners and needs no case
            // of its own further on.
            const float fx = b->r->flipX() ? -s.x : s.x, fy = b->r->flipY() ? -s.y : s.y;
            // The upper left 2x2 part of the quaternion's rotation matrix: ax is where the
            // sprite's x axis goes, ay its y axis, both scaled. For a quarter turn z and w are
            // 0.7071, giving axX = 0 and axY = fx, so x points up. Keep the grouping of these
            // operations: the compare is exact, and an equal formula written in another order can
            // differ in the last bit.
            const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, wz = q.w * q.z;
            const float axX = fx * (1 - 2 * (yy + zz)), axY = fx * (2 * (xy + wz));
            const float ayX = fy * (2 * (xy - wz)), ayY = fy * (1 - 2 * (xx + zz));
            // A generous bound on how far the sprite extends in either direction: at scale 1 with
            // no turn it is twice the sprite's radius. It can keep a sprite that lies just outside
            // the view, and the expected batches have to keep it too.
            const float reach =
                b->sprite->radius * (std::fabs(axX) + std::fabs(axY) + std::fabs(ayX) + std::fabs(ayY));
            // The compares are strict, so a sprite whose reach just touches the edge is kept. One
            // that is culled is skipped before the batch check below, so it never splits a batch.
            if (p.x + reach < minX || p.x - reach > maxX || p.y + reach < minY || p.y - reach > maxY) continue;
            const float cx = p.x * sX + oX, cy = p.y * sY + oY;
            const float exx = axX * sX, exy = axY * sY, eyx = ayX * sX, eyy = ayY * sY;
            // Wider or taller than the atlas's largest cell: drawn from the mesh.
            const Vec2 box = b->sprite->boundsMax - b->sprite->boundsMin;
            // Measures the length of each side in pixels, not the upright box around it, so a flat
            // turn does not move a sprite from the atlas to its mesh. Either side being too long
            // is enough.
            const bool mesh = box.x * std::sqrt(exx * exx + exy * exy) > float(SpriteAtlas::kLargestCell) ||
                              box.y * std::sqrt(eyx * eyx + eyy * eyy) > float(SpriteAtlas::kLargestCell);
            // A new batch starts when the order, the sprite or the way of drawing differs from the
            // last one. As textured is the opposite of mesh, finding them equal means the way
            // changed. One oversized square between two small ones therefore makes three batches.
            if (want.empty() || want.back().order != b->r->sortingOrder() || want.back().sprite != b->sprite->id ||
                want.back().textured == mesh)
                want.push_back({b->r->sortingOrder(), b->sprite->id, !mesh, {}});
            std::vector<DrawVertex>& out = want.back().corners;
            const Color tint = b->r->color();
            if (mesh) {
                // One corner per mesh index, as the draw command counts them. An untinted vertex
                // uses the colour already packed with the sprite; a tinted one is multiplied first
                // and packed afterwards, and rounding in the other order could give another byte.
                for (uint32_t k : b->sprite->indices) {
                    const SpriteVertex& v = b->sprite->vertices[k];
                    const Vec2 m = v.position;
                    const PackedColor color =
                        tint == Color{1, 1, 1, 1} ? v.packed : PackColor(MultiplyColor(v.color, tint));
                    out.push_back({cx + exx * m.x + eyx * m.y, cy + exy * m.x + eyy * m.y, color});
                }
                continue;
            }
            const Vec2 lo = b->sprite->boundsMin, hi = b->sprite->boundsMax;
            // The l pair is the left edge and the h pair the right edge, each measured from the
            // sprite's centre; adding the bottom or top offset gives the four corners. The sums
            // are split this way to round exactly as the drawn quads do.
            const float l0 = cx + exx * lo.x, l1 = cy + exy * lo.x, h0 = cx + exx * hi.x, h1 = cy + exy * hi.x;
            const float bx = eyx * lo.y, by = eyy * lo.y, tx = eyx * hi.y, ty = eyy * hi.y;
            const PackedColor color = PackColor(tint);
            const DrawVertex c[4] = {
                {l0 + bx, l1 + by, color}, {h0 + bx, h1 + by, color}, {h0 + tx, h1 + ty, color}, {l0 + tx, l1 + ty, color}};
            // Two triangles for each quad, 0-1-2 and 0-2-3, matching the index pattern of quads in
            // the list.
            for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(c[k]);
        }

        auto got = Batches();
        // Stops here on a mismatch, because the loop below reads got[i] for every expected batch.
        ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
        for (size_t i = 0; i < want.size(); ++i) {
            const DrawCommand& c = *got[i];
            ASSERT_EQ(c.layer, want[i].order) << "frame " << frame << ", batch " << i;
            ASSERT_EQ(c.sprite, want[i].sprite) << "frame " << frame << ", batch " << i;
            ASSERT_EQ(c.textured, want[i].textured) << "frame " << frame << ", batch " << i;
            ASSERT_EQ(c.indexCount, want[i].corners.size()) << "frame " << frame << ", batch " << i;
            for (uint32_t k = 0; k < c.indexCount; ++k) {
                const DrawVertex& v = list.vertices()[list.indices()[c.firstIndex + k]];
                const DrawVertex& w = want[i].corners[k];
                ASSERT_EQ(v.x, w.x) << "frame " << frame << ", batch " << i << ", index " << k;
                ASSERT_EQ(v.y, w.y) << "frame " << frame << ", batch " << i << ", index " << k;
                ASSERT_EQ(v.color, w.color) << "frame " << frame << ", batch " << i << ", index " << k;
            }
            if (!c.textured) continue;
            // Each quad samples a cell: left-bottom, right-bottom, right-top, left-top.
            for (uint32_t q = 0; q < c.indexCount; q += 6) {
                const DrawVertex* v[4];
                // In the pattern 0, 1, 2, 0, 2, 3 the first three corners sit at offsets 0 to 2
                // and the fourth only at offset 5.
                for (int k = 0; k < 3; ++k) v[k] = &list.vertices()[list.indices()[c.firstIndex + q + uint32_t(k)]];
                v[3] = &list.vertices()[list.indices()[c.firstIndex + q + 5]];
                // v shrinks towards the sprite's top, so the top corners have the smaller v. The
                // test holds for flipped sprites as well: a flip swaps positions and leaves the
                // texture corners as they are.
                EXPECT_TRUE(v[0]->u < v[1]->u && v[2]->v < v[1]->v && v[1]->u <= 1 && v[0]->u >= 0)
                    << "frame " << frame << ", batch " << i;
                // The cell has to be an upright rectangle in the texture whatever the sprite's
                // turn, since all turning is done in the vertex positions.
                EXPECT_TRUE(v[0]->v == v[1]->v && v[1]->u == v[2]->u && v[2]->v == v[3]->v && v[3]->u == v[0]->u)
                    << "frame " << frame << ", batch " << i;
            }
        }
    }
}

TEST_F(RendererTest, FollowsTheCameraAndItsLetterbox) {
    Sprite("square", {0, 0, 0});
    camObject->transform().SetPosition({2, 0, -10});
    Build();
    // Moving the camera 2 units right shifts the picture 2 * 192 = 384 pixels left, from 540 to
    // 156.
    EXPECT_NEAR(Bounds(*Batches()[0]).center().x, 540 - 384, 1e-3);

    camObject->transform().SetPosition({0, 0, -10});
    world.input().SetScreenSize(1600, 1200);
    Build();
    Rect view = camera->pixelRect();
    Rect b = Bounds(*Batches()[0]);
    // The sprite at the camera's centre lands in the middle of the window, as the letterbox is
    // even on both sides. The scale now follows the view: 10 units fill its height, so one unit is
    // a tenth of it.
    EXPECT_NEAR(b.center().x, 800, 1e-3);
    EXPECT_NEAR(b.center().y, 600, 1e-3);
    EXPECT_NEAR(b.height, view.height / 10, 1e-3);
    EXPECT_EQ(Batches()[0]->clip, view);
}

TEST_F(RendererTest, SkipsDisabledInactiveUnknownAndOffScreenSprites) {
    // Four sprites that must each be left out for a reason of its own. One failing case is enough
    // to make the count differ from zero.
    Sprite("square", {0, 0, 0})->SetEnabled(false);
    Sprite("square", {0, 0, 0})->gameObject().SetActive(false);
    Sprite("no such sprite", {0, 0, 0});
    Sprite("square", {0, 20, 0});  // far above the view (5 units up)
    Build();
    EXPECT_EQ(list.batchCount(), 0u);
    // The centre is above the view's top edge at 5 but the square reaches down to 4.9, so a cull
    // that looked at the centre alone would lose it.
    SpriteRenderer* edge = Sprite("square", {0, 5.4f, 0});  // half in view
    Build();
    EXPECT_EQ(list.batchCount(), 1u);
    edge->gameObject().SetActive(false);
    Build();
    EXPECT_EQ(list.batchCount(), 0u);
}

TEST_F(RendererTest, EqualSpritesShareBatchesHoweverMany) {
    // Interleaved in creation, so only the sort can bring them together.
    for (int i = 0; i < 1000; ++i) Sprite(i % 2 ? "dot" : "square", {float(i % 9) - 4, float(i % 7) - 3, 0});
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0]->sprite, library.IdOf("square"));
    EXPECT_EQ(batches[1]->sprite, library.IdOf("dot"));
    // All 500 squares count, even those at x = 4 or -4, whose near edge at 3.5 lies past the
    // view's half width of about 2.8. The cull goes by a generous reach, not by the exact outline.
    EXPECT_EQ(batches[0]->indexCount, 500u * 6u);

    // Sorting order comes first: two orders make four batches, lower first.
    for (int i = 0; i < 10; ++i) Sprite(i % 2 ? "dot" : "square", {0, 0, 0}, -1);
    Build();
    batches = Batches();
    // The two sprites at order -1 cannot join the equal ones at order 0. Layer -1 on the first
    // batch and 0 on the third shows that order is compared before sprite.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0]->layer, -1);
    EXPECT_EQ(batches[2]->layer, 0);
}

// Pooled bullets switched off and on between frames leave holes in the draw
// order that are drawn past: every frame draws exactly the active sprites,
// in creation order, each once.
TEST_F(RendererTest, SpritesComingAndGoingDrawInCreationOrderWithNoGapDrawn) {
    // Six rows of 40 dots, from -2.5 to 2.375 across and -4 to 3.5 up, all well inside the view.
    // Nothing is culled, so the active flags alone decide what is expected.
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 240; ++i)
        bullets.push_back(&Sprite("dot", {-2.5f + 0.125f * float(i % 40), -4.0f + 1.5f * float(i / 40), 0})->gameObject());
    Random::Seed(31);
    for (int frame = 0; frame < 200; ++frame) {
        for (int c = Random::Range(1, 8); c > 0; --c) {
            GameObject* o = bullets[size_t(Random::Range(0, int(bullets.size())))];
            o->SetActive(!o->activeSelf());
        }
        Build();
        std::vector<Vec2> want;
        for (GameObject* o : bullets)
            if (o->activeSelf()) {
                const Vec3 p = o->transform().position();
                want.push_back({540.0f + 192.0f * p.x, 960.0f + 192.0f * p.y});
            }
        // Quads are gathered across all batches in draw order, so the check does not care whether
        // the holes split a batch. The middle of a quad's bounds gives back the dot's position.
        std::vector<Vec2> got;
        for (const DrawCommand* c : Batches())
            for (uint32_t q = c->firstIndex; q < c->firstIndex + c->indexCount; q += 6) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (uint32_t k = q; k < q + 6; ++k) {
                    const DrawVertex& v = list.vertices()[list.indices()[k]];
                    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                }
                got.push_back({(x0 + x1) / 2, (y0 + y1) / 2});
            }
        ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
        for (size_t i = 0; i < got.size(); ++i) {
            // Neighbours in a row are 0.125 units or 24 pixels apart, so half a pixel of slack
            // can't take one dot for the next. A missing or doubled quad would shift all those
            // after it.
            ASSERT_NEAR(got[i].x, want[i].x, 0.5f) << "frame " << frame << ", quad " << i;
            ASSERT_NEAR(got[i].y, want[i].y, 0.5f) << "frame " << frame << ", quad " << i;
        }
    }
}

TEST_F(RendererTest, SortingOrderThenCreationDecidesWhatIsOnTop) {
    // Made first on purpose: by creation alone it would be drawn below the other square, so
    // finding it in the last batch proves that the sorting order decided.
    SpriteRenderer* front = Sprite("square", {0, 0, 0}, 5);
    Sprite("square", {1, 0, 0}, 0);
    front->SetColor({1, 0, 0, 1});
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1]->layer, 5);
    EXPECT_EQ(list.vertices()[list.indices()[batches[1]->firstIndex]].color, PackColor({1, 0, 0, 1}));

    // Same order and sprite: the one made later is drawn later.
    front->SetSortingOrder(0);
    Build();
    batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // With equal orders both squares share a batch, and the red one, made first, now comes first
    // in it. The later square is drawn over it where they overlap.
    EXPECT_EQ(list.vertices()[list.indices()[batches[0]->firstIndex]].color, PackColor({1, 0, 0, 1}));
}

TEST_F(RendererTest, SpriteIdFollowsRenamesAndReloads) {
    SpriteRenderer* r = Sprite("square", {0, 0, 0});
    EXPECT_EQ(r->spriteId(library), library.IdOf("square"));
    r->SetSprite("dot");
    EXPECT_EQ(r->spriteId(library), library.IdOf("dot"));
    r->SetSprite("later");
    // Id 0 is the answer for a name the library does not hold. The miss must not be remembered for
    // good, as the name is found once its sprite has been loaded.
    EXPECT_EQ(r->spriteId(library), 0u);
    library.LoadText("later", R"({"shapes": [{"circle": [0, 0], "radius": 1}]})", "later.json");
    EXPECT_EQ(r->spriteId(library), library.IdOf("later")) << "a sprite loaded later is picked up";
}

// --- particles and backgrounds ----------------------------------------------

TEST_F(RendererTest, ParticlesBurstLiveTheirLifetimeAndDraw) {
    Random::Seed(3);
    GameObject* o = world.CreateObject("sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    // The object is active, so the system may already be playing when it is added. Stopping and
    // clearing first means that Play starts from the settings below and the burst gives exactly 20
    // particles.
    ps->Stop(true);
    ps->rate = 0;
    ps->burst = 20;
    ps->lifetime = 0.5f;
    ps->sprite = "dot";
    ps->speedMin = ps->speedMax = 2;
    ps->Play();
    // The burst is emitted by Play itself, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 20);
    world.Frame(0.1f);
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]->sprite, library.IdOf("dot"));
    // Particles with one sprite share a batch. The count is taken from the sprite's mesh, not from
    // six indices a quad, so a dot particle brings all the triangles of its circle.
    EXPECT_EQ(batches[0]->indexCount, 20u * uint32_t(library.Find("dot")->indices.size()));
    for (int i = 0; i < ps->particleCount(); ++i)
        EXPECT_NEAR(ps->particles()[i].position.Magnitude(), 0.2f, 1e-4f) << "speed 2 for 0.1 s";

    ps->Stop();
    EXPECT_TRUE(ps->isAlive()) << "live particles outlast Stop";
    // By now the particles have lived 0.1 + 0.5 = 0.6 seconds, past their lifetime of 0.5. A
    // system that was stopped is alive only as long as it still has particles.
    world.Frame(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(RendererTest, ParticlesEmitAtTheirRateOnScaledTimeWithinCapacity) {
    GameObject* o = world.CreateObject("trail");
    // Inactive while it is being set up, because the capacity is taken on waking. With
    // maxParticles set afterwards the cap of 25 would not be tested.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->rate = 10;
    ps->lifetime = 100;
    ps->maxParticles = 25;
    o->SetActive(true);  // wakes with its capacity, plays on awake
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    // Ten frames of 0.1 seconds at 10 a second make 10 particles. The lifetime of 100 seconds
    // keeps any from dying during the test, so the counts show emission alone.
    EXPECT_EQ(ps->particleCount(), 10);
    world.time().SetTimeScale(0);
    world.Frame(0.1f);
    EXPECT_EQ(ps->particleCount(), 10) << "frozen time emits nothing";
    world.time().SetTimeScale(1);
    // Three more seconds would bring 30 more, 40 in all, but the system holds at 25.
    for (int i = 0; i < 30; ++i) world.Frame(0.1f);
    EXPECT_EQ(ps->particleCount(), 25) << "capped by capacity";

    // Half a second at 10 a second gives 5, though the frames cover a whole second. Stop(true)
    // drops the 25 from before, so that they don't enter the count.
    ps->duration = 0.5f;
    ps->Stop(true);
    ps->Play();
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(ps->particleCount(), 5) << "emits only for its duration";
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RendererTest, ParticleColourAndSizeRunOverLife) {
    ParticleSystem ps;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.startSize = 1;
    ps.endSize = 3;
    EXPECT_EQ(ps.ColorAt(0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps.ColorAt(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));
    // A point past the end of life holds the end colour instead of running on beyond it. Alpha
    // blends like the other channels.
    EXPECT_EQ(ps.ColorAt(2), (Color{0, 0, 1, 0}));
    EXPECT_EQ(ps.SizeAt(0.5f), 2);
}

TEST_F(RendererTest, ScrollingBackgroundMovesWithGameTimeAndCoversTheView) {
    GameObject* o = world.CreateObject("bg");
    auto* bg = o->AddComponent<ScrollingBackground>();
    bg->tileSize = {4, 4};
    bg->speed = 1.5f;
    bg->bands = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    // Two bands of height 4 repeat after 8 units. Wrapping at one tile would make the colours
    // jump.
    EXPECT_EQ(bg->period(), 8) << "bands wrap as a whole cycle";
    for (int i = 0; i < 4; ++i) world.Frame(0.5f);
    // Four frames of 0.5 seconds at speed 1.5 move it by 3. Frozen time adds nothing, the next
    // four frames make 6, and the last four reach 9, which wraps to 1.
    EXPECT_FLOAT_EQ(bg->offset(), 3);
    world.time().SetTimeScale(0);
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(bg->offset(), 3);
    world.time().SetTimeScale(1);
    for (int i = 0; i < 4; ++i) world.Frame(0.5f);
    EXPECT_FLOAT_EQ(bg->offset(), 6);
    for (int i = 0; i < 4; ++i) world.Frame(0.5f);
    EXPECT_FLOAT_EQ(bg->offset(), 1) << "wrapped past 8";

    // Order -1000 is below the backdrop's layer of -100, yet the backdrop must still come first:
    // the two are not sorted against each other by number.
    Sprite("square", {0, 0, 0}, -1000);
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0]->layer, -100) << "the backdrop first, below any sprite order";
    Rect b = Bounds(*batches[0]);
    Rect view = camera->pixelRect();
    // Inequalities, because whole tiles may stick out past the view; what counts is that no edge
    // of the view is left bare.
    EXPECT_LE(b.x, view.x);
    EXPECT_LE(b.y, view.y);
    EXPECT_GE(b.xMax(), view.xMax());
    EXPECT_GE(b.yMax(), view.yMax());

    // Without bands the background is tiled with its sprite, so the batch now carries the dot's
    // id.
    bg->bands.clear();
    bg->sprite = "dot";
    Build();
    EXPECT_EQ(Batches()[0]->sprite, library.IdOf("dot"));
}

// --- retained UI -----------------------------------------------------------

struct RendererUiTest : RendererTest {
    // The base goes first, since it sets up the sprites and the camera. The window is 1080x1920,
    // twice the reference size each way, which gives the 2 pixels a unit.
    void SetUp() override {
        RendererTest::SetUp();
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({540, 960});  // 2 pixels a unit
    }
    // Position and size are in canvas units, so a width of 100 is 200 pixels on screen. Without a
    // parent the element hangs directly under the canvas.
    GameObject* Element(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent ? parent : canvas);
        auto* r = o->AddComponent<UiRect>();
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return o;
    }
    GameObject* canvas = nullptr;
};

TEST_F(RendererUiTest, FillBarsNarrowFromTheLeft) {
    GameObject* bar = Element("bar", {0, 0}, {200, 20});
    auto* img = bar->AddComponent<UiImage>();
    img->SetColor({0, 1, 0, 1});
    img->SetFillAmount(0.25f);
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    Rect full = bar->GetComponent<UiRect>()->screenRect();
    // With no sprite the rectangle itself is narrowed: 200 units are 400 pixels, and a fill of
    // 0.25 leaves 100 of them, measured from the left edge.
    EXPECT_EQ(Bounds(*batches[0]), (Rect{full.x, full.y, full.width * 0.25f, full.height}));
    EXPECT_EQ(batches[0]->layer, Renderer::kUiLayer);

    // With a sprite the whole sprite is laid over the rect and the clip cuts it.
    img->SetSprite("square");
    Build();
    batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // The geometry stays at full size here, so the picture is cut off rather than squeezed into
    // the narrower bar.
    EXPECT_EQ(Bounds(*batches[0]), full);
    EXPECT_EQ(batches[0]->clip, (Rect{full.x, full.y, full.width * 0.25f, full.height}));

    // An empty bar leaves no batch at all, not one of zero width.
    img->SetFillAmount(0);
    Build();
    EXPECT_EQ(list.batchCount(), 0u);
}

TEST_F(RendererUiTest, ButtonsLookPressedWhileHeldAndGreyWhenDisabled) {
    GameObject* o = Element("play", {0, 0}, {100, 40});
    o->AddComponent<UiImage>();
    auto* button = o->AddComponent<UiButton>();
    GameObject* label = Element("label", {0, 0}, {100, 40}, o);
    label->AddComponent<UiText>()->SetText("Play");
    label->GetComponent<UiText>()->SetColor({1, 1, 1, 1});
    // Builds first and then reads the first vertex of the first batch; 0 stands for nothing drawn.
    // The text colour below reads the list as it was last built, so it has to be asked for after
    // this one.
    auto imageColour = [&] {
        Build();
        auto b = Batches();
        return b.empty() ? 0u : list.vertices()[list.indices()[b[0]->firstIndex]].color;
    };
    auto textColour = [&] { return list.texts().empty() ? 0u : list.texts()[0].color; };

    EXPECT_EQ(imageColour(), PackColor({1, 1, 1, 1}));
    // Pixel (540, 960) is the window's middle, inside the button. A pushed event is handled by the
    // next frame, so each push is followed by one before the colour is read.
    world.input().PushPointerDown(540, 960);
    world.Frame(0.02f);
    EXPECT_EQ(imageColour(), PackColor(Renderer::kPressedTint));
    EXPECT_EQ(textColour(), PackColor(Renderer::kPressedTint)) << "the label darkens with it";
    world.input().PushPointerUp(540, 960);
    world.Frame(0.02f);
    EXPECT_EQ(imageColour(), PackColor({1, 1, 1, 1}));

    button->SetInteractable(false);
    EXPECT_EQ(imageColour(), PackColor(Renderer::kDisabledTint));
    EXPECT_EQ(textColour(), PackColor(Renderer::kDisabledTint));
    // Pressed again while not interactable: the disabled tint has to win over the pressed one.
    world.input().PushPointerDown(540, 960);
    world.Frame(0.02f);
    EXPECT_EQ(imageColour(), PackColor(Renderer::kDisabledTint)) << "a disabled button never looks pressed";
}

TEST_F(RendererUiTest, TextScalesWithTheCanvasAndKeepsItsAlignment) {
    GameObject* o = Element("score", {10, 20}, {200, 50});
    auto* text = o->AddComponent<UiText>();
    text->SetText("1234");
    text->SetFontSize(30);
    text->SetAlignment(TextAlignment::MiddleRight);
    text->SetColor({1, 1, 0, 1});
    Build();
    ASSERT_EQ(list.texts().size(), 1u);
    const DrawText& t = list.texts()[0];
    EXPECT_EQ(t.text, "1234");
    // 30 canvas units at 2 pixels a unit. The rectangle is already in pixels, so the text and its
    // box grow together.
    EXPECT_EQ(t.fontSize, 60);
    EXPECT_EQ(t.align, TextAlign::MiddleRight);
    EXPECT_EQ(t.color, PackColor({1, 1, 0, 1}));
    EXPECT_EQ(t.rect, o->GetComponent<UiRect>()->screenRect());

    text->SetEnabled(false);
    Build();
    EXPECT_TRUE(list.texts().empty());
}

TEST_F(RendererUiTest, TogglesDrawACheckOnlyWhenOn) {
    GameObject* o = Element("sound", {0, 0}, {80, 40});
    auto* toggle = o->AddComponent<UiToggle>();
    Build();
    // Read before the toggle is touched, so it also shows that a new toggle starts on. The check
    // for zero batches keeps a missing draw from indexing an empty vector.
    uint32_t on = list.batchCount() ? Batches()[0]->indexCount : 0;
    toggle->SetIsOn(false);
    Build();
    uint32_t off = list.batchCount() ? Batches()[0]->indexCount : 0;
    // Six indices a quad: two quads when off, four when on.
    EXPECT_EQ(off, 12u) << "border and box";
    EXPECT_EQ(on, 24u) << "and the two strokes of the check";
    Rect r = o->GetComponent<UiRect>()->screenRect();
    // The element is 160 by 80 pixels, and the box takes its height for both sides, 80 by 80, at
    // the left end.
    EXPECT_EQ(Bounds(*Batches()[0]), (Rect{r.x, r.y, r.height, r.height})) << "a square box at the left";
}

TEST_F(RendererUiTest, CanvasesStackBySortingOrderAndHierarchy) {
    GameObject* back = Element("back", {0, 0}, {100, 100});
    back->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    GameObject* child = Element("child", {0, 0}, {50, 50}, back);
    child->AddComponent<UiImage>()->SetColor({0, 1, 0, 1});
    GameObject* top = world.CreateObject("top canvas");
    // Made after the first canvas but given a lower order, so creation order alone would put it on
    // top and fail the test.
    top->AddComponent<Canvas>()->SetSortingOrder(-1);
    GameObject* under = world.CreateObject("under", top);
    under->AddComponent<UiRect>();
    under->AddComponent<UiImage>()->SetColor({0, 0, 1, 1});
    Build();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u) << "one batch per canvas";
    // Both images share one batch, with parent and child told apart by their place in it: quad 1
    // starts six indices after quad 0.
    auto colourAt = [&](const DrawCommand* c, uint32_t quad) {
        return list.vertices()[list.indices()[c->firstIndex + quad * 6]].color;
    };
    EXPECT_EQ(colourAt(batches[0], 0), PackColor({0, 0, 1, 1})) << "order -1 first";
    EXPECT_EQ(colourAt(batches[1], 0), PackColor({1, 0, 0, 1}));
    EXPECT_EQ(colourAt(batches[1], 1), PackColor({0, 1, 0, 1})) << "children over parents";

    // The child goes with its parent though its own flag is still set, so only the batch of the
    // other canvas is left.
    back->SetActive(false);
    Build();
    EXPECT_EQ(Batches().size(), 1u) << "an inactive subtree draws nothing";
}

TEST(DrawList, MergesShapesWithTheSameKeyAndReusesItsStorage) {
    DrawList list;
    list.AddRect(0, {0, 0, 10, 10}, 0xFFFFFFFFu);
    list.AddRect(0, {20, 0, 10, 10}, 0xFF0000FFu);
    EXPECT_EQ(list.batchCount(), 1u) << "same layer, sprite and clip";
    list.AddRect(1, {0, 0, 10, 10}, 0xFFFFFFFFu);
    // Differs from the rectangle before it only in its clip, which is enough to start a batch of
    // its own.
    list.AddRect(1, {0, 0, 10, 10}, 0xFFFFFFFFu, {0, 0, 5, 5});
    EXPECT_EQ(list.batchCount(), 3u);
    list.AddText(1, "hello", {0, 0, 100, 20}, 16, 0xFFFFFFFFu, TextAlign::UpperLeft);
    // Has the same key as the shape before the text, but merging them would draw it before the
    // text and lose the order of the calls.
    list.AddRect(1, {0, 0, 10, 10}, 0xFFFFFFFFu, {0, 0, 5, 5});
    EXPECT_EQ(list.batchCount(), 4u) << "text between shapes splits the batch";
    list.AddRect(1, {0, 0, 0, 10}, 0xFFFFFFFFu);
    // Five rectangles of four vertices each; the sixth has no width and leaves no trace.
    EXPECT_EQ(list.vertices().size(), 20u) << "an empty rect adds nothing";
    EXPECT_EQ(list.texts()[0].text, "hello");

    list.Clear();
    EXPECT_TRUE(list.commands().empty());
    EXPECT_TRUE(list.texts().empty());
    // The list held the short "hello" before it was cleared. The longer text must replace it
    // whole, and the commands must start again from index 0.
    list.AddText(0, "a longer text than fits in place", {}, 16, 0, TextAlign::UpperLeft);
    EXPECT_EQ(list.texts()[0].text, "a longer text than fits in place");
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Text);
}

TEST(DrawList, QuadRunsKeepOnlyWhatWasWrittenAndCopyWithTheList) {
    DrawList list;
    list.AddRect(0, {0, 0, 10, 10}, 0xFFFFFFFFu);
    list.BeginShape(1, 7, {}, true);
    // Asks for room for 100 quads and returns the place to write them, four vertices each.
    // EndQuads then says how many were really written, and only those stay in the list.
    DrawVertex* out = list.BeginQuads(100);
    for (int q = 0; q < 3; ++q)
        for (int c = 0; c < 4; ++c) out[q * 4 + c] = {float(q), float(c), 0xFF00FF00u, 0.5f, 0.25f};
    list.EndQuads(3);
    list.AddRect(2, {0, 0, 5, 5}, 0xFF0000FFu);
    ASSERT_EQ(list.batchCount(), 3u);
    EXPECT_EQ(list.vertices().size(), 4u + 12u + 4u) << "room asked for but not written is not kept";
    const DrawCommand& run = list.commands()[1];
    // The rectangle before it used six indices, so the run starts at 6 and its three quads take
    // 18.
    EXPECT_EQ(run.firstIndex, 6u);
    EXPECT_EQ(run.indexCount, 18u);
    const uint32_t second[6] = {8, 9, 10, 8, 10, 11};  // the run's second quad, after the rect's 4 vertices
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.indices()[run.firstIndex + 6 + uint32_t(i)], second[i]);
    // The next shape must count its vertices from what was kept, 4 + 12 = 16, and not from the
    // room for 100 quads; otherwise its indices would point at the wrong vertices.
    EXPECT_EQ(list.vertices()[list.indices()[list.commands()[2].firstIndex]].color, 0xFF0000FFu);

    // Backends keep the last frame by copy or swap.
    DrawList copy = list;
    DrawList moved = std::move(copy);
    ASSERT_EQ(moved.vertices().size(), list.vertices().size());
    // Vertex 9 comes after the rectangle's 4 and the run's first 4, so it is corner 1 of the
    // second quad, whose y was written as 1.
    EXPECT_EQ(moved.vertices()[9].y, 1.0f);
    EXPECT_EQ(moved.indices()[moved.indices().size() - 1], list.indices().back());
    // Clearing the source must leave the copy's vertices alone, even after they have been moved on
    // to another list.
    list.Clear();
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_EQ(moved.vertices()[9].u, 0.5f) << "the copy owns its own storage";
}

TEST(DrawList, PacksColoursStraightWithRounding) {
    // Red sits in the lowest byte and alpha in the highest, and colour is not multiplied by alpha.
    EXPECT_EQ(PackColor({1, 0, 0, 1}), 0xFF0000FFu);
    // Green 0.5 * 255 = 127.5 rounds up to 0x80, blue 2 is held at 0xFF and alpha -1 at 0.
    EXPECT_EQ(PackColor({0, 0.5f, 2, -1}), 0x00FF8000u) << "clamped, rounded";
    EXPECT_EQ(UnpackColor(0x80FF0000u), (Color{0, 0, 1, 128.0f / 255.0f}));
    // Unpacking and packing again gives back the same value, so a colour can pass through floats
    // without drifting.
    for (uint32_t c : {0x12345678u, 0xFFFFFFFFu, 0u}) EXPECT_EQ(PackColor(UnpackColor(c)), c);
}

}  // namespace
