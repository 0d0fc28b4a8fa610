/*
 * Turns civil dates into one day number and back, and supplies the current local time in that
 * form. Both directions go through a count of days from 1970-01-01, moved by a fixed offset, so
 * make_date_time and split_date_time undo one another to the second. The year and hour helpers
 * work on the split form.
 */
#include "platform/clock.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so a leap day falls at its end: January 1970 becomes month
    // 11 of 1969. The year 1969 is era 4, year 369 of it, day 306, which adds up to 719468 and so
    // returns 0.
    y -= m <= 2;
    // Rounds down for negative years too; plain division would round toward zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
constexpr int64_t epoch_offset = 25569;  // 1899-12-30 to 1970-01-01
}  // namespace

date_time make_date_time(const civil_time& t) {
    const int64_t days = days_from_civil(t.year, t.month, t.day) + epoch_offset;
    return static_cast<double>(days) + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

civil_time split_date_time(date_time d) {
    civil_time t;
    const double whole = std::floor(d);
    // Rounds to the nearest second, as the fraction is seldom exact. A fraction of 0.999999 gives
    // 86400 seconds, which carries into the next day at 00:00:00.
    int64_t secs = std::llround((d - whole) * 86400.0);
    int64_t days = static_cast<int64_t>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
    }
    civil_from_days(days - epoch_offset, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

int date_year(date_time d) { return split_date_time(d).year; }

int date_hour_of_year(date_time d) {
    const civil_time t = split_date_time(d);
    // 2 January 03:00 gives 1 * 24 + 3 = 27.
    const int64_t start = days_from_civil(t.year, 1, 1);
    const int64_t day = days_from_civil(t.year, t.month, t.day);
    return static_cast<int>((day - start) * 24 + t.hour);
}

date_time clock::now() const {
    if (fixed) return *fixed;
    const std::time_t tt = std::time(nullptr);
    std::tm lt{};
#if defined(_WIN32)
    localtime_s(&lt, &tt);
#else
    localtime_r(&tt, &lt);
#endif
    // tm counts years from 1900 and months from 0.
    return make_date_time({lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                           lt.tm_sec});
}

}  // namespace platform
