/*
 * The velocity is set once per enable, so a later turn or change of Speed has no effect until the
 * next one.
 */
#include "bullets/showcase/qev_simple_bullet.h"

#include "engine/rigidbody2d.h"
#include "engine/transform.h"

namespace game {

void QevSimpleBullet::Describe(engine::Schema& s) {
    s.Field("_Power", &QevSimpleBullet::Power).Field("_Speed", &QevSimpleBullet::Speed);
}

void QevSimpleBullet::OnEnable() {
    if (engine::Rigidbody2D* body = rigidbody2D()) body->velocity = (transform().up().Normalized() * Speed).xy();
}

}  // namespace game
