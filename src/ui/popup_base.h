#pragma once
// The base of every panel and popup: each time one is shown its content
// unfolds sideways from nothing with an elastic overshoot, on the real clock,
// so it plays over a stopped game. Closing is immediate.
//
// It also counts its openings, so that a button's action can be kept to the
// opening it was tapped in: a panel closed and shown again meanwhile, or a
// second tap that already left, must not act a second time.
#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "engine/tween.h"

namespace engine {
class UiButton;
}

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

    // Which opening is up (0 before the first); stays as it was once closed.
    uint32_t opening() const { return opening_; }

protected:
    // fn, run later, only while the opening it was made in is still up (the
    // panel alive, enabled and not closed and shown again meanwhile).
    template <class P>
    std::function<void()> WhileOpen(std::function<void(P&)> fn) const {
        engine::Handle<P> self = HandleAs<P>();
        const uint32_t opening = opening_;
        return [self, opening, fn = std::move(fn)] {
            P* panel = self.Get();
            if (!panel || !static_cast<const PopupBase*>(panel)->StillOpen(opening)) return;
            fn(*panel);
        };
    }
    // The same for an advert's result handed to `on` of this panel.
    template <class P>
    std::function<void(bool)> WhileOpenResult(void (P::*on)(bool)) const {
        engine::Handle<P> self = HandleAs<P>();
        const uint32_t opening = opening_;
        return [self, opening, on](bool result) {
            P* panel = self.Get();
            if (!panel || !static_cast<const PopupBase*>(panel)->StillOpen(opening)) return;
            (panel->*on)(result);
        };
    }
    // Once per opening: the first button that leaves the panel asks for the
    // interstitial, and fn runs when the facade hands control back (still in
    // the same opening). Later taps of that opening do nothing.
    template <class P>
    void Leave(std::function<void(P&)> fn) {
        if (leaving_ || !isActiveAndEnabled()) return;
        leaving_ = true;
        AskInterstitial(WhileOpen<P>(std::move(fn)));
    }
    // The leaving button changed its mind (the panel stays up for the others).
    void StayOpen() { leaving_ = false; }
    // A tap of the button calls click on this panel (a panel gone by then is
    // ignored). A missing button is skipped.
    template <class P>
    void BindButton(const engine::Handle<engine::UiButton>& button, void (P::*click)(engine::UiButton*)) {
        engine::Handle<P> self = HandleAs<P>();
        BindListener(button, [self, click](engine::UiButton* tapped) {
            if (P* panel = self.Get()) (panel->*click)(tapped);
        });
    }

private:
    bool StillOpen(uint32_t opening) const { return isActiveAndEnabled() && opening_ == opening; }
    static void AskInterstitial(std::function<void()> then);
    static void BindListener(const engine::Handle<engine::UiButton>& button, std::function<void(engine::UiButton*)> fn);

    engine::Tween opening_tween_;
    uint32_t opening_ = 0;
    bool leaving_ = false;
};

}  // namespace game
