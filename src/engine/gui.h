#pragma once
// The immediate GUI: static calls made inside OnGUI hooks that lay out and
// draw a few controls each frame and report clicks as they happen.
//
//   void OnGUI() override {
//       engine::Gui::BeginArea({10, 10, 300, 200}, style);
//       engine::Gui::Label("Bullets: 1234");
//       if (engine::Gui::Button("Reset")) Reset();
//       engine::Gui::EndArea();
//   }
//
// Rects here are screen pixels with y DOWN from the window's top edge, as
// immediate GUIs have it; the draw list (y up) gets them converted. Inside an
// area, controls stack top to bottom at the area's width, inside its padding.
//
// A button reports a click (a press and a release both inside it) exactly
// once, however many GUI passes run in the frame of the release. Controls are
// told apart by their order in the pass, so a frame's passes must make the
// same controls in the same order (as immediate GUIs require anyway).
//
// The backend brackets each pass with BeginPass/EndPass and hands it the draw
// list to append to; outside a pass, or with no list, controls still lay out
// and click but draw nothing.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class World;

// An image the GUI can stretch over a rect. Only solid 1x1 colours exist.
struct Texture2D {
    Color color{1, 1, 1, 1};
    int width = 1, height = 1;
    static Texture2D FromColor(Color c) { return Texture2D{c, 1, 1}; }
};

struct GuiStyle {
    Color background{0, 0, 0, 0};                // under the texture, if any
    std::optional<Texture2D> backgroundTexture;  // stretched over the rect
    float padding = 4;                           // pixels on every side
    int fontSize = 16;                           // pixels
    bool wordWrap = false;
    Color textColor{1, 1, 1, 1};
    TextAlign alignment = TextAlign::UpperLeft;
};

class Gui {
public:
    static constexpr int32_t kLayer = 1 << 25;
    // Space between stacked controls, pixels.
    static constexpr float kSpacing = 4;
    // Button fill: normal, held down, and its text colour.
    static constexpr Color kButtonColor{0.22f, 0.24f, 0.3f, 0.92f};
    static constexpr Color kButtonPressedColor{0.12f, 0.13f, 0.17f, 0.95f};

    // --- the backend, around each GUI pass ---------------------------------
    static void BeginPass(World& world, DrawList* list);
    static void EndPass();

    // --- controls ---------------------------------------------------------------
    static void BeginArea(Rect pixelsFromTop, const GuiStyle& style = {});
    static void EndArea();
    static void Label(std::string_view text);
    static void Label(std::string_view text, const GuiStyle& style);
    static bool Button(std::string_view text);
    static bool Button(std::string_view text, const GuiStyle& style);
    static void Space(float pixels);

    // Where the next control goes (y down), for tests and custom drawing.
    static Rect NextRect(float height);
    // Height of one line of text at this size.
    static float LineHeight(int fontSize) { return float(fontSize) * 1.25f; }
    // Lines the text takes at this width: '\n' breaks, and with wrap an
    // estimate of 0.55 em per character (the GUI has no font metrics).
    static int LineCount(std::string_view text, float width, int fontSize, bool wrap);
    // The style buttons use unless given one.
    static const GuiStyle& defaultButtonStyle();
};

}  // namespace engine
