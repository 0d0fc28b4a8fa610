#pragma once
// The local date and time as one saveable number: days since 1899-12-30 00:00, with the time
// of day as the fraction.
#include <cstdint>
#include <optional>

namespace platform {

using date_time = double;

struct civil_time {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

date_time make_date_time(const civil_time& t);
civil_time split_date_time(date_time d);
int date_year(date_time d);
// Whole hours since the start of the date's year.
int date_hour_of_year(date_time d);

class clock {
public:
    // The fixed time, when set (tests and replays); otherwise the system's local time.
    std::optional<date_time> fixed;
    date_time now() const;
};

}  // namespace platform
