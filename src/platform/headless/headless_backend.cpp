/*
 * Collects each frame's drawing in building_ and, at present, swaps it into last_, the list that
 * rasterizing reads.
 */
#include "platform/headless/headless_backend.h"

#include <utility>

#include "engine/gui.h"
#include "engine/world.h"

namespace platform {

HeadlessBackend::HeadlessBackend(engine::World& world) : world_(world) {
    world_.onRender = [this] {
        renderer_.Build(world_, building_);
        engine::Gui::BeginPass(world_, &building_);
    };
    world_.onPresent = [this] {
        // The GUI pass draws into building_, so it has to end before the swap.
        engine::Gui::EndPass();
        std::swap(building_, last_);
        ++presented_;
    };
}

HeadlessBackend::~HeadlessBackend() {
    world_.onRender = nullptr;
    world_.onPresent = nullptr;
}

const SoftwareRasterizer& HeadlessBackend::Rasterize() {
    rasterizer_.Render(last_);
    return rasterizer_;
}

bool HeadlessBackend::SavePng(const std::string& path, std::string& error) {
    Rasterize();
    return rasterizer_.SavePng(path, error);
}

}  // namespace platform
