#include "engine/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {
uint8_t LayerIndex(int layer) { return (unsigned)layer < unsigned(Physics2D::kLayerCount) ? uint8_t(layer) : 0; }
bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }
bool IsDynamic(const Rigidbody2D* b) {
    return b && b->isActiveAndEnabled() && b->bodyType == RigidbodyType2D::Dynamic;
}
}  // namespace

Physics2D::Physics2D() { matrix_.fill(kAllLayers); }

// --- layers --------------------------------------------------------------------

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (collide) {
        matrix_[size_t(a)] |= 1u << b;
        matrix_[size_t(b)] |= 1u << a;
    } else {
        matrix_[size_t(a)] &= ~(1u << b);
        matrix_[size_t(b)] &= ~(1u << a);
    }
}

bool Physics2D::GetLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (matrix_[size_t(a)] >> b) & 1u;
}

// --- registration ------------------------------------------------------------------

void Physics2D::Register(Collider2D& c) {
    if (c.proxy_ != Collider2D::kNotRegistered) return;
    if (c.id_ == 0) c.id_ = NextColliderId();
    uint32_t p;
    if (!freeProxies_.empty()) {
        p = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        p = uint32_t(proxies_.size());
        proxies_.push_back({});
    }
    Proxy& x = proxies_[p];
    x.collider = &c;
    x.object = &c.gameObject();
    DenseShape d;
    d.proxy = p;
    d.slot = c.gameObject().transform().slot();
    d.id = c.id_;
    d.kind = c.shape_;
    CopySettings(c, d);
    for (const Component* comp : c.gameObject().components())
        if (comp->type().hooks & kHookContact) {
            d.listening = true;
            break;
        }
    x.epoch = nextEpoch_++;
    x.joinedAt = detections_;
    x.dense = uint32_t(dense_.size());
    dense_.push_back(d);
    c.proxy_ = p;
}

void Physics2D::CopySettings(const Collider2D& c, DenseShape& x) {
    x.offset = c.offset_;
    x.extent = c.localExtent();
    x.trigger = c.isTrigger_;
    // Turned on or off: the path starts again from the next step.
    if (x.continuous != c.continuous_) x.hasLast = false;
    x.continuous = c.continuous_;
}

void Physics2D::ListenerAdded(GameObject& object) {
    for (Component* comp : object.components())
        if (auto* c = dynamic_cast<Collider2D*>(comp); c && c->proxy_ != Collider2D::kNotRegistered)
            dense_[proxies_[c->proxy_].dense].listening = true;
}

void Physics2D::Refresh(Collider2D& c) {
    if (c.proxy_ != Collider2D::kNotRegistered) CopySettings(c, dense_[proxies_[c.proxy_].dense]);
}

void Physics2D::Unregister(Collider2D& c) {
    uint32_t p = c.proxy_;
    if (p == Collider2D::kNotRegistered) return;
    uint32_t d = proxies_[p].dense;
    dense_[d] = dense_.back();
    proxies_[dense_[d].proxy].dense = d;
    dense_.pop_back();
    proxies_[p] = {};
    freeProxies_.push_back(p);
    c.proxy_ = Collider2D::kNotRegistered;
}

void Physics2D::Register(Rigidbody2D& b) {
    if (b.index_ != Rigidbody2D::kNotRegistered) return;
    b.index_ = uint32_t(bodies_.size());
    bodies_.push_back(&b);
}

void Physics2D::Unregister(Rigidbody2D& b) {
    uint32_t i = b.index_;
    if (i == Rigidbody2D::kNotRegistered) return;
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = i;
    bodies_.pop_back();
    b.index_ = Rigidbody2D::kNotRegistered;
}

// --- the step ----------------------------------------------------------------------

void Physics2D::Step(World& world, float dt) {
    // Game code stepping again from inside a contact hook would tear the pair
    // lists it is being called from.
    if (dispatching_) return;
    store_ = &world.transforms();
    Integrate(dt);
    ReadColliders();
    FindPairs();
    std::sort(pairs_.begin(), pairs_.end());
    std::sort(passing_.begin(), passing_.end());
    Respond();

    // New pairs: not there last step, or a side that registered since.
    current_.clear();
    entered_.clear();
    size_t j = 0, pass = 0;
    for (const Pair& pair : pairs_) {
        while (pass < passing_.size() && passing_[pass] < pair.key) ++pass;
        if (pass == passing_.size() || passing_[pass] != pair.key) current_.push_back(pair.key);
        while (j < previous_.size() && previous_[j] < pair.key) ++j;
        bool had = j < previous_.size() && previous_[j] == pair.key;
        const Proxy& lo = proxies_[dense_[pair.lo].proxy];
        const Proxy& hi = proxies_[dense_[pair.hi].proxy];
        if (had && lo.joinedAt != detections_ && hi.joinedAt != detections_) continue;
        Entered e;
        e.collider[0] = lo.collider->HandleAs<Collider2D>();
        e.collider[1] = hi.collider->HandleAs<Collider2D>();
        e.proxy[0] = dense_[pair.lo].proxy;
        e.proxy[1] = dense_[pair.hi].proxy;
        e.epoch[0] = lo.epoch;
        e.epoch[1] = hi.epoch;
        e.trigger = (pair.key & 1u) != 0;
        e.normal = {0, 1};
        if (!e.trigger) PushOut(shapes_[pair.lo], shapes_[pair.hi], e.normal);
        entered_.push_back(e);
    }
    previous_.swap(current_);
    // Registrations from here on (inside the hooks below) count for the next step.
    ++detections_;
    Dispatch();
}

