#pragma once
// What the game asks of an analytics service: named events, with at most a
// few text parameters. Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // `seconds` is the game's real-time clock when the event happened.
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters, double seconds) = 0;
};

}  // namespace platform
