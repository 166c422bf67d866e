/*
 * Runs tweens, which drive a position, scale, angle, path or float from a start to an end over
 * time. Create fills a record and returns a Tween handle of slot and generation, and Resolve turns
 * that handle back into the record while the tween lives. Tick walks the records in order: Advance
 * spends delay and loops, Write applies the eased value, and Finish or KillRecord ends the tween.
 * Callbacks may create or kill tweens in the middle of that walk, so code that goes on after one
 * fetches the record again by index and checks its serial. Dead records keep their place until
 * Compact runs after the walk.
 */
#include "engine/tween.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

// What a tween drives. The two By kinds take the angle as an amount to turn; the other two
// rotations take it as a heading, reached the shorter way.
enum class Kind : uint8_t {
    Position,
    LocalPosition,
    Scale,
    RotateZ,
    LocalRotateZ,
    RotateZBy,
    LocalRotateZBy,
    Float,
    Path,
    LocalPath,
};

// Waiting lasts until the delay is spent and Start has read the object's current values. Dead
// records stay in the list, skipped, until Compact.
enum class Phase : uint8_t { Waiting, Running, Dead };

// The end points come out exactly, whatever the rounding of the sum.
Vec3 Mix(Vec3 a, Vec3 b, float e) {
    if (e == 0) return a;
    if (e == 1) return b;
    return a + (b - a) * e;
}

// The signed angle from `from` to `to` the shorter way round, in (-180, 180].
float ShortestDelta(float from, float to) {
    // fmod keeps the sign, so one correction is enough: from 350 to 10 gives -340, then 20. A half
    // turn comes out as +180 either way.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

bool IsPath(Kind k) { return k == Kind::Path || k == Kind::LocalPath; }
bool IsLocal(Kind k) {
    return k == Kind::LocalPosition || k == Kind::LocalRotateZ || k == Kind::LocalRotateZBy || k == Kind::LocalPath;
}

// Handle calls look up the manager of the current world each time. Without a world, setters do
// nothing and queries answer false or 0.
TweenManager* CurrentManager() {
    World* w = World::CurrentOrNull();
    return w ? &w->tweens() : nullptr;
}

}  // namespace

// One tween's whole state. Records move when the vector grows or Compact swaps them, so a
// reference holds only until the next Create, callback or Compact. Index with serial identifies a
// tween within a tick, slot with generation for as long as it lives.
struct TweenManager::Record {
    uint32_t slot = 0;
    // New for each tween, so Alive can tell whether an index still holds the same one.
    uint32_t serial = 0;
    Kind kind = Kind::Float;
    Phase phase = Phase::Waiting;
    int8_t axis = -1;  // -1: the whole vector
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    // While set and not yet started, `duration` holds a speed in units or degrees a second; Start
    // turns it into seconds.
    bool speedBased = false;
    bool hasTarget = false;
    IdKind idKind = IdKind::None;
    int idNumber = 0;
    std::string idText;
    ObjectHandle target;
    float duration = 0;
    double delay = 0;
    double elapsed = 0;  // within the current loop; double so fixed steps add up exactly
    int loops = 1;       // -1: for ever
    // Doubles as the zero-based number of the running loop, whose oddness tells a yoyo's way back.
    int loopsDone = 0;
    // Position, scale: the vectors. Rotations and floats use x. Paths: `from`
    // is the offset that incremental loops add, `step` what one loop adds.
    Vec3 from{}, to{}, step{};
    Vec3 euler{};  // rotations: the angles about X and Y, kept as they were
    std::vector<Vec3> path;
    std::vector<float> lengths;  // running length at each path point
    std::function<void(float)> onValue;
    std::function<void()> onComplete, onStep, onUpdate;
};

// --- the handle ----------------------------------------------------------------

#define ENGINE_TWEEN_SET(stmt)                       \
    if (TweenManager* m = CurrentManager())          \
        if (TweenManager::Record* r = m->Resolve(*this)) { stmt; } \
    return *this