void Physics2D::Integrate(float dt) {
    for (Rigidbody2D* b : bodies_) {
        if (b->bodyType == RigidbodyType2D::Static) continue;
        if (b->bodyType == RigidbodyType2D::Dynamic) b->velocity += gravity_ * (b->gravityScale * dt);
        Vec2 v = b->velocity;
        Transform& t = b->transform();
        if (v.x != 0 || v.y != 0) {
            Vec3 p = t.position();
            t.SetPosition({p.x + v.x * dt, p.y + v.y * dt, p.z});
        }
        if (b->angularVelocity != 0)
            t.SetRotation(Quat::AngleAxis(b->angularVelocity * dt, {0, 0, 1}) * t.rotation());
    }
}

void Physics2D::ReadColliders() {
    size_t n = dense_.size();
    layers_.resize(n);
    shapes_.resize(n);
    quiet_.resize(n);
    swept_ = false;
    std::array<uint32_t, kLayerCount> count{}, loud{};
    // Everything comes from dense arrays: the proxies and the transform store.
    const TransformStore& store = *store_;
    // Most colliders (bullets) sit at the root or under one plain root, their
    // pool, shared with their neighbours: the parent's check is done once per
    // run of siblings instead of once per collider.
    uint32_t lastParent = TransformData::kNoParent;
    bool lastParentPlain = false;
    for (size_t i = 0; i < n; ++i) {
        DenseShape& proxy = dense_[i];
        const TransformData& d = store.at(proxy.slot);
        if (d.parent != TransformData::kNoParent && d.parent != lastParent) {
            lastParent = d.parent;
            lastParentPlain = store.IsPlainRoot(d.parent);
        }
        bool plainParent = d.parent != TransformData::kNoParent && lastParentPlain;
        Vec2 worldOffset;
        const Shape2D shape = Collider2D::ShapeAt(proxy.kind, proxy.offset, proxy.extent, store, proxy.slot,
                                                  plainParent, worldOffset);
        shapes_[i] = shape;
        if (proxy.continuous) {
            const Vec2 centre = shape.centre();
            const Vec2 d = proxy.hasLast ? centre - proxy.lastCentre : Vec2{0, 0};
            proxy.lastCentre = centre;
            proxy.hasLast = true;
            // A move within the shape's own smaller half extent leaves no gap
            // a target could slip through; only longer ones are swept.
            const float reach = std::min(shape.hx, shape.hy);
            if (d.x * d.x + d.y * d.y > reach * reach) {
                if (!swept_) {
                    swept_ = true;
                    moved_.assign(n, Vec2{0, 0});
                }
                moved_[i] = d;
            }
        }
        uint8_t layer = LayerIndex(d.layer);
        layers_[i] = layer;
        quiet_[i] = proxy.quiet() ? 1 : 0;
        ++count[layer];
        if (!quiet_[i]) ++loud[layer];
    }
    if (swept_) {
        // The broadphase works on the box around each path.
        bounds_.assign(shapes_.begin(), shapes_.end());
        for (size_t i = 0; i < n; ++i) {
            const Vec2 d = moved_[i];
            if (d.x == 0 && d.y == 0) continue;
            const Shape2D& s = shapes_[i];
            const float x0 = std::min(s.minX(), s.minX() - d.x), x1 = std::max(s.maxX(), s.maxX() - d.x);
            const float y0 = std::min(s.minY(), s.minY() - d.y), y1 = std::max(s.maxY(), s.maxY() - d.y);
            bounds_[i] = Shape2D::Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
        }
    }
    layerStart_[0] = 0;
    for (int l = 0; l < kLayerCount; ++l) layerStart_[size_t(l) + 1] = layerStart_[size_t(l)] + count[size_t(l)];
    std::array<uint32_t, kLayerCount> loudCursor, quietCursor;
    for (size_t l = 0; l < size_t(kLayerCount); ++l) {
        loudCursor[l] = layerStart_[l];
        loudEnd_[l] = quietCursor[l] = layerStart_[l] + loud[l];
    }
    byLayer_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t l = layers_[i];
        byLayer_[quiet_[i] ? quietCursor[l]++ : loudCursor[l]++] = uint32_t(i);
    }
}

