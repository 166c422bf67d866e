#include "enemies/bullet_boss_system.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "enemies/bullet_boss.h"
#include "engine/cpu_features.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/event_shortcuts.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<BulletBossSystem> gSystem;
}

BulletBossSystem* BulletBossSystem::InstanceIfAny() {
    if (BulletBossSystem* s = gSystem.Get()) return s;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    BulletBossSystem* found = world->FindObjectOfType<BulletBossSystem>();
    if (found) gSystem.Set(found);
    return found;
}

BulletBossSystem& BulletBossSystem::Instance() {
    if (BulletBossSystem* s = InstanceIfAny()) return *s;
    engine::GameObject* object = engine::World::Current().CreateObject(kTypeName);
    return *object->AddComponent<BulletBossSystem>();
}

void BulletBossSystem::Awake() {
    if (!gSystem.Get()) gSystem.Set(this);
    // Enemy bullets pass through one another; left to meet, thousands of
    // them would cost the contact step more than everything else together.
    gameObject().world().physics().SetLayerCollision(BulletBoss::kLayer, BulletBoss::kLayer, false);
    EventShortcuts::RegisterListener(*this, EventId::BulletEnemy, &BulletBossSystem::OnBulletEnemy);
    listening_ = true;
}

void BulletBossSystem::OnDestroy() {
    for (const Entry& e : entries_)
        if (BulletBoss* b = e.bullet.Get()) {
            b->index_ = BulletBoss::kNotListed;
            b->system_ = {};
        }
    entries_.clear();
    std::fill(listedSlots_.begin(), listedSlots_.end(), 0);
    std::fill(slotEntry_.begin(), slotEntry_.end(), kNoEntry);
    sharedSlots_ = 0;
    if (gSystem.Is(this)) gSystem.Clear();
}

void BulletBossSystem::Add(BulletBoss& bullet) {
    if (bullet.system_.Get() == this) return;
    if (BulletBossSystem* other = bullet.system_.Get()) other->Remove(bullet);
    const uint32_t index = uint32_t(entries_.size());
    const uint32_t slot = bullet.gameObject().transform().slot();
    bullet.index_ = index;
    bullet.system_ = HandleAs<BulletBossSystem>();
    entries_.push_back({slot, bullet.HandleAs<BulletBoss>()});
    MarkSlot(slot, index);
}

void BulletBossSystem::Remove(BulletBoss& bullet) {
    // The bullet's slot names its entry, unless it shares the slot: only then
    // does its own index count.
    const uint32_t slot = bullet.gameObject().transform().slot();
    if (slot >= slotEntry_.size()) return;
    const uint32_t mapped = slotEntry_[slot];
    const uint32_t i = mapped == kSharedSlot ? bullet.index_ : mapped;
    if (i >= entries_.size() || !(entries_[i].bullet == bullet.HandleAs<BulletBoss>())) return;
    const uint32_t last = uint32_t(entries_.size() - 1);
    if (i != last) {
        entries_[i] = entries_.back();
        // Reaching into the moved bullet is a cache miss; its slot's entry is not.
        uint32_t& movedMapped = slotEntry_[entries_[i].slot];
        if (movedMapped == last) {
            movedMapped = i;
        } else if (BulletBoss* moved = entries_[i].bullet.Get()) {
            moved->index_ = i;
        }
    }
    entries_.pop_back();
    UnmarkSlot(slot, i);
    bullet.index_ = BulletBoss::kNotListed;
    bullet.system_ = {};
}

void BulletBossSystem::MarkSlot(uint32_t slot, uint32_t index) {
    if (slot >= slotEntry_.size()) {
        slotEntry_.resize(size_t(slot) + 1, kNoEntry);
        listedSlots_.resize(size_t(slot) / 64 + 1, 0);
    }
    uint32_t& mapped = slotEntry_[slot];
    if (mapped == kNoEntry) {
        mapped = index;
        listedSlots_[slot / 64] |= uint64_t(1) << (slot % 64);
    } else if (mapped != kSharedSlot) {
        // The bullet already there kept no index of its own while it had the slot alone.
        if (BulletBoss* first = entries_[mapped].bullet.Get()) first->index_ = mapped;
        mapped = kSharedSlot;
        ++sharedSlots_;
    }
}

