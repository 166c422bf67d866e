#pragma once
// Ties a scene button to an operation of the component that owns it. The
// listener holds a handle, not the component, so a button that outlives its
// screen calls nothing.
#include "engine/handle.h"
#include "engine/ui_button.h"

namespace game {

class ButtonBinding {
public:
    template <class C>
    static void OnClick(const engine::Handle<engine::UiButton>& button, C& owner, void (C::*fn)(engine::UiButton*)) {
        engine::UiButton* b = button.Get();
        if (!b) return;
        engine::Handle<C> self = owner.template HandleAs<C>();
        b->AddListener([self, fn](engine::UiButton& tapped) {
            if (C* c = self.Get()) (c->*fn)(&tapped);
        });
    }
};

}  // namespace game
