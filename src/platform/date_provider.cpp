/*
 * Gives the current calendar day, from the device's local time or from a day pinned through
 * SetToday, and turns days into ten-character text and back. Parse takes the layout ShortText
 * writes and checks the day against the real length of its month, so a stored text yields a date
 * that exists or nothing.
 */
#include "platform/date_provider.h"

#include <cstdio>
#include <ctime>

namespace platform {
namespace {
std::optional<CalendarDay>& Fixed() {
    static std::optional<CalendarDay> fixed;
    return fixed;
}

// `month` must be 1..12 because it indexes the table; Parse tests the month before it calls this.
// February 1900 gets 28 days, February 2000 gets 29.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

CalendarDay DateProvider::Today() {
    if (Fixed()) return *Fixed();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void DateProvider::SetToday(std::optional<CalendarDay> day) { Fixed() = day; }

std::string DateProvider::ShortText(CalendarDay day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", day.year, day.month, day.day);
    return buffer;
}

std::optional<CalendarDay> DateProvider::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto digits = [&](size_t from, size_t n, int& out) {
        out = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CalendarDay d;
    if (!digits(0, 4, d.year) || !digits(5, 2, d.month) || !digits(8, 2, d.day)) return std::nullopt;
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;
    return d;
}

}  // namespace platform