// Setters return the same handle for chaining, and change nothing once the tween is dead. The
// delay is read only while the tween waits, so setting it after the start has no effect.
Tween Tween::SetDelay(float seconds) const { ENGINE_TWEEN_SET(r->delay = seconds > 0 ? seconds : 0); }
Tween Tween::SetEase(Ease ease) const { ENGINE_TWEEN_SET(r->ease = ease); }
// A negative count is stored as -1, for ever, and 0 becomes 1, so one loop is the least a tween
// plays.
Tween Tween::SetLoops(int count, LoopType type) const {
    ENGINE_TWEEN_SET(r->loops = count < 0 ? -1 : (count == 0 ? 1 : count); r->loopType = type);
}
Tween Tween::SetUpdate(bool unscaled) const { ENGINE_TWEEN_SET(r->unscaled = unscaled); }
// Matters only before Start, which converts speed to seconds once.
Tween Tween::SetSpeedBased(bool speedBased) const { ENGINE_TWEEN_SET(r->speedBased = speedBased); }
// A tween answers to one id at a time: idKind says whether the text or the number counts, so the
// later SetId wins.
Tween Tween::SetId(std::string id) const {
    ENGINE_TWEEN_SET(r->idKind = TweenManager::IdKind::Text; r->idText = std::move(id));
}
Tween Tween::SetId(int id) const { ENGINE_TWEEN_SET(r->idKind = TweenManager::IdKind::Number; r->idNumber = id); }
Tween Tween::OnComplete(std::function<void()> fn) const { ENGINE_TWEEN_SET(r->onComplete = std::move(fn)); }
Tween Tween::OnStepComplete(std::function<void()> fn) const { ENGINE_TWEEN_SET(r->onStep = std::move(fn)); }
Tween Tween::OnUpdate(std::function<void()> fn) const { ENGINE_TWEEN_SET(r->onUpdate = std::move(fn)); }

#undef ENGINE_TWEEN_SET

// Pausing also holds the delay. A paused tween is still killed by Advance once its object is gone.
void Tween::Pause() const {
    if (TweenManager* m = CurrentManager())
        if (TweenManager::Record* r = m->Resolve(*this)) r->paused = true;
}

void Tween::Play() const {
    if (TweenManager* m = CurrentManager())
        if (TweenManager::Record* r = m->Resolve(*this)) r->paused = false;
}

// KillRecord needs the index, which the slot holds. Resolve must succeed first, or the slot could
// already belong to a newer tween.
void Tween::Kill(bool complete) const {
    if (TweenManager* m = CurrentManager())
        if (m->Resolve(*this)) m->KillRecord(m->slots_[slot_].record, complete);
}

// True from creation on, through delay and pause, until the tween is killed or finishes.
bool Tween::active() const {
    TweenManager* m = CurrentManager();
    return m && m->Resolve(*this);
}

// A tween still waiting out its delay counts as playing; only a pause or its end makes this false.
bool Tween::playing() const {
    TweenManager* m = CurrentManager();
    const TweenManager::Record* r = m ? m->Resolve(*this) : nullptr;
    return r && !r->paused;
}

// Falls back to 0 once the tween is dead, so read it before the end if the count matters.
int Tween::completedLoops() const {
    TweenManager* m = CurrentManager();
    const TweenManager::Record* r = m ? m->Resolve(*this) : nullptr;
    return r ? r->loopsDone : 0;
}

// --- the manager -----------------------------------------------------------------

TweenManager::TweenManager() = default;
// Defaulted here because destroying the record vector needs Record's full definition.
TweenManager::~TweenManager() = default;

