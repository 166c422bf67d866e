// The demo's ships: the player's bounds and steering, its one-hit death, the
// enemy's hit points, damage flash, score and stop, and the player's bullet.
#include <gtest/gtest.h>

#include "bullets/qev_object_pool.h"
#include "bullets/qev_util.h"
#include "bullets/showcase/qev_background.h"
#include "bullets/showcase/qev_enemy.h"
#include "bullets/showcase/qev_player.h"
#include "bullets/showcase/qev_score.h"
#include "bullets/showcase/qev_simple_bullet.h"
#include "bullets/showcase/qev_spaceship.h"
#include "demo_fixture.h"
#include "engine/animator.h"
#include "engine/collider2d.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/rigidbody2d.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::QevPlayer;

// Runs the player's and the enemy's components through real frames and reads back position,
// velocity, hit points, score and pool state. One fixture builds a player on demand for each case,
// the other has an enemy, a score and a bullet template ready before the test body. Ships are put
// together on an inactive object and switched on last, so their fields are set before the
// components come alive. Collisions are not simulated for hits: the tests hand a bullet's child
// straight to the ship. Destruction shows only after a further frame, so handles are taken
// beforehand to check it.
struct QevShipsTest : demotest::DemoFixture {
    // The touch flag is static and outlives the world, so a test that turns it off would change
    // how the next one is steered.
    void TearDown() override { game::QevUtil::SetTouchPlatform(true); }
    // Replaces the fixture's player, so pos() and later calls follow the newest ship. Position and
    // speed are set while the object is inactive.
    QevPlayer* MakePlayer(Vec3 at, float speed = 6) {
        GameObject* p = world.CreateObject("Player");
        p->SetActive(false);
        p->transform().SetPosition(at);
        p->AddComponent<game::QevSpaceship>()->Speed = speed;
        player = p->AddComponent<QevPlayer>();
        p->SetActive(true);
        return player;
    }
    GameObject* MakeBackground(Vec3 scale) {
        GameObject* b = world.CreateObject("Background");
        b->transform().SetLocalScale(scale);
        b->AddComponent<game::QevBackground>();
        return b;
    }
    // Valid only while the latest player exists. Tests that let it die keep a handle instead.
    Vec3 pos() const { return player->transform().position(); }
    QevPlayer* player = nullptr;
};

TEST_F(QevShipsTest, ThePlayerKeepsToTheCameraWhenFittedElseToTheBackground) {
    // A 10 x 20 view around the origin.
    camera->SetOrthographicSize(10);
    // Half the height is 10 and half the width is 10 x 0.5 = 5, which gives the corners (-5, -10)
    // and (5, 10) of the fitted case.
    camera->SetAspect(0.5f);
    GameObject* background = MakeBackground({4, 6, 1});
    const struct {
        bool fit;
        Vec2 min, max;
    } cases[] = {
        {true, {-5, -10}, {5, 10}},
        {false, {-2, -3}, {2, 3}},  // half the background's scale each side of the origin
    };
    // The arrow keys are tried with the touch platform off; the drag test below leaves it on.
    game::QevUtil::SetTouchPlatform(false);
    for (const auto& c : cases) {
        // A fitted manager fits the background too; each case starts from the scene's scale.
        background->transform().SetLocalScale({4, 6, 1});
        // No title is made, so play is on from the start and the ship can be steered without a
        // press.
        MakeManager(false, c.fit);
        // At 600 units a second the ship covers 10 units in a frame of 1/60 s, so the five frames
        // below are more than enough to reach the corner in both cases.
        MakePlayer({0, 0, 0}, 600);
        Frames(1);
        Vec2 min, max;
        player->Bounds(min, max);
        EXPECT_EQ(min, c.min) << c.fit;
        EXPECT_EQ(max, c.max) << c.fit;
        // Pushed up and right for a while, it stops at the corner.
        world.input().SetScript(engine::InputScript().KeyDown(1, engine::Key::RightArrow).KeyDown(1, engine::Key::UpArrow));
        Frames(5);
        // The comparison is exact: the ship is held on the limit itself, not merely close to it.
        EXPECT_EQ(pos(), (Vec3{c.max.x, c.max.y, 0})) << c.fit;
        // The world and its input last through both cases, so keys left down would push the next
        // player away from its start.
        world.input().SetScript(engine::InputScript().KeyUp(1, engine::Key::RightArrow).KeyUp(1, engine::Key::UpArrow));
        Frames(2);
        world.Destroy(&player->gameObject());
        world.Destroy(&manager->gameObject());
        // Destroy takes effect with the frame, so the old manager and ship are gone before the
        // next case makes its own.
        Frames(1);
    }
}

