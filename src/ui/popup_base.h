#pragma once
// The base of every panel and popup: each time one is shown its content
// unfolds sideways from nothing with an elastic overshoot, on the real clock,
// so it plays over a stopped game. Closing is immediate.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "engine/tween.h"

namespace game {

class PopupBase : public engine::Component {
public:
    static constexpr const char* kTypeName = "PopupBase";
    static constexpr float kOpenSeconds = 0.4f;
    static void Describe(engine::Schema& s) { s.Field("content", &PopupBase::content); }

    // What unfolds; unset means the popup's first child.
    engine::ObjectHandle content;

    // Subclasses extend the opening and run this first.
    void OnEnable() override;

    // The object that unfolds now (none when unset and childless).
    engine::GameObject* OpenTarget() const;

private:
    engine::Tween opening_;
};

}  // namespace game