// Generation 0 marks an empty handle. A killed slot's generation has moved on, so old handles find
// nothing even after the slot is reused. The pointer must not be kept across a Create or a
// callback.
TweenManager::Record* TweenManager::Resolve(const Tween& t) {
    if (t.generation_ == 0 || t.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[t.slot_];
    return s.generation == t.generation_ ? &records_[s.record] : nullptr;
}

const TweenManager::Record* TweenManager::Resolve(const Tween& t) const {
    return const_cast<TweenManager*>(this)->Resolve(t);
}

// Asked after a callback, before a record is touched again. The serial guards against another
// tween at this index, the phase against one killed meanwhile.
bool TweenManager::Alive(size_t index, uint32_t serial) const {
    return index < count_ && records_[index].serial == serial && records_[index].phase != Phase::Dead;
}

// Null alone is ambiguous: a tween without a target gives null with `gone` false, a destroyed
// target gives null with `gone` true.
GameObject* TweenManager::TargetOf(const Record& r, bool& gone) const {
    if (!r.hasTarget) {
        gone = false;
        return nullptr;
    }
    GameObject* o = r.target.Get();
    gone = o == nullptr;
    return o;
}

// Fills in everything but the start values, which Start reads from the object later. Only Float
// may go without an object; the other kinds log a warning and return a default Tween.
Tween TweenManager::Create(uint8_t kindValue, GameObject* target, int axis, Vec3 to, float duration) {
    Kind kind = Kind(kindValue);
    if (!target && kind != Kind::Float) {
        Log::Warning("tween on a missing object ignored");
        return {};
    }
    // Records past count_ are spares left by Compact and are used first, with their path and text
    // capacity. Growing the vector invalidates references to records, which is why callbacks are
    // handled with care below.
    if (count_ == records_.size()) records_.emplace_back();
    size_t index = count_++;
    Record& r = records_[index];
    uint32_t slot;
    // A slot taken from the free list had its generation raised when its last tween died, so
    // handles to that tween do not match the new one.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].record = uint32_t(index);
    // A spare record was emptied when it died; only the plain fields need resetting.
    r.slot = slot;
    r.serial = nextSerial_++;
    r.kind = kind;
    r.phase = Phase::Waiting;
    r.axis = int8_t(axis);
    r.ease = kDefaultEase;
    r.loopType = LoopType::Restart;
    r.unscaled = r.paused = r.speedBased = false;
    r.hasTarget = target != nullptr;
    r.target = target ? target->handle() : ObjectHandle();
    r.idKind = IdKind::None;
    r.idNumber = 0;
    // A zero duration is allowed: each loop then ends in a single step.
    r.duration = duration > 0 ? duration : 0;
    r.delay = 0;
    r.elapsed = 0;
    r.loops = 1;
    r.loopsDone = 0;
    r.from = {};
    r.to = to;
    r.step = {};
    r.euler = {};
    return Tween(slot, slots_[slot].generation);
}

// Axis -1 drives the whole vector. With 0, 1 or 2 only that component of `to` counts, and Start
// takes the others from the object.
Tween TweenManager::Move(GameObject* t, Vec3 to, float d) { return Create(uint8_t(Kind::Position), t, -1, to, d); }
Tween TweenManager::MoveX(GameObject* t, float to, float d) { return Create(uint8_t(Kind::Position), t, 0, {to, 0, 0}, d); }
Tween TweenManager::MoveY(GameObject* t, float to, float d) { return Create(uint8_t(Kind::Position), t, 1, {0, to, 0}, d); }
Tween TweenManager::MoveZ(GameObject* t, float to, float d) { return Create(uint8_t(Kind::Position), t, 2, {0, 0, to}, d); }
Tween TweenManager::LocalMove(GameObject* t, Vec3 to, float d) {
    return Create(uint8_t(Kind::LocalPosition), t, -1, to, d);
}
Tween TweenManager::LocalMoveX(GameObject* t, float to, float d) {
    return Create(uint8_t(Kind::LocalPosition), t, 0, {to, 0, 0}, d);
}
Tween TweenManager::LocalMoveY(GameObject* t, float to, float d) {
    return Create(uint8_t(Kind::LocalPosition), t, 1, {0, to, 0}, d);
}
Tween TweenManager::LocalMoveZ(GameObject* t, float to, float d) {
    return Create(uint8_t(Kind::LocalPosition), t, 2, {0, 0, to}, d);
}
Tween TweenManager::Scale(GameObject* t, float s, float d) { return Create(uint8_t(Kind::Scale), t, -1, {s, s, s}, d); }
Tween TweenManager::Scale(GameObject* t, Vec3 to, float d) { return Create(uint8_t(Kind::Scale), t, -1, to, d); }
Tween TweenManager::ScaleX(GameObject* t, float to, float d) { return Create(uint8_t(Kind::Scale), t, 0, {to, 0, 0}, d); }
Tween TweenManager::ScaleY(GameObject* t, float to, float d) { return Create(uint8_t(Kind::Scale), t, 1, {0, to, 0}, d); }
Tween TweenManager::ScaleZ(GameObject* t, float to, float d) { return Create(uint8_t(Kind::Scale), t, 2, {0, 0, to}, d); }
// Rotations carry their angle in the vector's x, although they turn about Z.
Tween TweenManager::RotateZ(GameObject* t, float deg, float d) {
    return Create(uint8_t(Kind::RotateZ), t, -1, {deg, 0, 0}, d);
}
Tween TweenManager::LocalRotateZ(GameObject* t, float deg, float d) {
    return Create(uint8_t(Kind::LocalRotateZ), t, -1, {deg, 0, 0}, d);
}
// The amount is not wrapped: 720 makes two full turns, where RotateZ never goes further than half
// a turn.
Tween TweenManager::RotateZBy(GameObject* t, float deg, float d) {
    return Create(uint8_t(Kind::RotateZBy), t, -1, {deg, 0, 0}, d);
}
Tween TweenManager::LocalRotateZBy(GameObject* t, float deg, float d) {
    return Create(uint8_t(Kind::LocalRotateZBy), t, -1, {deg, 0, 0}, d);
}

// With no target, no object's end can stop this tween; it runs until it finishes or is killed.
Tween TweenManager::Float(float from, float to, float d, std::function<void(float)> onValue) {
    return Float(nullptr, from, to, d, std::move(onValue));
}

// A target here only ties the tween's life to the object and lets Kill find it; the value goes to
// onValue alone. The start is given, so Start reads nothing from the object.
Tween TweenManager::Float(GameObject* target, float from, float to, float d, std::function<void(float)> onValue) {
    Tween t = Create(uint8_t(Kind::Float), target, -1, {to, 0, 0}, d);
    if (Record* r = Resolve(t)) {
        r->from = {from, 0, 0};
        r->onValue = std::move(onValue);
    }
    return t;
}

// The points are copied, so the span need not outlive the call. Start puts the object's position
// in front of them; with no points the object stays where it is for the duration.
Tween TweenManager::Path(GameObject* target, std::span<const Vec3> points, float d) {
    Tween t = Create(uint8_t(Kind::Path), target, -1, {}, d);
    if (Record* r = Resolve(t)) {
        // Room for the start point too, so starting allocates nothing.
        r->path.reserve(points.size() + 1);
        r->lengths.reserve(points.size() + 1);
        r->path.assign(points.begin(), points.end());
    }
    return t;
}

Tween TweenManager::LocalPath(GameObject* target, std::span<const Vec3> points, float d) {
    Tween t = Create(uint8_t(Kind::LocalPath), target, -1, {}, d);
    if (Record* r = Resolve(t)) {
        r->path.reserve(points.size() + 1);
        r->lengths.reserve(points.size() + 1);
        r->path.assign(points.begin(), points.end());
    }
    return t;
}

// --- running -------------------------------------------------------------------

namespace {

// Calls one of the record's callbacks. The callback is moved out for the call:
// it may create tweens, which can grow the record vector under it.
template <class Fn, class... Args>
void CallOut(std::vector<TweenManager::Record>& records, size_t index, Fn TweenManager::Record::*member,
             Args... args) {
    // A moved-from std::function has an unspecified state, so the member is set to null as well;
    // the test after the call relies on that.
    Fn fn = std::move(records[index].*member);
    records[index].*member = nullptr;
    // While the function runs its member is empty, so a nested call of the same callback on this
    // record does nothing.
    if (!fn) return;
    uint32_t serial = records[index].serial;
    fn(args...);
    TweenManager::Record& r = records[index];
    // Put back only if the same tween is still here and the callback did not set a new function on
    // itself, which then stays.
    if (r.serial == serial && !(r.*member)) r.*member = std::move(fn);
}

// Finds the point at the fraction `e` of the whole length. With running lengths 0, 3, 7 and e =
// 0.5, s is 3.5, which falls in the second segment at (3.5 - 3) / 4 = 0.125 of it. Start must have
// filled path and lengths.
Vec3 PathPoint(const TweenManager::Record& r, float e) {
    const std::vector<Vec3>& p = r.path;
    if (p.size() == 1 || e == 0) return p.front();
    float total = r.lengths.back();
    // A total of zero means all points coincide; returning here keeps the division below from
    // meeting a zero length.
    if (e == 1 || total <= 0) return p.back();
    float s = e * total;
    size_t seg = SIZE_MAX, lastLong = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // Repeated points make segments of no length, which cannot be divided by and are passed
        // over.
        if (r.lengths[i + 1] - r.lengths[i] <= 0) continue;
        lastLong = i;
        if (r.lengths[i + 1] >= s) {
            seg = i;
            break;
        }
    }
    // Eases that overshoot run on along the end segments.
    if (seg == SIZE_MAX) seg = lastLong;
    // With lengths 0, 3, 7 and e = 1.1, s is 7.7 and the last segment is followed to 1.175 of its
    // length. A negative e gives a negative fraction of the first segment that has length.
    float len = r.lengths[seg + 1] - r.lengths[seg];
    return p[seg] + (p[seg + 1] - p[seg]) * ((s - r.lengths[seg]) / len);
}

}  // namespace