TEST_F(QevShipsTest, ADragMovesTheShipAtFullSpeedItsWayAndAStillFingerStopsIt) {
    MakeManager(false, true);
    MakePlayer({0, 0, 0});
    Frames(1);
    // The drag starts at the ship's own place on screen, worked out through the camera so that no
    // screen size is assumed.
    const Vec2 centre = camera->WorldToScreenPoint({0, 0, 0}).xy();
    // Two pixels right, one frame apart: far less than a frame's move of 0.1 units.
    world.input().SetScript(engine::InputScript()
                                .PointerDown(1, centre.x, centre.y)
                                .PointerMove(2, centre.x + 2, centre.y)
                                .PointerMove(4, centre.x + 2, centre.y)
                                .PointerUp(6, centre.x + 2, centre.y));
    // Script frames count from SetScript: the first only presses, the second drags. A move of one
    // step, 6 / 60 = 0.1, shows that the press alone moves nothing.
    Frames(2);
    EXPECT_FLOAT_EQ(pos().x, 6 * kDt) << "the whole of the ship's speed, however short the drag";
    EXPECT_FLOAT_EQ(pos().y, 0);
    const float x = pos().x;
    // No pointer event falls in this third frame, so the finger is down but has not moved since
    // the last.
    Frames(1);
    EXPECT_EQ(pos().x, x) << "held still, the ship stops";
    // These frames run past the move to the same spot at 4 and the release at 6, which ends the
    // drag.
    Frames(4);
    EXPECT_FALSE(player->isDragging);
}

TEST_F(QevShipsTest, OneTouchOfAnEnemyOrItsBulletEndsTheGame) {
    MakeManager(true);
    // Set only so that the last check means something: with a template at hand, the manager still
    // makes no ship while it has a title.
    manager->PlayerTemplate = Template("PlayerTemplate")->handle();
    // Hidden by hand to stand for a game in progress, so that its return can be seen.
    title->SetActive(false);
    GameObject* explosion = Template("Boom");
    MakePlayer({0, 0, 0})->gameObject().GetComponent<game::QevSpaceship>()->ExplosionTemplate = explosion->handle();
    Frames(1);
    // An enemy bullet from the pool: its collider is a child of the pooled object.
    GameObject* shotTemplate = world.CreateTemplateObject("Shot");
    world.CreateTemplateObject("EnemyBullet", shotTemplate);
    GameObject* shot = game::QevObjectPool::Instance().GetGameObject(shotTemplate, {}, {}, false);
    // The handle gives null once the ship is destroyed, whereas the player pointer could no longer
    // be used.
    const engine::ObjectHandle ship = player->gameObject().handle();
    // The child is passed because it bears the name EnemyBullet; the object that has to go back to
    // the pool is its parent.
    player->HitCheck(*shot->GetChild(0));
    EXPECT_FALSE(shot->activeSelf()) << "the bullet goes back to the pool";
    player->HitCheck(*shot->GetChild(0));  // the same pass, once more: one death only
    Frames(1);
    EXPECT_EQ(ship.Get(), nullptr) << "and the ship is gone";
    EXPECT_TRUE(title->activeSelf()) << "game over brings the title back";
    // FindByName does not see templates, as the next check relies on, so this Boom is a live copy.
    EXPECT_NE(world.FindByName("Boom"), nullptr);
    EXPECT_EQ(world.FindByName("PlayerTemplate"), nullptr) << "with a title no new ship is made at once";
}

// An enemy with 3 hit points, worth 100 points, with a score to receive them. The bullet is in two
// parts, as the enemy expects: the root carries the body and the power, and the child named
// PlayerBullet carries the collider.
struct QevEnemyTest : demotest::DemoFixture {
    QevEnemyTest() {
        GameObject* s = world.CreateObject("Score");
        score = s->AddComponent<game::QevScore>();
        GameObject* e = world.CreateObject("Enemy");
        e->SetActive(false);
        e->transform().SetPosition({0, 5, 0});
        e->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        ship = e->AddComponent<game::QevSpaceship>();
        ship->Speed = 3;
        ship->ExplosionTemplate = Template("Boom")->handle();
        animator = e->AddComponent<engine::Animator>();
        animator->triggers = {{"Damage", "", {1, 0, 0, 1}, 1.2f, 0.05f}};
        enemy = e->AddComponent<game::QevEnemy>();
        enemy->Hp = 3;
        enemy->Point = 100;
        e->SetActive(true);
        bullet = world.CreateTemplateObject("Shot");
        bullet->AddComponent<engine::Rigidbody2D>();
        bullet->AddComponent<game::QevSimpleBullet>()->Power = 1;
        world.CreateTemplateObject("PlayerBullet", bullet)->AddComponent<engine::CircleCollider2D>();
    }
    // Takes a bullet from the pool and reports its child's collider to the enemy directly, without
    // a physics step. Returns the root, whose active flag tells whether the enemy put it away.
    GameObject* Hit() {
        GameObject* b = game::QevObjectPool::Instance().GetGameObject(bullet, {}, {}, false);
        enemy->OnTriggerEnter2D(*b->GetChild(0)->GetComponent<engine::Collider2D>());
        return b;
    }
    game::QevScore* score = nullptr;
    game::QevSpaceship* ship = nullptr;
    engine::Animator* animator = nullptr;
    game::QevEnemy* enemy = nullptr;
    GameObject* bullet = nullptr;
};

