#pragma once
// The showcase scene's driver: one pattern object at a time is shown and
// firing, PREV and NEXT step through the list with wrap-around, and a label
// at the top names the pattern. The bullet pool is filled up front, so a
// switch never waits on making bullets. It is how a maintainer eyeballs a
// pattern after changing the engine.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/schema.h"
#include "engine/screen.h"

namespace game {

class QevShowcaseCtrl : public engine::Component {
public:
    static constexpr const char* kTypeName = "QevShowcaseCtrl";

    engine::ObjectHandle InitialPoolBulletTemplate{};
    int32_t InitialPoolCount = 1000;
    // Each is expected to carry a QevShotCtrl.
    std::vector<engine::ObjectHandle> GoShotCtrlList;

    static void Describe(engine::Schema& s);

    void Start() override;
    void OnGUI() override;

    // Hides the pattern shown, steps forward (next) or back, shows the new one
    // and starts it after a second of pattern time.
    void ChangeShot(bool next);
    engine::Routine StartShotAfterDelay();

    int32_t nowIndex() const { return nowIndex_; }
    const std::string& nowShotName() const { return nowShotName_; }
    // "No.<number> : <name>", as the label shows it.
    const std::string& label() const { return label_; }

    // Where the GUI puts things on a screen of this size, pixels, y down.
    struct Layout {
        engine::Rect label, prev, next;
        int fontSize;
    };
    static Layout LayoutFor(float screenWidth, float screenHeight);

private:
    void SetLabel();

    engine::Rect areaRect_{};
    int32_t nowIndex_ = 0;
    std::string nowShotName_;
    std::string label_ = "No.1 : ";
    std::vector<engine::ObjectHandle> made_;
};

}  // namespace game