void Physics2D::FindPairs() {
    pairs_.clear();
    passing_.clear();
    ++steps_;
    const Shape2D* broad = swept_ ? bounds_.data() : shapes_.data();
    auto count = [this](size_t layer) { return layerStart_[layer + 1] - layerStart_[layer]; };
    auto full = [&](size_t layer) -> const BroadphaseGrid& {
        if (gridBuiltAt_[layer] != steps_) {
            grids_[layer].Build(broad, byLayer_.data() + layerStart_[layer], count(layer));
            gridBuiltAt_[layer] = steps_;
        }
        return grids_[layer];
    };
    auto loud = [&](size_t layer) -> const BroadphaseGrid& {
        if (loudEnd_[layer] == layerStart_[layer + 1]) return full(layer);
        if (loudGridBuiltAt_[layer] != steps_) {
            loudGrids_[layer].Build(broad, byLayer_.data() + layerStart_[layer], loudEnd_[layer] - layerStart_[layer]);
            loudGridBuiltAt_[layer] = steps_;
        }
        return loudGrids_[layer];
    };
    for (size_t a = 0; a < size_t(kLayerCount); ++a) {
        uint32_t na = count(a);
        if (na == 0) continue;
        // Layer a walks its colliders once and queries the grid of every
        // meeting layer that is smaller (ties: the later layer walks), so many
        // bullets against a few targets cost one pass over the bullets.
        std::array<uint8_t, kLayerCount> partners;
        size_t partnerCount = 0;
        for (size_t b = 0; b < size_t(kLayerCount); ++b) {
            if (b == a || !((matrix_[a] >> b) & 1u)) continue;
            uint32_t nb = count(b);
            if (nb == 0 || nb > na || (nb == na && b > a)) continue;
            partners[partnerCount++] = uint8_t(b);
        }
        const bool self = (matrix_[a] >> a) & 1u;
        if (partnerCount == 0 && !self) continue;
        const uint32_t begin = layerStart_[a], mid = loudEnd_[a], end = layerStart_[a + 1];
        std::array<const BroadphaseGrid*, kLayerCount> grids;

        // The loud colliders meet everything. Within the layer a quiet one is
        // found only from the loud side, and a loud pair from its lower item.
        if (mid > begin) {
            for (size_t g = 0; g < partnerCount; ++g) grids[g] = &full(partners[g]);
            const BroadphaseGrid* own = self ? &full(a) : nullptr;
            for (uint32_t k = begin; k < mid; ++k) {
                uint32_t i = byLayer_[k];
                const Shape2D& q = broad[i];
                for (size_t g = 0; g < partnerCount; ++g)
                    grids[g]->Query(q, [&](uint32_t other) {
                        if (Touch(i, other)) Collect(i, other);
                    });
                if (own)
                    own->Query(q, [&](uint32_t other) {
                        if ((quiet_[other] || other > i) && Touch(i, other)) Collect(i, other);
                    });
            }
        }
        // The quiet ones meet only the loud ones of the other layers.
        if (end > mid) {
            size_t loudCount = 0;
            for (size_t g = 0; g < partnerCount; ++g)
                if (loudEnd_[partners[g]] > layerStart_[partners[g]]) grids[loudCount++] = &loud(partners[g]);
            for (uint32_t k = mid; loudCount > 0 && k < end; ++k) {
                uint32_t i = byLayer_[k];
                const Shape2D& q = broad[i];
                for (size_t g = 0; g < loudCount; ++g)
                    grids[g]->Query(q, [&](uint32_t other) {
                        if (Touch(i, other)) Collect(i, other);
                    });
            }
        }
    }
}

void Physics2D::Collect(uint32_t a, uint32_t b) {
    if (dense_[a].id > dense_[b].id) std::swap(a, b);
    bool trigger = dense_[a].trigger || dense_[b].trigger;
    uint64_t key = (uint64_t(dense_[a].id) << 32) | (uint64_t(dense_[b].id) << 1) | (trigger ? 1u : 0u);
    pairs_.push_back({key, a, b});
    // Met only along a path, apart again where they stand: the contact counts
    // for this step (it enters if new) but is not carried into the next.
    if (swept_ && !ShapesOverlap(shapes_[a], shapes_[b])) passing_.push_back(key);
}

