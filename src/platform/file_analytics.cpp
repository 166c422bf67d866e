#include "platform/file_analytics.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/schema.h"
#include "platform/user_folder.h"

namespace platform {

std::string FileAnalytics::DefaultPath() { return UserFolder::StateFile(kFileName); }

void FileAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters, double seconds) {
    if (engine::Log::IsDevelopmentBuild()) {
        std::string line = "[Analytics] " + std::string(name);
        for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
        engine::Log::Info(line);
    }
    if (path_.empty()) return;

    engine::Json event = {{"name", std::string(name)}, {"parameters", engine::Json::object()}, {"time", seconds}};
    for (const auto& [key, value] : parameters) event["parameters"][key] = value;
    // Text from outside (a table's key) may be any bytes: replace what is not
    // UTF-8 rather than throw mid-game.
    const std::string line = event.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";

    // Opened per event: events are a handful per minute, and a line that is
    // written is on disk even if the game is killed a moment later.
    std::FILE* f = std::fopen(path_.c_str(), "a");
    const bool written = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    const bool closed = f && std::fclose(f) == 0;
    if ((!written || !closed) && !warned_) {
        warned_ = true;
        engine::Log::Warning("analytics: cannot write to " + path_ + "; events of this run are lost");
    }
}

}  // namespace platform