// Called once the entry that was at `index` is gone from entries_.
void BulletBossSystem::UnmarkSlot(uint32_t slot, uint32_t index) {
    uint32_t& mapped = slotEntry_[slot];
    if (mapped == index) {
        mapped = kNoEntry;
        listedSlots_[slot / 64] &= ~(uint64_t(1) << (slot % 64));
        return;
    }
    if (mapped != kSharedSlot) return;
    // Only ever with two BulletBoss on one object: a search is fine.
    uint32_t left = 0, found = kNoEntry;
    for (uint32_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].slot == slot) {
            ++left;
            found = k;
        }
    if (left == 1) {
        mapped = found;
        --sharedSlots_;
    }
}

void BulletBossSystem::LateUpdate() { Sweep(); }

namespace {

constexpr float kLimit = BulletBoss::kOutOfRange * BulletBoss::kOutOfRange;

// The range test on a listed bullet's slot. The bullets sit in runs under one
// pool holder, a plain root: its plainness and position are looked up once
// per run, and a bullet's world position is its local one moved, as
// TransformStore::Position gives it.
class RangeTest {
public:
    explicit RangeTest(const engine::TransformStore& store) : store_(store) {}

    bool Beyond(uint32_t slot) {
        const engine::TransformData& d = store_.at(slot);
        engine::Vec3 p;
        if (d.parent == engine::TransformData::kNoParent) {
            p = d.localPosition;
        } else {
            if (d.parent != lastParent_) {
                lastParent_ = d.parent;
                lastParentPlain_ = store_.IsPlainRoot(d.parent);
                lastParentPosition_ = store_.at(d.parent).localPosition;
            }
            p = lastParentPlain_ ? d.localPosition + lastParentPosition_ : store_.Position(slot);
        }
        return p.x * p.x + p.y * p.y > kLimit;
    }
    // The last parent met if it is a plain root, else no parent.
    uint32_t plainParent() const { return lastParentPlain_ ? lastParent_ : engine::TransformData::kNoParent; }
    engine::Vec3 plainParentPosition() const { return lastParentPosition_; }

private:
    const engine::TransformStore& store_;
    uint32_t lastParent_ = engine::TransformData::kNoParent;
    bool lastParentPlain_ = false;
    engine::Vec3 lastParentPosition_{};
};

// All 64 slots of a word at once, four at a time and without a branch: which
// are beyond range, as roots or as children of `parent` (a plain root, or
// kNoParent for none). False if any slot in the word has another parent: the
// word then goes one bullet at a time through RangeTest, as at a run's first
// word. Unlisted slots are tested too, for nothing. Each lane does the same
// IEEE operations as RangeTest; adding zero to a root's position changes at
// most the sign of a zero, which its square does not keep.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
static_assert(offsetof(engine::TransformData, localPosition) == 0 && offsetof(engine::TransformData, parent) == 12,
              "a slot's first 16 bytes are x, y, z and the parent");

inline uint64_t LaneBits(I4 mask) {
#if defined(__SSE2__)
    return uint64_t(uint32_t(_mm_movemask_ps(__m128(mask))));
#else
    return uint64_t(mask[0] & 1) | uint64_t(mask[1] & 2) | uint64_t(mask[2] & 4) | uint64_t(mask[3] & 8);
#endif
}

bool TestWord(const engine::TransformData* d, uint32_t parent, engine::Vec3 parentPosition, uint64_t& beyond) {
    const I4 noParent = I4{} + int32_t(engine::TransformData::kNoParent);
    const I4 plainParent = I4{} + int32_t(parent);
    const I4 parentX = I4(F4{} + parentPosition.x), parentY = I4(F4{} + parentPosition.y);
    const F4 limit = F4{} + kLimit;
    uint64_t far = 0;
    I4 other{};
    for (uint32_t k = 0; k < 64; k += 4) {
        F4 a0, a1, a2, a3;
        std::memcpy(&a0, &d[k], sizeof a0);
        std::memcpy(&a1, &d[k + 1], sizeof a1);
        std::memcpy(&a2, &d[k + 2], sizeof a2);
        std::memcpy(&a3, &d[k + 3], sizeof a3);
        const F4 xy01 = __builtin_shufflevector(a0, a1, 0, 4, 1, 5);
        const F4 xy23 = __builtin_shufflevector(a2, a3, 0, 4, 1, 5);
        const F4 zp01 = __builtin_shufflevector(a0, a1, 2, 6, 3, 7);
        const F4 zp23 = __builtin_shufflevector(a2, a3, 2, 6, 3, 7);
        const F4 lx = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5);
        const F4 ly = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7);
        const I4 p = I4(__builtin_shufflevector(zp01, zp23, 2, 3, 6, 7));
        const I4 root = p == noParent;
        other |= ~(root | (p == plainParent));
        const F4 x = lx + F4(~root & parentX);
        const F4 y = ly + F4(~root & parentY);
        far |= LaneBits(x * x + y * y > limit) << k;
    }
    if (LaneBits(other) != 0) return false;
    beyond = far;
    return true;
}

