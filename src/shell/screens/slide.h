#pragma once
// A menu slider the scenes still carry; its buttons and its start step are
// kept as no-ops so the scenes that reference them load and press cleanly.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace game {

class Slide : public engine::Component {
public:
    static constexpr const char* kTypeName = "Slide";
    static void Describe(engine::Schema& s);

    std::vector<std::string> sprites;
    engine::ObjectHandle trnList;
    engine::ObjectHandle trnDot;
    engine::Vec3 pos{};
    float dis = 0.0f;

    void OnClickUpdate() {}
    void OnClickRate() {}
    void OnClickStore() {}
    void Move() {}

    void Start() override {}

private:
    [[maybe_unused]] int current_ = 0;
    [[maybe_unused]] int count_ = 0;
};

}  // namespace game
