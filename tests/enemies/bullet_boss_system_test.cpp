// The hostile-bullet sweep finds the bullets beyond range in slot order, but
// must take them back in the order they were listed (enable order, with
// swap-removal): that order decides what their pool hands out next. Each case
// plays the same steps in two worlds, one swept by the system and one by a
// plain walk of the listing in the test, and the two must take back the same
// bullets in the same order, screen clears included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "enemies/bullet_boss.h"
#include "enemies/bullet_boss_system.h"
#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/event_dispatcher.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// What the test knows of one bullet object: its listing as the system keeps
// it, and the order bullets are taken back in.
struct Log {
    // One token per BulletBoss on the object, in the system's order.
    struct Token {
        int bullet, boss;
    };
    std::vector<Token> listing;
    std::vector<int> takenBack;
};

// Sits after the object's BulletBoss components, so that it sees their
// listing and delisting in the order the system does them.
class SweepProbe : public engine::Component {
public:
    static constexpr const char* kTypeName = "SweepProbe";
    static void Describe(engine::Schema&) {}
    void OnEnable() override {
        if (!log) return;  // the first listing is written down by the maker
        for (int k = 0; k < bosses; ++k) log->listing.push_back({id, k});
    }
    void OnDisable() override {
        for (int k = 0; k < bosses; ++k) {
            auto& l = log->listing;
            auto it = std::find_if(l.begin(), l.end(), [&](const Log::Token& t) { return t.bullet == id && t.boss == k; });
            if (it == l.end()) continue;
            *it = l.back();
            l.pop_back();
        }
        log->takenBack.push_back(id);
        // A disable hook that takes another bullet back with it.
        if (engine::GameObject* other = chained.Get()) other->SetActive(false);
    }
    Log* log = nullptr;
    int id = 0;
    int bosses = 1;
    engine::ObjectHandle chained{};
};

enum class ParentKind { Root, Plain, Rotated, Scaled, UnderBullet };

struct Case {
    const char* name;
    int bullets;
    // Plain objects made between two bullets, leaving words of the slot set
    // with few bullets in them.
    int spacing;
    // Relisted after making: 0 in slot order, 1 reversed, 2 shuffled.
    int relist;
    // Every this many in listing order is taken out by hand before the first
    // sweep and back in before the second (0 for none).
    int removeEvery;
    // Destroyed and made again (reusing their slots) between the sweeps.
    int reuse;
    // Parents in runs of this many bullets, cycling through `kinds`.
    int run;
    std::vector<ParentKind> kinds;
    // Every this many bullets takes the next one back from its disable hook.
    int chainEvery;
    // Every this many bullets carries two BulletBoss.
    int twoEvery;
};

// Far enough in about a third of the cases; near the edge so that the parent's
// offset, rotation and scale decide it for many.
engine::Vec3 Place(int i, int round) {
    const int k = (i * 7 + round * 3) % 11;
    const float r = 6.0f + 0.55f * float(k);
    const float a = float((i * 37 + round * 11) % 360) * 3.14159265f / 180.0f;
    return {r * std::cos(a), r * std::sin(a), float(i % 3)};
}

class SweepWorld {
public:
    SweepWorld(const Case& c) : c_(c) {
        holders_[int(ParentKind::Plain)] = world_.CreateObject("Plain");
        holders_[int(ParentKind::Plain)]->transform().SetLocalPosition({1.5f, -2.0f, 0});
        holders_[int(ParentKind::Rotated)] = world_.CreateObject("Rotated");
        holders_[int(ParentKind::Rotated)]->transform().SetLocalPosition({0.5f, 1.0f, 0});
        holders_[int(ParentKind::Rotated)]->transform().SetLocalRotation(engine::Quat::Euler(0, 0, 30));
        holders_[int(ParentKind::Scaled)] = world_.CreateObject("Scaled");
        holders_[int(ParentKind::Scaled)]->transform().SetLocalPosition({-1.0f, 0.5f, 0});
        holders_[int(ParentKind::Scaled)]->transform().SetLocalScale({1.4f, 1.4f, 1});
        for (int i = 0; i < c.bullets; ++i) {
            for (int s = 0; s < c.spacing; ++s) world_.CreateObject("Filler");
            bullets_.push_back(Make(i));
        }
        for (int i = 0; i < c.bullets; ++i)
            if (c.chainEvery && i % c.chainEvery == 0) Probe(i)->chained = bullets_[size_t((i + 1) % c.bullets)]->handle();
    }

