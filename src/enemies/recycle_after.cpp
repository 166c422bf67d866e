/*
 * Starts a countdown on each activation that recycles the object, and cancels it if the object is
 * switched off earlier.
 */
#include "enemies/recycle_after.h"

#include "engine/game_object.h"
#include "engine/schema.h"
#include "shell/object_pool.h"

namespace game {

void RecycleAfter::Describe(engine::Schema& s) { s.Field("seconds", &RecycleAfter::seconds); }

void RecycleAfter::OnEnable() {
    Invoke("Recycle", [this] { ObjectPool::Recycle(&gameObject()); }, seconds);
}

void RecycleAfter::OnDisable() { CancelInvoke("Recycle"); }

}  // namespace game
