#pragma once
// Which pixels a triangle covers, in fixed point (1/256 pixel) with a
// pixel-centre, top-left rule, so two triangles sharing an edge never both
// cover a pixel on it. The headless rasterizer paints the screen with it and
// the sprite atlas paints its cells with it, so a sprite looks the same
// whether it is drawn from its mesh or from the atlas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

struct ScanBox {
    int x0, x1, y0, y1;  // inclusive pixel range to stay within, y up
};

// Calls plot(x, y, w0, w1, w2, swapped) for every covered pixel (y up), with
// the pixel centre's barycentric weights of the corners a, b, c, except that
// when `swapped` (a clockwise triangle) w1 belongs to c and w2 to b: callers
// sum their corners in that order, so the colours come out bit for bit as
// they always have.
template <class Plot>
void ScanTriangle(float ax, float ay, float bx, float by, float cx, float cy, ScanBox box, Plot&& plot) {
    constexpr int64_t kSub = 256;
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) || !std::isfinite(cx) ||
        !std::isfinite(cy))
        return;
    auto fixed = [](float v) { return int64_t(std::llround(double(v) * double(kSub))); };
    int64_t X[3] = {fixed(ax), fixed(bx), fixed(cx)}, Y[3] = {fixed(ay), fixed(by), fixed(cy)};
    bool swapped = false;
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        // Counter-clockwise from here on.
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        swapped = true;
        area = -area;
    }
    // Bounding box of the pixel centres the triangle can cover.
    int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    auto firstPixel = [](int64_t lo) { return int((lo - kSub / 2 + kSub - 1 + (kSub << 20)) / kSub - (1 << 20)); };
    auto lastPixel = [](int64_t hi) { return int((hi - kSub / 2 + (kSub << 20)) / kSub - (1 << 20)); };
    int x0 = std::max(box.x0, firstPixel(minX)), x1 = std::min(box.x1, lastPixel(maxX));
    int y0 = std::max(box.y0, firstPixel(minY)), y1 = std::min(box.y1, lastPixel(maxY));
    if (x0 > x1 || y0 > y1) return;

    // Edge i runs from vertex i to vertex i+1; E(p) >= 0 inside. A pixel on an
    // edge goes to the triangle for which the edge is a left or top one.
    int64_t A[3], B[3], C[3], bias[3];
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        A[i] = -dy;
        B[i] = dx;
        C[i] = dy * X[i] - dx * Y[i];
        bool topLeft = dy < 0 || (dy == 0 && dx < 0);
        bias[i] = topLeft ? 0 : -1;
    }
    double inv = 1.0 / double(area);
    for (int y = y0; y <= y1; ++y) {
        int64_t py = int64_t(y) * kSub + kSub / 2;
        int64_t px = int64_t(x0) * kSub + kSub / 2;
        int64_t e[3];
        for (int i = 0; i < 3; ++i) e[i] = A[i] * px + B[i] * py + C[i];
        for (int x = x0; x <= x1; ++x) {
            if (e[0] + bias[0] >= 0 && e[1] + bias[1] >= 0 && e[2] + bias[2] >= 0) {
                // Edge i is opposite vertex i+2.
                float w2 = float(double(e[0]) * inv), w0 = float(double(e[1]) * inv);
                float w1 = 1.0f - w0 - w2;
                plot(x, y, w0, w1, w2, swapped);
            }
            for (int i = 0; i < 3; ++i) e[i] += A[i] * kSub;
        }
    }
}

}  // namespace engine
