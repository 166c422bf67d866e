/*
 * Opens one SDL window with its renderer, caches its sizes and tears everything down again. Open
 * starts with Close, so calling it on an open window replaces that window; it then starts SDL's
 * video and event subsystems, makes the window and the renderer, and ends in RefreshSize. A
 * failing step writes error_ before it calls Close, which leaves error_ alone so the reason
 * survives. FeedScreenSize passes on the cached drawable size, so RefreshSize has to run first
 * when the window has changed.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"

namespace platform {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const Options& options) {
    Close();
    error_.clear();
    // Real pixels on high-density screens wherever the system asks for it.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no window: the video system did not start (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool offscreen = driverName == "offscreen" || driverName == "dummy";
    // Naming the driver in SDL_VIDEODRIVER counts as asking for it: with "dummy" there and the
    // dummy driver started, strstr finds the name and Open goes on.
    if (offscreen && !options.allowOffscreen && !(asked && std::strstr(asked, driverName.c_str()))) {
        error_ = "no window: there is no display to open one on (only SDL's " + driverName + " video driver started)";
        Close();
        return false;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Width and height fall back separately: 0 x 700 opens as 540 x 700.
    int w = options.width > 0 ? options.width : Options{}.width;
    int h = options.height > 0 ? options.height : Options{}.height;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("no window: it could not be created (") + SDL_GetError() + ")";
        Close();
        return false;
    }

    // Render targets let a screenshot read the last presented frame.
    Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag);
    // A null renderer here means either that software was asked for, which needs no warning, or
    // that the accelerated try failed.
    if (!renderer_) {
        if (!options.software)
            engine::Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        error_ = std::string("no window: no renderer could be made (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        // Keeps what the renderer reports, which can differ from options.vsync; the software
        // fallback above does not request vsync.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    RefreshSize();
    return true;
}

// Releases in reverse order of creation. Each step is guarded, so this also clears up a
// half-finished Open and may run twice.
void SdlWindow::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
    windowWidth_ = windowHeight_ = drawableWidth_ = drawableHeight_ = 0;
    rendererName_.clear();
    vsync_ = false;
}

bool SdlWindow::SetVSync(bool on) {
    if (!renderer_) return false;
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) return false;
    vsync_ = on;
    return true;
}

// A hidden window counts as minimized too; with no window the answer is false.
bool SdlWindow::minimized() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool SdlWindow::RefreshSize() {
    if (!window_) return false;
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    int dw = 0, dh = 0;
    // The renderer's output size is the drawable size in pixels, high-DPI included.
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) {
        dw = windowWidth_;
        dh = windowHeight_;
    }
    // Only drawable pixels count as a change: 540 x 960 units going from 1080 x 1920 pixels to 540
    // x 960 gives true.
    bool changed = dw != drawableWidth_ || dh != drawableHeight_;
    drawableWidth_ = dw;
    drawableHeight_ = dh;
    return changed;
}

void SdlWindow::FeedScreenSize(engine::World& world) const {
    world.input().SetScreenSize(drawableWidth_, drawableHeight_);
}

void SdlWindow::Resize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    RefreshSize();
}

}  // namespace platform
