#pragma once
// The loading screen every entry into game play passes through: a random tip
// and a bar that fills at a fixed speed (about 1.04 s). While it runs the play
// state is LOADING; when the bar is full it hides itself, marks the ship alive
// and starts the map, which sets PLAY in that same frame. Its object being
// inactive is the signal that loading has ended.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace engine {
class UiRect;
class UiText;
}  // namespace engine

namespace game {

class LoadMap;

class LoadingManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadingManager";
    static constexpr const char* kTipsResource = "Tut";
    static constexpr const char* kTipsPrefix = "Tips:";
    static constexpr float kFillSpeed = 500.0f;
    static void Describe(engine::Schema& s);

    engine::Handle<LoadMap> loadMap;
    float maxDx = 520;
    float value = 0;
    engine::Handle<engine::UiRect> imgProgress;
    engine::Handle<engine::UiText> txtTips;
    engine::ObjectHandle trnThienThach;

    // Shows the screen at time scale 1 and (re)starts loading.
    void Init();

    // The tips of a "Tut" text: trimmed, one per non-empty line.
    static std::vector<std::string> SplitTips(std::string_view text);

    bool loading() const { return routine_.IsRunning(); }

private:
    engine::Routine LoadingRoutine();
    std::string PickTip() const;

    float stepDivisor = 5;
    engine::RoutineHandle routine_;
};

}  // namespace game
