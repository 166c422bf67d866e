#pragma once
// The game's window and its SDL renderer. The window is portrait and
// resizable; we never let SDL scale a logical size for us, because the
// engine's camera letterboxes inside whatever drawable size the window has
// and every pointer conversion must agree with what is drawn. So the
// renderer always draws in real drawable pixels (which differ from window
// units on high-DPI screens).
//
// Opening fails soft: without a display it returns false with a readable
// reason and the app carries on headless.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class World;
}

namespace platform {

class SdlWindow {
public:
    struct Options {
        int width = 540;  // window units; 9:16
        int height = 960;
        std::string title = "Zarnoth";
        bool vsync = true;
        // Skip the accelerated renderer and use SDL's software one.
        bool software = false;
        // Never shown (tests and captures still draw into it).
        bool hidden = false;
        // SDL falls back to its offscreen or dummy video driver when there is
        // no display; that is no window a person can see, so Open refuses it
        // unless asked for here or by name in SDL_VIDEODRIVER.
        bool allowOffscreen = false;
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open() { return Open(Options{}); }
    bool Open(const Options& options);
    void Close();

    bool isOpen() const { return renderer_ != nullptr; }
    // Why the last Open failed; empty after a success.
    const std::string& error() const { return error_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer SDL gave us ("opengl", "software", ...).
    const std::string& rendererName() const { return rendererName_; }
    bool vsync() const { return vsync_; }
    // Turns vsync on or off on the open renderer; false when the renderer refuses.
    bool SetVSync(bool on);

    // Size in window units (what mouse events use) and in drawable pixels
    // (what the renderer and the engine use). Re-read by RefreshSize.
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool minimized() const;

    // Re-reads both sizes from SDL; true when the drawable size changed.
    bool RefreshSize();
    // Hands the drawable size to the world's input model (the engine's screen).
    void FeedScreenSize(engine::World& world) const;
    // Asks for a new window size in window units (tests, command line).
    void Resize(int width, int height);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    std::string error_;
    std::string rendererName_;
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace platform
