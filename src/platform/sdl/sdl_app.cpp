#include "platform/sdl/sdl_app.h"

#include <SDL2/SDL.h>

#include "engine/input.h"
#include "engine/world.h"

namespace platform {

SdlApp::SdlApp(engine::World& world) : world_(world), driver_(world) {}

bool SdlApp::CopyText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

SdlApp::~SdlApp() {
    if (renderer_) world_.onPresent = nullptr;
    renderer_.reset();
    input_.reset();
    window_.Close();
}

bool SdlApp::Open() {
    const Options defaults;
    return Open(defaults);
}

bool SdlApp::Open(const Options& options) {
    if (!window_.Open(options.window)) return false;
    input_ = std::make_unique<SdlInput>(window_);
    renderer_ = std::make_unique<SdlRenderer>(window_, options.fontPath);
    window_.FeedScreenSize(world_);
    list_.screenWidth = window_.drawableWidth();
    list_.screenHeight = window_.drawableHeight();
    world_.onPresent = [this] { Present(); };
    return true;
}

void SdlApp::Present() {
    if (renderer_) renderer_->Present(list_);
}

void SdlApp::Step(float dt) {
    if (input_) input_->Pump(world_);
    driver_.Step(dt);
}

void SdlApp::StepRealtime() {
    if (input_) input_->Pump(world_);
    driver_.StepRealtime();
}

// Without vsync (the software renderer, some drivers) a frame would spin as
// fast as it can; hold it near the target frame rate (60 a second unless the
// game asks otherwise). Minimised, the app sleeps on the event queue instead
// of drawing into nowhere.
void SdlApp::Pace() {
    if (window_.minimized()) {
        SDL_WaitEventTimeout(nullptr, 100);
        return;
    }
    const engine::Time& time = world_.time();
    if (time.vSyncCount() != appliedVSyncCount_) {
        appliedVSyncCount_ = time.vSyncCount();
        window_.SetVSync(appliedVSyncCount_ > 0);
    }
    if (window_.vsync()) return;
    const int fps = time.targetFrameRate() > 0 ? time.targetFrameRate() : 60;
    const uint64_t frameMs = uint64_t(1000 / fps);
    uint64_t now = SDL_GetTicks64();
    if (lastFrameTicks_ != 0 && now - lastFrameTicks_ < frameMs) SDL_Delay(Uint32(frameMs - (now - lastFrameTicks_)));
    lastFrameTicks_ = SDL_GetTicks64();
}

long SdlApp::RunRealtime() {
    long frames = 0;
    while (!world_.input().quitRequested()) {
        StepRealtime();
        ++frames;
        Pace();
    }
    return frames;
}

long SdlApp::RunFrames(long frames, float dt) {
    long run = 0;
    while (run < frames && !world_.input().quitRequested()) {
        Step(dt);
        ++run;
    }
    return run;
}

}  // namespace platform
