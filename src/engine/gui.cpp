/*
 * Immediate-mode controls: each call finds its place, draws itself and answers for the pointer at
 * once, out of one shared GuiState. BeginPass loads the input and restarts the layout, areas stack
 * up inside the pass, and each label or button takes the spot at the current area's cursor and
 * moves it down. Layout runs with y down and is flipped as it goes to the DrawList. With a null
 * list a pass still lays out and handles clicks but draws nothing. Buttons are known by their
 * order in the pass, so passes must make the same calls in the same order while a press lasts.
 */
#include "engine/gui.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/world.h"

namespace engine {

namespace {

struct Area {
    Rect rect;     // y down
    float cursor;  // y down, where the next control goes
    GuiStyle style;
};

constexpr int kMaxAreas = 8;

// activeId, reportedFrame and reportedId carry over between passes, since a press and its release
// fall in different ones; BeginPass sets the rest afresh or, for the areas, makes them unreachable
// by setting depth to 0.
struct GuiState {
    DrawList* list = nullptr;
    int screenHeight = Screen::kDefaultHeight;
    int screenWidth = Screen::kDefaultWidth;
    Area areas[kMaxAreas];
    int depth = 0;
    Area screen;
    int nextId = 0;
    int activeId = -1;               // the control the press began on
    uint64_t frame = 0;
    uint64_t reportedFrame = ~0ull;  // frame whose click was already reported
    int reportedId = -1;
    Vec2 pointer{};                  // y down
    TouchPhase phase = TouchPhase::None;
    bool held = false;
};

GuiState& S() {
    static GuiState s;
    return s;
}

// Outside any area the whole screen serves as one. The reference is to the stored area, so moving
// its cursor lasts.
Area& Current() {
    GuiState& s = S();
    return s.depth > 0 ? s.areas[s.depth - 1] : s.screen;
}

// The right and bottom edges are left out, so two rects that touch never both contain a point.
bool ContainsYDown(Rect r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

// The result's y is the bottom edge: on a screen 600 high, y 10 with height 30 becomes 600 - 40 =
// 560.
Rect ToYUp(Rect r) { return {r.x, float(S().screenHeight) - (r.y + r.height), r.width, r.height}; }

void Fill(Rect yDown, Color c, Rect clipYUp) {
    GuiState& s = S();
    if (!s.list || !(c.a > 0)) return;
    s.list->BeginShape(Gui::kLayer, 0, clipYUp);
    Rect r = ToYUp(yDown);
    PackedColor p = PackColor(c);
    const DrawVertex v[4] = {{r.x, r.y, p}, {r.xMax(), r.y, p}, {r.xMax(), r.yMax(), p}, {r.x, r.yMax(), p}};
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    s.list->AddMesh(v, 4, kQuad, 6);
}

void Background(Rect yDown, const GuiStyle& style, Rect clipYUp) {
    Fill(yDown, style.background, clipYUp);
    // Only the texture's colour is used, as a second flat fill over the first.
    if (style.backgroundTexture) Fill(yDown, style.backgroundTexture->color, clipYUp);
}

Rect ClipOfCurrent() {
    GuiState& s = S();
    return s.depth > 0 ? ToYUp(s.areas[s.depth - 1].rect) : Rect{};
}

void Text(std::string_view text, Rect yDown, const GuiStyle& style, TextAlign align) {
    GuiState& s = S();
    if (!s.list || text.empty()) return;
    s.list->AddText(Gui::kLayer, text, ToYUp(yDown), float(style.fontSize), PackColor(style.textColor), align,
                    style.wordWrap, ClipOfCurrent());
}

}  // namespace

void Gui::BeginPass(World& world, DrawList* list) {
    GuiState& s = S();
    s.list = list;
    const Input& in = world.input();
    s.screenWidth = in.screenWidth();
    s.screenHeight = in.screenHeight();
    s.screen = {{0, 0, float(s.screenWidth), float(s.screenHeight)}, 0, GuiStyle{}};
    // Controls outside any area start right at the screen's edge.
    s.screen.style.padding = 0;
    s.depth = 0;
    s.nextId = 0;
    s.frame = world.time().frameCount();
    Vec2 p = in.pointerPosition();
    // The pointer arrives with y up and is flipped once here, to compare directly with layout
    // rects.
    s.pointer = {p.x, float(s.screenHeight) - p.y};
    s.phase = in.pointer().phase;
    s.held = in.GetMouseButton(0);
    // A new press belongs to whichever control it lands on in this pass; an
    // ended one is forgotten once its frame is over.
    if (s.phase == TouchPhase::Began || (!s.held && s.phase != TouchPhase::Ended)) s.activeId = -1;
}

void Gui::EndPass() {
    GuiState& s = S();
    s.list = nullptr;
    s.depth = 0;
}

void Gui::BeginArea(Rect r, const GuiStyle& style) {
    GuiState& s = S();
    Area a{r, r.y + style.padding, style};
    if (s.depth < kMaxAreas) {
        s.areas[s.depth] = a;
    } else {
        s.areas[kMaxAreas - 1] = a;  // too deep: the innermost is reused
    }
    s.depth = std::min(s.depth + 1, kMaxAreas);
    // The area is already current here, but its background is clipped to its own rect, not to the
    // area around it.
    Background(r, style, ToYUp(r));
}

void Gui::EndArea() {
    GuiState& s = S();
    // An EndArea too many is ignored.
    if (s.depth > 0) --s.depth;
}

// Leaves the cursor where it is; the caller advances it after taking the rect.
Rect Gui::NextRect(float height) {
    Area& a = Current();
    float pad = a.style.padding;
    return {a.rect.x + pad, a.cursor, std::max(0.0f, a.rect.width - 2 * pad), height};
}

void Gui::Space(float pixels) { Current().cursor += pixels; }

int Gui::LineCount(std::string_view text, float width, int fontSize, bool wrap) {
    int lines = 0;
    // An estimate, not a measurement: a character is taken to be 0.55 of the font size wide. Width
    // 115 at size 20 gives 115 / 11, so 10 to a line, and 25 bytes of text take 3 lines. Empty
    // text still counts as one line, and so does any line when not even one character fits.
    float perLine = wrap ? std::floor(width / (0.55f * float(std::max(1, fontSize)))) : 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        size_t len = (end == std::string_view::npos ? text.size() : end) - start;
        if (wrap && perLine >= 1 && len > 0)
            lines += int(std::ceil(float(len) / perLine));
        else
            lines += 1;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void Gui::Label(std::string_view text) { Label(text, Current().style); }

void Gui::Label(std::string_view text, const GuiStyle& style) {
    Area& a = Current();
    float width = std::max(0.0f, a.rect.width - 2 * a.style.padding);
    float h = float(LineCount(text, width, style.fontSize, style.wordWrap)) * LineHeight(style.fontSize);
    Rect r = NextRect(h);
    a.cursor += h + kSpacing;
    Text(text, r, style, style.alignment);
}

const GuiStyle& Gui::defaultButtonStyle() {
    static const GuiStyle style = [] {
        GuiStyle g;
        g.background = kButtonColor;
        g.padding = 6;
        g.alignment = TextAlign::MiddleCenter;
        return g;
    }();
    return style;
}

bool Gui::Button(std::string_view text) {
    GuiStyle style = defaultButtonStyle();
    // The button follows the text size of the area it stands in.
    style.fontSize = Current().style.fontSize;
    return Button(text, style);
}

bool Gui::Button(std::string_view text, const GuiStyle& style) {
    GuiState& s = S();
    Area& a = Current();
    float width = std::max(0.0f, a.rect.width - 2 * a.style.padding);
    // Padding narrows the width the text may wrap in and is added above and below its height.
    float h = float(LineCount(text, width - 2 * style.padding, style.fontSize, style.wordWrap)) *
                  LineHeight(style.fontSize) + 2 * style.padding;
    Rect r = NextRect(h);
    a.cursor += h + kSpacing;
    // Taken whether or not the pointer is near, so that the numbering depends on call order alone.
    int id = s.nextId++;

    bool inside = ContainsYDown(r, s.pointer);
    if (s.phase == TouchPhase::Began && inside) s.activeId = id;
    bool clicked = false;
    // A click needs the press and the release on the same button. Remembering the frame and id
    // lets several passes run in one frame and still report that click once.
    if (s.phase == TouchPhase::Ended && s.activeId == id && inside &&
        !(s.reportedFrame == s.frame && s.reportedId == id)) {
        clicked = true;
        s.reportedFrame = s.frame;
        s.reportedId = id;
    }
    // Sliding off drops the pressed look but keeps activeId, so sliding back brings it on again.
    bool pressed = s.held && s.activeId == id && inside;

    GuiStyle look = style;
    if (pressed) look.background = kButtonPressedColor;
    Background(r, look, ClipOfCurrent());
    Rect inner{r.x + style.padding, r.y + style.padding, std::max(0.0f, r.width - 2 * style.padding),
               std::max(0.0f, r.height - 2 * style.padding)};
    Text(text, inner, style, style.alignment);
    return clicked;
}

}  // namespace engine
