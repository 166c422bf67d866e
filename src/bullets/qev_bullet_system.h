#pragma once
// Moves every flying bullet as one batch, once per frame in the routine
// phase, over arrays with a place per bullet. It gives the results one move
// routine per bullet would give: the first step runs inside QevBullet::Shot,
// a flight is not stepped again in the frame it began, age lags the first
// move by a frame, the pause window holds a bullet, waves count frames,
// homing turns by the shorter arc. Auto release rides on the flight it was
// scheduled for, so a bullet handed out again is never released by an
// earlier flight's timer.
//
// The batch touches only its own arrays and the world's transform store; it
// makes no call per bullet into the objects, allocates nothing once warm, and
// writes each bullet's world pose straight into the store by slot.
//
// A flying bullet owns its motion: speed, facing (the angle it last set, read
// back within one turn as a world Euler read would give it, rather than
// recovered from the rotation), direction and age live here in arrays of
// their own, one per field. A frame first runs two passes over those arrays
// that move every plain flight (no homing, no wave, turned about z alone)
// with nothing but float arithmetic, so the compiler vectorises them, and age
// every auto release; a scalar pass then writes the poses into the store,
// the common flights in a tight loop of their own, and steps the rare flights
// (homing, waving, tilted, on the ground plane, with a pause window, a facing
// more than a turn out) one by one.
//
// A plain turn takes sin and cos of the half angle from
// engine::SinCosDegrees once: the rotation is (0, 0, sin, cos) as computed,
// not re-normalised, and the direction comes from the same two values by the
// double-angle formulas. A bullet that never turns keeps exactly the
// direction it was fired in. As that direction is a function of the facing
// alone, the vector pass works a plain flight's direction out afresh from its
// facing each frame instead of keeping it: the direction columns hold only
// the other flights' directions.
#include <cstdint>
#include <memory>
#include <vector>

#include "bullets/qev_singleton_behaviour.h"
#include "bullets/qev_util.h"
#include "engine/chunked_array.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace game {

class QevBullet;
class QevBaseShot;

class QevBulletSystem : public QevSingletonBehaviour<QevBulletSystem> {
public:
    static constexpr const char* kTypeName = "QevBulletSystem";

    struct Launch {
        float speed = 0, angle = 0, accelerationSpeed = 0, accelerationTurn = 0;
        bool homing = false;
        engine::ObjectHandle homingTarget{};
        float homingAngleSpeed = 0;
        bool wave = false;
        float waveSpeed = 0, waveRangeSize = 0;
        bool pauseAndResume = false;
        float pauseTime = 0, resumeTime = 0;
        MoveAxis moveAxis = MoveAxis::X_AND_Y;
    };

    // Starts a flight and runs its first step at once.
    void Add(QevBullet& bullet, const Launch& launch);
    // Ends the bullet's flight (its object went inactive).
    void Remove(QevBullet& bullet);
    // The bullet is going away: its place in the columns is free for another.
    void Forget(QevBullet& bullet);
    // Binds an auto release to the bullet's current flight, reading the shot's
    // _AutoReleaseTime every frame (its last value once the shot is gone).
    // False when the bullet is not flying.
    bool AttachRelease(QevBullet& bullet, QevBaseShot& shot);

    // What a flight holds now, for debug displays and tests; false when the
    // bullet is not flying.
    struct FlightView {
        float facing = 0, speed = 0, age = 0, frameCount = 0;
        MoveAxis moveAxis = MoveAxis::X_AND_Y;
    };
    bool View(const QevBullet& bullet, FlightView& out) const;

    size_t flyingCount() const { return order_.size(); }
    // One frame of the batch; the routine calls it, benchmarks may too.
    void Step();

    void OnEnable() override;

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    enum Mode : uint8_t { kPlain, kHoming, kWave };
    // What the vector pass leaves the scalar one to do with a flight.
    enum Action : uint8_t { kRest, kMoved, kMovedAndTurned, kSlow };
    // Or'ed into the action of a flight whose auto release fell due this frame.
    static constexpr uint32_t kReleaseDue = 4;
    // Read only by the scalar code.
    struct Cold {
        uint8_t mode = kPlain;
        uint8_t axis = 0;        // MoveAxis
        bool plainTurn = false;  // the facing holds the other two Euler angles at 0
        float euler0 = 0, euler1 = 0;  // the Euler angles a facing keeps
        float pauseTime = 0, resumeTime = 0;  // held while pauseTime <= age < resumeTime
        float storedAngle = 0;                 // the wave's centre
        float frameCount = 0;
        float waveSpeed = 0, waveRangeSize = 0;
        float homingAngleSpeed = 0;
        float accelerationTurn = 0;
        engine::ObjectHandle homingTarget{};
        engine::Handle<QevBullet> bullet{};
        // The bullet's flight number while the flight lasts, so that a
        // release falling due needs no look at the bullet itself.
        uint32_t flight = 0;
    };
    struct Cell {
        engine::Handle<QevBaseShot> shot{};
        float time = 0;
        uint32_t refs = 0;
        // The time changed since the flights bound to the cell copied it.
        bool changed = false;
    };
    struct PendingRelease {
        engine::Handle<QevBullet> bullet;
        uint32_t flight;
        uint32_t rank;
    };