#if defined(__SSE2__)
// TestWord for the usual word, where every slot has the one parent `parent`
// (a plain root, or kNoParent with a zero offset): with no root mask to build,
// the parents are only compared where they lie, and eight slots go at once, as
// the low and high halves of eight-lane vectors; where the processor has no
// such vectors each half goes on its own, with the same results. False if any
// slot has another parent, for TestWord to sort out. Lane for lane these are
// TestWord's operations, with no fused multiply-add, so the bits agree. Where
// the processor has AVX2, SameParentWordsAvx2 below does this instead.
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));

bool TestSameParentWord(const engine::TransformData* d, uint32_t parent, float offsetX, float offsetY,
                        uint64_t& beyond) {
    const I8 want = I8{} + int32_t(parent);
    const F8 addX = F8{} + offsetX, addY = F8{} + offsetY;
    const F8 limit = F8{} + kLimit;
    uint64_t far = 0;
    I8 same = I8{} - 1;
    for (uint32_t k = 0; k < 64; k += 8) {
        // a<j> holds slots k + j and k + 4 + j, each as x, y, z and the parent.
        F4 lo0, lo1, lo2, lo3, hi0, hi1, hi2, hi3;
        std::memcpy(&lo0, &d[k], sizeof lo0);
        std::memcpy(&lo1, &d[k + 1], sizeof lo1);
        std::memcpy(&lo2, &d[k + 2], sizeof lo2);
        std::memcpy(&lo3, &d[k + 3], sizeof lo3);
        std::memcpy(&hi0, &d[k + 4], sizeof hi0);
        std::memcpy(&hi1, &d[k + 5], sizeof hi1);
        std::memcpy(&hi2, &d[k + 6], sizeof hi2);
        std::memcpy(&hi3, &d[k + 7], sizeof hi3);
        const F8 a0 = __builtin_shufflevector(lo0, hi0, 0, 1, 2, 3, 4, 5, 6, 7);
        const F8 a1 = __builtin_shufflevector(lo1, hi1, 0, 1, 2, 3, 4, 5, 6, 7);
        const F8 a2 = __builtin_shufflevector(lo2, hi2, 0, 1, 2, 3, 4, 5, 6, 7);
        const F8 a3 = __builtin_shufflevector(lo3, hi3, 0, 1, 2, 3, 4, 5, 6, 7);
        same &= (I8(a0) == want) & (I8(a1) == want) & (I8(a2) == want) & (I8(a3) == want);
        const F8 xy01 = __builtin_shufflevector(a0, a1, 0, 1, 8, 9, 4, 5, 12, 13);
        const F8 xy23 = __builtin_shufflevector(a2, a3, 0, 1, 8, 9, 4, 5, 12, 13);
        const F8 x = __builtin_shufflevector(xy01, xy23, 0, 2, 8, 10, 4, 6, 12, 14) + addX;
        const F8 y = __builtin_shufflevector(xy01, xy23, 1, 3, 9, 11, 5, 7, 13, 15) + addY;
        const I8 m = x * x + y * y > limit;
        far |= (LaneBits(__builtin_shufflevector(m, m, 0, 1, 2, 3)) |
                LaneBits(__builtin_shufflevector(m, m, 4, 5, 6, 7)) << 4)
               << k;
    }
    // Only the parents' lanes, the fourth of each half, count.
    if ((LaneBits(__builtin_shufflevector(same, same, 0, 1, 2, 3) & __builtin_shufflevector(same, same, 4, 5, 6, 7)) &
         8) == 0)
        return false;
    beyond = far;
    return true;
}
#endif