    // The whole run; `bySystem` false sweeps by a plain walk of the listing.
    std::vector<int> Play(bool bySystem) {
        // Relisted in an order unlike their slots.
        std::vector<int> order(size_t(c_.bullets));
        for (int i = 0; i < c_.bullets; ++i) order[size_t(i)] = i;
        if (c_.relist == 1) std::reverse(order.begin(), order.end());
        if (c_.relist == 2)
            for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[(i * 2654435761u) % i]);
        if (c_.relist) {
            for (int i : order) bullets_[size_t(i)]->SetActive(false);
            for (int i : order) bullets_[size_t(i)]->SetActive(true);
        }
        log_.takenBack.clear();

        for (int round = 0; round < kRounds; ++round) {
            // Taken out by hand in the middle of the listing, back after the sweep.
            std::vector<int> out;
            if (c_.removeEvery)
                for (size_t k = size_t(round); k < log_.listing.size(); k += size_t(c_.removeEvery))
                    out.push_back(log_.listing[k].bullet);
            for (int i : out) bullets_[size_t(i)]->SetActive(false);
            if (round == 1) Reuse();
            // Most of those taken back come back from the pool, so the listing
            // grows again over indices it had before.
            if (round > 0)
                for (int i = 0; i < c_.bullets; ++i)
                    if ((i + round) % 3 != 0 && !bullets_[size_t(i)]->activeSelf()) bullets_[size_t(i)]->SetActive(true);
            log_.takenBack.push_back(-1 - round);

            Sweep(bySystem, round);

            for (int i : out)
                if (!bullets_[size_t(i)]->activeSelf()) bullets_[size_t(i)]->SetActive(true);
        }

        log_.takenBack.push_back(-1 - kRounds);
        if (bySystem) {
            game::EventDispatcher::Instance().PostEvent(game::EventId::BulletEnemy);
        } else {
            std::vector<engine::ObjectHandle> all;
            for (const Log::Token& t : log_.listing) all.push_back(bullets_[size_t(t.bullet)]->handle());
            TakeBack(all);
        }
        EXPECT_EQ(game::BulletBossSystem::Instance().count(), 0u);
        return log_.takenBack;
    }

    static constexpr int kRounds = 3;