// Runs once, when the delay is over, so moves made during the delay count towards the starting
// point. It fixes from, to, the step of one loop and, for speed-based tweens, the duration. Every
// kind but Float needs a non-null object.
bool TweenManager::Start(size_t index, GameObject* o) {
    Record& r = records_[index];
    float distance = 0;
    switch (r.kind) {
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::Scale: {
            Vec3 cur = r.kind == Kind::Position        ? o->transform().position()
                       : r.kind == Kind::LocalPosition ? o->transform().localPosition()
                                                       : o->transform().localScale();
            Vec3 end = cur;
            // The undriven axes end where they began, so they add nothing to the distance: MoveX
            // to 5 from (1, 2, 0) ends at (5, 2, 0), a distance of 4.
            if (r.axis < 0) end = r.to;
            else end[r.axis] = r.to[r.axis];
            r.from = cur;
            r.to = end;
            distance = (end - cur).Magnitude();
            break;
        }
        case Kind::RotateZ:
        case Kind::LocalRotateZ:
        case Kind::RotateZBy:
        case Kind::LocalRotateZBy: {
            r.euler = IsLocal(r.kind) ? o->transform().localEulerAngles() : o->transform().eulerAngles();
            float start = r.euler.z;
            bool by = r.kind == Kind::RotateZBy || r.kind == Kind::LocalRotateZBy;
            // The end is kept as start plus delta, beyond 360 if need be: from 350 to the heading
            // 10 runs up to 370 instead of back through 180.
            float delta = by ? r.to.x : ShortestDelta(start, r.to.x);
            r.from = {start, 0, 0};
            r.to = {start + delta, 0, 0};
            distance = std::fabs(delta);
            break;
        }
        case Kind::Float:
            distance = std::fabs(r.to.x - r.from.x);
            break;
        case Kind::Path:
        case Kind::LocalPath: {
            Vec3 cur = r.kind == Kind::Path ? o->transform().position() : o->transform().localPosition();
            // The current position becomes point 0, which gives the path its first segment.
            r.path.insert(r.path.begin(), cur);
            r.lengths.clear();
            float run = 0;
            r.lengths.push_back(0);
            for (size_t i = 1; i < r.path.size(); ++i) {
                run += Vec3::Distance(r.path[i - 1], r.path[i]);
                r.lengths.push_back(run);
            }
            r.from = {};
            r.to = {};
            // An incremental loop repeats the path from where it ended, so one loop adds the way
            // from first to last point, not the length travelled.
            r.step = r.path.back() - r.path.front();
            distance = run;
            break;
        }
    }
    if (!IsPath(r.kind)) r.step = r.to - r.from;
    // A distance of 6 at speed 3 takes 2 seconds. No distance or no speed gives a duration of 0,
    // and the loop ends at once.
    if (r.speedBased) r.duration = r.duration > 0 ? distance / r.duration : 0;
    r.phase = Phase::Running;
    return true;
}

