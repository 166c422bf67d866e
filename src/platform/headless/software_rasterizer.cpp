/*
 * Draws a finished draw list into an RGBA image in memory, eight bits per channel. Render sizes
 * and blackens the image, then carries out the commands in list order, so later drawing covers
 * earlier. Coordinates in the list have y going up while the rows of pixels_ run from the top
 * down; Fill and Blend do the flip. Triangles and text both end in Blend, which checks no bounds,
 * so their pixels are cut to ClipRange first. The font is loaded on first need, and its glyph
 * bitmaps are cached with it.
 */
#include "platform/headless/software_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/log.h"
#include "engine/sprite_atlas.h"
#include "engine/triangle_scan.h"
#include "platform/png_file.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

using engine::DrawCommand;
using engine::DrawList;
using engine::DrawVertex;
using engine::PackedColor;
using engine::Rect;
using engine::TextAlign;

// One rendered character: a byte of coverage per pixel, top row first. xoff and yoff lead from the
// pen position on the baseline to the bitmap's top left corner with y going down, so yoff is
// negative for a glyph that rises above the baseline.
struct SoftwareRasterizer::Glyph {
    std::vector<uint8_t> bitmap;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    float advance = 0;
};

// info keeps pointers into data, so the bytes must stay unchanged for as long as info is used. The
// metrics are in unscaled font units.
struct SoftwareRasterizer::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<uint64_t, Glyph> glyphs;
};

// Constructor and destructor are defined here because Font, which font_ owns, is a complete type
// only from this point on.
SoftwareRasterizer::SoftwareRasterizer() = default;
SoftwareRasterizer::~SoftwareRasterizer() = default;

// Dropping the font drops its cached glyphs as well, and clearing fontTried_ lets the next text
// load from the new path.
void SoftwareRasterizer::SetFontPath(std::string path) {
    fontPath_ = std::move(path);
    font_.reset();
    fontTried_ = false;
}

// Loads the font on the first call and remembers the outcome, failure included, so a missing font
// costs one file access and one warning per path, not one per text.
bool SoftwareRasterizer::fontAvailable() {
    if (fontTried_) return font_ != nullptr;
    fontTried_ = true;
    auto f = std::make_unique<Font>();
    std::ifstream in(fontPath_, std::ios::binary);
    if (in) f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f->data.empty() || stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0)) == 0) {
        engine::Log::Warning("headless: no usable font at " + fontPath_ + "; text is not drawn");
        return false;
    }
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    font_ = std::move(f);
    return true;
}

// Discards the old image and leaves opaque black. Negative sizes become 0, which gives an empty
// image.
void SoftwareRasterizer::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