private:
    // The old bullets go (the two-BulletBoss ones first), new ones take their
    // slots. A bullet with bullets under it would take them along: those stay.
    void Reuse() {
        std::vector<int> gone;
        for (int i = 0; i < c_.bullets && int(gone.size()) < c_.reuse; ++i)
            if (Probe(i)->bosses == 2 && bullets_[size_t(i)]->childCount() == 0) gone.push_back(i);
        for (int i = c_.bullets / 3; i < c_.bullets && int(gone.size()) < c_.reuse; ++i)
            if (std::find(gone.begin(), gone.end(), i) == gone.end() && bullets_[size_t(i)]->childCount() == 0)
                gone.push_back(i);
        for (int i : gone) world_.DestroyImmediate(bullets_[size_t(i)]);
        for (int i : gone) bullets_[size_t(i)] = Make(i, /*single=*/true);
    }

    engine::GameObject* Make(int i, bool single = false) {
        const ParentKind kind = c_.kinds[size_t(c_.run ? (i / c_.run) % int(c_.kinds.size()) : 0)];
        engine::GameObject* parent = holders_[int(kind)];
        // Under the bullet made just before, itself a bullet (a plain root
        // when that one has no parent of its own).
        if (kind == ParentKind::UnderBullet) parent = i > 0 ? bullets_[size_t(i - 1)] : nullptr;
        engine::GameObject* b = world_.CreateObject("EnemyBullet", parent);
        b->SetLayer(game::BulletBoss::kLayer);
        const int bosses = !single && c_.twoEvery && i % c_.twoEvery == 0 ? 2 : 1;
        for (int k = 0; k < bosses; ++k) b->AddComponent<game::BulletBoss>();
        // Listed by its OnEnable, before the probe knows the log: the first
        // listing is written down here.
        if (b->activeInHierarchy())
            for (int k = 0; k < bosses; ++k) log_.listing.push_back({i, k});
        auto* p = b->AddComponent<SweepProbe>();
        p->log = &log_;
        p->id = i;
        p->bosses = bosses;
        return b;
    }
    SweepProbe* Probe(int i) { return bullets_[size_t(i)]->GetComponent<SweepProbe>(); }

    void Sweep(bool bySystem, int round) {
        for (int i = 0; i < c_.bullets; ++i) bullets_[size_t(i)]->transform().SetLocalPosition(Place(i, round));
        EXPECT_EQ(game::BulletBossSystem::Instance().count(), log_.listing.size());
        if (!bySystem) {
            std::vector<engine::ObjectHandle> beyond;
            for (const Log::Token& t : log_.listing) {
                const engine::Vec3 p = bullets_[size_t(t.bullet)]->transform().position();
                if (p.x * p.x + p.y * p.y > game::BulletBoss::kOutOfRange * game::BulletBoss::kOutOfRange)
                    beyond.push_back(bullets_[size_t(t.bullet)]->handle());
            }
            TakeBack(beyond);
        }
        world_.Frame(kDt);
    }
    static void TakeBack(const std::vector<engine::ObjectHandle>& bullets) {
        for (const auto& h : bullets)
            if (engine::GameObject* b = h.Get(); b && b->activeSelf()) b->SetActive(false);
    }

    const Case& c_;
    engine::World world_;
    engine::GameObject* holders_[5] = {};
    std::vector<engine::GameObject*> bullets_;
    Log log_;
};

TEST(BulletBossSystemTest, TakesBackTheSameBulletsInListingOrderAsAPlainWalkOfTheListing) {
    using P = ParentKind;
    const Case cases[] = {
        {"listed in slot order", 200, 0, 0, 0, 0, 0, {P::Plain}, 0, 0},
        {"listed in reverse", 200, 0, 1, 0, 0, 0, {P::Plain}, 0, 0},
        {"listed shuffled, removals in the middle", 300, 0, 2, 5, 0, 0, {P::Plain}, 0, 0},
        {"slots reused", 260, 0, 2, 4, 40, 0, {P::Plain}, 0, 0},
        {"roots", 150, 0, 2, 0, 10, 0, {P::Root}, 0, 0},
        {"a rotated parent", 150, 0, 2, 0, 0, 0, {P::Rotated}, 0, 0},
        {"parents mixed within a word", 400, 0, 2, 7, 30, 9,
         {P::Plain, P::Root, P::Rotated, P::Plain, P::Scaled, P::UnderBullet}, 0, 0},
        {"plain runs long enough for whole words", 500, 0, 2, 3, 20, 100, {P::Plain, P::Root, P::Scaled, P::Root}, 0, 0},
        {"few bullets among many slots", 120, 5, 2, 4, 10, 0, {P::Plain}, 0, 0},
        {"disable hooks take others back", 250, 0, 2, 6, 15, 0, {P::Plain}, 4, 0},
        {"bullets under bullets", 200, 0, 2, 0, 0, 2, {P::Plain, P::UnderBullet}, 5, 0},
        {"two BulletBoss on one object", 220, 1, 2, 5, 30, 0, {P::Plain}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> bySystem, byWalk;
        {
            SweepWorld w(c);
            bySystem = w.Play(true);
        }
        {
            SweepWorld w(c);
            byWalk = w.Play(false);
        }
        EXPECT_EQ(bySystem, byWalk);
        // Each sweep and the clear take some back.
        for (int round = 0; round < SweepWorld::kRounds; ++round) {
            const auto from = std::find(byWalk.begin(), byWalk.end(), -1 - round);
            const auto to = std::find(byWalk.begin(), byWalk.end(), -2 - round);
            EXPECT_GT(to - from, 1) << round;
        }
        EXPECT_GT(byWalk.end() - std::find(byWalk.begin(), byWalk.end(), -1 - SweepWorld::kRounds), 1);
    }
}

}  // namespace
