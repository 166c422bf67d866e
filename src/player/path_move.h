#pragma once
// A path, a follower and a countdown in one component: the object carries
// its own control points, turns them into line points when it is created
// (straight segments, 20 samples each, whatever `lineType` says) and walks
// its target along them exactly as the waypoint follower walks a path, with
// the same start search, arrival radius, facing and end rules (PathWalk).
// No path asset, manager or name lookup is involved, and nothing is logged.
//
// The countdown is shared by every mover and armed only by Set: it runs down
// once per frame on the smoothed frame time and then calls its callback once.
// Unarmed, it does nothing, so a mover placed in a scene is never removed by it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "player/path_move_types.h"
#include "player/path_walk.h"

namespace engine {
class GameObject;
class Schema;
}

namespace game::qz {

class PathMove : public engine::Component {
public:
    static constexpr const char* kTypeName = "PathMove";
    static void Describe(engine::Schema& s);

    std::vector<engine::Vec3> linePoints;
    std::vector<engine::Vec3> points;
    FollowType followType = FollowType::Once;
    LineType lineType = LineType::Straight;
    FollowDirection followDirection = FollowDirection::Forward;
    float moveSpeed = 10.0f;
    float rotateSpeed = 10.0f;

    // The object's mover (made when it has none), aimed at that object.
    static engine::Handle<PathMove> Create(engine::GameObject& object);

    // Stops any walk and starts one from where the target stands. Without
    // line points the mover stays idle.
    void Follow(float speed, FollowType type, FollowDirection direction);
    // A Once walk from the nearest line point to the one nearest `point`.
    void FollowToPoint(float speed, engine::Vec2 point);
    void StopFollowing();
    // StopFollowing, then the mover leaves the object; nothing when it has none.
    static void Stop(engine::GameObject& object);

    void SetFlip(bool on);
    void SetLookForward(bool on);
    void SetSmoothLookForward(bool on, float speed);

    // Arms the shared countdown.
    static void Set(float seconds, std::function<void()> callback);
    static float cooltime() { return cooltime_; }

    // The first and last line point; the origin without line points.
    engine::Vec3 startPoint() const;
    engine::Vec3 endPoint() const;

    // Appends the samples of `points` to `linePoints`: t from 0 by 0.05 in
    // single precision while t <= 1 per segment (20 samples), then the last
    // control point. Fewer than two control points give nothing.
    void BuildLinePoints();

    bool flip() const { return flip_; }
    bool lookForward() const { return lookForward_; }
    bool smoothLookForward() const { return smoothLookForward_; }
    int currentIndex() const { return currentIndex_; }
    bool isFollowing() const;
    // The end test of a walk to a point: a Once walk at its end index.
    bool IsFinalPoint(int i) const;

    void Awake() override;
    void Update() override;

private:
    engine::Routine Walk();
    engine::Routine WalkToPoint(int targetIndex);
    engine::GameObject* Target() const;
    PathWalk::Facing facing() const { return {flip_, lookForward_, smoothLookForward_, rotateSpeed}; }
    bool WalkFrame();

    static inline float cooltime_ = 0;
    static inline bool armed_ = false;
    static inline uint64_t countedFrame_ = 0;
    static inline std::function<void()> onFinished_{};

    bool flip_ = false;
    bool lookForward_ = false;
    bool smoothLookForward_ = false;
    bool removed_ = false;
    engine::ObjectHandle target_{};
    int currentIndex_ = 0;
    engine::RoutineHandle walk_{};
};

}  // namespace game::qz
