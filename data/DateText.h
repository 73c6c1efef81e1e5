#pragma once

#include <QString>
#include <cstdint>

// Dates as tables write them: ISO dates and date-times ("2026-12-30", "2026-12-30T14:05:00"),
// and the day, month and year forms of spreadsheets and R ("12/30/2026", "30/12/2026",
// "30.12.2026"). A date is kept as a number: seconds since 1970-01-01T00:00:00, no time zone.
namespace DateText {

enum Form : std::uint8_t { Iso = 1, MonthDayYear = 2, DayMonthYear = 4 };
constexpr std::uint8_t allForms = Iso | MonthDayYear | DayMonthYear;

// The forms the text [begin, end) fits as a real date, spaces around it left out; 0 for none.
// "01/02/2026" fits both day-and-month orders, "12/30/2026" only one.
std::uint8_t forms(const char* begin, const char* end);

// The text read in `form` as seconds since 1970; NaN when it does not fit.
double seconds(const char* begin, const char* end, Form form);

// Seconds since 1970 as an ISO date, "2026-12-30", with the time of day when it is not
// midnight ("2026-12-30 14:05", "2026-12-30 14:05:30").
QString text(double seconds);

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
long long daysFromCivil(long long year, unsigned month, unsigned day);
void civilFromDays(long long days, long long& year, unsigned& month, unsigned& day);

} // namespace DateText
