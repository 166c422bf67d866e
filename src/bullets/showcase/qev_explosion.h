#pragma once
// Marks an explosion template. Its look is its animator's and its particles';
// QevAutoDespawnParticle removes it once the particles are done.
#include "bullets/qev_behaviour.h"

namespace game {

class QevExplosion : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevExplosion";
};

}  // namespace game
