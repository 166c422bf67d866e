// The rocket's blast on a small field: what its screen box collects and what
// it does to each, the edges of the box, hit colliders without a parent and
// enemies with two of them.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/item.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/rocket.h"

using namespace engine;
using namespace game;

namespace {

// Takes the place of an enemy's own script. It keeps the amounts in the order they came, so a test
// can check both how often an object was hit and how hard.
class Hurt : public Component {
public:
    static constexpr const char* kTypeName = "Hurt";
    // The rocket does not know this class and reaches it by message, so the text here must be the
    // exact name the blast sends.
    static void Describe(Schema& s) { s.Message("TakeDamage", &Hurt::TakeDamage); }
    void TakeDamage(float amount) { received.push_back(amount); }
    std::vector<float> received;
};

class RocketBlast : public ::testing::Test {
protected:
    RocketBlast() {
        mark = world.CreateTemplateObject("Mark");
        GameObject* r = world.CreateObject("Rocket");
        rocket = r->AddComponent<Rocket>();
        // The blast copies this template for its marks. Marks() leaves the template itself out, as
        // the final count of 0 shows.
        rocket->goEff3 = mark->handle();
    }

    // An enemy at `at` whose hit colliders sit at the given offsets.
    Hurt* Enemy(Vec3 at, std::vector<Vec2> bodies) {
        GameObject* e = world.CreateObject("Enemy");
        e->transform().SetPosition(at);
        auto* hurt = e->AddComponent<Hurt>();
        for (Vec2 b : bodies) {
            GameObject* body = world.CreateObject("Body", e);
            // The tag goes on the child that has the collider, while Hurt sits on the untagged
            // parent. A hit on the body therefore has to be passed up to its parent.
            body->SetTag("Enemy");
            body->transform().SetLocalPosition({b.x, b.y, 0});
            body->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        }
        return hurt;
    }
    GameObject* Drop(ItemType kind, Vec3 at) {
        GameObject* o = world.CreateObject("Item");
        // Switched off while it is put together, so the type, collider and position are all set by
        // the time the object goes live.
        o->SetActive(false);
        o->AddComponent<Item>()->typeItem = kind;
        o->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        o->transform().SetPosition(at);
        o->SetActive(true);
        return o;
    }
    int Marks() const {
        int n = 0;
        for (GameObject* root : world.RootObjects()) n += root->name() == "Mark" && root->activeSelf();
        return n;
    }

    LogCapture log;
    World world;
    GameObject* mark = nullptr;
    Rocket* rocket = nullptr;
};

}  // namespace

TEST_F(RocketBlast, HitsWhatIsInTheScreenBoxOnceForEveryHitCollider) {
    // The bodies lie at x 0.7 and 1.3, both inside the box, so one Hurt receives two messages of 7
    // rather than one.
    Hurt* twoBodies = Enemy({1, 1, 0}, {{-0.3f, 0}, {0.3f, 0}});
    Hurt* corner = Enemy({3.5f, -6.3f, 0}, {{0, 0}});
    Hurt* above = Enemy({0, 6.8f, 0}, {{0, 0}});  // still coming in
    // With radius 0.2 this body spans x 3.7 to 4.1, and the one above it in the list spans y 6.6
    // to 7.0. Neither may be hit.
    Hurt* beside = Enemy({3.9f, 0, 0}, {{0, 0}});
    GameObject* orphan = world.CreateObject("Orphan");
    orphan->SetTag("Enemy");
    orphan->AddComponent<CircleCollider2D>()->SetRadius(0.2f);

    rocket->Explode();
    EXPECT_EQ(twoBodies->received, (std::vector<float>{7, 7}));
    EXPECT_EQ(corner->received, (std::vector<float>{7}));
    EXPECT_TRUE(above->received.empty());
    EXPECT_TRUE(beside->received.empty());
    // Two marks for the two bodies at (1, 1) and one for the corner.
    EXPECT_EQ(Marks(), 3) << "one mark per hit collider with a parent; none for the orphan";

    // Once only, and the marks go a second later.
    rocket->Explode();
    // Still two entries, not four: the second blast did nothing.
    EXPECT_EQ(twoBodies->received.size(), 2u);
    // 70 frames of 1/60 s are about 1.17 s, a small margin over the second the marks last.
    for (int i = 0; i < 70; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Marks(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(RocketBlast, RemovesOnlyTheFallingHazardsAmongTheItemsInTheBox) {
    std::vector<GameObject*> hazards;
    for (ItemType k : {ItemType::BulletEnemy9, ItemType::BulletSpace, ItemType::Shit, ItemType::Trung})
        hazards.push_back(Drop(k, {0, 2, 0}));
    std::vector<GameObject*> pickups;
    for (ItemType k : {ItemType::DuiGa, ItemType::BonusBullet, ItemType::Gold, ItemType::Silver, ItemType::ThitGa1,
                       ItemType::ThitGa2, ItemType::Hamberger})
        pickups.push_back(Drop(k, {0, -2, 0}));
    // The same type as one of the hazards at y 2, so its place alone decides that it stays.
    GameObject* hazardAbove = Drop(ItemType::Shit, {0, 7, 0});

    rocket->Explode();
    for (GameObject* h : hazards) EXPECT_FALSE(h->activeSelf());
    for (GameObject* p : pickups) EXPECT_TRUE(p->activeSelf());
    EXPECT_TRUE(hazardAbove->activeSelf());
}
