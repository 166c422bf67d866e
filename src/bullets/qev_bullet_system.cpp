#include "bullets/qev_bullet_system.h"

#include <cmath>

#include "bullets/qev_base_shot.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_timer.h"
#include "engine/transform_store.h"

namespace game {

namespace {

using engine::Quat;
using engine::Vec3;

// The same arithmetic as the engine's quaternion and vector helpers, inline so
// the batch loop does not call out per bullet.
inline Quat NormalizedQuat(Quat q) {
    float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (m < 1e-12f) return Quat::Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

inline Vec3 Rotate(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

inline Vec3 NormalizedVec(Vec3 v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return m > 1e-5f ? v / m : Vec3{};
}

inline float Wrap360(float a) { return (a >= 0.0f && a < 360.0f) ? a : engine::WrapDegrees(a); }

inline uint32_t Frame32(engine::World& world) { return uint32_t(world.time().frameCount()); }

// A facing turned about one axis only: the rotation and the unit direction it
// moves along. These are the general formulas of SetFacing with the zero terms
// left out, which changes nothing but the sign of a zero. Shared by SetFacing
// and the batch's fast path so both give the very same bits.
inline void PlainTurn(float angle, bool ground, Quat& q, Vec3& direction) {
    float half = (ground ? -angle : angle) * engine::kDeg2Rad * 0.5f;
    float s, w;
    engine::SinCos(half, s, w);
    float m = std::sqrt(s * s + w * w);
    if (m < 1e-12f) {
        q = Quat::Identity();
    } else {
        s = s / m;
        w = w / m;
        q = ground ? Quat{0, s, 0, w} : Quat{0, 0, s, w};
    }
    float across, along;
    if (ground) {
        across = (q.y * 2.0f) * q.w;           // x of the forward axis
        along = 1.0f + -(q.y * (q.y * 2.0f));  // its z
    } else {
        across = (-q.z * 2.0f) * q.w;          // x of the up axis
        along = 1.0f + q.z * (-q.z * 2.0f);    // its y
    }
    float len = std::sqrt(across * across + along * along);
    if (len > 1e-5f) {
        across = across / len;
        along = along / len;
        direction = ground ? Vec3{across, 0, along} : Vec3{across, along, 0};
    } else {
        direction = Vec3{};
    }
}

}  // namespace

void QevBulletSystem::OnEnable() {
    if (!hot_.empty()) EnsureRunning();
}

void QevBulletSystem::EnsureRunning() {
    if (!batch_.IsRunning()) batch_ = StartRoutine(BatchRoutine());
}

engine::Routine QevBulletSystem::BatchRoutine() {
    for (;;) {
        co_await engine::NextFrame{};
        Step();
    }
}

bool QevBulletSystem::ParentIsIdentity(uint32_t slot) {
    const engine::TransformStore& store = gameObject().world().transforms();
    uint32_t parent = store.at(slot).parent;
    if (parent == engine::TransformData::kNoParent) return true;
    if (parent != cachedParent_) {
        const engine::TransformData& p = store.at(parent);
        cachedParent_ = parent;
        cachedParentIdentity_ = p.parent == engine::TransformData::kNoParent && p.localPosition == Vec3{} &&
                                store.LocalRotation(parent) == Quat::Identity() && p.localScale == Vec3{1, 1, 1};
    }
    return cachedParentIdentity_;
}

float QevBulletSystem::ReadFacing(const Hot& h) const {
    // What a world Euler read gives: z in [0, 360), or minus y for the ground plane.
    if (h.axis == uint8_t(MoveAxis::X_AND_Z)) return -Wrap360(-h.facing);
    return Wrap360(h.facing);
}

void QevBulletSystem::SetFacing(Hot& h, const Cold& c, float angle, bool identityParent) {
    h.facing = angle;
    engine::TransformStore& store = gameObject().world().transforms();
    const bool ground = h.axis == uint8_t(MoveAxis::X_AND_Z);
    if (h.plainTurn) {
        Quat q;
        PlainTurn(angle, ground, q, h.direction);
        if (identityParent) {
            store.LocalRotation(h.slot) = q;
        } else {
            float half = (ground ? -angle : angle) * engine::kDeg2Rad * 0.5f, s, w;
            engine::SinCos(half, s, w);
            store.SetRotation(h.slot, ground ? Quat{0, s, 0, w} : Quat{0, 0, s, w});
        }
        return;
    }
    Quat q = ground ? Quat::Euler(c.euler0, -angle, c.euler1) : Quat::Euler(c.euler0, c.euler1, angle);
    // What setting the world rotation stores: under an identity parent the
    // local rotation is the normalised rotation itself.
    Quat unit = NormalizedQuat(q);
    if (identityParent)
        store.LocalRotation(h.slot) = unit;
    else
        store.SetRotation(h.slot, q);
    h.direction = NormalizedVec(Rotate(unit, ground ? Vec3{0, 0, 1} : Vec3{0, 1, 0}));
}

void QevBulletSystem::Move(Hot& h, Cold& c, float dt) {
    engine::TransformStore& store = gameObject().world().transforms();
    bool identityParent = ParentIsIdentity(h.slot);
    Vec3 position = identityParent ? store.at(h.slot).localPosition : store.Position(h.slot);

    switch (h.mode) {
        case kHoming: {
            uint32_t targetSlot = 0;
            if (c.homingAngleSpeed > 0 && gameObject().world().SlotOf(c.homingTarget, targetSlot)) {
                float target = QevUtil::AngleBetween(position, store.Position(targetSlot), MoveAxis(h.axis));
                float current = ReadFacing(h);
                float diff = target - current;
                while (diff > 180.0f) diff -= 360.0f;
                while (diff <= -180.0f) diff += 360.0f;
                float step = dt * c.homingAngleSpeed;
                float next = std::fabs(diff) <= step ? target : current + (diff > 0 ? step : -step);
                SetFacing(h, c, next, identityParent);
            }
            break;
        }
        case kWave:
            c.storedAngle += h.accelerationTurn * dt;
            if (c.waveSpeed > 0 && c.waveRangeSize > 0)
                SetFacing(h, c, c.storedAngle + c.waveRangeSize * 0.5f * engine::Sin(c.waveSpeed * c.frameCount / 100.0f),
                          identityParent);
            c.frameCount += 1.0f;
            break;
        default: {
            float turn = h.accelerationTurn * dt;
            // Turning by nothing leaves the rotation as it was fired.
            if (turn != 0) SetFacing(h, c, ReadFacing(h) + turn, identityParent);
            break;
        }
    }

    h.speed += h.accelerationSpeed * dt;
    position = position + h.direction * h.speed * dt;
    if (identityParent)
        store.at(h.slot).localPosition = position;
    else
        store.SetPosition(h.slot, position);
}

void QevBulletSystem::Add(QevBullet& bullet, const Launch& launch) {
    EnsureRunning();
    cachedParent_ = kNone;
    engine::World& world = gameObject().world();
    Hot h{};
    Cold c{};
    h.slot = bullet.transform().slot();
    h.axis = uint8_t(launch.moveAxis);
    h.mode = launch.homing ? kHoming : (launch.wave ? kWave : kPlain);
    h.pause = launch.pauseAndResume && launch.pauseTime >= 0 && launch.resumeTime > launch.pauseTime;
    h.speed = launch.speed;
    h.accelerationSpeed = launch.accelerationSpeed;
    h.accelerationTurn = launch.accelerationTurn;
    h.pauseTime = launch.pauseTime;
    h.resumeTime = launch.resumeTime;
    h.startFrame = Frame32(world);
    h.releaseCell = kNone;
    Vec3 euler = bullet.transform().eulerAngles();
    if (launch.moveAxis == MoveAxis::X_AND_Z) {
        c.euler0 = euler.x;
        c.euler1 = euler.z;
    } else {
        c.euler0 = euler.x;
        c.euler1 = euler.y;
    }
    h.plainTurn = c.euler0 == 0 && c.euler1 == 0;
    c.storedAngle = launch.angle;
    c.waveSpeed = launch.waveSpeed;
    c.waveRangeSize = launch.waveRangeSize;
    c.homingAngleSpeed = launch.homingAngleSpeed;
    c.homingTarget = launch.homingTarget;
    c.bullet = bullet.HandleAs<QevBullet>();

    // The first step: face the start angle, then one movement step, with the
    // delta of the frame the shot is fired in.
    SetFacing(h, c, launch.angle, ParentIsIdentity(h.slot));
    h.age = 0;
    c.frameCount = 0;
    Move(h, c, QevTimer::Instance().DeltaTime());

    bullet.batchIndex_ = uint32_t(hot_.size());
    bullet.system_ = HandleAs<QevBulletSystem>();
    hot_.push_back(h);
    cold_.push_back(c);
}

void QevBulletSystem::Remove(QevBullet& bullet) {
    uint32_t i = bullet.batchIndex_;
    if (i >= hot_.size() || cold_[i].bullet.ref() != bullet.handle().ref()) return;
    if (hot_[i].releaseCell != kNone) --cells_[hot_[i].releaseCell].refs;
    uint32_t last = uint32_t(hot_.size() - 1);
    if (i != last) {
        hot_[i] = hot_[last];
        cold_[i] = cold_[last];
        if (QevBullet* moved = cold_[i].bullet.Get()) moved->batchIndex_ = i;
    }
    hot_.pop_back();
    cold_.pop_back();
    bullet.batchIndex_ = QevBullet::kNotFlying;
}

uint32_t QevBulletSystem::CellFor(QevBaseShot& shot) {
    auto mine = HandleAs<QevBulletSystem>();
    uint32_t cell = shot.releaseCell_;
    if (shot.releaseSystem_ == mine && cell < cells_.size() && cells_[cell].shot.ref() == shot.handle().ref()) {
        cells_[cell].time = shot.AutoReleaseTime;
        return cell;
    }
    if (!freeCells_.empty()) {
        cell = freeCells_.back();
        freeCells_.pop_back();
    } else {
        cell = uint32_t(cells_.size());
        cells_.emplace_back();
    }
    cells_[cell] = Cell{shot.HandleAs<QevBaseShot>(), shot.AutoReleaseTime, 0};
    shot.releaseCell_ = cell;
    shot.releaseSystem_ = mine;
    return cell;
}

void QevBulletSystem::RefreshCells() {
    for (uint32_t i = 0; i < cells_.size(); ++i) {
        Cell& cell = cells_[i];
        if (cell.shot.ref().IsNone()) continue;
        if (QevBaseShot* shot = cell.shot.Get()) {
            cell.time = shot->AutoReleaseTime;
        } else if (cell.refs == 0) {
            // The shot is gone and no flight still reads its last value.
            cell.shot = {};
            freeCells_.push_back(i);
        }
    }
}

bool QevBulletSystem::View(const QevBullet& bullet, FlightView& out) const {
    uint32_t i = bullet.batchIndex_;
    if (i >= hot_.size() || cold_[i].bullet.ref() != bullet.handle().ref()) return false;
    out.facing = hot_[i].facing;
    out.speed = hot_[i].speed;
    out.age = hot_[i].age;
    out.frameCount = cold_[i].frameCount;
    out.moveAxis = MoveAxis(hot_[i].axis);
    return true;
}

bool QevBulletSystem::AttachRelease(QevBullet& bullet, QevBaseShot& shot) {
    uint32_t i = bullet.batchIndex_;
    if (i >= hot_.size() || cold_[i].bullet.ref() != bullet.handle().ref()) return false;
    Hot& h = hot_[i];
    // A flight already bound to a release keeps the one that began first.
    if (h.releaseCell != kNone) return true;
    uint32_t cell = CellFor(shot);
    ++cells_[cell].refs;
    h.releaseCell = cell;
    h.releaseAge = 0;
    h.releaseFrame = Frame32(gameObject().world());
    return true;
}

void QevBulletSystem::Step() {
    engine::World& world = gameObject().world();
    const float dt = QevTimer::Instance().DeltaTime();
    const uint32_t frame = Frame32(world);
    cachedParent_ = kNone;
    RefreshCells();

    engine::TransformStore& store = world.transforms();
    const size_t count = hot_.size();
    Hot* hot = hot_.data();
    Cold* cold = cold_.data();
    for (size_t i = 0; i < count; ++i) {
        Hot& h = hot[i];
        if (h.startFrame != frame) {
            h.age += dt;
            bool held = h.pause && h.pauseTime <= h.age && h.age < h.resumeTime;
            if (!held) {
                engine::TransformData& d = store.at(h.slot);
                const uint32_t parent = d.parent;
                if (h.mode == kPlain && h.plainTurn &&
                    (parent == engine::TransformData::kNoParent ||
                     (parent == cachedParent_ ? cachedParentIdentity_ : ParentIsIdentity(h.slot)))) {
                    // Move's plain case under an identity parent, without the
                    // calls: the same operations in the same order.
                    Vec3 position = d.localPosition;
                    float turn = h.accelerationTurn * dt;
                    if (turn != 0) {
                        float angle = ReadFacing(h) + turn;
                        h.facing = angle;
                        PlainTurn(angle, h.axis == uint8_t(MoveAxis::X_AND_Z), store.LocalRotation(h.slot),
                                  h.direction);
                    }
                    h.speed += h.accelerationSpeed * dt;
                    d.localPosition = position + h.direction * h.speed * dt;
                } else {
                    Move(h, cold[i], dt);
                }
            }
        }
        if (h.releaseCell != kNone && h.releaseFrame != frame) {
            h.releaseAge += dt;
            if (h.releaseAge >= cells_[h.releaseCell].time) {
                const engine::Handle<QevBullet>& b = cold[i].bullet;
                releases_.push_back({b, b.Get() ? b.Get()->flight() : 0});
                --cells_[h.releaseCell].refs;
                h.releaseCell = kNone;
            }
        }
    }

    if (releases_.empty()) return;
    QevObjectPool& pool = QevObjectPool::Instance();
    for (size_t r = 0; r < releases_.size(); ++r) {
        QevBullet* bullet = releases_[r].bullet.Get();
        if (!bullet || bullet->flight() != releases_[r].flight) continue;
        engine::GameObject& object = bullet->gameObject();
        if (object.activeInHierarchy()) pool.ReleaseGameObject(&object, false);
    }
    releases_.clear();
}

}  // namespace game
