#pragma once
// Text assets by name from the assets folder (`Maps/Map1`, `Tut`). Names come
// from data files and remote settings, so they are treated as outside input:
// absolute paths and `..` segments are refused and read as missing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir);

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // `assets/<name>`, else `assets/<name>.txt`; UTF-8 with any leading
    // byte-order mark dropped. Missing or refused: nullopt, the caller decides.
    std::optional<std::string> LoadText(std::string_view name) const;
    // Exactly `assets/<relativePath>` (templates, scenes), same rules.
    std::optional<std::string> LoadFile(std::string_view relativePath) const;

    // Where a name would be read from, for messages; empty when refused.
    std::string PathOf(std::string_view relativePath) const;

    // Whether a name stays inside the assets folder. Logs nothing.
    static bool IsSafeName(std::string_view name);

private:
    std::optional<std::string> ReadChecked(std::string_view name, bool tryTxt) const;

    std::filesystem::path assetsDir_;
};

}  // namespace engine
