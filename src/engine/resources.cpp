/*
 * Reads whole text files from below one assets folder. Both loaders go through ReadChecked, which
 * vets the name with IsSafeName before it builds a path, so a refused name never reaches the disk.
 * A refusal is logged; a file that can't be read just gives nullopt.
 */
#include "engine/resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, and
    // directories stop here too. An empty regular file still reads as an empty string, not
    // nullopt.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

}  // namespace

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    // Rooted on any platform we might build for: "/x", "\x", "C:..."
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    // Compares whole segments, split at either slash: "a/../b" is refused, while "a..b" passes.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::PathOf(std::string_view relativePath) const {
    if (!IsSafeName(relativePath)) return {};
    return (assetsDir_ / std::filesystem::path(std::string(relativePath))).string();
}

std::optional<std::string> Resources::ReadChecked(std::string_view name, bool tryTxt) const {
    if (!IsSafeName(name)) {
        Log::Warning("refused asset name \"" + std::string(name) + "\": it must stay inside the assets folder");
        return std::nullopt;
    }
    std::filesystem::path path = assetsDir_ / std::filesystem::path(std::string(name));
    if (auto text = ReadWhole(path)) return text;
    if (tryTxt) {
        // Appends to the full name, keeping any extension it has: "Map1" becomes "Map1.txt" and
        // "a.b" becomes "a.b.txt".
        path += ".txt";
        return ReadWhole(path);
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const { return ReadChecked(name, true); }

std::optional<std::string> Resources::LoadFile(std::string_view relativePath) const {
    return ReadChecked(relativePath, false);
}

}  // namespace engine
