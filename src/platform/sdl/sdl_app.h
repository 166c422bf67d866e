#pragma once
// The windowed app: an SdlWindow, its input and renderer, around one World.
// Each frame pumps SDL's events into the world's input, runs the world's
// frame, and presents drawList() from the world's onPresent hook. Whoever
// builds the frame (the engine's Renderer, from world.onRender) fills
// drawList(); the immediate-GUI pass may add to it before it is shown.
//
// Two ways to run: by the real clock until quit (interactive), or a fixed
// number of frames at a fixed step (tests, --frames), which also stops at quit.
#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/driver.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace engine {
class World;
}

namespace platform {

class SdlApp {
public:
    struct Options {
        SdlWindow::Options window;
        std::string fontPath = SdlRenderer::kDefaultFontPath;
    };

    explicit SdlApp(engine::World& world);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window and hooks into the world. False (see error()) when
    // there is no display; the world is left untouched then.
    bool Open();
    bool Open(const Options& options);
    const std::string& error() const { return window_.error(); }
    bool isOpen() const { return renderer_ != nullptr; }

    // One frame: events, then the world's frame with exactly `dt`.
    void Step(float dt);
    // One frame timed by the real clock (clamped by the driver).
    void StepRealtime();
    // Frames by the real clock until the world's input reports quit.
    // Returns the number of frames run.
    long RunRealtime();
    // `frames` frames of exactly `dt` each; stops early on quit.
    long RunFrames(long frames, float dt);

    engine::DrawList& drawList() { return list_; }
    SdlWindow& window() { return window_; }
    SdlInput& input() { return *input_; }
    SdlRenderer& renderer() { return *renderer_; }
    bool Screenshot(const std::string& path) { return renderer_ && renderer_->Screenshot(path); }
    // Puts the text on the desktop's clipboard; false when SDL could not.
    static bool CopyText(const std::string& text);

private:
    void Present();
    void Pace();

    engine::World& world_;
    engine::Driver driver_;
    SdlWindow window_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlRenderer> renderer_;
    engine::DrawList list_;
    uint64_t lastFrameTicks_ = 0;
    int appliedVSyncCount_ = 1;  // what the engine's clock asked for when we last looked
};

}  // namespace platform