bool TestWhole(const engine::TransformData* d, uint32_t parent, engine::Vec3 parentPosition, bool sameTried,
               uint64_t& beyond) {
#if defined(__SSE2__)
    const bool root = parent == engine::TransformData::kNoParent;
    if (!sameTried &&
        TestSameParentWord(d, parent, root ? 0.0f : parentPosition.x, root ? 0.0f : parentPosition.y, beyond))
        return true;
#endif
    return TestWord(d, parent, parentPosition, beyond);
}

// A word is worth testing whole once a quarter of it holds bullets.
inline bool MostlyListed(uint64_t listed) { return listed == ~uint64_t(0) || __builtin_popcountll(listed) >= 16; }

#if defined(ZARNOTH_RUNTIME_AVX2)
#define ZARNOTH_SWEEP_AVX2 1

// TestSameParentWord over a run of words at once, where the processor has
// AVX2: from word `w` on, every word mostly of bullets whose slots all have
// the one parent goes whole, its listed bullets beyond range appended to
// `beyond` by entry; empty words are passed over. Stops at the first other
// word (sparse, another parent, or beyond `full`, the words the store
// covers whole) and returns it, for the caller to take one bullet at a time.
// A call per run rather than per word, with the constants kept in registers
// and the eight lanes' bits taken in one move. Lane for lane the same
// operations as TestSameParentWord, so the same bits; only the parents are
// compared where they have been gathered rather than where they lie.
__attribute__((target("avx2"))) size_t SameParentWordsAvx2(const engine::TransformData* store, const uint64_t* words,
                                                           size_t w, size_t full, const uint32_t* slotEntry,
                                                           uint32_t parent, float offsetX, float offsetY,
                                                           std::vector<uint32_t>& beyond) {
    const __m256i want = _mm256_set1_epi32(int32_t(parent));
    const __m256 addX = _mm256_set1_ps(offsetX), addY = _mm256_set1_ps(offsetY);
    const __m256 limit = _mm256_set1_ps(kLimit);
    for (; w < full; ++w) {
        const uint64_t listed = words[w];
        if (!listed) continue;
        if (!MostlyListed(listed)) return w;
        const uint32_t first = uint32_t(w * 64);
        const engine::TransformData* d = store + first;
        uint64_t far = 0;
        __m256i same = _mm256_set1_epi32(-1);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < 64; k += 8) {
            // a<j> holds slots k + j and k + 4 + j, each as x, y, z and the parent.
            const float* p = &d[k].localPosition.x;
            constexpr size_t kStride = sizeof(engine::TransformData) / sizeof(float);
            const __m256 a0 = _mm256_loadu2_m128(p + 4 * kStride, p);
            const __m256 a1 = _mm256_loadu2_m128(p + 5 * kStride, p + kStride);
            const __m256 a2 = _mm256_loadu2_m128(p + 6 * kStride, p + 2 * kStride);
            const __m256 a3 = _mm256_loadu2_m128(p + 7 * kStride, p + 3 * kStride);
            // x0 x1 y0 y1 and x2 x3 y2 y3 in each half, then the x and the y
            // halves joined; the parents come out of the upper halves the same
            // way, eight to one compare.
            const __m256d t01 = _mm256_castps_pd(_mm256_unpacklo_ps(a0, a1));
            const __m256d t23 = _mm256_castps_pd(_mm256_unpacklo_ps(a2, a3));
            const __m256d u01 = _mm256_castps_pd(_mm256_unpackhi_ps(a0, a1));
            const __m256d u23 = _mm256_castps_pd(_mm256_unpackhi_ps(a2, a3));
            same = _mm256_and_si256(same, _mm256_cmpeq_epi32(_mm256_castpd_si256(_mm256_unpackhi_pd(u01, u23)), want));
            const __m256 x = _mm256_add_ps(_mm256_castpd_ps(_mm256_unpacklo_pd(t01, t23)), addX);
            const __m256 y = _mm256_add_ps(_mm256_castpd_ps(_mm256_unpackhi_pd(t01, t23)), addY);
            const __m256 r = _mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y));
            far |= uint64_t(uint32_t(_mm256_movemask_ps(_mm256_cmp_ps(r, limit, _CMP_GT_OQ)))) << k;
        }
        if (_mm256_movemask_ps(_mm256_castsi256_ps(same)) != 0xFF) return w;
        for (uint64_t b = far & listed; b; b &= b - 1)
            beyond.push_back(slotEntry[first + uint32_t(__builtin_ctzll(b))]);
    }
    return w;
}
#endif

}  // namespace

