#pragma once
// Shows one engine::DrawList per frame in an SdlWindow.
//
// Every frame is drawn into a render-target texture the size of the drawable
// area and then copied to the window, so a screenshot can read back exactly
// what was last presented. Geometry batches go out as one SDL_RenderGeometry
// call each; textured ones sample one texture holding the list's sprite
// atlas (nearest texel), uploaded again only when the atlas changes; text is drawn with SDL2_ttf from textures cached by (text, size,
// colour, wrap width), so a steady frame makes no new texture.
//
// Text layout, which a software rasterizer using the same font's metrics
// reproduces: the font's pixel size is the text size rounded; lines come from
// '\n' and, when wrapping, from greedy breaks at spaces within the rect's
// width (a word wider than the rect overflows on a line of its own); each line is
// `lineSkip` tall, the block is lines x lineSkip, and it is aligned in the
// rect (upper: block top at the rect top; middle: centred; lower: block
// bottom at the rect bottom). A line's baseline sits `ascent` below its top;
// each line is aligned on its own horizontally, by its advance width without
// trailing spaces. Positions are rounded to whole pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"

struct SDL_Texture;
struct SDL_Vertex;
struct _TTF_Font;

namespace engine {
class SpriteAtlas;
}

namespace platform {

class SdlWindow;

class SdlRenderer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Distinct texts kept as textures; the least recently drawn goes first.
    static constexpr size_t kTextCacheCapacity = 256;

    explicit SdlRenderer(SdlWindow& window, std::string fontPath = kDefaultFontPath);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list and presents it. Call once per frame (world.onPresent).
    void Present(const engine::DrawList& list);

    // The last presented frame, top row first, 4 bytes a pixel (RGBA, opaque).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // The last presented frame as a PNG file.
    bool Screenshot(const std::string& path);

    // Whether the font opened (text is skipped, with one warning, otherwise).
    bool hasFont();
    // Metrics of the font at a pixel size (0 without a font).
    int FontAscent(int pixelSize);
    int FontLineSkip(int pixelSize);
    // Advance width of one line of text, in pixels.
    int TextWidth(std::string_view line, int pixelSize);

    struct Stats {
        uint32_t geometryCalls = 0;  // in the last frame
        uint32_t textDraws = 0;      // texture copies in the last frame
        uint64_t textTexturesMade = 0;  // since the start
        uint64_t frames = 0;
    };
    const Stats& stats() const { return stats_; }
    size_t cachedTexts() const { return textIndex_.size(); }

private:
    struct LineBox {
        int atlasY = 0;   // where the line sits in the entry's texture
        int width = 0;    // advance width, trailing spaces excluded
        int height = 0;   // rows of the texture the line uses
    };
    struct TextEntry {
        uint64_t hash = 0;
        std::string text;
        int pixelSize = 0;
        engine::PackedColor color = 0;
        int wrapWidth = 0;
        SDL_Texture* texture = nullptr;
        int atlasWidth = 0;
        std::vector<LineBox> lines;
        uint64_t lastUsed = 0;
    };

    bool EnsureTarget();
    // False when the clip covers no whole pixel (draw nothing then).
    bool ApplyClip(const engine::Rect& clip, int screenHeight);
    void DrawTriangles(const engine::DrawCommand& cmd);
    void UploadAtlas(const engine::SpriteAtlas* atlas);
    void DrawTextCommand(const engine::DrawText& text, int screenHeight);
    _TTF_Font* FontFor(int pixelSize);
    TextEntry* TextFor(const engine::DrawText& text, int pixelSize, int wrapWidth);
    void BuildText(TextEntry& entry, _TTF_Font* font);
    void BreakLines(std::string_view text, _TTF_Font* font, int wrapWidth, std::vector<std::string>& out);

    SdlWindow& window_;
    std::string fontPath_;
    bool ttfStarted_ = false;
    bool fontMissing_ = false;
    std::vector<std::pair<int, _TTF_Font*>> fonts_;

    SDL_Texture* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetsSupported_ = true;
    std::vector<uint8_t> fallbackFrame_;  // when render targets are missing

    SDL_Texture* atlas_ = nullptr;
    const engine::SpriteAtlas* atlasSource_ = nullptr;
    uint64_t atlasVersion_ = 0;
    bool atlasWarned_ = false;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool clipOn_ = false;
    int clip_[4] = {0, 0, 0, 0};

    std::vector<TextEntry> textEntries_;
    std::unordered_map<uint64_t, size_t> textIndex_;
    std::string scratch_;
    Stats stats_;
};

}  // namespace platform
