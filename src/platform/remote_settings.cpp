/*
 * Fills a key-to-text map from a JSON file once, in the constructor, and answers lookups from
 * memory afterwards. The constructor checks the file's kind and size, then hands its text to
 * Parse, which touches neither disk nor log and reports through a string. That string, empty or
 * not, decides fileTaken_.
 */
#include "platform/remote_settings.h"

#include <fstream>
#include <system_error>
#include <filesystem>

#include "engine/log.h"
#include "platform/outside_json.h"
#include "platform/user_folder.h"

namespace platform {
namespace fs = std::filesystem;

std::string RemoteSettings::DefaultPath() { return UserFolder::ConfigFile(kFileName); }

RemoteSettings::RemoteSettings(std::string path) : source_(std::move(path)) {
    std::error_code ec;
    if (source_.empty() || !fs::exists(source_, ec)) return;
    const auto size = fs::file_size(source_, ec);
    std::string warning;
    // The size error is tested first because is_regular_file writes to the same ec.
    if (ec || !fs::is_regular_file(source_, ec)) {
        warning = source_ + ": not a file that can be read";
    } else if (size > kMaximumBytes) {
        // Not read at all: a runaway file must not cost the start-up.
        warning = source_ + ": " + std::to_string(size) + " bytes is more than the " +
                  std::to_string(kMaximumBytes) + " allowed";
    } else {
        std::ifstream in(source_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            warning = source_ + ": cannot be read";
        else
            values_ = Parse(text, source_, &warning);
    }
    // One value of the wrong kind is enough to make this false, although the file's other settings
    // stay in values_.
    fileTaken_ = warning.empty();
    if (!warning.empty()) engine::Log::Warning("remote settings: " + warning + "; using the built-in settings");
}

// A null `warning` is allowed: the result is the same, only the reason is lost.
std::map<std::string, std::string, std::less<>> RemoteSettings::Parse(std::string_view text, const std::string& name,
                                                                      std::string* warning) {
    std::map<std::string, std::string, std::less<>> values;
    engine::Json root;
    try {
        root = OutsideJson::Parse(text, name, kMaximumBytes);
    } catch (const engine::LoadError& e) {
        if (warning) *warning = e.what();
        return values;
    }
    if (!root.is_object()) {
        if (warning) *warning = name + ": /: expected an object of settings";
        return values;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_object() || value.is_array()) {
            // Compact output, so [1, 2] is kept as "[1,2]". The replace handler swaps invalid
            // UTF-8 for a substitute character where the default one would throw.
            values[key] = value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        } else if (warning && warning->empty()) {
            // One warning is enough; the first bad key is the one to fix first.
            *warning = name + ": /" + key + ": expected a text or an object";
        }
    }
    return values;
}

// An absent key and an empty text look alike here; HasKey tells them apart.
std::string RemoteSettings::GetString(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace platform
