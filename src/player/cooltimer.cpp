#include "player/cooltimer.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/world.h"

namespace game {

void Cooltimer::Describe(engine::Schema& s) { s.Field("cooltime", &Cooltimer::cooltime); }

engine::Handle<Cooltimer> Cooltimer::Set(engine::Component& owner, float seconds, std::function<void()> callback) {
    engine::GameObject& object = owner.gameObject();
    Cooltimer* timer = nullptr;
    // One that already fired lingers until the frame's end; a new countdown gets its own.
    for (engine::Component* c : object.components())
        if (auto* t = dynamic_cast<Cooltimer*>(c); t && !t->finished_) {
            timer = t;
            break;
        }
    if (!timer) timer = object.AddComponent<Cooltimer>();
    timer->cooltime = seconds;
    timer->onFinished = std::move(callback);
    return timer->HandleAs<Cooltimer>();
}

void Cooltimer::Update() {
    if (finished_) return;
    cooltime = std::max(0.0f, cooltime - gameObject().world().time().smoothDeltaTime());
    if (cooltime > 0) return;
    finished_ = true;
    // Moved out first, so the callback may set a new countdown on this object.
    std::function<void()> fn = std::move(onFinished);
    onFinished = nullptr;
    gameObject().world().Destroy(this);
    if (fn) fn();
}

}  // namespace game