// Applies the value at `progress` through loop number `leg`. False tells the caller to stop: the
// object is missing, or the Float callback ended the tween.
bool TweenManager::Write(size_t index, GameObject* o, int leg, float progress) {
    Record& r = records_[index];
    // Odd yoyo legs turn the progress round before easing, so the way back retraces the same
    // curve: a quarter into leg 1 eases 0.75.
    bool backward = r.loopType == LoopType::Yoyo && (leg % 2) == 1;
    float e = ApplyEase(r.ease, backward ? 1 - progress : progress);
    if (r.kind == Kind::Float) {
        // Copied first, since the callback may grow the vector and leave `r` dangling.
        uint32_t serial = r.serial;
        CallOut(records_, index, &Record::onValue, Mix(r.from, r.to, e).x);
        return Alive(index, serial);
    }
    if (!o) return false;
    Transform& t = o->transform();
    switch (r.kind) {
        case Kind::Position:
        case Kind::LocalPosition: {
            Vec3 v = Mix(r.from, r.to, e);
            bool local = r.kind == Kind::LocalPosition;
            // The other axes are read afresh on each write, so a MoveX and a MoveY can run on one
            // object, and other code may move the free axes.
            if (r.axis >= 0) {
                Vec3 cur = local ? t.localPosition() : t.position();
                cur[r.axis] = v[r.axis];
                v = cur;
            }
            if (local) t.SetLocalPosition(v);
            else t.SetPosition(v);
            break;
        }
        case Kind::Scale: {
            Vec3 v = Mix(r.from, r.to, e);
            if (r.axis >= 0) {
                Vec3 cur = t.localScale();
                cur[r.axis] = v[r.axis];
                v = cur;
            }
            t.SetLocalScale(v);
            break;
        }
        case Kind::RotateZ:
        case Kind::LocalRotateZ:
        case Kind::RotateZBy:
        case Kind::LocalRotateZBy: {
            // Unlike the single-axis moves, the X and Y angles come from the start of the tween
            // and overwrite changes made to them since.
            Vec3 angles = r.euler;
            angles.z = Mix(r.from, r.to, e).x;
            if (IsLocal(r.kind)) t.SetLocalEulerAngles(angles);
            else t.SetEulerAngles(angles);
            break;
        }
        case Kind::Path:
        case Kind::LocalPath: {
            // `from` is zero until incremental loops shift it, which moves the whole path without
            // touching its points.
            Vec3 v = PathPoint(r, e) + r.from;
            if (r.kind == Kind::LocalPath) t.SetLocalPosition(v);
            else t.SetPosition(v);
            break;
        }
        case Kind::Float:
            break;
    }
    return true;
}

