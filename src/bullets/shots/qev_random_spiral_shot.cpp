/*
 * Registers the base shot's fields, then the shared spray settings.
 */
#include "bullets/shots/qev_random_spiral_shot.h"

namespace game {

void QevRandomSpiralShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    DescribeSpray(s);
}

}  // namespace game