    engine::Routine BatchRoutine();
    void EnsureRunning();
    uint32_t CellFor(QevBaseShot& shot);
    void SetCellTime(Cell& cell, float time);
    // Shot times into the cells, and changed cells' times into their flights.
    void RefreshCells();
    // Calls f on every per-flight array, to grow, move within or shrink them
    // all alike.
    template <class F>
    void ForEachColumn(F&& f);

    // Where the store keeps a flight's world pose this frame.
    bool ParentIsIdentity(uint32_t slot);
    float ReadFacing(size_t i) const;
    void SetFacing(size_t i, float angle, bool identityParent);
    void Move(size_t i, float dt);
    // The bullet has a place here, flying or idle.
    bool HoldsPlace(const QevBullet& bullet) const;
    bool Flying(const QevBullet& bullet) const;

    // One place per bullet in each, the same index across all of them, in
    // chunks that stay put as the batch grows: a fight's new peak copies
    // nothing, and the columns ask the heap for little more than they hold.
    // A bullet keeps its place from its first flight for as long as it
    // lives, idle between flights, so that the places run in the order the
    // pool made its copies, which is the order of their slots in the store:
    // the pose loop then writes the store front to back instead of at
    // random. A place is freed only when its bullet goes away.
    template <class T>
    using Column = engine::ChunkedArray<T>;
    Column<uint32_t> slot_, startFrame_;
    // Where each flight stands in order_.
    Column<uint32_t> rank_;
    // 1 for a place whose bullet is not flying (in the pool, or gone). The
    // passes leave an idle place alone: it has no fast turn and no release,
    // so the vector pass hands it on as a slow flight, and the pose loop and
    // the scalar pass skip it.
    Column<uint8_t> idle_;
    // fastTurn_: the turn rate of a flight the vector pass may move (plain,
    // turned about z alone, no pause window), NaN for any other, so that the
    // pass tells them apart by a column it reads anyway (the true rate is in
    // Cold). A flight whose own rate is NaN faces NaN from its first step on,
    // which the pass would leave to the scalar one all the same.
    Column<float> speed_, accelerationSpeed_, fastTurn_, facing_, age_;
    Column<float> directionX_, directionY_, directionZ_;
    // A flight's auto release: its cell (kNone without one), the frame it was
    // bound in, its own age, and its cell's time copied in (NaN without one),
    // so that the vector pass can tell which fall due without reading the
    // cells. The release's age is kept only in chunks with a lagging flight;
    // elsewhere it is the flight's age.
    Column<uint32_t> releaseCell_, releaseFrame_;
    Column<float> releaseAge_, releaseTime_;
    Column<Cold> cold_;

    // Per chunk of the columns, how many of its flights are lagging (bound to
    // a release in a later frame than the one they began in): in a chunk with
    // none, the vector pass leaves the releases' ages unread.
    std::vector<uint32_t> laggingPerChunk_;
    bool Lagging(size_t i) const { return releaseCell_[i] != kNone && releaseFrame_[i] != startFrame_[i]; }
    // Counts flight i out of its chunk.
    void CountOut(size_t i);
    // Flight i has just come to lag.
    void StartLagging(size_t i);

    // What the vector pass leaves the scalar one for a chunk: a frame runs
    // both passes a chunk at a time, so one chunk's worth serves every chunk
    // and stays in cache between the two.
    struct Scratch {
        uint32_t action[Column<float>::kChunkSize];
        // The sin and cos of the half angle a plain turn set: the rotation, and
        // the direction the pose loop moves a plain flight along.
        float turnSin[Column<float>::kChunkSize], turnCos[Column<float>::kChunkSize];
        // Half the facing a plain turn reaches, from one vector pass to the next.
        float half[Column<float>::kChunkSize];
    };
    std::unique_ptr<Scratch> scratch_;

    // The places of the flying bullets in the order their flights began,
    // the last one moved into a removed one's rank: the order releases that
    // fall due in one frame go back to the pool in, which decides which
    // copy the next shot is handed.
    Column<uint32_t> order_;
    std::vector<uint32_t> freePlaces_;

    std::vector<Cell> cells_;
    std::vector<uint32_t> freeCells_;
    bool cellsChanged_ = false;
    std::vector<PendingRelease> releases_;
    engine::RoutineHandle batch_{};
    // The last parent looked at during a step, and whether it leaves world
    // poses equal to local ones.
    uint32_t cachedParent_ = kNone;
    bool cachedParentIdentity_ = false;
    // The last frame a flight began or had its auto release bound in: any other
    // frame, every flight's frame columns are known to differ from it.
    uint32_t boundFrame_ = kNone;
};

}  // namespace game