void Physics2D::Respond() {
    for (const Pair& pair : pairs_) {
        if (pair.key & 1u) continue;
        Collider2D* ca = proxies_[dense_[pair.lo].proxy].collider;
        Collider2D* cb = proxies_[dense_[pair.hi].proxy].collider;
        Rigidbody2D* ba = ca->attachedRigidbody();
        Rigidbody2D* bb = cb->attachedRigidbody();
        bool da = IsDynamic(ba), db = IsDynamic(bb);
        if (da == db) continue;
        uint32_t m = da ? pair.lo : pair.hi, s = da ? pair.hi : pair.lo;
        Collider2D* mover = da ? ca : cb;
        Rigidbody2D* body = da ? ba : bb;
        Shape2D& ms = shapes_[m];
        if (!ShapesOverlap(ms, shapes_[s])) continue;  // an earlier contact already moved it clear

        Vec2 n;
        Vec2 to = PushOut(ms, shapes_[s], n);
        Transform& t = body->transform();
        Vec3 p = t.position();
        if (&body->gameObject() == &mover->gameObject()) {
            // From the solid's edge, not by adding a delta: a resting body lands
            // on the very same coordinate every step.
            Vec2 off;
            mover->WorldShape(off);
            t.SetPosition({to.x - off.x, to.y - off.y, p.z});
        } else {
            t.SetPosition({p.x + (to.x - ms.cx), p.y + (to.y - ms.cy), p.z});
        }
        ms.cx = to.x;
        ms.cy = to.y;

        Vec2 v = body->velocity;
        float vn = Vec2::Dot(v, n);
        if (vn >= 0) continue;  // already separating
        float bounce = std::max(ca->bounciness, cb->bounciness);
        float mu = std::sqrt(std::max(0.0f, ca->friction) * std::max(0.0f, cb->friction));
        float out = -vn < restThreshold_ ? 0.0f : -vn * bounce;
        Vec2 tangent = v - n * vn;
        float drop = mu * (out - vn);
        float speed = tangent.Magnitude();
        if (speed <= drop)
            tangent = {0, 0};
        else
            tangent -= tangent * (drop / speed);
        body->velocity = tangent + n * out;
    }
}

// --- dispatch ------------------------------------------------------------------------

bool Physics2D::StillThere(const Entered& e, int side) const {
    uint32_t p = e.proxy[side];
    return p < proxies_.size() && proxies_[p].epoch == e.epoch[side];
}

void Physics2D::Deliver(const Entered& e, int side) {
    const Handle<Collider2D>& selfHandle = e.collider[side];
    const Handle<Collider2D>& otherHandle = e.collider[1 - side];
    Collider2D* self = selfHandle.Get();
    Collider2D* other = otherHandle.Get();
    if (!self || !other) return;
    ObjectHandle object = self->gameObject().handle();
    ObjectHandle otherObject = other->gameObject().handle();
    // Components added by these hooks hear about the next contact, not this one.
    size_t count = self->gameObject().components().size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = object.Get();
        if (!o || i >= o->components().size()) return;
        other = otherHandle.Get();
        if (!other) return;
        Component* c = o->components()[i];
        if (e.trigger) {
            c->OnTriggerEnter2D(*other);
        } else {
            Collision2D info;
            info.collider = other;
            info.ownCollider = selfHandle.Get();
            info.gameObject = otherObject;
            info.normal = side == 0 ? e.normal : -e.normal;
            c->OnCollisionEnter2D(info);
        }
    }
}

void Physics2D::Dispatch() {
    dispatching_ = true;
    for (size_t k = 0; k < entered_.size(); ++k) {
        const Entered& e = entered_[k];
        if (!StillThere(e, 0) || !StillThere(e, 1)) continue;
        Deliver(e, 0);
        if (!StillThere(e, 0) || !StillThere(e, 1)) continue;
        Deliver(e, 1);
    }
    dispatching_ = false;
}

// --- queries -------------------------------------------------------------------------

template <class Test>
void Physics2D::Query(uint32_t layerMask, std::vector<Collider2D*>& out, Test&& test) const {
    out.clear();
    for (const DenseShape& d : dense_) {
        uint32_t p = d.proxy;
        Collider2D* c = proxies_[p].collider;
        if (!((layerMask >> LayerIndex(c->layer())) & 1u)) continue;
        if (test(c->WorldShape())) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
}

void Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Query(layerMask, out, [point](const Shape2D& s) { return ShapeContainsPoint(s, point); });
}

void Physics2D::OverlapBox(Vec2 centre, Vec2 size, uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Shape2D box = Shape2D::Box(centre, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f});
    Query(layerMask, out, [&box](const Shape2D& s) { return ShapesOverlap(box, s); });
}

void Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Shape2D circle = Shape2D::Circle(centre, std::fabs(radius));
    Query(layerMask, out, [&circle](const Shape2D& s) { return ShapesOverlap(circle, s); });
}

}  // namespace engine
