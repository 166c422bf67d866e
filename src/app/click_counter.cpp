/*
 * Start shows the total and registers a listener on the button; each click then raises the count,
 * redraws it and plays the sound, until OnDestroy removes the listener.
 */
#include "app/click_counter.h"

namespace app {

void ClickCounter::Describe(engine::Schema& s) {
    s.Field("button", &ClickCounter::button_)
        .Field("label", &ClickCounter::label_)
        .Field("sound", &ClickCounter::sound_)
        .Field("prefix", &ClickCounter::prefix_);
}

void ClickCounter::Start() {
    Show();
    if (engine::UiButton* b = button_.Get()) {
        // The lambda holds a handle, not `this`, so a click after the counter is gone does
        // nothing.
        auto self = HandleAs<ClickCounter>();
        listener_ = b->AddListener([self](engine::UiButton&) {
            if (ClickCounter* c = self.Get()) c->Clicked();
        });
    }
}

void ClickCounter::OnDestroy() {
    if (engine::UiButton* b = button_.Get()) b->RemoveListener(listener_);
}

void ClickCounter::Clicked() {
    ++count_;
    Show();
    if (engine::AudioSource* s = sound_.Get()) s->Play();
}

void ClickCounter::Show() {
    if (engine::UiText* t = label_.Get()) t->SetText(prefix_ + std::to_string(count_));
}

}  // namespace app