namespace {
// Moves the range on by whole loops: 0 to 5 becomes 5 to 10 after one. Paths shift only `from`, as
// they never read `to`.
void ShiftLoop(TweenManager::Record& r, int loops) {
    if (loops <= 0) return;
    Vec3 by = r.step * float(loops);
    r.from += by;
    if (!IsPath(r.kind)) r.to += by;
}
}  // namespace

// One frame of one tween. The object is checked before the pause, so paused tweens do not outlive
// their target.
void TweenManager::Advance(size_t index, double dt) {
    Record& r0 = records_[index];
    bool gone;
    GameObject* o = TargetOf(r0, gone);
    if (gone) {
        KillRecord(index, false);  // its object went away: end quietly
        return;
    }
    if (r0.paused) return;
    if (r0.phase == Phase::Waiting) {
        if (r0.delay > 0) {
            r0.delay -= dt;
            if (r0.delay > 0) return;
            // With 0.05 left and a frame of 0.1, the tween starts 0.05 seconds in, so delays do
            // not round up to whole frames.
            dt = -r0.delay;  // the part of the frame past the delay counts
            r0.delay = 0;
        }
        Start(index, o);
    } else if (dt <= 0) {
        // With no time passing, a running tween writes nothing and calls nothing. A waiting one
        // with no delay still starts and goes on below, even at a time scale of zero.
        return;
    }
    // Nothing so far has called out, so r0 is still good. From here on callbacks may run and the
    // record is fetched by index.
    const uint32_t serial = r0.serial;
    records_[index].elapsed += dt;
    bool legEndWritten = false;
    // Each pass ends one loop, so a long frame may end several: an endless tween of 0.5 seconds
    // given 1.2 ends two loops and stands at 0.2, a progress of 0.4.
    for (;;) {
        Record& r = records_[index];
        if (r.duration > 0 && r.elapsed < r.duration) break;
        bool last = r.loops >= 0 && r.loopsDone + 1 >= r.loops;
        if (last) {
            Finish(index, false);
            return;
        }
        // The exact end is written before onStep runs, so the callback sees the loop's final
        // value.
        if (!Write(index, o, r.loopsDone, 1)) return;
        legEndWritten = true;
        Record& s = records_[index];
        // Count, remainder and shift are brought up to date before onStep, so a completing Kill
        // from inside it works from the next loop's state.
        ++s.loopsDone;
        s.elapsed = s.duration > 0 ? s.elapsed - s.duration : 0;
        if (s.loopType == LoopType::Incremental) ShiftLoop(s, 1);
        // Read now, as `s` may dangle after the callback.
        bool zeroLength = s.duration <= 0;
        CallOut(records_, index, &Record::onStep);
        if (!Alive(index, serial)) return;
        // The callback may have destroyed the object. If so, the next tick ends the tween.
        o = TargetOf(records_[index], gone);
        if (gone) return;
        if (zeroLength) return;  // one loop per frame, or an endless loop would never yield
    }
    Record& r = records_[index];
    // A yoyo or incremental loop starts where the last ended: no second write
    // of the same value when the frame ended exactly on the loop's end.
    bool same = legEndWritten && r.elapsed == 0 && r.loopType != LoopType::Restart;
    // The loop above leaves only with a duration above zero, so the division is sound. A Restart
    // tween that ends a loop exactly on the frame does write here, and jumps back to its start.
    if (!same && !Write(index, o, r.loopsDone, float(r.elapsed / r.duration))) return;
    // Called once a frame, however many loops the frame ended.
    CallOut(records_, index, &Record::onUpdate);
}

