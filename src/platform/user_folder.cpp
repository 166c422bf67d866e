/*
 * Works out where the game's state and config files live. Both methods take their base folder from
 * Base, but only StateFile creates anything on disk.
 */
#include "platform/user_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Relative values are invalid for the XDG variables; they are ignored, as
// other programs do, rather than scatter files under the working folder.
fs::path Base(const char* variable, const char* fallbackUnderHome) {
    const char* xdg = std::getenv(variable);
    // With XDG_STATE_HOME set to "state" and HOME to /home/user, the relative value is skipped and
    // the result is /home/user/.local/state.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / fallbackUnderHome;
    return {};
}

}  // namespace

std::string UserFolder::StateFile(const std::string& file) {
    fs::path base = Base("XDG_STATE_HOME", ".local/state");
    if (base.empty()) {
        engine::Log::Warning("no state folder (neither XDG_STATE_HOME nor HOME is an absolute path)");
        return {};
    }
    std::error_code ec;
    // The error is not checked here, because a missing base makes the mkdir below fail and that is
    // reported.
    fs::create_directories(base, ec);
    fs::path dir = base / "zarnoth";
    // Mode 0700 keeps a newly made folder to its owner. mkdir also fails when the name exists, so
    // an existing folder is accepted and a plain file is not.
    if (::mkdir(dir.c_str(), 0700) != 0 && !fs::is_directory(dir, ec)) {
        engine::Log::Warning("cannot create the folder " + dir.string());
        return {};
    }
    return (dir / file).string();
}

std::string UserFolder::ConfigFile(const std::string& file) {
    fs::path base = Base("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return {};
    return (base / "zarnoth" / file).string();
}

}  // namespace platform
