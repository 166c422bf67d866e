#pragma once
// Tweens: timed changes of a position, scale, Z rotation, path position or a
// plain float, with eases, delays, loops and callbacks. The manager belongs to
// the world and is ticked once per frame after the delayed calls.
//
//   world.tweens().MoveY(ship, -4, 2);
//   world.tweens().Scale(button, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo).SetUpdate(true).OnComplete(fn);
//
// Start values are read when a tween starts, that is on its first update
// after its delay has run out, not when it is made: a tween made and then
// followed by a teleport in the same frame moves from the new place.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ease.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class TweenManager;

enum class LoopType : uint8_t {
    Restart,      // each loop starts over from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop goes on from where the last ended
};

// A small generation-checked reference to a running tween. Setters return the
// handle so they chain; on a tween that has ended they do nothing. Resolves
// through the current world's tween manager.
class Tween {
public:
    Tween() = default;

    // Seconds before the tween starts (and reads its start values).
    Tween SetDelay(float seconds) const;
    Tween SetEase(Ease ease) const;
    // count: total number of plays, -1 for ever; 0 and 1 both mean once. With
    // Yoyo each play is one leg, so 2 is "there and back".
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // true: runs on the real clock, untouched by the time scale.
    Tween SetUpdate(bool unscaled) const;
    // The duration given when the tween was made is read as a speed (units,
    // or degrees, per second); the duration becomes distance / speed.
    Tween SetSpeedBased(bool speedBased = true) const;
    Tween SetId(std::string id) const;
    Tween SetId(int id) const;
    // Once, after the last loop (or when killed with completion).
    Tween OnComplete(std::function<void()> fn) const;
    // After every loop, the last one included.
    Tween OnStepComplete(std::function<void()> fn) const;
    // After every update that wrote a value.
    Tween OnUpdate(std::function<void()> fn) const;

    void Pause() const;
    void Play() const;
    // complete: jump to the end value and fire OnComplete; otherwise the tween
    // stops where it is and no callback runs.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    // False once the tween has ended, been killed or its target destroyed.
    bool active() const;
    bool playing() const;
    // Loops finished so far.
    int completedLoops() const;

    constexpr bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never names a tween
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- position (world, or local to the parent) ---------------------------
    Tween Move(GameObject* target, Vec3 to, float duration);
    Tween MoveX(GameObject* target, float to, float duration);
    Tween MoveY(GameObject* target, float to, float duration);
    Tween MoveZ(GameObject* target, float to, float duration);
    Tween LocalMove(GameObject* target, Vec3 to, float duration);
    Tween LocalMoveX(GameObject* target, float to, float duration);
    Tween LocalMoveY(GameObject* target, float to, float duration);
    Tween LocalMoveZ(GameObject* target, float to, float duration);

    // --- local scale -------------------------------------------------------
    Tween Scale(GameObject* target, float uniform, float duration);
    Tween Scale(GameObject* target, Vec3 to, float duration);
    Tween ScaleX(GameObject* target, float to, float duration);
    Tween ScaleY(GameObject* target, float to, float duration);
    Tween ScaleZ(GameObject* target, float to, float duration);

    // --- rotation about Z, degrees -----------------------------------------
    // To an angle, the shorter way round.
    Tween RotateZ(GameObject* target, float toDegrees, float duration);
    Tween LocalRotateZ(GameObject* target, float toDegrees, float duration);
    // By an angle, however large (720 turns twice).
    Tween RotateZBy(GameObject* target, float byDegrees, float duration);
    Tween LocalRotateZBy(GameObject* target, float byDegrees, float duration);

    // --- a plain value -----------------------------------------------------
    // onValue receives every value, the first and the last included. With a
    // target the tween belongs to that object: killed with it, ended by its
    // destruction.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    Tween Float(GameObject* target, float from, float to, float duration, std::function<void(float)> onValue);

    // --- a path ------------------------------------------------------------
    // From where the target stands through the points in order, on straight
    // segments at constant speed along the whole path (the ease shapes the
    // progress along it). SetSpeedBased makes `duration` a speed.
    Tween Path(GameObject* target, std::span<const Vec3> points, float duration);
    Tween Path(GameObject* target, std::initializer_list<Vec3> points, float duration) {
        return Path(target, std::span<const Vec3>(points.begin(), points.size()), duration);
    }
    Tween LocalPath(GameObject* target, std::span<const Vec3> points, float duration);
    Tween LocalPath(GameObject* target, std::initializer_list<Vec3> points, float duration) {
        return LocalPath(target, std::span<const Vec3>(points.begin(), points.size()), duration);
    }

    // --- control -----------------------------------------------------------
    // Every tween on the object (or with the id). complete: each jumps to its
    // end value and fires its OnComplete; otherwise nothing fires. Safe from
    // inside any tween callback. Returns how many tweens it ended.
    int Kill(const GameObject* target, bool complete = false);
    int Kill(ObjectHandle target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const GameObject* target) const;
    int activeCount() const;

    // One frame: tweens on the unscaled clock take unscaledDelta, the rest
    // scaledDelta. Tweens made during the tick first move on the next one.
    void Tick(float scaledDelta, float unscaledDelta);

    // Internal: one tween's state. Named here so the implementation's helpers can reach it.
    struct Record;

private:
    friend class Tween;
    enum class IdKind : uint8_t { None, Text, Number };
    struct Slot {
        uint32_t generation = 1;
        uint32_t record = 0;
    };

    Record* Resolve(const Tween& t);
    const Record* Resolve(const Tween& t) const;
    Tween Create(uint8_t kind, GameObject* target, int axis, Vec3 to, float duration);
    bool Start(size_t index, GameObject* object);
    void Advance(size_t index, double dt);
    bool Write(size_t index, GameObject* object, int leg, float progress);
    void Finish(size_t index, bool jump);
    void KillRecord(size_t index, bool complete);
    void Release(Record& r);
    void Compact();
    bool Alive(size_t index, uint32_t serial) const;
    GameObject* TargetOf(const Record& r, bool& gone) const;

    std::vector<Record> records_;  // [0, count_) in use, in creation order; the rest is spare
    size_t count_ = 0;
    size_t dead_ = 0;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint32_t nextSerial_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
