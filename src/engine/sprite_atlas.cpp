/*
 * Hands out places in one shared image, painting a sprite's mesh there when no cell of a close
 * enough scale exists. Find looks through the entries, reserves room on the current shelf, calls
 * Paint and records the cell. Paint blends over the texels already there, so it relies on Clear
 * having zeroed them. Once full, stored cells are still found but new ones are refused until Clear
 * runs.
 */
#include "engine/sprite_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite_library.h"
#include "engine/triangle_scan.h"

namespace engine {

namespace {
constexpr int kPad = 1;  // empty texels round each cell, so neighbours never bleed in
constexpr float kReuse = 1.0f / 32.0f;

// The tolerance follows the wanted scale: for 64, anything from 62 to 66 matches.
bool Near(float have, float want) { return std::fabs(have - want) <= want * kReuse; }
}  // namespace

void SpriteAtlas::Clear() {
    entries_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    if (!pixels_.empty()) std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    ++version_;
}

bool SpriteAtlas::Find(const Sprite& sprite, float scaleX, float scaleY, Cell& out) {
    // Written as negations so that NaN is refused along with zero and negative scales.
    if (!(scaleX > 0) || !(scaleY > 0)) return false;
    for (const Entry& e : entries_)
        if (e.sprite == sprite.id && Near(e.scaleX, scaleX) && Near(e.scaleY, scaleY)) {
            out = e.cell;
            return true;
        }
    if (full_) return false;
    Vec2 size = sprite.boundsMax - sprite.boundsMin;
    float w = size.x * scaleX, h = size.y * scaleY;
    if (!(w <= float(kLargestCell)) || !(h <= float(kLargestCell))) return false;
    // Partial texels round up before padding: a width of 100.3 takes 101 + 2 = 103 columns.
    int cw = int(std::ceil(w)) + 2 * kPad, ch = int(std::ceil(h)) + 2 * kPad;
    if (shelfX_ + cw > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    // One cell too tall for the rows left marks the image full, even if a shorter one would fit.
    if (shelfY_ + ch > kSize) {
        full_ = true;
        return false;
    }
    if (pixels_.empty()) pixels_.assign(size_t(kSize) * size_t(kSize) * 4, 0);
    int x = shelfX_, y = shelfY_;
    shelfX_ += cw;
    shelfHeight_ = std::max(shelfHeight_, ch);
    Paint(sprite, scaleX, scaleY, x, y, cw, ch);
    const float inv = 1.0f / float(kSize);
    // The edges use the unrounded w and h, so the quad matches the bounds box exactly. At x = 0
    // with w = 100.5, u runs from 1/2048 to 101.5/2048.
    Entry e{sprite.id, scaleX, scaleY,
            Cell{float(x + kPad) * inv, float(y + kPad) * inv, (float(x + kPad) + w) * inv, (float(y + kPad) + h) * inv}};
    entries_.push_back(e);
    out = e.cell;
    ++version_;
    return true;
}

void SpriteAtlas::Paint(const Sprite& sprite, float scaleX, float scaleY, int x, int y, int w, int h) {
    // The scan works y up from the image's bottom row; the cell's top row is y.
    const ScanBox box{x, x + w - 1, kSize - y - h, kSize - 1 - y};
    // With y = 0, top is 2047, so the highest scan row painted is 2046, stored as row 1, just
    // below the padding.
    const float left = float(x + kPad), top = float(kSize - y - kPad);
    const std::vector<SpriteVertex>& v = sprite.vertices;
    const std::vector<uint32_t>& idx = sprite.indices;
    auto corner = [&](uint32_t i, float& px, float& py) {
        px = left + (v[i].position.x - sprite.boundsMin.x) * scaleX;
        py = top - (sprite.boundsMax.y - v[i].position.y) * scaleY;
    };
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        float ax, ay, bx, by, cx, cy;
        corner(a, ax, ay);
        corner(b, bx, by);
        corner(c, cx, cy);
        const PackedColor ka = v[a].packed, kb = v[b].packed, kc = v[c].packed;
        const bool flat = ka == kb && kb == kc;
        ScanTriangle(ax, ay, bx, by, cx, cy, box, [&](int px, int py, float w0, float w1, float w2, bool swapped) {
            uint32_t src[4];
            for (int s = 0; s < 4; ++s) {
                if (flat) {
                    src[s] = (ka >> (8 * s)) & 0xFF;
                    continue;
                }
                // When swapped is set, w1 belongs to corner c and w2 to b, so the colours trade
                // places too.
                float c1 = float(((swapped ? kc : kb) >> (8 * s)) & 0xFF);
                float c2 = float(((swapped ? kb : kc) >> (8 * s)) & 0xFF);
                float val = float((ka >> (8 * s)) & 0xFF) * w0 + c1 * w1 + c2 * w2;
                src[s] = uint32_t(std::clamp(val + 0.5f, 0.0f, 255.0f));
            }
            uint32_t a8 = src[3];
            if (a8 == 0) return;
            uint8_t* p = &pixels_[(size_t(kSize - 1 - py) * size_t(kSize) + size_t(px)) * 4];
            if (a8 == 255) {
                p[0] = uint8_t(src[0]);
                p[1] = uint8_t(src[1]);
                p[2] = uint8_t(src[2]);
                p[3] = 255;
                return;
            }
            // Straight alpha over what the cell already holds.
            uint32_t under = (uint32_t(p[3]) * (255 - a8) + 127) / 255;
            // Alpha 128 over an opaque texel gives under = 127 and outA = 255. Over an empty one
            // under is 0 and the source colour is kept. As a8 is above 0 here, the division is
            // never by zero.
            uint32_t outA = a8 + under;
            for (int s = 0; s < 3; ++s) p[s] = uint8_t((src[s] * a8 + uint32_t(p[s]) * under + outA / 2) / outA);
            p[3] = uint8_t(outA);
        });
    }
}

}  // namespace engine
