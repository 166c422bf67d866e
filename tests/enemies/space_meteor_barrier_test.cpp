// The space enemy, the meteor and the barrier from their shipped templates on
// a bare play field.
#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_space.h"
#include "enemies/thanh_chan.h"
#include "enemies/thien_thach.h"
#include "enemies_fixture.h"
#include "engine/audio_source.h"
#include "engine/rigidbody2d.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "shell/sound_manager.h"

namespace enemytest {
namespace {

using game::BulletKind;
using game::EnemySpace;
using game::InfoEnemy;
using game::ItemType;
using game::ThienThach;
using engine::Vec3;

// dx and dy name the cell of the grid where the enemy will settle, and arrow chooses its side of
// entry: 1 starts it at x 5.
InfoEnemy SpaceEntry(int health, int dx, int dy, int arrow) {
    InfoEnemy e;
    e.Type = game::EnemyType::Enemy7;
    e.Health = health;
    e.dx = dx;
    e.dy = dy;
    e.Arrow = arrow;
    return e;
}

class CastTest : public EnemiesTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, as the next line uses its stage and library. The
        // plain enemy listed there is what a knocked-out space enemy releases.
        EnemiesTest::SetUp();
        stage->arrEnemy = {library.handleOf("Enemy1")};
    }

    EnemySpace* MakeSpaceEnemy() {
        engine::GameObject* o = library.Instantiate("Enemy7", &stage->gameObject());
        EXPECT_NE(o, nullptr);
        return o->GetComponent<EnemySpace>();
    }

    // Only active shots are listed, so a new shot shows as a rise in the count and a pooled one as
    // a fall.
    std::vector<game::Item*> Shots() const {
        std::vector<game::Item*> out;
        for (game::Item* i : ActiveItems())
            if (i->typeItem == ItemType::BulletSpace) out.push_back(i);
        return out;
    }

    // A search for Enemy finds the space enemies too, and the cast filters them out.
    std::vector<game::Enemy*> PlainEnemies() const {
        std::vector<game::Enemy*> all, out;
        stage->gameObject().GetComponentsInChildren(all, false);
        for (game::Enemy* e : all)
            if (!dynamic_cast<EnemySpace*>(e)) out.push_back(e);
        return out;
    }

};

TEST_F(CastTest, SpaceEnemySlidesInFiresAtTheShipAndIgnoresHitsOffScreen) {
    EnemySpace* e = MakeSpaceEnemy();
    ASSERT_NE(e, nullptr);
    game::LoadMap::columns = 6;
    // With 6 columns and cells of 0.8 the slot is at x = (1 - 3) x 0.8 = -1.6 and y = -2 x 0.8 =
    // -1.6. The enemy slides in along that row.
    e->InitSpace(SpaceEntry(20, 1, 2, 1));
    // Beside the screen on its slot's row; its first shot is already out.
    EXPECT_EQ(e->transform().localPosition(), (Vec3{5, -1.6f, 0}));
    ASSERT_EQ(Shots().size(), 1u);
    game::Item* first = Shots()[0];
    EXPECT_EQ(first->transform().position(), (Vec3{5, -1.6f, 0}));
    // Pointing from the ship at x 5 toward the player ship below-left.
    const float angle = std::atan2(-1.6f - -4.0f, 5.0f - 0.0f) * 57.29578f - 90.0f;
    // Reads the rotation back from the turned up axis. The expected angle is atan2(2.4, 5), about
    // 25.6 degrees, less 90, so -64.4; the up axis thus faces away from the player ship, opposite
    // to the line of fire.
    const Vec3 up = first->transform().rotation() * Vec3{0, 1, 0};
    EXPECT_NEAR(std::atan2(-up.x, up.y) * 57.29578f, angle, 0.01f);
    // Off screen at the side: hits do nothing.
    e->gameObject().SendMessage("TakeDamage", 50.0f);
    EXPECT_EQ(e->Health, 20);

    // The slide takes 2 s, or 120 frames; five more allow for rounding.
    Frames(125);
    EXPECT_NEAR(e->transform().localPosition().x, (1 - 3) * 0.8f, 1e-4f) << "in its slot after 2 s";
    // The shot flies 20 units from the world's origin toward the ship, not
    // at the ship itself, and is gone when its 8 s are up.
    Frames(360);
    // 125 + 360 = 485 frames have passed since the shot was fired, just over the 480 of its 8 s.
    EXPECT_FALSE(first->gameObject().activeSelf());
    // The line from the origin through the ship at (0, -4), followed for 20 units, ends at (0,
    // -20).
    EXPECT_NEAR(first->transform().position().y, -20, 1e-3f);
    // Firing every 2 to 4 s from the slot, the shots reused from the pool.
    int fired = 0;
    // Updated in each frame, so that a shot going back to the pool lowers the mark and the next
    // one is noticed again.
    size_t before = Shots().size();
    for (int i = 0; i < 600; ++i) {
        world.Frame(1.0f / 60.0f);
        if (Shots().size() > before) ++fired;
        before = Shots().size();
    }
    // The 600 frames are 10 s: with gaps of 4 s at least two shots fit in, and with gaps of 2 s at
    // most six.
    EXPECT_GE(fired, 2);
    EXPECT_LE(fired, 6);
    // Space enemies lay nothing and never dive.
    e->LayItem();
    e->Dive();
    EXPECT_FALSE(e->isMoving);
}

