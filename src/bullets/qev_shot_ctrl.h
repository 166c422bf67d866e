#pragma once
// Turns a list of shots into a timed attack: fires each entry's shot, waits
// the entry's _AfterDelay in pattern time, in order or at random, once or in
// a loop. It also sets the plane every bullet of its shots flies in.
#include <memory>
#include <vector>

#include "bullets/qev_behaviour.h"
#include "bullets/qev_util.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace game {

class QevBaseShot;

// One entry of a shot list. Lists hold entries by reference: a run's working
// copy shares them, so a change to an entry shows in a run under way.
struct ShotInfo {
    // Any shot type; a reference in data names the component's class.
    engine::Handle<engine::Component> ShotObj{};
    float AfterDelay = 0;
    QevBaseShot* shot() const;
};
using ShotInfoRef = std::shared_ptr<ShotInfo>;

class QevShotCtrl : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevShotCtrl";

    QevShotCtrl() { ++instances_; }
    ~QevShotCtrl() override { --instances_; }
    // Controllers alive anywhere, templates included. While there are none,
    // a shot need not search its parents for one before every bullet.
    static int32_t instances() { return instances_; }

    MoveAxis AxisMove = MoveAxis::X_AND_Y;
    bool StartOnAwake = true;
    float StartOnAwakeDelay = 1.0f;
    bool Loop = true;
    bool AtRandom = false;
    std::vector<ShotInfoRef> ShotList;

    static void Describe(engine::Schema& s);

    void StartShotRoutine();
    void StopShotRoutine();
    bool shooting() const { return shooting_; }

    // Adds an entry (for code that builds controllers at run time).
    ShotInfo& AddShot(QevBaseShot* shot, float afterDelay);

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine StartUpRoutine();
    engine::Routine ShotRoutine();
    static inline int32_t instances_ = 0;
    bool shooting_ = false;
    // A run's working copy, kept for its capacity.
    std::vector<ShotInfoRef> working_;
};

}  // namespace game

namespace engine {
template <>
struct SettingTraits<game::ShotInfoRef> {
    static void Read(const Json& j, game::ShotInfoRef& v, LoadContext& c);
    static Json Write(const game::ShotInfoRef& v);
    static void Copy(game::ShotInfoRef& dst, const game::ShotInfoRef& src, const CopyContext& c);
};
}  // namespace engine
