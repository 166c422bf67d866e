#pragma once
// One run of zarnoth: sets up the engine's services for the chosen backend,
// loads the first scene and runs the frame loop until the frame count, a quit
// request or the window closes.
#include <string>

#include "app/command_line.h"

namespace app {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadCommandLine = 2;

// The scene a run starts with when the command line names none: the
// start-up scene, which hands over to the game scene and its home screen.
inline constexpr const char* kDefaultScene = "Start";
// Where --level and --invincible start instead, skipping the hand-over.
inline constexpr const char* kGameScene = "Game";
// Frames a headless run takes when the command line names no count.
inline constexpr long kDefaultHeadlessFrames = 600;
// Game time a summarised run may take when the command line names no frame
// count: long enough for any map, short enough that a stuck run ends.
inline constexpr double kSummaryGameSeconds = 600;

class GameApp {
public:
    explicit GameApp(Options options) : options_(std::move(options)) {}
    // Runs and returns the exit status; messages for the user go to stderr.
    int Run();

    // Where the assets are when the command line names no folder: the build
    // tree's, else an installed copy beside the executable.
    static std::string DefaultAssetsDir();
    // What --help adds from the assets themselves: the scene names and the
    // range of --level.
    static std::string AssetsHelp(const std::string& assets);

private:
    Options options_;
};

}  // namespace app
