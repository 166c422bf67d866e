#pragma once
// The analytics stand-in: every event is one JSON line appended to a file
// ({"name": ..., "parameters": {...}, "time": seconds}), and in development
// builds also "[Analytics] <name> <key>=<value>..." in the log. Without a
// file (tests, a missing state folder) only the log gets it.
#include <string>

#include "platform/analytics_sdk.h"

namespace platform {

class FileAnalytics final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `path` empty: no file.
    explicit FileAnalytics(std::string path = {}) : path_(std::move(path)) {}
    // The file in the user's state folder.
    static std::string DefaultPath();

    void LogEvent(std::string_view name, const AnalyticsParameters& parameters, double seconds) override;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool warned_ = false;
};

}  // namespace platform
