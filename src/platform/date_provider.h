#pragma once
// "Today" for the services that count per day (the advert click caps). The
// device's local date, unless a test has set one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct CalendarDay {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    auto operator<=>(const CalendarDay&) const = default;
};

class DateProvider {
public:
    static CalendarDay Today();
    // A fixed day for tests; none goes back to the device's clock.
    static void SetToday(std::optional<CalendarDay> day);

    // The short date text stored in the preferences: "2026-12-30". Year
    // first, so two texts compare as their days do.
    static std::string ShortText(CalendarDay day);
    // The day a short date text names; none for anything else ("aaa", a
    // month 13, a 31 February).
    static std::optional<CalendarDay> Parse(std::string_view text);
};

}  // namespace platform
