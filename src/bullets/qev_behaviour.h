#pragma once
// Base of the pattern engine's components: the object's own 2D body, looked
// up once and kept (looked up again while it is missing).
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/rigidbody2d.h"

namespace game {

class QevBehaviour : public engine::Component {
public:
    engine::Rigidbody2D* rigidbody2D() {
        engine::Rigidbody2D* body = rigidbody2D_.Get();
        if (!body) {
            body = gameObject().GetComponent<engine::Rigidbody2D>();
            rigidbody2D_ = body ? body->HandleAs<engine::Rigidbody2D>() : engine::Handle<engine::Rigidbody2D>{};
        }
        return body;
    }

private:
    engine::Handle<engine::Rigidbody2D> rigidbody2D_{};
};

}  // namespace game
