#pragma once
// The backend of headless runs and tests: no window. Each frame the world's
// render hook builds the draw list and the immediate-GUI pass appends to it;
// at present the finished list becomes the last frame, kept for inspection
// and rasterized to a PNG on request. Two lists trade places every frame, so
// a warm run allocates nothing for its drawing.
//
// Hooks the world's onRender and onPresent for its lifetime; it must not
// outlive the world.
#include <string>

#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "platform/headless/software_rasterizer.h"

namespace engine {
class World;
}

namespace platform {

class HeadlessBackend {
public:
    explicit HeadlessBackend(engine::World& world);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // The drawing of the last completed frame (empty before the first).
    const engine::DrawList& lastFrame() const { return last_; }
    uint64_t framesPresented() const { return presented_; }

    // Rasterizes the last frame at the screen's size and writes it as a PNG.
    bool SavePng(const std::string& path, std::string& error);
    // Rasterizes the last frame and leaves the image in the rasterizer.
    const SoftwareRasterizer& Rasterize();
    SoftwareRasterizer& rasterizer() { return rasterizer_; }

private:
    engine::World& world_;
    engine::Renderer renderer_;
    engine::DrawList building_;
    engine::DrawList last_;
    SoftwareRasterizer rasterizer_;
    uint64_t presented_ = 0;
};

}  // namespace platform