// `row` counts from the top, unlike the y of the drawing methods. Red is in the lowest byte and
// alpha in the highest; a position outside the image gives 0.
PackedColor SoftwareRasterizer::PixelAt(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) return 0;
    const uint8_t* p = &pixels_[(size_t(row) * size_t(width_) + size_t(x)) * 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A clip of width 0 means no clipping, so the whole image is used; a zero height with a nonzero
// width gives an empty range. Example: x 10 and width 5 give ceil(9.5) = 10 to ceil(14.5) - 1 =
// 14, five pixels, and a rect starting at 15 shares none of them. False means there is nothing to
// draw, which is also the result for an empty image.
bool SoftwareRasterizer::ClipRange(Rect clip, PixelRange& out) const {
    // A pixel belongs to a rect when its centre lies inside [min, max).
    out = {0, width_ - 1, 0, height_ - 1};
    if (clip.width != 0) {
        out.x0 = std::max(out.x0, int(std::ceil(clip.x - 0.5f)));
        out.x1 = std::min(out.x1, int(std::ceil(clip.xMax() - 0.5f)) - 1);
        out.y0 = std::max(out.y0, int(std::ceil(clip.y - 0.5f)));
        out.y1 = std::min(out.y1, int(std::ceil(clip.yMax() - 0.5f)) - 1);
    }
    return out.x0 <= out.x1 && out.y0 <= out.y1;
}

// Overwrites the pixels, alpha included, instead of blending.
void SoftwareRasterizer::Fill(PackedColor color, Rect clip) {
    PixelRange r;
    if (!ClipRange(clip, r)) return;
    uint8_t c[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
    for (int y = r.y0; y <= r.y1; ++y) {
        uint8_t* row = &pixels_[size_t(height_ - 1 - y) * size_t(width_) * 4];
        for (int x = r.x0; x <= r.x1; ++x) std::copy(c, c + 4, row + size_t(x) * 4);
    }
}

// Source-over blending with a colour not yet multiplied by its alpha. The caller must keep x and
// yUp inside the image. Adding 127 rounds to nearest: white at alpha 128 over black gives (255 *
// 128 + 127) / 255 = 128. An opaque pixel stays opaque, since a and 255 - a add up to 255.
void SoftwareRasterizer::Blend(int x, int yUp, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    uint8_t* p = &pixels_[(size_t(height_ - 1 - yUp) * size_t(width_) + size_t(x)) * 4];
    if (a == 255) {
        p[0] = uint8_t(r);
        p[1] = uint8_t(g);
        p[2] = uint8_t(b);
        p[3] = 255;
        return;
    }
    uint32_t ia = 255 - a;
    p[0] = uint8_t((r * a + p[0] * ia + 127) / 255);
    p[1] = uint8_t((g * a + p[1] * ia + 127) / 255);
    p[2] = uint8_t((b * a + p[2] * ia + 127) / 255);
    p[3] = uint8_t(a + (p[3] * ia + 127) / 255);
}

void SoftwareRasterizer::DrawTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc, Rect clip) {
    DrawTriangle(va, vb, vc, clip, nullptr);
}

void SoftwareRasterizer::DrawTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc, Rect clip,
                                      const engine::SpriteAtlas* atlas) {
    if (width_ == 0 || height_ == 0) return;
    PixelRange r;
    if (!ClipRange(clip, r)) return;
    const engine::ScanBox box{r.x0, r.x1, r.y0, r.y1};
    const PackedColor ka = va.color, kb = vb.color, kc = vc.color;
    // A single colour is copied exactly, which skips the interpolation and its rounding.
    const bool flat = ka == kb && kb == kc;
    auto ch = [](PackedColor p, int s) { return float((p >> s) & 0xFF); };
    const uint8_t* texels = atlas && !atlas->pixels().empty() ? atlas->pixels().data() : nullptr;
    if (atlas && !texels) return;  // nothing painted yet: every texel is clear
    const int tw = atlas ? atlas->width() : 0, th = atlas ? atlas->height() : 0;
    engine::ScanTriangle(va.x, va.y, vb.x, vb.y, vc.x, vc.y, box,
                         [&](int x, int y, float w0, float w1, float w2, bool swapped) {
        // The weights follow the corner order the scan used. When it has swapped the last two
        // corners, w1 belongs to vc and w2 to vb, so colours and texture coordinates must be
        // picked in the same order.
        const DrawVertex& v1 = swapped ? vc : vb;
        const DrawVertex& v2 = swapped ? vb : vc;
        uint32_t out[4];
        if (flat) {
            for (int s = 0; s < 4; ++s) out[s] = (ka >> (s * 8)) & 0xFF;
        } else {
            for (int s = 0; s < 4; ++s) {
                float val = ch(ka, s * 8) * w0 + ch(v1.color, s * 8) * w1 + ch(v2.color, s * 8) * w2;
                out[s] = uint32_t(std::clamp(val + 0.5f, 0.0f, 255.0f));
            }
        }
        if (texels) {
            // The nearest texel, times the vertex colour.
            float u = va.u * w0 + v1.u * w1 + v2.u * w2, v = va.v * w0 + v1.v * w1 + v2.v * w2;
            // The clamp keeps the outer edge inside the atlas: u = 1 would otherwise give column
            // tw, one past the last.
            int tx = std::clamp(int(std::floor(u * float(tw))), 0, tw - 1);
            int ty = std::clamp(int(std::floor(v * float(th))), 0, th - 1);
            const uint8_t* t = texels + (size_t(ty) * size_t(tw) + size_t(tx)) * 4;
            for (int s = 0; s < 4; ++s) out[s] = (out[s] * t[s] + 127) / 255;
        }
        Blend(x, y, out[0], out[1], out[2], out[3]);
    });
}