// Ends a tween in one of two ways. Reaching its end calls onUpdate, onStep and onComplete in that
// order; a jump, from a Kill that completes, writes the final value and calls only onComplete.
void TweenManager::Finish(size_t index, bool jump) {
    Record& r = records_[index];
    const uint32_t serial = r.serial;
    bool gone;
    GameObject* o = TargetOf(r, gone);
    if (gone) {
        KillRecord(index, false);
        return;
    }
    if (jump) {
        // Straight to the end of the last loop; an endless tween ends its
        // current loop. Dead first, so a kill from our own callbacks is a no-op.
        if (r.phase == Phase::Waiting) Start(index, o);
        // Skipped loops still count towards the final value. An incremental 0 to 5 with three
        // loops, killed in its first, shifts by two and ends at 15; a yoyo of two loops ends on
        // leg 1, back at its start.
        if (r.loops >= 0 && r.loopsDone < r.loops - 1) {
            if (r.loopType == LoopType::Incremental) ShiftLoop(r, r.loops - 1 - r.loopsDone);
            r.loopsDone = r.loops - 1;
        }
        int leg = r.loopsDone;
        KillRecord(index, false);
        // The result is ignored because the record is already dead, which makes a Float write
        // return false.
        Write(index, o, leg, 1);
        CallOut(records_, index, &Record::onComplete);
        return;
    }
    if (!Write(index, o, r.loopsDone, 1)) return;
    CallOut(records_, index, &Record::onUpdate);
    // The tween is still alive during onUpdate and onStep, so either may kill it, and onComplete
    // is then not called.
    if (!Alive(index, serial)) return;
    ++records_[index].loopsDone;
    CallOut(records_, index, &Record::onStep);
    if (!Alive(index, serial)) return;
    // Dead before onComplete, so the handle is already inactive there. The record itself stays
    // until Compact, so its callback can still be called.
    KillRecord(index, false);
    CallOut(records_, index, &Record::onComplete);
}

// Completing goes through Finish, which comes back here with `complete` false. The slot is freed
// at once but the record only marked, so indexes stay valid for a walk in progress.
void TweenManager::KillRecord(size_t index, bool complete) {
    Record& r = records_[index];
    if (r.phase == Phase::Dead) return;
    if (complete) {
        Finish(index, true);
        return;
    }
    r.phase = Phase::Dead;
    Slot& s = slots_[r.slot];
    // Raising the generation cuts off every handle to this tween. On wrapping it skips 0, which
    // Resolve takes for an empty handle.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(r.slot);
    ++dead_;
}

