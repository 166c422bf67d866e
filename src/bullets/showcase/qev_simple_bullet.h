#pragma once
// The demo player's bullet: flies straight along its own up axis from every
// enable (so a pooled bullet leaves in the direction it was handed out at).
#include <cstdint>

#include "bullets/qev_behaviour.h"
#include "engine/schema.h"

namespace game {

class QevSimpleBullet : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevSimpleBullet";
    static void Describe(engine::Schema& s);

    int32_t Power = 1;
    float Speed = 10;

    void OnEnable() override;
};

}  // namespace game
