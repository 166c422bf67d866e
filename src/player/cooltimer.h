#pragma once
// A one-shot countdown on the smoothed frame time: runs its callback when the
// time is up and then removes itself (the object stays). One per object:
// setting it again replaces the pending countdown.
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace game {

class Cooltimer : public engine::Component {
public:
    static constexpr const char* kTypeName = "Cooltimer";
    static void Describe(engine::Schema& s);

    float cooltime = 0;
    std::function<void()> onFinished;

    // The countdown on `owner`'s object, made when it has none running.
    static engine::Handle<Cooltimer> Set(engine::Component& owner, float seconds, std::function<void()> callback);

    void Update() override;

    bool finished() const { return finished_; }

private:
    bool finished_ = false;
};

}  // namespace game
