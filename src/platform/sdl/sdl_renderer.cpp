/*
 * Turns a draw list into SDL calls and keeps the shown frame readable afterwards. Present prepares
 * the target, converts vertices and indices once, refreshes the atlas texture, then runs the
 * commands in list order, so later ones cover earlier ones. Clipping goes through ApplyClip, which
 * mirrors SDL's clip state in clipOn_ and clip_ to skip repeated calls. Text takes a longer path:
 * TextFor looks up or builds a cached texture of stacked lines, and DrawTextCommand aligns and
 * copies each line. The frame counter in stats_ doubles as the clock that decides which cached
 * text is oldest.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/log.h"
#include "engine/sprite_atlas.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

// Halves round up for negative values too: 2.5 gives 3 and -0.5 gives 0. Edges with the same
// coordinate therefore land on the same pixel.
int RoundPx(float v) { return int(std::floor(v + 0.5f)); }

// Red sits in the lowest byte and alpha in the highest, so 0x80FF0000 is blue at about half
// opacity.
SDL_Color ToSdl(engine::PackedColor c) {
    return SDL_Color{Uint8(c & 0xFFu), Uint8((c >> 8) & 0xFFu), Uint8((c >> 16) & 0xFFu), Uint8((c >> 24) & 0xFFu)};
}

// Different texts can share a hash, so TextFor compares the full key before it trusts a match.
uint64_t HashText(std::string_view text, int pixelSize, engine::PackedColor color, int wrapWidth) {
    uint64_t h = std::hash<std::string_view>{}(text);
    auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(uint64_t(uint32_t(pixelSize)));
    mix(color);
    mix(uint64_t(uint32_t(wrapWidth)));
    return h;
}

}  // namespace

// Reserving the full capacity means textEntries_ never reallocates, so an entry pointer from
// TextFor stays valid while other entries are added. Its contents can still be replaced when the
// slot is reused.
SdlRenderer::SdlRenderer(SdlWindow& window, std::string fontPath) : window_(window), fontPath_(std::move(fontPath)) {
    textEntries_.reserve(kTextCacheCapacity);
    textIndex_.reserve(kTextCacheCapacity * 2);
}

// The window's renderer must still be alive here, because SDL frees a renderer's textures along
// with it. Fonts are closed before TTF_Quit, which SDL_ttf requires.
SdlRenderer::~SdlRenderer() {
    for (auto& e : textEntries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (target_) SDL_DestroyTexture(target_);
    if (atlas_) SDL_DestroyTexture(atlas_);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

// --- fonts ---------------------------------------------------------------------

TTF_Font* SdlRenderer::FontFor(int pixelSize) {
    // After one failure every size gets null without another attempt, which also keeps the log to
    // a single warning.
    if (fontMissing_) return nullptr;
    // Sizes outside the range share the font at its limit: a request for 2000 uses the one opened
    // at 1024.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    for (auto& [size, font] : fonts_)
        if (size == pixelSize) return font;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            engine::Log::Warning(std::string("no text: the font system did not start (") + TTF_GetError() + ")");
            fontMissing_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    // SDL2_ttf sizes at 72 dpi, so points are pixels per em.
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        engine::Log::Warning("no text: the font " + fontPath_ + " did not open (" + TTF_GetError() + ")");
        fontMissing_ = true;
        return nullptr;
    }
    // Each size is opened once and stays open until the destructor, so callers must not close the
    // pointer they get.
    fonts_.emplace_back(pixelSize, font);
    return font;
}

bool SdlRenderer::hasFont() { return FontFor(16) != nullptr; }

int SdlRenderer::FontAscent(int pixelSize) {
    TTF_Font* f = FontFor(pixelSize);
    return f ? TTF_FontAscent(f) : 0;
}

int SdlRenderer::FontLineSkip(int pixelSize) {
    TTF_Font* f = FontFor(pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

int SdlRenderer::TextWidth(std::string_view line, int pixelSize) {
    TTF_Font* f = FontFor(pixelSize);
    if (!f || line.empty()) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf expects, so the text is copied into
    // a buffer that is reused between calls.
    scratch_.assign(line);
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) == 0 ? w : 0;
}

// --- frame -----------------------------------------------------------------------

bool SdlRenderer::EnsureTarget() {
    SDL_Renderer* r = window_.renderer();
    int w = 0, h = 0;
    // With a target set, SDL reports that texture's size instead of the window's, so the target is
    // removed before asking.
    SDL_SetRenderTarget(r, nullptr);
    // False makes Present skip the frame. True with no target_ means drawing goes straight to the
    // window.
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (!targetsSupported_) return true;
    if (target_ && w == targetWidth_ && h == targetHeight_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target_) {
        engine::Log::Warning(std::string("drawing straight to the window; no render target (") + SDL_GetError() + ")");
        // This is never set back, so creation is not tried again on later frames.
        targetsSupported_ = false;
        return true;
    }
    // Without blending, the final copy replaces the window's pixels whatever alpha the frame has
    // gathered.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    targetWidth_ = w;
    targetHeight_ = h;
    // A fresh target holds garbage until the first clear.
    SDL_SetRenderTarget(r, target_);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    return true;
}

// A width of zero or less means no clip. Otherwise the edges are rounded, not the size, so
// neighbouring clips meet without a gap. On a screen 100 high, x 10.4, y 20, width 30 and height
// 10 give columns 10 to 40 and rows 70 to 80, stored as {10, 70, 30, 10}.
bool SdlRenderer::ApplyClip(const engine::Rect& clip, int screenHeight) {
    SDL_Renderer* r = window_.renderer();
    if (clip.width <= 0) {
        if (clipOn_) SDL_RenderSetClipRect(r, nullptr);
        clipOn_ = false;
        return true;
    }
    int x0 = RoundPx(clip.x), x1 = RoundPx(clip.xMax());
    int y0 = RoundPx(float(screenHeight) - clip.yMax()), y1 = RoundPx(float(screenHeight) - clip.y);
    // SDL reads an empty clip rect as no clip at all; nothing may be drawn instead.
    if (x1 <= x0 || y1 <= y0) return false;
    int c[4] = {x0, y0, x1 - x0, y1 - y0};
    if (clipOn_ && std::memcmp(c, clip_, sizeof c) == 0) return true;
    std::memcpy(clip_, c, sizeof c);
    clipOn_ = true;
    SDL_Rect rect{c[0], c[1], c[2], c[3]};
    SDL_RenderSetClipRect(r, &rect);
    return true;
}

void SdlRenderer::Present(const engine::DrawList& list) {
    SDL_Renderer* r = window_.renderer();
    if (!r) return;
    stats_.geometryCalls = 0;
    stats_.textDraws = 0;
    // Counted before the size check, so a frame skipped for lack of an area still advances the
    // clock used by the text cache.
    ++stats_.frames;
    if (!EnsureTarget()) return;
    if (target_) SDL_SetRenderTarget(r, target_);
    // Puts SDL and clipOn_ in the same known state before the first command.
    SDL_RenderSetClipRect(r, nullptr);
    clipOn_ = false;

    const int screenHeight = list.screenHeight;
    // Every vertex once, flipped to SDL's y-down pixels; batches index into it.
    const auto& src = list.vertices();
    vertices_.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // On a screen 600 high, an engine y of 10 becomes 590.
        vertices_[i].position = SDL_FPoint{src[i].x, float(screenHeight) - src[i].y};
        vertices_[i].color = ToSdl(src[i].color);
        vertices_[i].tex_coord = SDL_FPoint{src[i].u, src[i].v};
    }
    // Must come before the command loop, since textured batches sample whatever atlas_ holds at
    // that moment.
    UploadAtlas(list.atlas);
    const auto& idx = list.indices();
    indices_.resize(idx.size());
    for (size_t i = 0; i < idx.size(); ++i) indices_[i] = int(idx[i]);

    for (const auto& cmd : list.commands()) {
        switch (cmd.kind) {
            case engine::DrawCommand::Kind::Clear: {
                SDL_Color c = ToSdl(cmd.clearColor);
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                if (cmd.clip.width > 0) {
                    // On success clip_ holds the rounded rectangle, which the fill below reads.
                    // The break leaves the switch, so an empty clip clears nothing.
                    if (!ApplyClip(cmd.clip, screenHeight)) break;
                    // Blending is off so that the clear colour replaces the pixels, alpha
                    // included, instead of mixing with them.
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_Rect all{clip_[0], clip_[1], clip_[2], clip_[3]};
                    SDL_RenderFillRect(r, &all);
                } else {
                    SDL_RenderClear(r);  // whole target, clip or not
                }
                break;
            }
            case engine::DrawCommand::Kind::Triangles:
                if (ApplyClip(cmd.clip, screenHeight)) DrawTriangles(cmd);
                break;
            case engine::DrawCommand::Kind::Text:
                if (cmd.text < list.texts().size()) {
                    const engine::DrawText& t = list.texts()[cmd.text];
                    // A text's own clip replaces the command's; the two are not intersected.
                    const engine::Rect& clip = t.clip.width > 0 ? t.clip : cmd.clip;
                    if (ApplyClip(clip, screenHeight)) DrawTextCommand(t, screenHeight);
                }
                break;
        }
    }

    SDL_RenderSetClipRect(r, nullptr);
    clipOn_ = false;
    if (target_) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, target_, nullptr, nullptr);
    } else {
        // No render targets: keep a copy of the frame before it is shown, since
        // the back buffer is undefined after a present.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        fallbackFrame_.resize(size_t(w) * size_t(h) * 4);
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, fallbackFrame_.data(), w * 4) == 0) {
            // Without a target these fields describe fallbackFrame_, and ReadPixels uses them to
            // check its size.
            targetWidth_ = w;
            targetHeight_ = h;
        }
    }
    SDL_RenderPresent(r);
}

// Indices refer to the whole vertex array, so every batch passes all vertices and only its own
// slice of indices. A slice that runs past the end draws nothing.
void SdlRenderer::DrawTriangles(const engine::DrawCommand& cmd) {
    if (cmd.indexCount < 3 || size_t(cmd.firstIndex) + cmd.indexCount > indices_.size()) return;
    SDL_Renderer* r = window_.renderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // Drops a trailing partial triangle: 8 indices draw as 6.
    int count = int(cmd.indexCount - cmd.indexCount % 3);
    SDL_Texture* texture = nullptr;
    if (cmd.textured) {
        // Skipping the batch avoids filling the sprites' shapes with plain vertex colour.
        if (!atlas_) return;  // nothing painted yet, or no texture could be made
        texture = atlas_;
    }
    if (SDL_RenderGeometry(r, texture, vertices_.data(), int(vertices_.size()), indices_.data() + cmd.firstIndex, count) == 0)
        ++stats_.geometryCalls;
}

void SdlRenderer::UploadAtlas(const engine::SpriteAtlas* atlas) {
    if (!atlas || atlas->pixels().empty()) return;
    // Both the atlas object and its version must match, since another atlas could carry the same
    // version number. The stored pointer is only compared, never followed.
    if (atlas_ && atlasSource_ == atlas && atlasVersion_ == atlas->version()) return;
    SDL_Renderer* r = window_.renderer();
    if (!atlas_) {
        atlas_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, atlas->width(), atlas->height());
        if (!atlas_) {
            // Creation is tried again on each frame that has atlas pixels, but the warning appears
            // once.
            if (!atlasWarned_) engine::Log::Warning(std::string("sprites not drawn: no atlas texture (") + SDL_GetError() + ")");
            atlasWarned_ = true;
            return;
        }
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
        // Texels land on pixels one to one at the size a cell was painted for.
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
    }
    // The row length of width * 4 requires the atlas pixels to be packed without padding.
    SDL_UpdateTexture(atlas_, nullptr, atlas->pixels().data(), atlas->width() * 4);
    atlasSource_ = atlas;
    atlasVersion_ = atlas->version();
}

// --- text -----------------------------------------------------------------------

void SdlRenderer::BreakLines(std::string_view text, TTF_Font* font, int wrapWidth, std::vector<std::string>& out) {
    auto width = [&](std::string_view s) {
        if (s.empty()) return 0;
        scratch_.assign(s);
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0 ? w : 0;
    };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (wrapWidth <= 0) {
            out.emplace_back(para);
        } else {
            // Greedy: words join the line while it fits; the spaces at a break
            // vanish. The first word of a line always goes on it, even when it
            // is wider than the box.
            std::string line;
            bool lineHasWord = false;
            size_t i = 0;
            while (i < para.size()) {
                size_t s = i;
                while (s < para.size() && para[s] == ' ') ++s;
                size_t e = s;
                while (e < para.size() && para[e] != ' ') ++e;
                std::string_view spaces = para.substr(i, s - i), word = para.substr(s, e - s);
                // The whole candidate is measured each time. In a box that fits five equal
                // letters, "aa bb cc" grows to "aa bb", then "aa bb cc" is too wide, so "aa bb" is
                // emitted and "cc" starts the next line.
                std::string candidate = line;
                candidate.append(spaces).append(word);
                // Leading spaces of a paragraph stay, because they join the line together with its
                // first word.
                if (!lineHasWord || width(candidate) <= wrapWidth) {
                    line = std::move(candidate);
                    lineHasWord = lineHasWord || !word.empty();
                } else {
                    out.push_back(std::move(line));
                    line.assign(word);
                    lineHasWord = true;
                }
                i = e;
            }
            out.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// Expects entry.texture to be null. If nothing could be rendered it stays null and the entry is
// cached all the same, so blank text is not laid out again every frame.
void SdlRenderer::BuildText(TextEntry& entry, TTF_Font* font) {
    std::vector<std::string> lines;
    BreakLines(entry.text, font, entry.wrapWidth, lines);
    SDL_Color fg = ToSdl(entry.color);
    fg.a = 255;  // alpha goes on the texture, so one glyph image serves every alpha

    std::vector<SDL_Surface*> surfaces(lines.size(), nullptr);
    int atlasW = 0, atlasH = 0;
    entry.lines.assign(lines.size(), LineBox{});
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& s = lines[i];
        while (!s.empty() && s.back() == ' ') s.pop_back();
        // A blank line keeps its zeroed LineBox, so the lines after it hold their index and with
        // it their vertical place.
        if (s.empty()) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        surfaces[i] = TTF_RenderUTF8_Blended(font, s.c_str(), fg);
        if (!surfaces[i]) continue;
        // The line starts where the previous ones end: with surfaces 20 rows high, the first three
        // lines sit at 0, 20 and 40.
        entry.lines[i] = LineBox{atlasH, w, surfaces[i]->h};
        atlasW = std::max(atlasW, surfaces[i]->w);
        atlasH += surfaces[i]->h;
    }
    if (atlasW > 0 && atlasH > 0) {
        // One texture per text: its lines stacked, drawn one copy per line.
        SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, atlasW, atlasH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (atlas) {
            // Lines narrower than the widest are later copied at full texture width, so the space
            // beside them has to be transparent.
            SDL_FillRect(atlas, nullptr, 0);
            for (size_t i = 0; i < surfaces.size(); ++i) {
                if (!surfaces[i]) continue;
                // Copies the glyphs' alpha as it is; blending them onto the transparent sheet
                // would alter it.
                SDL_SetSurfaceBlendMode(surfaces[i], SDL_BLENDMODE_NONE);
                SDL_Rect dst{0, entry.lines[i].atlasY, surfaces[i]->w, surfaces[i]->h};
                SDL_BlitSurface(surfaces[i], nullptr, atlas, &dst);
            }
            entry.texture = SDL_CreateTextureFromSurface(window_.renderer(), atlas);
            entry.atlasWidth = atlasW;
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                ++stats_.textTexturesMade;
            }
            SDL_FreeSurface(atlas);
        }
    }
    for (SDL_Surface* s : surfaces)
        if (s) SDL_FreeSurface(s);
}

// Returns null only without a font. The entry belongs to the cache, and its slot may be given to
// another text by a later call.
SdlRenderer::TextEntry* SdlRenderer::TextFor(const engine::DrawText& text, int pixelSize, int wrapWidth) {
    TTF_Font* font = FontFor(pixelSize);
    if (!font) return nullptr;
    uint64_t hash = HashText(text.text, pixelSize, text.color, wrapWidth);
    auto found = textIndex_.find(hash);
    if (found != textIndex_.end()) {
        TextEntry& e = textEntries_[found->second];
        if (e.text == text.text && e.pixelSize == pixelSize && e.color == text.color && e.wrapWidth == wrapWidth) {
            // Marking the entry with the current frame protects it from reuse while older ones
            // remain.
            e.lastUsed = stats_.frames;
            return &e;
        }
    }

    // A miss: reuse the colliding slot, a free one, or the least recently drawn.
    size_t slot;
    if (found != textIndex_.end()) {
        // Reusing the colliding slot keeps one entry per hash, so two texts with equal hashes take
        // turns replacing each other.
        slot = found->second;
    } else if (textEntries_.size() < kTextCacheCapacity) {
        slot = textEntries_.size();
        textEntries_.emplace_back();
    } else {
        slot = 0;
        for (size_t i = 1; i < textEntries_.size(); ++i)
            if (textEntries_[i].lastUsed < textEntries_[slot].lastUsed) slot = i;
    }
    TextEntry& e = textEntries_[slot];
    // The index must not keep a hash whose slot now holds another text. The slot check matters for
    // a fresh entry, whose hash is 0 and could match a different entry's key.
    if (auto old = textIndex_.find(e.hash); old != textIndex_.end() && old->second == slot) textIndex_.erase(old);
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.hash = hash;
    e.text = text.text;
    e.pixelSize = pixelSize;
    e.color = text.color;
    e.wrapWidth = wrapWidth;
    e.lastUsed = stats_.frames;
    BuildText(e, font);
    textIndex_[hash] = slot;
    return &e;
}

void SdlRenderer::DrawTextCommand(const engine::DrawText& text, int screenHeight) {
    // Invisible text returns before the lookup, so it takes no place in the cache.
    if (text.text.empty() || (text.color >> 24) == 0) return;
    int pixelSize = std::max(1, RoundPx(text.fontSize));
    // Zero stands for no wrapping, which also applies to a rect narrower than one pixel. A width
    // of 120.7 wraps at 120.
    int wrapWidth = text.wrap && text.rect.width >= 1 ? int(std::floor(text.rect.width)) : 0;
    TextEntry* e = TextFor(text, pixelSize, wrapWidth);
    if (!e || !e->texture) return;
    // TextFor succeeded, so this size is already open and the pointer is not null.
    TTF_Font* font = FontFor(pixelSize);
    const float lineSkip = float(TTF_FontLineSkip(font));
    const float blockHeight = lineSkip * float(e->lines.size());

    // TextAlign runs upper, middle, lower rows of left, centre, right.
    const int a = int(text.align);
    // A value of 5 gives row 1 and column 2, which is middle right.
    const int row = a / 3, column = a % 3;
    float top;  // engine y of the block's top edge
    if (row == 0)
        top = text.rect.yMax();
    else if (row == 1)
        top = text.rect.center().y + blockHeight * 0.5f;
    else
        top = text.rect.y + blockHeight;

    SDL_Renderer* r = window_.renderer();
    // The glyphs are stored opaque, so the text's own alpha is applied here, before the copies.
    SDL_SetTextureAlphaMod(e->texture, Uint8(text.color >> 24));
    for (size_t i = 0; i < e->lines.size(); ++i) {
        const LineBox& line = e->lines[i];
        if (line.width <= 0 || line.height <= 0) continue;
        float x = text.rect.x;
        if (column == 1) x = text.rect.x + (text.rect.width - float(line.width)) * 0.5f;
        if (column == 2) x = text.rect.xMax() - float(line.width);
        float lineTop = top - lineSkip * float(i);
        // Source and destination have the same size, so glyphs are never scaled. Alignment uses
        // the line's own width, although the copy spans the full texture width.
        SDL_Rect srcRect{0, line.atlasY, e->atlasWidth, line.height};
        SDL_Rect dst{RoundPx(x), RoundPx(float(screenHeight) - lineTop), e->atlasWidth, line.height};
        SDL_RenderCopy(r, e->texture, &srcRect, &dst);
        ++stats_.textDraws;
    }
}

// --- read back ---------------------------------------------------------------------

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_Renderer* r = window_.renderer();
    if (!r || targetWidth_ <= 0 || targetHeight_ <= 0) return false;
    width = targetWidth_;
    height = targetHeight_;
    rgba.resize(size_t(width) * size_t(height) * 4);
    if (target_) {
        SDL_SetRenderTarget(r, target_);
        int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
        // The window is made the target again, so drawing that follows does not end up in the kept
        // frame.
        SDL_SetRenderTarget(r, nullptr);
        if (rc != 0) return false;
    } else {
        // A size mismatch means the stored copy does not belong to the recorded dimensions, so it
        // is refused.
        if (fallbackFrame_.size() != rgba.size()) return false;
        rgba = fallbackFrame_;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a window has no see-through pixels
    return true;
}

// Works from the kept frame, so it can be called between presents without drawing anything. Either
// failure is logged and returns false.
bool SdlRenderer::Screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        engine::Log::Warning("no screenshot: nothing has been presented yet");
        return false;
    }
    std::string error;
    if (!PngFile::Write(path, w, h, rgba.data(), error)) {
        engine::Log::Warning("no screenshot: " + error);
        return false;
    }
    return true;
}

}  // namespace platform
