#pragma once
// The firing loop of every pattern that leaves in lines (fans, spirals, arms):
// the settings check and its warning, one run at a time, lines of Ways()
// bullets with a break between two lines, each bullet taken from the pool,
// launched and scheduled for release, and the end of the run reported. A
// pattern states only its Line, how a line breaks and how each bullet leaves:
//
//   class QevNwayShot : public QevLineShot<QevNwayShot> {
//   public:
//       ...settings...
//       struct Line : FanLines {
//           static Launch Bullet(const QevNwayShot& s, int32_t way, int32_t index);
//       };
//   };
//
// A Line provides
//   static constexpr const char* kNotSet;           the warning when Ready fails
//   static bool Ready(const Pattern&);              the settings check
//   static int32_t Ways(const Pattern&);            bullets a line
//   bool PauseBeforeLine(const Pattern&, float& s); a line is full and more are
//                                                   due: true to wait s pattern
//                                                   seconds before the next
//   Launch Bullet(const Pattern&, int32_t way, int32_t index) const;
// (way counts within the line, index over the run) and may provide
// Begin(const Pattern&), once the run has begun, and StartLine(const Pattern&),
// after the pause before each further line.
//
// The Line lives in the run's coroutine frame, so it holds only the run's own
// state (a speed that steps line by line, an arm counter); everything else is
// read from the pattern afresh for every bullet, as the settings may change
// while lines are still leaving. Frames are pooled by size
// (engine/routine.cpp): keep a Line to a few words.
#include "bullets/qev_base_shot.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"

namespace game {

template <class Pattern>
class QevLineShot : public QevBaseShot {
public:
    void Shot() override { StartRoutine(ShotRoutine()); }
    // One run; its first line leaves inside the call that starts it.
    engine::Routine ShotRoutine() { return FireLines(typename Pattern::Line{}); }

protected:
    // How one bullet leaves.
    struct Launch {
        float speed;
        float angle;
        bool wave = false;
        float waveSpeed = 0;
        float waveRangeSize = 0;
    };

    // Lines of _WayNum bullets, _NextLineDelay pattern seconds apart: the
    // settings of most fans.
    struct FanLines {
        static constexpr const char* kNotSet = "Cannot shot because BulletNum or BulletSpeed or WayNum is not set.";
        static bool Ready(const Pattern& s) { return !(s.BulletNum < 1 || s.BulletSpeed <= 0 || s.WayNum < 1); }
        static int32_t Ways(const Pattern& s) { return s.WayNum; }
        static bool PauseBeforeLine(const Pattern& s, float& seconds) {
            seconds = s.NextLineDelay;
            return s.NextLineDelay > 0;
        }
    };

private:
    template <class Line>
    engine::Routine FireLines(Line line) {
        if (!Line::Ready(shot())) {
            engine::Log::Warning(Line::kNotSet);
            co_return;
        }
        if (shooting_) co_return;
        shooting_ = true;
        if constexpr (requires { line.Begin(shot()); }) line.Begin(shot());
        int32_t way = 0;
        for (int32_t i = 0; i < BulletNum; ++i) {
            if (way >= Line::Ways(shot())) {
                way = 0;
                float seconds = 0;
                if (line.PauseBeforeLine(shot(), seconds)) co_await StartRoutine(QevUtil::WaitPatternSeconds(seconds));
                if constexpr (requires { line.StartLine(shot()); }) line.StartLine(shot());
            }
            if (!FireOne(line, way, i)) break;
            ++way;
        }
        FinishShot();
    }

    // Takes a bullet from the pool and launches it: false when the pool gave
    // none. Kept out of the coroutine so its locals stay off the frame.
    template <class Line>
    bool FireOne(const Line& line, int32_t way, int32_t index) {
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) return false;
        const Launch launch = line.Bullet(shot(), way, index);
        FireBullet(bullet, launch.speed, launch.angle, false, {}, 0, launch.wave, launch.waveSpeed,
                   launch.waveRangeSize);
        ScheduleAutoRelease(bullet);
        return true;
    }

    // Worked out at each use rather than kept, so the frame holds no copy.
    const Pattern& shot() const { return static_cast<const Pattern&>(*this); }
};

}  // namespace game
