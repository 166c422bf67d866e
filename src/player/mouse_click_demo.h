#pragma once
// Press the object, let go somewhere: the target walks its path toward the
// spot the pointer was released over.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace game::kv3 {

class MouseClickDemo : public engine::Component {
public:
    static constexpr const char* kTypeName = "MouseClickDemo";
    static void Describe(engine::Schema& s);

    engine::ObjectHandle target;
    std::string pathName;

    void OnMouseUp() override;
};

}  // namespace game::kv3
