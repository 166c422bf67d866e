/*
 * Builds one frame's command list, where a triangles command covers a range of the shared index
 * array. Indices go on the end of that array and the last command's count is raised to match, so
 * the last command must be the one the geometry belongs to; BeginShape opens or keeps it. Text
 * commands hold a position in texts_ instead. Clear empties the list for the next frame and puts
 * the old strings aside for AddText to fill again.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
uint32_t ToByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    // Adding a half before the cut rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
    return uint32_t(v * 255.0f + 0.5f);
}
}  // namespace

PackedColor PackColor(Color c) {
    return ToByte(c.r) | ToByte(c.g) << 8 | ToByte(c.b) << 16 | ToByte(c.a) << 24;
}

Color UnpackColor(PackedColor c) {
    return {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
            float(c >> 24) / 255.0f};
}

Color MultiplyColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void DrawList::Clear() {
    atlas = nullptr;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    for (DrawText& t : texts_) {
        t.text.clear();
        // A cleared string still has its capacity, and the move carries its heap buffer into the
        // spare list.
        spareStrings_.push_back(std::move(t.text));
    }
    texts_.clear();
}

void DrawList::BeginShape(int32_t layer, uint32_t sprite, Rect clip, bool textured) {
    if (!commands_.empty()) {
        // Only the last command can be extended, because drawing order counts: shapes on sprites
        // 1, 2, 1 make three commands, not two.
        const DrawCommand& last = commands_.back();
        if (last.kind == DrawCommand::Kind::Triangles && last.layer == layer && last.sprite == sprite &&
            last.clip == clip && last.textured == textured)
            return;
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.layer = layer;
    c.sprite = sprite;
    // The range opens empty at the present end of the indices; later calls widen it.
    c.firstIndex = uint32_t(indices_.size());
    c.indexCount = 0;
    c.clip = clip;
    c.textured = textured;
    commands_.push_back(c);
}

void DrawList::EndQuads(size_t written) {
    // Read before Commit, so it is the index of the run's first vertex.
    auto base = uint32_t(vertices_.size());
    vertices_.Commit(4 * written);
    uint32_t* out = indices_.Room(6 * written);
    // Each quad becomes two triangles sharing the diagonal from corner 0 to corner 2. With 8
    // vertices already in the list, the first quad writes 8, 9, 10 and 8, 10, 11.
    for (size_t q = 0; q < written; ++q, base += 4, out += 6) {
        out[0] = base;
        out[1] = base + 1;
        out[2] = base + 2;
        out[3] = base;
        out[4] = base + 2;
        out[5] = base + 3;
    }
    indices_.Commit(6 * written);
    // BeginQuads has seen to it that the last command is a triangles one.
    commands_.back().indexCount += uint32_t(6 * written);
}

// Touches no command: the vertices are drawn only once triangles refer to them.
uint32_t DrawList::AddVertices(const DrawVertex* v, uint32_t count) {
    auto first = uint32_t(vertices_.size());
    vertices_.Append(v, count);
    return first;
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // A triangle outside any shape starts an untextured one.
    if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles) BeginShape(0, 0);
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    commands_.back().indexCount += 3;
}

void DrawList::AddMesh(const DrawVertex* v, uint32_t vertexCount, const uint32_t* idx, uint32_t indexCount) {
    DrawVertex* out = BeginMesh(vertexCount);
    // An empty mesh may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (vertexCount) std::memcpy(out, v, vertexCount * sizeof(DrawVertex));
    EndMesh(vertexCount, idx, indexCount);
}

void DrawList::EndMesh(uint32_t vertexCount, const uint32_t* idx, uint32_t indexCount) {
    auto base = uint32_t(vertices_.size());
    vertices_.Commit(vertexCount);
    uint32_t* out = indices_.Room(indexCount);
    // The mesh counts from its own first vertex, the list from the frame's first: with 100
    // vertices before it, 0, 1, 2 become 100, 101, 102.
    for (uint32_t i = 0; i < indexCount; ++i) out[i] = base + idx[i];
    indices_.Commit(indexCount);
    commands_.back().indexCount += indexCount;
}

void DrawList::AddRect(int32_t layer, Rect r, PackedColor color, Rect clip) {
    // Written as negations so that a NaN size is turned away along with zero and negative ones.
    if (!(r.width > 0) || !(r.height > 0)) return;
    BeginShape(layer, 0, clip);
    const DrawVertex v[4] = {{r.x, r.y, color},
                             {r.x + r.width, r.y, color},
                             {r.x + r.width, r.y + r.height, color},
                             {r.x, r.y + r.height, color}};
    uint32_t i = AddVertices(v, 4);
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i, i + 2, i + 3);
}

void DrawList::AddText(int32_t layer, DrawText text) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.layer = layer;
    // Taken before the push, so it is the position the text is about to get.
    c.text = uint32_t(texts_.size());
    c.clip = text.clip;
    texts_.push_back(std::move(text));
    commands_.push_back(c);
}

void DrawList::AddText(int32_t layer, std::string_view text, Rect rect, float fontSize, PackedColor color,
                       TextAlign align, bool wrap, Rect clip) {
    DrawText t;
    if (!spareStrings_.empty()) {
        t.text = std::move(spareStrings_.back());
        // The slot holds only a moved-from string by now.
        spareStrings_.pop_back();
    }
    t.text.assign(text.data(), text.size());
    t.rect = rect;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    t.wrap = wrap;
    t.clip = clip;
    AddText(layer, std::move(t));
}

// An empty rect has width 0, which stands for no clip.
void DrawList::AddClear(PackedColor color) { AddClear(color, Rect{}); }

void DrawList::AddClear(PackedColor color, Rect clip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.clearColor = color;
    c.clip = clip;
    commands_.push_back(c);
}

size_t DrawList::batchCount() const {
    return size_t(std::count_if(commands_.begin(), commands_.end(),
                                [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Triangles; }));
}

}  // namespace engine
