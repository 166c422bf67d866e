#pragma once
// The remote-settings stand-in: text by key, read once at start-up from a
// JSON file in the user's config folder. The file is one object; each value
// is a text, or an object or array that is handed out as its JSON text.
//
// The file is outside input. A file that is too big, not JSON, or not an
// object gives no settings at all; a value of another kind leaves that key
// out. Either way one warning names the file and the place, and the game
// goes on with its built-in settings. No file is no warning.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class RemoteSettings {
public:
    static constexpr const char* kFileName = "remote_settings.json";
    static constexpr size_t kMaximumBytes = 1 << 20;

    // No settings at all.
    RemoteSettings() = default;
    // Reads `path` now.
    explicit RemoteSettings(std::string path);
    // The file in the user's config folder.
    static std::string DefaultPath();

    // The text under `key`; empty when absent.
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Where the settings came from, for warnings about their contents.
    const std::string& source() const { return source_; }
    // Whether a file was there and was taken without a warning.
    bool fileTaken() const { return fileTaken_; }

    // The settings in `text`; the warning's text when it is refused (kept
    // apart from the log so the fuzzer can call it).
    static std::map<std::string, std::string, std::less<>> Parse(std::string_view text, const std::string& name,
                                                                 std::string* warning);

private:
    std::string source_;
    bool fileTaken_ = false;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
