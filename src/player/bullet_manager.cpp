/*
 * Holds the shot tables of the three weapon kinds and fires volleys from them. Fire picks the kind
 * and the volley size n, gathers n bullets into volley_ from inactive children and then from fresh
 * copies, asks Layout for the matching row and arms one bullet per shot in it. The order of the
 * children is shared state between volleys: spares have to form an unbroken run at the front,
 * because Fire stops looking at the first child that is not one. Instance relies on a recorded
 * pointer that Awake sets and OnDestroy clears.
 */
#include "player/bullet_manager.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/bullet.h"
#include "player/player_controller.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/scene_singleton.h"
#include "shell/sound_manager.h"

namespace game {

namespace {

using Shot = BulletManager::Shot;

// The armed shots of one row: only the first count entries are real, the rest are default shots
// that Layout cuts off. A row must not list more shots than its n, since Fire uses the shot number
// as an index into volley_, which holds n slots.
struct Volley {
    std::array<Shot, BulletManager::kMaxVolley> shots{};
    size_t count = 0;
};
using KindTable = std::array<Volley, BulletManager::kMaxVolley>;  // index n - 1

Volley Make(std::initializer_list<Shot> shots) {
    Volley v;
    for (const Shot& s : shots) v.shots[v.count++] = s;
    return v;
}

// A fan of the first gun's bullets: offset x, angle, with one factor and speed.
Shot S(float x, float y, float angle, float factor, float speed) { return Shot{{x, y}, angle, factor, speed}; }

// Row n - 1 is the fan for n bullets; factor defaults to 1 and speed to 8. For n = 3, t[2] fires
// one bullet straight, one from x -0.08 turned 7.5 degrees left and its mirror image to the right.
KindTable MakeBullet1() {
    auto s = [](float x, float y, float angle, float factor = 1.0f, float speed = 8.0f) {
        return S(x, y, angle, factor, speed);
    };
    KindTable t;
    t[0] = Make({s(0, 0, 0)});
    t[1] = Make({s(0.08f, 0, 0), s(-0.08f, 0, 0)});
    t[2] = Make({s(0, 0, 0), s(-0.08f, 0, 7.5f), s(0.08f, 0, -7.5f)});
    t[3] = Make({s(0, 0, -3.75f), s(0, 0, 3.75f), s(0, 0, -11.5f), s(0, 0, 11.5f)});
    t[4] = Make({s(0, 0, 0), s(0, 0, -7.5f), s(0, 0, 7.5f), s(0, 0, -15), s(0, 0, 15)});
    t[5] = Make({s(0.08f, 0, 0), s(-0.08f, 0, 0), s(0, 0, -7.5f), s(0, 0, 7.5f), s(0, 0, -15), s(0, 0, 15)});
    t[6] = Make({s(0, 0.1f, 0), s(-0.08f, 0, 7.5f), s(-0.08f, 0, 15), s(0.08f, 0, -7.5f), s(0.08f, 0, -15),
                 s(-0.08f, 0, -7.5f), s(0.08f, 0, 7.5f)});
    t[7] = Make({s(0.08f, 0, 0), s(-0.08f, 0, 0), s(0.08f, 0, -7.5f), s(0.08f, 0, 7.5f), s(-0.08f, 0, -7.5f),
                 s(-0.08f, 0, 7.5f), s(0, 0, 15), s(0, 0, -15)});
    t[8] = Make({s(0, 0, 0, 2), s(-0.08f, 0, -7.5f), s(-0.08f, 0, 7.5f), s(0.08f, 0, 7.5f), s(0.08f, 0, -7.5f),
                 s(0.08f, 0, -15), s(0.08f, 0, 15), s(-0.08f, 0, -15), s(-0.08f, 0, 15)});
    t[9] = Make({s(0.08f, 0, 0, 2), s(-0.08f, 0, 0, 2), s(0.08f, 0, -7.5f), s(0.08f, 0, 7.5f), s(-0.08f, 0, -7.5f),
                 s(-0.08f, 0, 7.5f), s(0.08f, 0, 15), s(0.08f, 0, -15), s(-0.08f, 0, -15), s(-0.08f, 0, 15)});
    // Eleven places, ten armed: the eleventh goes back to the pool unfired.
    t[10] = Make({s(0.08f, 0, 0, 1, 10), s(-0.08f, 0, 0, 2, 10), s(0.08f, 0, -7.5f, 1, 10), s(0.08f, 0, 7.5f, 2, 10),
                  s(-0.08f, 0, -7.5f, 1, 10), s(-0.08f, 0, 7.5f, 2, 10), s(0.08f, 0, 15, 1, 10),
                  s(0.08f, 0, -15, 2, 10), s(-0.08f, 0, -15, 1, 10), s(-0.08f, 0, 15, 2, 10)});
    t[11] = Make({s(0.08f, 0, 0, 2, 12), s(-0.08f, 0, 0, 2, 12), s(0.08f, 0, -7.5f, 2, 12), s(0.08f, 0, 7.5f, 2, 12),
                  s(-0.08f, 0, -7.5f, 2, 12), s(-0.08f, 0, 7.5f, 2, 12), s(0.08f, 0, 15, 2, 12),
                  s(0.08f, 0, -15, 2, 12), s(-0.08f, 0, -15, 2, 12), s(-0.08f, 0, 15, 2, 12),
                  s(-0.1f, 0, -22.5f, 2, 12), s(0.1f, 0, 22.5f, 2, 12)});
    return t;
}

// From six on, the straight weapons fire five streams: centre, inner left,
// inner right, outer left, outer right.
struct Streams {
    float a, b;
    float centreFactor, centreSpeed, innerFactor, innerSpeed, outerFactor, outerSpeed;
};
Volley FiveStreams(const Streams& k) {
    return Make({S(0, 0.15f, 0, k.centreFactor, k.centreSpeed), S(-k.a, 0, 0, k.innerFactor, k.innerSpeed),
                 S(k.a, 0, 0, k.innerFactor, k.innerSpeed), S(-k.b, -0.15f, 0, k.outerFactor, k.outerSpeed),
                 S(k.b, -0.15f, 0, k.outerFactor, k.outerSpeed)});
}
// Indexed by n - 6: a volley of 8 reads entry 2, so its inner pair starts 0.17 and its outer pair
// 0.32 from the centre.
constexpr float kStreamA[7] = {0.17f, 0.19f, 0.17f, 0.19f, 0.17f, 0.19f, 0.19f};
constexpr float kStreamB[7] = {0.32f, 0.34f, 0.32f, 0.36f, 0.34f, 0.36f, 0.38f};

KindTable MakeBullet2() {
    auto s = [](float x, float y, float speed = 6.0f) { return S(x, y, 0, 1.8f, speed); };
    KindTable t;
    t[0] = Make({s(0, 0)});
    t[1] = Make({s(0.12f, 0), s(-0.12f, 0)});
    t[2] = Make({s(0, 0), s(-0.17f, -0.1f), s(0.17f, -0.1f)});
    t[3] = Make({s(0, 0, 6.1f), s(-0.15f, -0.15f), s(0.15f, -0.15f)});
    t[4] = Make({s(0, 0.15f), s(-0.15f, 0), s(0.15f, 0), s(-0.3f, -0.15f), s(0.3f, -0.15f)});
    // Factor and speed for the centre, the inner pair and the outer pair, in the field order of
    // Streams. Row 2 serves n = 8: factor 1.9 at speed 6.1 for centre and inner pair, 1 at 6 for
    // the outer.
    constexpr float kRates[7][6] = {
        {1.8f, 6.1f, 1.8f, 6, 1.8f, 6}, {2.8f, 6.1f, 1.8f, 6, 1.8f, 6},   {1.9f, 6.1f, 1.9f, 6.1f, 1, 6},
        {2.8f, 6.2f, 2, 6.1f, 1, 6},    {2, 6.1f, 2, 6.1f, 2, 6.1f},      {3, 6.2f, 2, 6.1f, 2, 6.1f},
        {3, 6.2f, 3, 6.2f, 2, 6.1f}};
    for (int i = 0; i < 7; ++i) {
        const float* r = kRates[i];
        t[size_t(5 + i)] = FiveStreams({kStreamA[i], kStreamB[i], r[0], r[1], r[2], r[3], r[4], r[5]});
    }
    return t;
}

KindTable MakeBullet3() {
    constexpr float kSpeed = 30.0f;
    auto s = [](float x, float y, float factor) { return S(x, y, 0, factor, kSpeed); };
    KindTable t;
    t[0] = Make({s(0, 0, 0.75f)});
    t[1] = Make({s(0.12f, 0, 0.75f), s(-0.12f, 0, 0.75f)});
    t[2] = Make({s(0, 0, 0.8f), s(-0.17f, -0.12f, 0.9f), s(0.17f, -0.12f, 0.8f)});
    t[3] = Make({s(-0.25f, -0.15f, 0.8f), s(0.25f, -0.15f, 0.8f), s(0.08f, 0, 0.8f), s(-0.08f, 0, 0.8f)});
    t[4] = Make({s(0, 0.15f, 0.9f), s(-0.15f, 0, 0.9f), s(0.15f, 0, 0.9f), s(-0.3f, -0.15f, 0.9f),
                 s(0.3f, -0.15f, 0.9f)});
    constexpr float kFactors[7][3] = {{1.6f, 0.9f, 0.9f}, {2, 0.9f, 0.9f}, {1.8f, 1.8f, 1},   {2, 1.8f, 1.2f},
                                      {1.6f, 1.6f, 1.6f}, {2, 1.7f, 1.7f}, {2, 2, 1.9f}};
    for (int i = 0; i < 7; ++i) {
        const float* f = kFactors[i];
        t[size_t(5 + i)] = FiveStreams({kStreamA[i], kStreamB[i], f[0], kSpeed, f[1], kSpeed, f[2], kSpeed});
    }
    return t;
}

// The first call builds all three tables, whatever the kind, and they live until the program ends,
// so the spans Layout hands out stay valid. An unlisted kind would get b1 here, which is why
// Layout turns such kinds away first.
const KindTable& TableOf(BulletKind kind) {
    static const KindTable b1 = MakeBullet1();
    static const KindTable b2 = MakeBullet2();
    static const KindTable b3 = MakeBullet3();
    switch (kind) {
        case BulletKind::Bullet2: return b2;
        case BulletKind::Bullet3: return b3;
        default: return b1;
    }
}

SceneSingleton<BulletManager>& Recorded() {
    static SceneSingleton<BulletManager> recorded;
    return recorded;
}

}  // namespace

void BulletManager::Describe(engine::Schema& s) { s.Field("prbBullet", &BulletManager::prbBullet); }

// A found manager is recorded, so later calls skip the search; a failed search is not, so the next
// call looks again.
BulletManager* BulletManager::Instance() {
    if (BulletManager* m = Recorded().Get()) return m;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    BulletManager* found = world->FindObjectOfType<BulletManager>();
    if (found) Recorded().Set(found);
    return found;
}

void BulletManager::Awake() { Recorded().Set(this); }

void BulletManager::OnDestroy() {
    // If a newer manager has registered in the meantime, the end of the old one must not wipe out
    // that record.
    if (Recorded().Is(this)) Recorded().Clear();
}

std::span<const BulletManager::Shot> BulletManager::Layout(BulletKind kind, int32_t n) {
    if (n < 1) return {};
    if (kind != BulletKind::Bullet1 && kind != BulletKind::Bullet2 && kind != BulletKind::Bullet3) return {};
    // n is at least 1 here, so the index cannot drop below zero before the cast. A volley of 15 is
    // cut to 12 and reads row 11.
    const Volley& v = TableOf(kind)[size_t(std::min(n, kMaxVolley) - 1)];
    return {v.shots.data(), v.count};
}

void BulletManager::Fire() {
    if (GamePlayManager::state != PlayState::PLAY || !gameObject().activeInHierarchy()) return;
    GameManager& gm = GameManager::Instance();
    GamePlayManager* gpm = gm.gamePlayManager.Get();
    const BulletKind kind = gpm ? gpm->typeBullet : BulletKind::Bullet1;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayShot(int32_t(kind));

    const PlayerController* ship = gm.playerController.Get();
    // isMaxBullet wins over the level's bullet count and works even without a GamePlayManager;
    // with neither, n is 0 and nothing is fired.
    const int32_t n = ship && ship->isMaxBullet ? kMaxVolley : gpm ? gpm->bullet : 0;
    if (n < 1) return;

    // Spares wait inactive at the front; each one taken goes to the back and
    // fills the volley from its end. New copies fill it from the front.
    engine::GameObject& pool = gameObject();
    volley_.assign(size_t(n), nullptr);
    size_t back = size_t(n);
    // Only the spares there now: one taken and moved to the back must not
    // come round to the front again within this volley.
    int spares = 0;
    // Counts the unbroken run of inactive bullets at the front; the first active child, or one
    // that has no Bullet, ends it.
    while (spares < pool.childCount()) {
        const engine::GameObject* c = pool.GetChild(spares);
        if (!c || c->activeSelf() || !c->GetComponent<Bullet>()) break;
        ++spares;
    }
    // Filled from the end so that new copies can take the slots from 0 upward. With n = 5 and two
    // spares, the spares land in slots 4 and 3, back stops at 3, and three copies fill slots 0 to
    // 2.
    for (; back > 0 && spares > 0; --spares) {
        engine::GameObject* first = pool.GetChild(0);
        Bullet* b = first->GetComponent<Bullet>();
        first->SetAsLastSibling();
        first->transform().SetLocalRotation(engine::Quat::Identity());
        volley_[--back] = b;
    }
    const Bullet* templ = prbBullet.empty() ? nullptr : prbBullet[0].Get();
    // Without a template the slots below back stay null and their shots are skipped, while the
    // spares already gathered are still used. The warning comes once per manager.
    if (back > 0 && !templ && !warnedNoTemplate_) {
        warnedNoTemplate_ = true;
        engine::Log::Warning("[BulletManager] no bullet template (prbBullet) on '" + pool.name() + "'");
    }
    engine::World& world = pool.world();
    for (size_t i = 0; i < back && templ; ++i) {
        // Made inactive whatever the template says: only Init lets a bullet fly.
        engine::GameObject* copy = world.Instantiate(templ->gameObject(), &pool, std::nullopt, false);
        copy->transform().SetLocalScale({1, 1, 1});
        copy->SetAsLastSibling();
        volley_[i] = copy->GetComponent<Bullet>();
    }

    // This can be shorter than the volley. Bullet2 with n = 8 has five shots, so slots 0 to 4 are
    // armed and slots 5 to 7 return to the front, still inactive, where the next Fire finds them.
    std::span<const Shot> layout = Layout(kind, n);
    for (size_t i = 0; i < layout.size(); ++i)
        if (Bullet* b = volley_[i]) b->Init(layout[i].factor, layout[i].speed, layout[i].offset, layout[i].angle);
    // What the layout leaves unarmed goes back to the front as a spare, so a
    // volley larger than its layout never strands bullets behind live ones.
    for (size_t i = layout.size(); i < volley_.size(); ++i)
        if (Bullet* b = volley_[i]) b->gameObject().SetAsFirstSibling();
    // Scratch only: no pointer is kept past the volley.
    volley_.clear();
}

}  // namespace game
