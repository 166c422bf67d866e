#include "bullets/showcase/qev_background.h"

#include <cmath>

#include "bullets/showcase/qev_manager.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scrolling_background.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

void QevBackground::Describe(engine::Schema& s) { s.Field("_Speed", &QevBackground::Speed); }

void QevBackground::Start() {
    QevManager* manager = QevManager::Find();
    engine::Camera* camera = engine::Camera::main(gameObject().world());
    if (manager && manager->ScaleToFit && camera) {
        const engine::Vec3 corner = camera->ViewportToWorldPoint({1, 1, 0});
        transform().SetLocalScale({2 * corner.x, 2 * corner.y, 0});
    }
    // One repeat of the texture is one tile of the drawn backdrop.
    if (auto* tiles = gameObject().GetComponent<engine::ScrollingBackground>()) tiles->speed = Speed * tiles->period();
}

void QevBackground::Update() {
    const double t = gameObject().world().time().timeAsDouble() * double(Speed);
    float y = float(t - std::floor(t));
    if (y >= 1) y = 0;  // a value a hair under a whole number rounds up in float
    textureOffset = {0, y};
}

}  // namespace game