// The two-stage health: the ship is knocked out, a plain enemy takes its place
// with its bonus, and the falling wreck either is shot apart or falls away.
TEST_F(CastTest, SpaceEnemyKnockOutReleasesAPlainEnemyAndLeavesAWreck) {
    // wreckHit is taken from the second health, which is 10 here: a hit of 10 uses it up and the
    // wreck explodes, while 3 leaves 7 and the wreck goes on falling.
    struct Case {
        const char* name;
        float wreckHit;
        bool explodes;
    };
    for (const Case c : {Case{"wreck shot apart", 10, true}, Case{"wreck falls away", 3, false}}) {
        SCOPED_TRACE(c.name);
        EnemySpace* e = MakeSpaceEnemy();
        e->InitSpace(SpaceEntry(10, 3, 1, -1));
        e->gameObject().SendMessage("SetBonus", BulletKind::Bullet3);
        // Outlasts the 2 s slide, so the enemy is in its slot and on screen, where hits count.
        Frames(130);
        const Vec3 at = e->transform().position();
        const int scoreBefore = playManager->score;
        const size_t plainBefore = PlainEnemies().size();
        // 12 against a health of 10 stops at 0, and the surplus of 2 is not passed on to Health2,
        // as the later check shows.
        e->gameObject().SendMessage("TakeDamage", 12.0f);
        EXPECT_TRUE(e->isDie);
        EXPECT_EQ(e->Health, 0);
        EXPECT_EQ(playManager->score, scoreBefore + 5);
        std::vector<game::Enemy*> plain = PlainEnemies();
        // The count must hold before back() can be taken for the enemy just released.
        ASSERT_EQ(plain.size(), plainBefore + 1);
        game::Enemy* released = plain.back();
        EXPECT_EQ(released->transform().position(), at);
        EXPECT_EQ(released->slotPosition, e->slotPosition);
        EXPECT_EQ(released->idBonus, BulletKind::Bullet3);
        EXPECT_EQ(released->Health, 10);
        engine::Rigidbody2D* hull = e->rigid2d.Get();
        ASSERT_NE(hull, nullptr);
        // Read before another frame runs, so these are the starting values: up at 1, sideways
        // between -1 and 1, and gravity to bring the wreck down again.
        EXPECT_EQ(hull->velocity.y, 1);
        EXPECT_GE(hull->velocity.x, -1);
        EXPECT_LE(hull->velocity.x, 1);
        EXPECT_EQ(hull->gravityScale, 1);
        // The knocked-out ship fires no more.
        const size_t shots = Shots().size();
        Frames(10);
        e->gameObject().SendMessage("TakeDamage", c.wreckHit);
        EXPECT_EQ(e->Health2, 10 - c.wreckHit);
        EXPECT_EQ(!e->gameObject().activeSelf(), c.explodes);
        EXPECT_EQ(playManager->score, scoreBefore + 5) << "the wreck scores nothing";
        Frames(400);
        EXPECT_FALSE(e->gameObject().activeSelf()) << "gone once the hull is below the screen";
        // Earlier shots may have gone back to the pool meanwhile, so the count can fall but must
        // not rise.
        EXPECT_LE(Shots().size(), shots);
        released->gameObject().SetActive(false);
    }
}

// With health 0 the enemy counts as knocked out from the start, which is why it does not fire on
// entry. Its first hit on screen goes straight to the wreck stage, where 1 is enough, and it
// neither releases a plain enemy nor scores.
TEST_F(CastTest, SpaceEnemyWithNoHealthNeverFiresAndExplodesAtItsFirstHit) {
    EnemySpace* e = MakeSpaceEnemy();
    e->InitSpace(SpaceEntry(0, 3, 1, 1));
    EXPECT_TRUE(e->isDie);
    EXPECT_TRUE(Shots().empty());
    Frames(130);
    const size_t plain = PlainEnemies().size();
    e->gameObject().SendMessage("TakeDamage", 1.0f);
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_EQ(PlainEnemies().size(), plain);
    EXPECT_EQ(playManager->score, 0);
}

