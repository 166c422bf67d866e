#pragma once
// Makes its object's 2D body kinematic once, when it is created, then keeps
// itself switched off; enabling it later does not repeat that.
#include "bullets/qev_behaviour.h"

namespace game {

class QevNonKinematic2D : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevNonKinematic2D";

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
