// The destroy area: its boxes sized from the camera, and what it does with
// each kind of object that leaves the field.
#include "bullets/showcase/qev_destroy_area.h"

#include "bullets/qev_object_pool.h"
#include "demo_fixture.h"
#include "engine/collider2d.h"

namespace {

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Vec2;
using game::QevDestroyArea;

// Builds a destroy area from a centre box and four edge boxes, then moves named objects through it
// with real physics frames. The area works in one of two modes: with the edges on, entering one
// removes an object; with the centre on, leaving it does. What happens next depends on the
// object's name and on whether it came from the pool. Objects start clear of the active edges, and
// the tests move them by setting positions.
struct QevDestroyAreaTest : demotest::DemoFixture {
    // The five 4 x 4 boxes lie 4 apart, so they meet without gaps: the centre covers -2 to 2 and
    // the top 2 to 6 in y. The area stays inactive until all its handles are set. A second call
    // points area at the new one and leaves the first in the world.
    QevDestroyArea* MakeArea(bool useCenter) {
        GameObject* a = world.CreateObject("DestroyArea");
        a->SetActive(false);
        area = a->AddComponent<QevDestroyArea>();
        area->UseCenterCollider = useCenter;
        auto box = [&](const char* name, Vec2 size, Vec2 offset) {
            GameObject* o = world.CreateObject(name, a);
            auto* c = o->AddComponent<BoxCollider2D>();
            c->SetIsTrigger(true);
            c->SetSize(size);
            c->SetOffset(offset);
            o->AddComponent<game::QevDestroyAreaPart>();
            return c->HandleAs<BoxCollider2D>();
        };
        area->ColCenter = box("Center", {4, 4}, {0, 0});
        area->ColTop = box("Top", {4, 4}, {0, 4});
        area->ColBottom = box("Bottom", {4, 4}, {0, -4});
        area->ColRight = box("Right", {4, 4}, {4, 0});
        area->ColLeft = box("Left", {4, 4}, {-4, 0});
        a->SetActive(true);
        return area;
    }
    // A pooled object whose child collider bears `name`, at `at`.
    GameObject* Pooled(const char* name, Vec2 at) {
        // The template is made once, so all bullets of a test share one pool.
        if (!bulletTemplate) {
            bulletTemplate = world.CreateTemplateObject("Shot");
            GameObject* c = world.CreateTemplateObject("Collider", bulletTemplate);
            c->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        }
        GameObject* b = game::QevObjectPool::Instance().GetGameObject(bulletTemplate, {at.x, at.y, 0}, {}, false);
        // Only the copy's child is renamed, as the area judges by the name of the object that
        // holds the collider. The copy keeps that name when the pool hands it out again.
        b->GetChild(0)->SetName(name);
        return b;
    }
    // Not from the pool and with its collider on the root, so removing it means destroying it.
    GameObject* Plain(const char* name, Vec2 at) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition({at.x, at.y, 0});
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        return o;
    }
    QevDestroyArea* area = nullptr;
    GameObject* bulletTemplate = nullptr;
};

