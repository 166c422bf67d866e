/*
 * Forwards a component's requests to the services of the world that owns its object, and builds
 * and reads the schemas that describe component settings. Routines and delayed calls are filed
 * under the component's own pointer, which is how the stop-all and cancel calls find what belongs
 * to it. All the forwarding goes through owner_, so it must be set before any of these methods is
 * used, which rules out constructors.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/invoker.h"
#include "engine/routine.h"
#include "engine/schema.h"
#include "engine/world.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool on) { owner_->world().SetComponentEnabled(*this, on); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner_->world().routines().Start(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& routine) { owner_->world().routines().Stop(routine); }
void Component::StopAllRoutines() { owner_->world().routines().StopAll(this); }

void Component::Invoke(std::string_view name, std::function<void()> fn, float delay) {
    // The negative period marks a single call; InvokeRepeating passes the caller's period in its
    // place.
    owner_->world().invoker().Schedule(this, name, std::move(fn), delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float period) {
    owner_->world().invoker().Schedule(this, name, std::move(fn), delay, period);
}
void Component::CancelInvoke(std::string_view name) { owner_->world().invoker().Cancel(this, name); }
void Component::CancelInvoke() { owner_->world().invoker().CancelAll(this); }
bool Component::IsInvoking(std::string_view name) const { return owner_->world().invoker().IsInvoking(this, name); }

namespace detail {
const Schema* BuildSchema(void (*describe)(Schema&)) {
    auto* s = new Schema();  // one per component class, for the program's life
    // A class without a Describe still gets a schema, just an empty one.
    if (describe) describe(*s);
    return s;
}
}  // namespace detail

Json InspectComponent(const Component& c) {
    Json j = Json::object();
    j["type"] = c.type().name;
    // The type name is already in the object, so a field keyed "type" would replace it.
    if (c.type().schema)
        for (const auto& f : c.type().schema->fields()) j[f.key] = f.write(c);
    return j;
}

}  // namespace engine
