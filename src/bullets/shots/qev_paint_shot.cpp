/*
 * Fires a text picture as rows of bullets. Shot starts a routine that checks the settings, has the
 * picture read through a cache keyed by asset name, then walks its rows, pausing between them and
 * launching a bullet for each filled cell. shooting_ keeps a second run from firing while one is
 * under way.
 */
#include "bullets/shots/qev_paint_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace game {

void QevPaintShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_PaintDataText", &QevPaintShot::PaintDataText)
        .Field("_PaintCenterAngle", &QevPaintShot::PaintCenterAngle)
        .Field("_BetweenAngle", &QevPaintShot::BetweenAngle)
        .Field("_NextLineDelay", &QevPaintShot::NextLineDelay);
}

void QevPaintShot::Shot() { StartRoutine(ShotRoutine()); }

bool QevPaintShot::ReadPicture() {
    // A missing asset is remembered too, so it is not looked up again until the name changes.
    if (pictureLoaded_ && pictureName_ == PaintDataText) return pictureFound_;
    const engine::Resources* res = gameObject().world().resources();
    std::optional<std::string> text = res ? res->LoadText(PaintDataText) : std::nullopt;
    picture_ = QevPaintPicture::Parse(text ? *text : std::string_view{}, PaintDataText);
    pictureName_ = PaintDataText;
    pictureLoaded_ = true;
    pictureFound_ = text.has_value();
    return pictureFound_;
}

const QevPaintPicture& QevPaintShot::LoadPaintData() {
    ReadPicture();
    // Logged on each call, cached picture or not; a refused picture has no rows, so its run fires
    // nothing.
    if (!picture_.warning().empty()) engine::Log::Warning(picture_.warning());
    return picture_;
}

engine::Routine QevPaintShot::ShotRoutine() {
    if (BulletSpeed <= 0 || PaintDataText.empty()) {
        engine::Log::Warning("Cannot shot because BulletSpeed or PaintDataText is not set.");
        co_return;
    }
    // A name that leads to no asset is as good as none: say which one.
    if (!ReadPicture()) {
        engine::Log::Warning("Cannot shot because PaintDataText \"" + PaintDataText + "\" is missing.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    const QevPaintPicture& picture = LoadPaintData();
    // Row 0 is spread evenly about the centre; every row shares its start,
    // so the picture's columns stay aligned.
    float start = PaintCenterAngle;
    // Parse drops blank lines, so row 0 has at least one cell and size() - 1 cannot wrap. Five
    // cells 3 degrees apart about 180 start at 174 and end at 186.
    if (picture.rowCount() > 0) start = PaintCenterAngle - BetweenAngle * float(picture.row(0).size() - 1) / 2.0f;
    for (size_t r = 0; r < picture.rowCount(); ++r) {
        if (r > 0 && NextLineDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(NextLineDelay));
        const std::string_view cells = picture.row(r);
        for (size_t k = 0; k < cells.size(); ++k) {
            if (!cells[k]) continue;
            QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
            // Ends this row only; the next row still tries.
            if (!bullet) break;
            FireBullet(bullet, BulletSpeed, start + BetweenAngle * float(k), false, {}, 0, false, 0, 0);
            ScheduleAutoRelease(bullet);
        }
    }
    FinishShot();
}

}  // namespace game
