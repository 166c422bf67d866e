#pragma once
// The copies of one template that ObjectPoolManager hands out: made ahead,
// kept in the order made, and reused by the first one found inactive. The
// pool only grows, one copy each time every copy is in use.
#include <vector>

#include "engine/handle.h"

namespace engine {
class GameObject;
}

namespace game::yq48 {

class TemplatePool {
public:
    // `count` copies made at once, each inactive, under `holder`.
    TemplatePool(engine::GameObject* templ, engine::GameObject* holder, int count);

    // A new copy of the template under the holder (world placement kept),
    // listed last; it keeps the template's own active flag.
    engine::GameObject* MakeInstance();
    // The first copy whose own active flag is off, activated; with none, a
    // new copy.
    engine::GameObject* Take();

    engine::ObjectHandle holder;
    engine::ObjectHandle templ;
    // Every copy made, in the order made; copies are never taken out.
    std::vector<engine::ObjectHandle> instances;
};

}  // namespace game::yq48