TEST_F(QevDestroyAreaTest, FittedToA10By20ViewTheBoxesSurroundIt) {
    camera->SetOrthographicSize(10);
    camera->SetAspect(0.5f);
    MakeManager(true, true);
    MakeArea(false);
    Frames(1);
    // The view is 10 x 20 and each box is 0.5 larger. The centre ends at y = 10.25, where the top
    // box begins: 20.5 - 20.5 / 2. The right box begins at x = 15.5 - 20.5 / 2 = 5.25, the
    // centre's own edge.
    const struct {
        BoxCollider2D* box;
        Vec2 size, offset;
    } cases[] = {
        {area->ColCenter.Get(), {10.5f, 20.5f}, {0, 0}},     {area->ColTop.Get(), {10.5f, 20.5f}, {0, 20.5f}},
        {area->ColBottom.Get(), {10.5f, 20.5f}, {0, -20.5f}}, {area->ColRight.Get(), {20.5f, 10.5f}, {15.5f, 0}},
        {area->ColLeft.Get(), {20.5f, 10.5f}, {-15.5f, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.box->size(), c.size) << c.box->gameObject().name();
        EXPECT_EQ(c.box->offset(), c.offset) << c.box->gameObject().name();
    }
    EXPECT_FALSE(area->ColCenter.Get()->enabled()) << "edges mode: the centre box is off";
    EXPECT_TRUE(area->ColTop.Get()->enabled());
}

TEST_F(QevDestroyAreaTest, WithoutFittingOrWithABoxMissingTheSceneSizesStay) {
    MakeManager(true, false);
    MakeArea(true);
    Frames(1);
    EXPECT_EQ(area->ColTop.Get()->size(), (Vec2{4, 4}));
    // Choosing between centre and edges does not depend on fitting, so it still happens here.
    EXPECT_TRUE(area->ColCenter.Get()->enabled());
    EXPECT_FALSE(area->ColLeft.Get()->enabled());

    manager->ScaleToFit = true;
    MakeArea(false);
    // Cleared after activation but before the first frame, which is in time: the area looks at its
    // boxes when it starts, and one empty handle makes it leave them all as they are.
    area->ColLeft = {};
    Frames(1);
    EXPECT_EQ(area->ColTop.Get()->size(), (Vec2{4, 4})) << "a missing box: no sizing";
    EXPECT_TRUE(area->ColCenter.Get()->enabled()) << "and no switching";
}

TEST_F(QevDestroyAreaTest, EnteringAnEdgeRemovesEachKindByItsName) {
    MakeManager();
    MakeArea(false);
    Frames(1);
    GameObject* enemyShot = Pooled("EnemyBulletCollider", {0, 0});
    GameObject* playerShot = Pooled("PlayerBullet", {0, 0.5f});
    GameObject* player = Plain("PlayerShip", {0, 1});
    GameObject* enemy = Plain("EnemyShip", {0, -1});
    const engine::ObjectHandle enemyHandle = enemy->handle();
    Frames(1);
    EXPECT_TRUE(enemyShot->activeSelf()) << "inside the field nothing happens";
    // y = 4.5 is well inside the top box, which covers 2 to 6.
    for (GameObject* o : {enemyShot, playerShot, player, enemy}) o->transform().SetPosition({0, 4.5f, 0});
    Frames(2);
    EXPECT_FALSE(enemyShot->activeSelf()) << "back in the pool, not destroyed";
    // This name contains Player as well as Bullet, so the test for a bullet has to come before the
    // one that spares the player.
    EXPECT_FALSE(playerShot->activeSelf()) << "a player bullet is a bullet first";
    EXPECT_TRUE(player->activeSelf()) << "the player is left alone";
    EXPECT_EQ(enemyHandle.Get(), nullptr) << "anything else is destroyed";
    EXPECT_TRUE(area->ColTop.Get()->gameObject().activeSelf()) << "touching edge boxes never remove each other";
    // The pool hands the bullet out again.
    EXPECT_EQ(game::QevObjectPool::Instance().GetGameObject(bulletTemplate, {}, {}, false), playerShot);
}

TEST_F(QevDestroyAreaTest, WithTheCentreBoxLeavingItRemovesAndEnteringDoesNot) {
    MakeManager();
    MakeArea(true);
    Frames(1);
    // This lies inside the top box, but with the centre in use the edges are off, so the enemy
    // survives there.
    GameObject* enemy = Plain("EnemyShip", {0, 5});
    const engine::ObjectHandle handle = enemy->handle();
    Frames(2);
    enemy->transform().SetPosition({0, 1, 0});
    Frames(2);
    ASSERT_NE(handle.Get(), nullptr) << "entering the centre box touches nothing";
    enemy->transform().SetPosition({0, 6, 0});
    Frames(2);
    EXPECT_EQ(handle.Get(), nullptr) << "leaving it removes the object";

    // A bullet put away while inside is simply forgotten.
    GameObject* shot = Pooled("EnemyBullet", {0, 0});
    Frames(2);
    // Switching the bullet off ends its overlap without it having moved out; the area must neither
    // fail on it nor bring it back.
    shot->SetActive(false);
    Frames(2);
    EXPECT_FALSE(shot->activeSelf());
}

}  // namespace
