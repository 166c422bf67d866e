#pragma once
// A picture made of bullets: each row of the picture in the text asset
// _PaintDataText is one volley fanned _BetweenAngle apart, one bullet per
// '*', rows _NextLineDelay pattern seconds apart, the last line of the text
// first, so the bullets in flight redraw the picture.
#include <string>

#include "bullets/qev_base_shot.h"
#include "bullets/shots/qev_paint_picture.h"
#include "engine/routine.h"

namespace game {

class QevPaintShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevPaintShot";

    // The text asset's name, as the assets folder knows it ("Paint/Star").
    std::string PaintDataText;
    float PaintCenterAngle = 180.0f;
    float BetweenAngle = 3.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
    // The picture of _PaintDataText; its warning, if any, is logged.
    const QevPaintPicture& LoadPaintData();

private:
    // Reads and parses the asset when its name changed; false when there is
    // no such asset.
    bool ReadPicture();

    // The asset is read and parsed once per name: a picture fired again and
    // again neither reads the disk nor allocates.
    QevPaintPicture picture_;
    std::string pictureName_;
    bool pictureLoaded_ = false;
    bool pictureFound_ = false;
};

}  // namespace game