namespace {

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto b = uint8_t(s[i++]);
    if (b < 0x80) return b;
    // The lead byte tells how many continuation bytes follow, and 0x3F >> extra keeps its payload
    // bits. Example: C3 A9 has one extra byte, so 3 << 6 | 0x29 = 0xE9. A byte that does not
    // continue the sequence is not consumed, so the next call starts with it. `i` must be below
    // the text's size on entry.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (uint8_t(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

// Needs a loaded font, so callers check fontAvailable first. The key holds the code point in its
// upper 32 bits and the size in quarter pixels below: 12.3 becomes 49, drawn as 12.25. The
// returned pointer survives later insertions, because unordered_map does not move its elements.
const SoftwareRasterizer::Glyph* SoftwareRasterizer::GlyphFor(uint32_t codepoint, float fontSize) {
    // Sizes are cached to a quarter pixel.
    auto q = uint64_t(std::lround(fontSize * 4));
    uint64_t key = uint64_t(codepoint) << 32 | q;
    auto it = font_->glyphs.find(key);
    if (it != font_->glyphs.end()) return &it->second;
    Glyph g;
    float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, float(q) / 4.0f);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font_->info, int(codepoint), &adv, &lsb);
    g.advance = float(adv) * scale;
    unsigned char* bm =
        stbtt_GetCodepointBitmap(&font_->info, scale, scale, int(codepoint), &g.width, &g.height, &g.xoff, &g.yoff);
    // A glyph without an outline, such as a space, has no bitmap. Its zero size makes DrawString
    // skip the pixels, while the advance still moves the pen.
    if (bm) {
        g.bitmap.assign(bm, bm + size_t(g.width) * size_t(g.height));
        stbtt_FreeBitmap(bm, nullptr);
    } else {
        g.width = g.height = 0;
    }
    return &font_->glyphs.emplace(key, std::move(g)).first->second;
}

// Width of the first line only, as it stops at a newline. It rounds the size and adds kerning the
// way DrawString does, so the widths used for wrapping and alignment match what is drawn.
float SoftwareRasterizer::MeasureText(std::string_view text, float fontSize) {
    if (!fontAvailable() || !(fontSize > 0)) return 0;
    float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, std::lround(fontSize * 4) / 4.0f);
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') break;
        if (prev) w += float(stbtt_GetCodepointKernAdvance(&font_->info, int(prev), int(cp))) * scale;
        w += GlyphFor(cp, fontSize)->advance;
        prev = cp;
    }
    return w;
}

