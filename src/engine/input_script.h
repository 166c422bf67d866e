#pragma once
// Input written down ahead of time, frame by frame, for tests and scripted
// runs. Frame 1 is the first frame the world runs after the script is handed
// to Input::SetScript (so a script set before the first frame counts frames
// like Time::frameCount). Each frame's actions become raw events at the start
// of that frame, in the order they were written, exactly as if a backend had
// pushed them then; the usual one-change-per-frame rule applies.
//
//   InputScript s;
//   s.Tap(3, 540, 960).ClickButton(10, "PlayButton").KeyPress(12, Key::Escape);
//   world.input().SetScript(std::move(s));
//
// A script can also be read from text, one action a line (bug reports and
// unattended runs):
//   FRAME click OBJECTNAME
//   FRAME tap X Y
//   FRAME drag X1 Y1 X2 Y2 STEPS
//   FRAME key NAME
// Points are canvas pixels (the reference resolution of the first outer
// canvas, y up from the bottom); blank lines and text after '#' are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace engine {

class InputScript {
public:
    InputScript& PointerDown(uint64_t frame, float x, float y);
    // Moves the pointer, pressed or not (a drag while pressed).
    InputScript& PointerMove(uint64_t frame, float x, float y);
    InputScript& PointerUp(uint64_t frame, float x, float y);
    // Released where the pointer is.
    InputScript& PointerUp(uint64_t frame);
    // Down at `frame`, up at the same place the frame after.
    InputScript& Tap(uint64_t frame, float x, float y);
    // Down at `frame` at `from`, `steps` moves on the following frames ending
    // at `to`, and up the frame after the last move.
    InputScript& Drag(uint64_t frame, Vec2 from, Vec2 to, int steps);
    InputScript& KeyDown(uint64_t frame, Key key);
    InputScript& KeyUp(uint64_t frame, Key key);
    // Down at `frame`, up the frame after.
    InputScript& KeyPress(uint64_t frame, Key key);
    // Clicks the active button with that object name, if it is interactable.
    InputScript& ClickButton(uint64_t frame, std::string_view objectName);
    InputScript& App(uint64_t frame, AppEvent e);

    // Pointer positions given from here on are canvas pixels, turned into
    // screen pixels when they apply (the canvas can only be measured then).
    InputScript& InCanvasPixels(bool on = true);

    // Reads the text form above. On a bad line returns nothing and sets
    // `error` to one line naming `fileName` and the line number.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName, std::string& error);
    // Parse of a whole file; an unreadable file is an error too.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    // The key of a script line's NAME (the enum's names, any case; "Back" is
    // the back key). Key::None when there is no such key.
    static Key KeyByName(std::string_view name);

    // Pushes the actions of `frame` into `input`; earlier frames not yet
    // applied go too, so nothing is lost when frames are skipped.
    // `canvasToScreen` turns canvas pixels into screen pixels: scale, then offset.
    void Apply(uint64_t frame, Input& input, float canvasScale = 1, Vec2 canvasOffset = {});
    bool usesCanvasPixels() const { return anyCanvas_; }
    bool finished() const { return next_ >= actions_.size(); }
    // The last frame with an action (0 for an empty script).
    uint64_t lastFrame() const { return actions_.empty() ? 0 : actions_.back().frame; }
    size_t size() const { return actions_.size(); }

private:
    enum class Kind : uint8_t { Down, Move, Up, UpHere, KeyDown, KeyUp, Click, App };
    struct Action {
        uint64_t frame;
        Kind kind;
        Vec2 position{};
        Key key = Key::None;
        AppEvent app = AppEvent::Pause;
        std::string name{};
        bool canvas = false;
    };
    InputScript& Add(uint64_t frame, Kind kind, Vec2 position = {}, Key key = Key::None,
                     AppEvent app = AppEvent::Pause, std::string name = {});
    std::vector<Action> actions_;  // sorted by frame, stable
    size_t next_ = 0;
    bool canvasPixels_ = false;
    bool anyCanvas_ = false;
};

}  // namespace engine