// The side and speed go into the static wave record before Init starts the meteor. Types count
// from 0 but template names from 1, so type 2 loads ThienThach3. The bonus is cleared here, and a
// test that wants one sets it afterwards.
ThienThach* MakeMeteor(engine::TemplateLibrary& library, int side, Vec3 at, int health, int type = 0) {
    game::LoadMap::infoWave.Meteor = side;
    game::LoadMap::infoWave.Speed = 1;
    engine::GameObject* o = library.Instantiate("ThienThach" + std::to_string(type + 1));
    o->transform().SetPosition(at);
    auto* m = o->GetComponent<ThienThach>();
    InfoEnemy info;
    info.Type = static_cast<game::EnemyType>(type);
    info.Health = health;
    m->SetBonus(BulletKind::None);
    m->Init(info);
    return m;
}

TEST_F(CastTest, MeteorsCrossByTheirSideAndSpin) {
    struct Case {
        int side;
        Vec3 direction;
    };
    // The slanted course follows the diagonal of the 3.6 by 6.4 half screen: (3.6, -6.4) divided
    // by its length 7.34 is about (0.49, -0.87).
    const float sx = 3.6f / std::sqrt(3.6f * 3.6f + 6.4f * 6.4f), sy = -6.4f / std::sqrt(3.6f * 3.6f + 6.4f * 6.4f);
    // Side 1 falls straight down and side 2 slants to the left; 0, 3 and -5 show that other values
    // slant to the right.
    const Case cases[] = {{1, {0, -1, 0}}, {2, {-sx, sy, 0}}, {0, {sx, sy, 0}}, {3, {sx, sy, 0}}, {-5, {sx, sy, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ThienThach* m = MakeMeteor(library, c.side, {0, 3, 0}, 5);
        const float spinBefore = m->goBody.Get()->transform().localRotation().z;
        // Half a second, so the expected distance is 5 x 1 x 0.5 = 2.5.
        Frames(30);
        const Vec3 moved = m->transform().position() - Vec3{0, 3, 0};
        // About 5 x speed units per second along its direction.
        EXPECT_NEAR(moved.Magnitude(), 2.5f, 0.3f);
        EXPECT_NEAR(moved.x / moved.Magnitude(), c.direction.x, 1e-3f);
        EXPECT_NEAR(moved.y / moved.Magnitude(), c.direction.y, 1e-3f);
        EXPECT_NE(m->goBody.Get()->transform().localRotation().z, spinBefore) << "the body spins";
        // Paused, it holds still and goes on along the same course after.
        game::GamePlayManager::state = game::PlayState::PAUSE;
        const Vec3 held = m->transform().position();
        Frames(20);
        EXPECT_EQ(m->transform().position(), held);
        // The state is static, so without this the next row's meteor would not move.
        game::GamePlayManager::state = game::PlayState::PLAY;
        m->gameObject().SetActive(false);
    }
}

TEST_F(CastTest, MeteorDamageScoreAndDrops) {
    struct Case {
        const char* name;
        int health;
        int type;
        std::vector<float> hits;
        BulletKind bonus;
        float left;  // health after the hits; 0: broken
    };
    // A hit of 7 is turned into 100, so a health of 150 keeps 50 and one of 100 is used up. In the
    // last row the first 5 already breaks the meteor, and the other two must add neither score nor
    // a second bonus.
    const Case cases[] = {
        {"a rocket's 7 counts as 100", 100, 0, {7}, BulletKind::Bullet3, 0},
        {"a tough one survives the rocket", 150, 0, {7}, BulletKind::Bullet3, 50},
        {"kind 2 scores 5", 4, 2, {3, 3}, BulletKind::None, 0},
        {"shots already on their way hit nothing more", 2, 1, {5, 5, 5}, BulletKind::Bullet1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (game::Item* i : ActiveItems()) i->DespawnSelf();
        ThienThach* m = MakeMeteor(library, 1, {1, 2, 0}, c.health, c.type);
        // Has to follow MakeMeteor, which sets the bonus to None.
        m->SetBonus(c.bonus);
        const int before = playManager->score;
        for (float h : c.hits) m->gameObject().SendMessage("TakeDamage", h);
        EXPECT_EQ(m->health, c.left);
        const bool broken = c.left == 0;
        // Breaking pays type + 3, so 3, 4 or 5 for types 0 to 2; a survivor pays nothing.
        EXPECT_EQ(playManager->score, before + (broken ? c.type + 3 : 0));
        EXPECT_EQ(m->goBody.Get()->activeSelf(), !broken);
        EXPECT_EQ(m->effExplode.Get()->activeSelf(), broken);
        int bonuses = 0;
        for (game::Item* i : ActiveItems())
            if (i->typeItem == ItemType::BonusBullet) {
                ++bonuses;
                EXPECT_EQ(i->weaponKind, c.bonus);
            }
        EXPECT_EQ(bonuses, broken && c.bonus != BulletKind::None ? 1 : 0);
        // The body vanishes at once, but the meteor's own object stays active for 2 s. 125 frames
        // are just past those 120.
        Frames(125);
        EXPECT_EQ(m->gameObject().activeSelf(), !broken) << "back in the pool 2 s after breaking";
        m->gameObject().SetActive(false);
    }
}

// The start at -6.5 is already below the screen's edge at -6.4, so a few frames are enough.
// Leaving hides the body as breaking does, but without explosion, score or drops, and the same
// wait before the pool follows.
TEST_F(CastTest, AMeteorThatFallsBelowTheScreenLeavesQuietly) {
    ThienThach* m = MakeMeteor(library, 1, {0, -6.5f, 0}, 5);
    Frames(10);
    EXPECT_FALSE(m->goBody.Get()->activeSelf());
    EXPECT_FALSE(m->effExplode.Get()->activeSelf()) << "no explosion";
    EXPECT_EQ(playManager->score, 0);
    EXPECT_TRUE(ActiveItems().empty());
    Frames(125);
    EXPECT_FALSE(m->gameObject().activeSelf());
    // Reused, it flies again with its body back.
    m->gameObject().SetActive(true);
    InfoEnemy info;
    info.Health = 3;
    m->transform().SetPosition({0, 4, 0});
    // Init has to undo the departure: it shows the body again and puts it back at the local
    // origin.
    m->Init(info);
    EXPECT_TRUE(m->goBody.Get()->activeSelf());
    EXPECT_EQ(m->goBody.Get()->transform().localPosition(), (Vec3{0, 0, 0}));
    Frames(5);
    EXPECT_LT(m->transform().position().y, 4);
}

TEST_F(CastTest, TheBarrierCracksAtHalfHealthAndBreaksWithoutDrops) {
    world.CreateObject("Sound")->AddComponent<game::SoundManager>()->clipEnemyHit = "hit";
    engine::GameObject* o = library.Instantiate("ThanhChan", &stage->gameObject());
    auto* barrier = o->GetComponent<game::ThanhChan>();
    ASSERT_NE(barrier, nullptr);
    engine::SpriteRenderer* look = barrier->spriteRender.Get();
    ASSERT_NE(look, nullptr);
    game::EnemyInitTable t;
    t.path = {{0, 1, 0}};
    t.info.Health = 10;
    t.info.Speed = 1;
    t.info.Type = game::EnemyType::ThanhChan;
    barrier->Init(t);
    EXPECT_EQ(look->sprite(), "barrier");
    game::SoundManager* sm = game::SoundManager::Instance();
    // 10 - 4 leaves 6, which is above half; the next hit of 1 leaves 5, and exactly half already
    // counts as cracked.
    barrier->TakeDamage(4);
    EXPECT_EQ(look->sprite(), "barrier") << "60 percent: still whole";
    // Emptied so that the clip found below belongs to the cracking hit and not to the one before.
    sm->enemySource(0)->SetClip({});
    barrier->TakeDamage(1);
    EXPECT_EQ(look->sprite(), "barrier_cracked") << "half: cracked";
    EXPECT_EQ(sm->enemySource(0)->clip(), "hit");
    // The check for items stands after the death below, so it covers this call and the death
    // together.
    barrier->LayItem();
    barrier->Dive();
    barrier->TakeDamage(7);
    EXPECT_TRUE(barrier->isDie);
    EXPECT_EQ(barrier->Health, 0);
    // The barrier is already dead, having gone from 5 to 0, so this hit must bring no drops or
    // score.
    barrier->TakeDamage(7);
    EXPECT_TRUE(ActiveItems().empty()) << "no drops, no laid items";
    EXPECT_EQ(playManager->score, 0);
    // Goes past the one second between death and the return to the pool.
    Frames(70);
    EXPECT_FALSE(o->activeSelf());
    // Reused, it is whole again.
    o->SetActive(true);
    // Enabling the object is enough to restore the whole sprite; Init is not called again.
    EXPECT_EQ(look->sprite(), "barrier");
}

}  // namespace
}  // namespace enemytest
