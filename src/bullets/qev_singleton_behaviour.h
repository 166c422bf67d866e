#pragma once
// One instance of T per scene: found among the scene's active components, or
// made on first use on an object named after the class. A duplicate removes
// itself and its object when it wakes.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

template <class T>
class QevSingletonBehaviour : public engine::Component {
public:
    // Inline only the lookup of the instance already known: a pooled bullet
    // asks several times per shot, and the finding and making, apart, keep
    // the registers they need out of every such call.
    static T& Instance() {
        if (T* t = Resolve()) return *t;
        return FindOrMake();
    }
    // The scene's instance if there is one, without making one.
    static T* InstanceIfAny() {
        if (T* t = Resolve()) return t;
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        T* found = world->FindObjectOfType<T>();
        if (found) instance_ = found->handle();
        return found;
    }

    engine::Transform& CachedTransform() const { return transform(); }

    void Awake() override {
        if (!Resolve()) instance_ = handle();
        if (&Instance() != this) {
            engine::World& world = gameObject().world();
            world.Destroy(this);
            world.Destroy(&gameObject());
        }
    }

private:
    [[gnu::noinline]] static T& FindOrMake() {
        engine::World& world = engine::World::Current();
        T* found = world.FindObjectOfType<T>();
        if (found) instance_ = found->handle();
        if (!found) {
            engine::GameObject* object = world.CreateObject(T::kTypeName);
            // Waking runs Awake, whose own call of Instance() adopts it.
            found = object->AddComponent<T>();
            instance_ = found->handle();
        }
        return *found;
    }
    // The stored handle counts only while it still names a live T of the
    // current world; a handle left over from an ended scene reads as none.
    static T* Resolve() {
        engine::Component* c = engine::World::Resolve(instance_);
        if (!c) return nullptr;
        // The handle was taken from a T, so a component of exactly T's type
        // record is that T; only a slot reused under another world needs the
        // full check. Every pooled bullet asks several times per shot: the
        // record seen last is compared inline, the rest is done apart.
        T* t = &c->type() == knownType_ ? static_cast<T*>(c) : Check(c);
        if (!t || t->gameObject().isTemplate()) return nullptr;
        return t;
    }
    [[gnu::noinline]] static T* Check(engine::Component* c) {
        if (&c->type() != &engine::TypeOf<T>()) return dynamic_cast<T*>(c);
        knownType_ = &c->type();
        return static_cast<T*>(c);
    }
    static inline engine::Handle<engine::Component> instance_{};
    // T's own type record once seen (records live as long as the program).
    static inline const engine::ComponentType* knownType_ = nullptr;
};

}  // namespace game
