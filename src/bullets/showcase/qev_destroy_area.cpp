/*
 * Start sizes the boxes if asked and enables either the centre box or the four edges. Entries come
 * from the parts through OnBoxEnter: in edge mode the object is removed at once, in centre mode
 * its collider is remembered. LateUpdate then compares the remembered colliders with a physics
 * overlap query. Both paths end in RemoveObject, which decides by object name.
 */
#include "bullets/showcase/qev_destroy_area.h"

#include <algorithm>
#include <string>

#include "bullets/qev_object_pool.h"
#include "bullets/showcase/qev_manager.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

void QevDestroyArea::Describe(engine::Schema& s) {
    s.Field("_UseCenterCollider", &QevDestroyArea::UseCenterCollider)
        .Field("_ColCenter", &QevDestroyArea::ColCenter)
        .Field("_ColTop", &QevDestroyArea::ColTop)
        .Field("_ColBottom", &QevDestroyArea::ColBottom)
        .Field("_ColRight", &QevDestroyArea::ColRight)
        .Field("_ColLeft", &QevDestroyArea::ColLeft);
}

void QevDestroyArea::Start() {
    engine::BoxCollider2D* centre = ColCenter.Get();
    engine::BoxCollider2D* top = ColTop.Get();
    engine::BoxCollider2D* bottom = ColBottom.Get();
    engine::BoxCollider2D* right = ColRight.Get();
    engine::BoxCollider2D* left = ColLeft.Get();
    // All five boxes are needed; if one is missing, sizes and enabled states stay as authored.
    if (!centre || !top || !bottom || !right || !left) return;
    QevManager* manager = QevManager::Find();
    engine::Camera* camera = engine::Camera::main(gameObject().world());
    // The view's top right corner, doubled, is the full view size for a camera centred on the
    // origin.
    if (manager && manager->ScaleToFit && camera) FitTo(camera->ViewportToWorldPoint({1, 1, 0}).xy() * 2.0f);
    centre->SetEnabled(UseCenterCollider);
    for (engine::BoxCollider2D* edge : {top, bottom, right, left}) edge->SetEnabled(!UseCenterCollider);
}

void QevDestroyArea::FitTo(engine::Vec2 size) {
    engine::BoxCollider2D* centre = ColCenter.Get();
    engine::BoxCollider2D* top = ColTop.Get();
    engine::BoxCollider2D* bottom = ColBottom.Get();
    engine::BoxCollider2D* right = ColRight.Get();
    engine::BoxCollider2D* left = ColLeft.Get();
    if (!centre || !top || !bottom || !right || !left) return;
    // A quarter unit of margin on every side; each edge box is as thick as
    // the field is high and touches the centre box on its side.
    const float w = size.x + 0.5f;
    const float h = size.y + 0.5f;
    // For a view of 8 x 6, w is 8.5 and h is 6.5. The centre box reaches up to 3.25, and the top
    // box, centred at 6.5, spans 3.25 to 9.75. The right box is 6.5 wide and centred at 4.25 +
    // 3.25 = 7.5, so it starts at 4.25, where the centre box ends.
    centre->SetSize({w, h});
    top->SetSize({w, h});
    top->SetOffset({top->offset().x, h});
    bottom->SetSize({w, h});
    bottom->SetOffset({bottom->offset().x, -h});
    right->SetSize({h, w});
    right->SetOffset({w * 0.5f + h * 0.5f, right->offset().y});
    left->SetSize({h, w});
    left->SetOffset({-(w * 0.5f) - h * 0.5f, left->offset().y});
}

void QevDestroyArea::OnBoxEnter(engine::Collider2D& box, engine::Collider2D& other) {
    // The edge boxes touch at their corners: the area never removes itself.
    const engine::GameObject& o = other.gameObject();
    if (&o == &gameObject() || o.parent() == &gameObject()) return;
    if (!UseCenterCollider) {
        RemoveObject(other.gameObject());
        return;
    }
    // Kept as a handle because the collider may be destroyed before LateUpdate looks at it.
    if (&box == ColCenter.Get()) inside_.push_back(other.HandleAs<engine::Collider2D>());
}

void QevDestroyArea::LateUpdate() {
    if (!UseCenterCollider || inside_.empty()) return;
    engine::BoxCollider2D* centre = ColCenter.Get();
    // With no active centre box there is nothing to compare against; going on would treat the
    // tracked objects as having left.
    if (!centre || !centre->isActiveAndEnabled()) return;
    engine::Vec2 offset{};
    const engine::Shape2D shape = centre->WorldShape(offset);
    overlapping_.clear();
    gameObject().world().physics().OverlapBox({shape.cx, shape.cy}, {shape.hx * 2, shape.hy * 2},
                                              engine::Physics2D::kAllLayers, overlapping_);
    // Sorted by address for the binary search below, which needs ordered input.
    std::sort(overlapping_.begin(), overlapping_.end());
    // Survivors are kept in place, so a steady frame allocates nothing.
    size_t kept = 0;
    for (size_t i = 0; i < inside_.size(); ++i) {
        engine::Collider2D* c = inside_[i].Get();
        // Gone, or put away (a bullet back in the pool): nothing left to remove.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (std::binary_search(overlapping_.begin(), overlapping_.end(), c)) {
            // kept never runs ahead of i, so this overwrites just entries already read. If the
            // second of three has left, the third moves into its slot and the list shrinks to two.
            inside_[kept++] = inside_[i];
            continue;
        }
        RemoveObject(c->gameObject());
    }
    inside_.resize(kept);
}

void QevDestroyArea::RemoveObject(engine::GameObject& object) {
    const std::string& n = object.name();
    // Bullets are tested first: "PlayerBullet" also contains "Player", so the last test would
    // spare it and it would never return to the pool.
    if (n.find("EnemyBullet") != std::string::npos || n.find("PlayerBullet") != std::string::npos) {
        // The collider sits on a child of the pooled bullet.
        if (engine::GameObject* bullet = object.parent()) QevObjectPool::Instance().ReleaseGameObject(bullet, false);
        return;
    }
    if (n.find("Player") == std::string::npos) object.world().Destroy(&object);
}

void QevDestroyAreaPart::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* parent = gameObject().parent();
    // The area is looked up at each contact; a box whose parent has no area ignores its entries.
    QevDestroyArea* area = parent ? parent->GetComponent<QevDestroyArea>() : nullptr;
    auto* box = gameObject().GetComponent<engine::Collider2D>();
    if (area && box) area->OnBoxEnter(*box, other);
}

}  // namespace game
