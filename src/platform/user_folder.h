#pragma once
// The game's own folders under the user's XDG base folders: state (what the
// game writes down as it runs, like the analytics file) and config (what the
// user or a remote service puts there for the game to read).
#include <string>

namespace platform {

class UserFolder {
public:
    // `$XDG_STATE_HOME/zarnoth/<file>`, else `~/.local/state/zarnoth/<file>`;
    // the folder is made when missing. Empty, with a warning, when neither
    // variable is an absolute folder or the folder cannot be made.
    static std::string StateFile(const std::string& file);
    // `$XDG_CONFIG_HOME/zarnoth/<file>`, else `~/.config/zarnoth/<file>`. The
    // folder is not made: the game only reads there.
    static std::string ConfigFile(const std::string& file);
};

}  // namespace platform
