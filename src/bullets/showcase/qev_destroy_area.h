#pragma once
// Reclaims what leaves the demo's play field: bullets go back to the pool,
// other objects (enemies flying off) are destroyed, the player is left
// alone. Five trigger boxes: a centre box over the field and four edge boxes
// around it. Leaving the centre box counts, or entering an edge box,
// whichever `_UseCenterCollider` picks; the manager can size them all to the
// camera.
//
// Each box sits on a child object whose QevDestroyAreaPart passes its
// contacts here. Our contacts report entries only, so a leaving is seen by
// checking, once a frame, which colliders that entered the centre box no
// longer overlap it.
#include <vector>

#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}

namespace game {

class QevDestroyArea : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevDestroyArea";
    static void Describe(engine::Schema& s);

    bool UseCenterCollider = false;
    engine::Handle<engine::BoxCollider2D> ColCenter{};
    engine::Handle<engine::BoxCollider2D> ColTop{};
    engine::Handle<engine::BoxCollider2D> ColBottom{};
    engine::Handle<engine::BoxCollider2D> ColRight{};
    engine::Handle<engine::BoxCollider2D> ColLeft{};

    // Sizes the boxes to a view of `size` world units (W = x + 0.5, H = y + 0.5).
    void FitTo(engine::Vec2 size);
    void RemoveObject(engine::GameObject& object);

    // Called by the parts: another collider entered `box`.
    void OnBoxEnter(engine::Collider2D& box, engine::Collider2D& other);

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::Handle<engine::Collider2D>> inside_;
    std::vector<engine::Collider2D*> overlapping_;
};

// Rides on each box of a destroy area and hands its entries to the area on
// its parent.
class QevDestroyAreaPart : public engine::Component {
public:
    static constexpr const char* kTypeName = "QevDestroyAreaPart";
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
