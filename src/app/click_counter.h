#pragma once
// The welcome scene's counter: every click of its button adds one to the
// number on screen and plays the click sound, so a run shows at a glance that
// drawing, input and sound all work.
#include <string>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"

namespace app {

class ClickCounter : public engine::Component {
public:
    static constexpr const char* kTypeName = "ClickCounter";
    static void Describe(engine::Schema& s);

    int count() const { return count_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Clicked();
    void Show();

    engine::Handle<engine::UiButton> button_;
    engine::Handle<engine::UiText> label_;
    engine::Handle<engine::AudioSource> sound_;
    std::string prefix_ = "Clicks: ";
    int count_ = 0;
    int listener_ = 0;
};

}  // namespace app
