/*
 * Does its one piece of work in Awake, skipped when there is no 2D body; later callbacks only
 * disable the component again.
 */
#include "bullets/showcase/qev_non_kinematic_2d.h"

#include "engine/rigidbody2d.h"

namespace game {

void QevNonKinematic2D::Awake() {
    if (engine::Rigidbody2D* body = rigidbody2D()) body->bodyType = engine::RigidbodyType2D::Kinematic;
    SetEnabled(false);
}

void QevNonKinematic2D::OnEnable() { SetEnabled(false); }

void QevNonKinematic2D::Update() { SetEnabled(false); }

}  // namespace game