void BulletBossSystem::Sweep() {
    collected_.clear();
    if (sharedSlots_ == 0)
        SweepInSlotOrder();
    else
        SweepInListingOrder();
    DeactivateCollected();
}

void BulletBossSystem::SweepInSlotOrder() {
    // Read in slot order, the store streams in; the few found beyond range
    // then go back in listing order, as a walk of entries_ would give them.
    const engine::TransformStore& store = gameObject().world().transforms();
    RangeTest test(store);
    beyond_.clear();
    const uint64_t* words = listedSlots_.data();
    const size_t wordCount = listedSlots_.size();
    // The store reaches at least as far as the highest slot ever listed.
    const size_t fullWords = slotEntry_.size() / 64;
#if defined(ZARNOTH_SWEEP_AVX2)
    const bool avx2 = engine::HasAvx2();
#else
    constexpr bool avx2 = false;
#endif
    for (size_t w = 0; w < wordCount; ++w) {
#if defined(ZARNOTH_SWEEP_AVX2)
        if (avx2) {
            const uint32_t parent = test.plainParent();
            const bool root = parent == engine::TransformData::kNoParent;
            const engine::Vec3 at = test.plainParentPosition();
            w = SameParentWordsAvx2(&store.at(0), words, w, std::min(fullWords, wordCount), slotEntry_.data(), parent,
                                    root ? 0.0f : at.x, root ? 0.0f : at.y, beyond_);
            if (w >= wordCount) break;
        }
#endif
        const uint64_t listed = words[w];
        if (!listed) continue;
        const uint32_t first = uint32_t(w * 64);
        uint64_t beyond = 0;
        // A word mostly of bullets is cheaper tested whole.
        const bool whole = w < fullWords && MostlyListed(listed) &&
                           TestWhole(&store.at(first), test.plainParent(), test.plainParentPosition(), avx2, beyond);
        if (whole) {
            beyond &= listed;
        } else {
            for (uint64_t one = listed; one; one &= one - 1) {
                const uint32_t k = uint32_t(__builtin_ctzll(one));
                if (test.Beyond(first + k)) beyond |= uint64_t(1) << k;
            }
        }
        while (beyond) {
            const uint32_t k = uint32_t(__builtin_ctzll(beyond));
            beyond &= beyond - 1;
            beyond_.push_back(slotEntry_[first + k]);
        }
    }
    std::sort(beyond_.begin(), beyond_.end());
    for (uint32_t i : beyond_) collected_.push_back(entries_[i].bullet);
}

void BulletBossSystem::SweepInListingOrder() {
    const engine::TransformStore& store = gameObject().world().transforms();
    RangeTest test(store);
    // The entries follow the order bullets were listed in, not their slots:
    // each store read is a miss unless fetched well ahead.
    constexpr size_t kAhead = 16;
    const Entry* entries = entries_.data();
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(&store.at(entries[i + kAhead].slot));
        if (test.Beyond(entries[i].slot)) collected_.push_back(entries[i].bullet);
    }
}

void BulletBossSystem::ClearAll() {
    collected_.clear();
    for (const Entry& e : entries_) collected_.push_back(e.bullet);
    DeactivateCollected();
}

void BulletBossSystem::DeactivateCollected() {
    // Each bullet's entry in the world's table, its BulletBoss and its object
    // are each a cache miss. Resolved a block at a time, with no hook running
    // between, the misses overlap, and the loop after finds them in cache; it
    // resolves every handle again, as a hook may have taken an object away
    // meanwhile. A block is no more than a screen clear's cache will hold.
    constexpr size_t kBlock = 64;
    const size_t count = collected_.size();
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t end = std::min(count, start + kBlock);
        for (size_t i = start; i < end; ++i)
            if (const BulletBoss* b = collected_[i].Get()) {
                const char* o = reinterpret_cast<const char*>(&b->gameObject());
                __builtin_prefetch(o);
                __builtin_prefetch(o + 64);
                __builtin_prefetch(o + 128);
            }
        // A disable hook may take other bullets back too; a handle already
        // gone or inactive is simply passed over.
        for (size_t i = start; i < end; ++i)
            if (BulletBoss* b = collected_[i].Get())
                if (b->gameObject().activeSelf()) b->gameObject().SetActive(false);
    }
    collected_.clear();
}

void BulletBossSystem::OnBulletEnemy(const EventPayload&) { ClearAll(); }

}  // namespace game