// Drops whatever the callbacks captured. Clearing the vectors and text keeps their capacity, and
// Create resets the plain fields.
void TweenManager::Release(Record& r) {
    r.onValue = nullptr;
    r.onComplete = nullptr;
    r.onStep = nullptr;
    r.onUpdate = nullptr;
    r.path.clear();
    r.lengths.clear();
    r.idText.clear();
    r.target = ObjectHandle();
}

// Changes indexes, so it must not run while records are being walked. With A, dead B, C, the
// record of C swaps into place 1, its slot is pointed there and count_ drops to 2.
void TweenManager::Compact() {
    if (dead_ == 0) return;
    // Stable, so tweens that drive the same property keep writing in the
    // order they were made; dead records sink to the spare end, capacity kept.
    size_t w = 0;
    for (size_t i = 0; i < count_; ++i) {
        if (records_[i].phase == Phase::Dead) {
            Release(records_[i]);
            continue;
        }
        if (w != i) std::swap(records_[w], records_[i]);
        // Handles reach a record only through its slot, so the slot has to follow each move.
        slots_[records_[w].slot].record = uint32_t(w);
        ++w;
    }
    count_ = w;
    dead_ = 0;
}

void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
    // A Tick called from a callback is ignored: it would advance tweens twice and compact the list
    // under the outer walk.
    if (ticking_) return;
    ticking_ = true;
    // Tweens made by callbacks during this tick land past `n` and wait for the next.
    const size_t n = count_;
    for (size_t i = 0; i < n; ++i) {
        const Record& r = records_[i];
        if (r.phase == Phase::Dead) continue;
        Advance(i, r.unscaled ? unscaledDelta : scaledDelta);
    }
    ticking_ = false;
    Compact();
}

// --- control -------------------------------------------------------------------

int TweenManager::Kill(const GameObject* target, bool complete) {
    // A null object kills nothing; it does not stand for the tweens without a target.
    return target ? Kill(target->handle(), complete) : 0;
}

int TweenManager::Kill(ObjectHandle target, bool complete) {
    if (target.ref().IsNone()) return 0;
    int killed = 0;
    // Only the tweens that exist now: a completion may start a follow-up tween
    // on the same object, and that one is meant to run.
    const size_t n = count_;
    for (size_t i = 0; i < n; ++i) {
        // Fetched anew on each pass, because a completion callback may have grown the vector.
        const Record& r = records_[i];
        if (r.phase == Phase::Dead || !r.hasTarget || !(r.target == target)) continue;
        KillRecord(i, complete);
        ++killed;
    }
    return killed;
}

// With `complete`, callbacks run inside this walk. Tweens they start lie past `n` and survive,
// even with the same id.
int TweenManager::KillById(std::string_view id, bool complete) {
    int killed = 0;
    const size_t n = count_;
    for (size_t i = 0; i < n; ++i) {
        const Record& r = records_[i];
        if (r.phase == Phase::Dead || r.idKind != IdKind::Text || r.idText != id) continue;
        KillRecord(i, complete);
        ++killed;
    }
    return killed;
}

// Text and number ids are kept apart: 7 does not match a tween whose id is the text "7".
int TweenManager::KillById(int id, bool complete) {
    int killed = 0;
    const size_t n = count_;
    for (size_t i = 0; i < n; ++i) {
        const Record& r = records_[i];
        if (r.phase == Phase::Dead || r.idKind != IdKind::Number || r.idNumber != id) continue;
        KillRecord(i, complete);
        ++killed;
    }
    return killed;
}

// Tweens started by completion callbacks are left running, so the list need not be empty
// afterwards.
int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t n = count_;
    for (size_t i = 0; i < n; ++i) {
        if (records_[i].phase == Phase::Dead) continue;
        KillRecord(i, complete);
        ++killed;
    }
    return killed;
}

// Waiting and paused tweens count too, as do Float tweens tied to the object.
bool TweenManager::IsTweening(const GameObject* target) const {
    if (!target) return false;
    ObjectHandle h = target->handle();
    for (size_t i = 0; i < count_; ++i) {
        const Record& r = records_[i];
        if (r.phase != Phase::Dead && r.hasTarget && r.target == h) return true;
    }
    return false;
}

// Dead records stay within count_ until Compact, so they are taken off here.
int TweenManager::activeCount() const { return int(count_ - dead_); }

}  // namespace engine