TEST_F(QevEnemyTest, ThreeHitsFlashDamageTwiceThenScoreOnceAndExplode) {
    Frames(1);
    const engine::ObjectHandle self = enemy->gameObject().handle();
    int flashes = 0;
    for (int i = 0; i < 2; ++i) {
        GameObject* b = Hit();
        EXPECT_FALSE(b->activeSelf()) << "each bullet goes back to the pool";
        // Adds one when the hit has started the damage animation, read before any frame passes.
        flashes += animator->playing() == "Damage";
        Frames(5);
    }
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(enemy->Hp, 1);
    // Hit points go 3, 2, 1 in the loop and reach 0 here. The enemy lives on until the frame ends,
    // so the next hit still arrives and must not score again.
    Hit();
    Hit();  // a second bullet in the same pass scores nothing more
    EXPECT_EQ(score->score, 100);
    Frames(1);
    EXPECT_EQ(self.Get(), nullptr);
    EXPECT_NE(world.FindByName("Boom"), nullptr);
}

TEST_F(QevEnemyTest, AStrongBulletDestroysAtOnceAndAnotherNameIsNoHit) {
    // Changed on the template before any copy is taken, so the bullet that Hit() draws carries 5:
    // 3 - 5 = -2.
    bullet->GetComponent<game::QevSimpleBullet>()->Power = 5;
    Frames(1);
    GameObject* other = world.CreateObject("EnemyBullet");
    enemy->OnTriggerEnter2D(*other->AddComponent<engine::CircleCollider2D>());
    EXPECT_EQ(enemy->Hp, 3) << "only player bullets hurt";
    Hit();
    EXPECT_EQ(enemy->Hp, -2) << "hit points may end below zero";
    EXPECT_EQ(score->score, 100);
}

TEST_F(QevEnemyTest, FliesDownItsOwnAxisAndStopsOnceBelowItsStopPoint) {
    enemy->UseStop = true;
    enemy->StopPoint = 2;
    Frames(1);
    auto* body = enemy->gameObject().GetComponent<engine::Rigidbody2D>();
    EXPECT_NEAR(body->velocity.y, -3, 1e-5f);
    int frames = 0;
    while (body->velocity.y != 0 && frames < 200) Frames(1), ++frames;
    EXPECT_LT(enemy->transform().position().y, 2);
    // The overshoot is less than one step, so the enemy rests between 1.95 and 2.
    EXPECT_GT(enemy->transform().position().y, 2 - 3 * kDt - 1e-4f) << "at the first step below the stop point";
    EXPECT_FALSE(enemy->UseStop);
    const Vec3 stopped = enemy->transform().position();
    Frames(10);
    EXPECT_EQ(enemy->transform().position(), stopped);

    // Flying upward it never stops.
    GameObject* up = world.CreateObject("Climber");
    up->SetActive(false);
    up->transform().SetPosition({0, 5, 0});
    // Half a turn makes its own downward axis point up the screen. In 30 frames it climbs 1.5
    // units, from 5 to about 6.5.
    up->transform().SetRotation(engine::Quat::Euler(0, 0, 180));
    up->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    up->AddComponent<game::QevSpaceship>()->Speed = 3;
    auto* climber = up->AddComponent<game::QevEnemy>();
    climber->UseStop = true;
    up->SetActive(true);
    Frames(30);
    EXPECT_TRUE(climber->UseStop);
    EXPECT_GT(up->transform().position().y, 6);
}

TEST_F(QevEnemyTest, APlayerBulletLeavesAlongItsUpAxisAtEveryEnable) {
    Frames(1);
    // A quarter turn about z takes up from (0, 1) to (-1, 0), hence a velocity of (-10, 0). The
    // speed of 10 is the component's own default, as the fixture sets only the power.
    GameObject* b = game::QevObjectPool::Instance().GetGameObject(bullet, {}, engine::Quat::Euler(0, 0, 90), false);
    const Vec2 v = b->GetComponent<engine::Rigidbody2D>()->velocity;
    EXPECT_NEAR(v.x, -10, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    // Switching the bullet off frees it for the pool, so the next request reuses it. A velocity
    // worked out only once would still point left.
    b->SetActive(false);
    b = game::QevObjectPool::Instance().GetGameObject(bullet, {}, engine::Quat::Identity(), false);
    EXPECT_NEAR(b->GetComponent<engine::Rigidbody2D>()->velocity.y, 10, 1e-4f) << "reused: the new turn";
}

}  // namespace