// Splits the text into lines first, because vertical alignment needs their number, then places
// each line and blends its glyphs.
void SoftwareRasterizer::DrawString(const engine::DrawText& t) {
    if (t.text.empty() || !(t.fontSize > 0) || width_ == 0 || height_ == 0) return;
    if (!fontAvailable()) return;
    PixelRange clip;
    if (!ClipRange(t.clip, clip)) return;
    float size = std::lround(t.fontSize * 4) / 4.0f;
    float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, size);
    float ascent = float(font_->ascent) * scale;
    float lineHeight = float(font_->ascent - font_->descent + font_->lineGap) * scale;

    // Lines as [begin, end) byte ranges; wrapping breaks at spaces when a
    // word would run past the rect's width.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::string_view s = t.text;
    size_t start = 0;
    // The <= lets a text that ends in a newline produce a last empty line, which counts towards
    // the block's height.
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        size_t stop = nl == std::string_view::npos ? s.size() : nl;
        size_t lineStart = start;
        if (t.wrap && t.rect.width > 0) {
            size_t lastBreak = std::string_view::npos;
            // Tests the width at each space and at the line's end. If "aa bb" fits but "aa bb cc"
            // does not, the line ends at the second space, that space is dropped, and scanning
            // restarts at "cc"; the --i offsets the loop's ++i. A single word wider than the rect
            // has no earlier break, so it stays whole and runs over.
            for (size_t i = start; i <= stop; ++i) {
                if (i < stop && s[i] != ' ') continue;
                float w = MeasureText(s.substr(lineStart, i - lineStart), size);
                if (w > t.rect.width && lastBreak != std::string_view::npos && lastBreak > lineStart) {
                    lines.push_back({lineStart, lastBreak, MeasureText(s.substr(lineStart, lastBreak - lineStart), size)});
                    lineStart = lastBreak + 1;
                    i = lineStart;
                    lastBreak = std::string_view::npos;
                    if (i > stop) break;
                    --i;
                    continue;
                }
                lastBreak = i;
            }
        }
        lines.push_back({lineStart, stop, MeasureText(s.substr(lineStart, stop - lineStart), size)});
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    float block = lineHeight * float(lines.size());
    auto a = int(t.align);
    // The alignment value counts left to right, then top to bottom: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    int column = a % 3, row = a / 3;
    float top = row == 0 ? t.rect.yMax() : row == 1 ? t.rect.center().y + block * 0.5f : t.rect.y + block;
    uint32_t cr = t.color & 0xFF, cg = (t.color >> 8) & 0xFF, cb = (t.color >> 16) & 0xFF, ca = t.color >> 24;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = column == 0 ? t.rect.x : column == 1 ? t.rect.center().x - line.width * 0.5f : t.rect.xMax() - line.width;
        auto baseline = int(std::lround(top - ascent - lineHeight * float(li)));
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = NextCodepoint(s, i);
            if (prev) x += float(stbtt_GetCodepointKernAdvance(&font_->info, int(prev), int(cp))) * scale;
            prev = cp;
            const Glyph* g = GlyphFor(cp, size);
            // Only the drawn position is rounded; x keeps its fraction, so rounding errors do not
            // add up along the line.
            auto gx0 = int(std::lround(x)) + g->xoff;
            for (int gy = 0; gy < g->height; ++gy) {
                // Turns the bitmap's downward rows into upward y. With baseline 100 and yoff -10,
                // the first row lands at 109 and the next at 108.
                int yUp = baseline - g->yoff - 1 - gy;
                if (yUp < clip.y0 || yUp > clip.y1) continue;
                for (int gx = 0; gx < g->width; ++gx) {
                    int px = gx0 + gx;
                    if (px < clip.x0 || px > clip.x1) continue;
                    uint32_t cov = g->bitmap[size_t(gy) * size_t(g->width) + size_t(gx)];
                    if (cov == 0) continue;
                    // Coverage scales the text's alpha, which smooths the edges: coverage 128 at
                    // alpha 128 blends with 64.
                    Blend(px, yUp, cr, cg, cb, (cov * ca + 127) / 255);
                }
            }
            x += g->advance;
        }
    }
}

void SoftwareRasterizer::Render(const DrawList& list) {
    Resize(list.screenWidth, list.screenHeight);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::Clear:
                Fill(c.clearColor, c.clip);
                break;
            case DrawCommand::Kind::Triangles:
                // Stops at the end of the command or of the index list, whichever comes first, and
                // ignores one or two leftover indices. A triangle naming a vertex that does not
                // exist is skipped.
                for (uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount && i + 2 < idx.size(); i += 3) {
                    uint32_t a = idx[i], b = idx[i + 1], d = idx[i + 2];
                    if (a >= verts.size() || b >= verts.size() || d >= verts.size()) continue;
                    DrawTriangle(verts[a], verts[b], verts[d], c.clip, c.textured ? list.atlas : nullptr);
                }
                break;
            case DrawCommand::Kind::Text:
                if (c.text < list.texts().size()) DrawString(list.texts()[c.text]);
                break;
        }
    }
}

// Writes whatever the last Render or Resize left, without drawing anything itself. An empty image
// is refused with a message in `error`.
bool SoftwareRasterizer::SavePng(const std::string& path, std::string& error) const {
    if (width_ == 0 || height_ == 0) {
        error = path + ": nothing to write (the image is empty)";
        return false;
    }
    return PngFile::Write(path, width_, height_, pixels_.data(), error);
}

}  // namespace platform
