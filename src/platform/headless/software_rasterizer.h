#pragma once
// Draws a DrawList into an RGBA image in memory, with no window and no GPU:
// headless screenshots, and the reference image that other backends' output
// is compared against.
//
// Triangles are filled by edge functions in fixed point (1/256 pixel) with a
// pixel-centre, top-left rule (engine/triangle_scan.h), so two triangles
// sharing an edge never both cover a pixel on it (no seams, no double-blended
// lines inside a shape). Colours interpolate across a triangle; textured ones
// take the nearest texel of the list's sprite atlas times that colour;
// blending is straight alpha. Text is
// drawn with stb_truetype from a TrueType font, glyphs cached by size; a
// font size is pixels per em. Clip rects follow the same pixel-centre rule.
//
// Rows are stored top first (row 0 is the screen's top edge), the way image
// files want them; the draw list's y grows upward, so it is flipped here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"

namespace engine {
class SpriteAtlas;
}

namespace platform {

class SoftwareRasterizer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    SoftwareRasterizer();
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    // The font text is drawn with; loaded on first use. A missing or bad
    // font is warned about once, and text is then not drawn.
    void SetFontPath(std::string path);
    const std::string& fontPath() const { return fontPath_; }
    bool fontAvailable();

    // Sizes the image to the list's screen, fills it opaque black, and draws
    // every command in order.
    void Render(const engine::DrawList& list);
    // The same steps one at a time, for tools that draw by hand.
    void Resize(int width, int height);
    void Fill(engine::PackedColor color, engine::Rect clip = {});
    void DrawTriangle(const engine::DrawVertex& a, const engine::DrawVertex& b, const engine::DrawVertex& c,
                      engine::Rect clip = {});
    // The same, sampling the atlas (nearest texel) times the vertex colours.
    void DrawTriangle(const engine::DrawVertex& a, const engine::DrawVertex& b, const engine::DrawVertex& c,
                      engine::Rect clip, const engine::SpriteAtlas* atlas);
    void DrawString(const engine::DrawText& text);
    // Width in pixels of one line of text (no wrapping) at this size; 0 without a font.
    float MeasureText(std::string_view text, float fontSize);

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 4 bytes a pixel, rows top first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The pixel at column x of row `row` counted from the top.
    engine::PackedColor PixelAt(int x, int row) const;
    // The pixel at screen coordinates, y up from the bottom (as the draw list has them).
    engine::PackedColor ScreenPixel(int x, int y) const { return PixelAt(x, height_ - 1 - y); }

    bool SavePng(const std::string& path, std::string& error) const;

private:
    struct Font;
    struct Glyph;
    struct PixelRange {
        int x0, x1, y0, y1;  // inclusive, y up
    };
    bool ClipRange(engine::Rect clip, PixelRange& out) const;
    void Blend(int x, int yUp, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    const Glyph* GlyphFor(uint32_t codepoint, float fontSize);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string fontPath_ = kDefaultFontPath;
    std::unique_ptr<Font> font_;
    bool fontTried_ = false;
};

}  // namespace platform
