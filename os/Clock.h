// The wall clock as the machine's time zone shows it.
#pragma once

#include <ctime>

// The calendar time of `t` in the local time zone.
std::tm LocalCalendarTime(std::time_t t);
