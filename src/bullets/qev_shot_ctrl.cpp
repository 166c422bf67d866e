/*
 * Fires a list of shots one after another, in order or at random, waiting out an entry's delay
 * before the next. StartUpRoutine can begin a run by itself and StartShotRoutine begins one on
 * request; both lead to ShotRoutine, which checks the list, copies it into working_ and loops over
 * that copy. The shooting_ flag keeps a second run from starting beside the first, and is cleared
 * when a run ends, is stopped or the component is disabled. The traits at the end load, save and
 * copy the entries.
 */
#include "bullets/qev_shot_ctrl.h"

#include <cmath>

#include "bullets/qev_base_shot.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"

namespace game {

// Null both for an empty handle and for a component that is not a QevBaseShot.
QevBaseShot* ShotInfo::shot() const { return dynamic_cast<QevBaseShot*>(ShotObj.Get()); }

void QevShotCtrl::Describe(engine::Schema& s) {
    s.Field("_AxisMove", &QevShotCtrl::AxisMove)
        .Field("_StartOnAwake", &QevShotCtrl::StartOnAwake)
        .Field("_StartOnAwakeDelay", &QevShotCtrl::StartOnAwakeDelay)
        .Field("_Loop", &QevShotCtrl::Loop)
        .Field("_AtRandom", &QevShotCtrl::AtRandom)
        .Field("_ShotList", &QevShotCtrl::ShotList);
}

// The entry lives on the heap, so the returned reference survives growth of ShotList. A null shot
// leaves the handle empty, and the entry then acts as a pure delay.
ShotInfo& QevShotCtrl::AddShot(QevBaseShot* shot, float afterDelay) {
    auto info = std::make_shared<ShotInfo>();
    if (shot) info->ShotObj = shot->handle();
    info->AfterDelay = afterDelay;
    ShotList.push_back(info);
    return *info;
}

void QevShotCtrl::Start() { StartRoutine(StartUpRoutine()); }

void QevShotCtrl::OnDisable() { shooting_ = false; }

engine::Routine QevShotCtrl::StartUpRoutine() {
    if (!StartOnAwake) co_return;
    if (StartOnAwakeDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(StartOnAwakeDelay));
    StartShotRoutine();
}

void QevShotCtrl::StartShotRoutine() {
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    StartRoutine(ShotRoutine());
}

void QevShotCtrl::StopShotRoutine() {
    StopAllRoutines();
    // Stopped routines never reach the reset at the end of ShotRoutine; left set, the flag would
    // make the next run quit at once.
    shooting_ = false;
}

engine::Routine QevShotCtrl::ShotRoutine() {
    if (ShotList.empty()) {
        engine::Log::Warning("Cannot shot because ShotList is not set.");
        co_return;
    }
    bool anyShot = false, anyDelay = false;
    for (const ShotInfoRef& info : ShotList) {
        if (!info) continue;
        if (info->shot()) anyShot = true;
        if (info->AfterDelay > 0) anyDelay = true;
    }
    if (!anyShot) {
        engine::Log::Warning("Cannot shot because all ShotObj of ShotList is not set.");
        if (!anyDelay) engine::Log::Warning("Cannot shot because all AfterDelay of ShotList is zero.");
        co_return;
    }
    if (!anyDelay) {
        engine::Log::Warning("Cannot shot because all AfterDelay of ShotList is zero.");
        co_return;
    }
    if (shooting_) co_return;

    shooting_ = true;
    // Copies the pointers, not the entries: a delay edited during a run takes effect, while an
    // entry added to ShotList waits for a random refill or the next run.
    working_.assign(ShotList.begin(), ShotList.end());
    int index = 0;
    // A pass that fires every entry without waiting once would loop inside
    // one frame for ever; delays can drop to zero while a run is under way.
    bool waitedThisPass = false;
    int firedThisPass = 0;
    for (;;) {
        if (working_.empty()) {
            // Entries removed under a random run: nothing left to pick.
            shooting_ = false;
            co_return;
        }
        if (AtRandom) index = engine::Random::Range(0, int(working_.size()));
        // Keeps its own reference, so the entry outlives the wait below even if the list drops it.
        ShotInfoRef info = working_[size_t(index)];
        if (info)
            if (QevBaseShot* shot = info->shot()) {
                shot->SetShotCtrl(this);
                shot->Shot();
            }
        float delay = info ? info->AfterDelay : 0;
        if (delay > 0) {
            waitedThisPass = true;
            co_await StartRoutine(QevUtil::WaitPatternSeconds(delay));
        }
        ++firedThisPass;

        bool passDone = false;
        if (AtRandom) {
            // Drawing without replacement: with three entries, each fires once before the refill.
            if (size_t(index) < working_.size()) working_.erase(working_.begin() + index);
            if (working_.empty()) {
                if (!Loop) break;
                working_.assign(ShotList.begin(), ShotList.end());
                passDone = true;
            }
        } else {
            // With three entries, index 2 ends a single run, after its delay has been waited out;
            // a looping run wraps 3 to 0, which closes the pass.
            if (!Loop && index >= int(working_.size()) - 1) break;
            index = int(std::fmod(float(index + 1), float(working_.size())));
            passDone = index == 0;
        }
        if (passDone) {
            if (!waitedThisPass && firedThisPass > 0) {
                engine::Log::Warning("Cannot shot because all AfterDelay of ShotList is zero.");
                break;
            }
            waitedThisPass = false;
            firedThisPass = 0;
        }
    }
    shooting_ = false;
}

}  // namespace game

namespace engine {

void SettingTraits<game::ShotInfoRef>::Read(const Json& j, game::ShotInfoRef& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected a shot entry {\"_ShotObj\": ..., \"_AfterDelay\": ...}");
    v = std::make_shared<game::ShotInfo>();
    for (const auto& [key, value] : j.items()) {
        c.PushPlace(key);
        if (key == "_ShotObj") {
            // The handle is filled through its address as a SlotRef, inside the shared entry, so
            // moving the list's pointers does not disturb it.
            if (!value.is_null()) c.RequestComponent(value, nullptr, reinterpret_cast<SlotRef*>(&v->ShotObj));
        } else if (key == "_AfterDelay") {
            SettingTraits<float>::Read(value, v->AfterDelay, c);
        } else {
            c.Fail("unknown setting \"" + key + "\" of a shot entry");
        }
        c.PopPlace();
    }
}

Json SettingTraits<game::ShotInfoRef>::Write(const game::ShotInfoRef& v) {
    if (!v) return nullptr;
    return Json{{"_ShotObj", SettingTraits<Handle<Component>>::Write(v->ShotObj)}, {"_AfterDelay", v->AfterDelay}};
}

void SettingTraits<game::ShotInfoRef>::Copy(game::ShotInfoRef& dst, const game::ShotInfoRef& src,
                                            const CopyContext& c) {
    if (!src) {
        dst.reset();
        return;
    }
    // A copied controller gets entries of its own, pointing into its own tree.
    dst = std::make_shared<game::ShotInfo>();
    dst->ShotObj = Handle<Component>(c.MapComponent(src->ShotObj.ref()));
    dst->AfterDelay = src->AfterDelay;
}

}  // namespace engine
