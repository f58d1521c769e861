/*
 * Converts between calendar dates, times of day and the framework's day-count doubles, and from
 * there to Unix seconds, formatted text and packed DOS stamps. Encoding turns the date into whole
 * days with DaysFromCivil and adds the time as a fraction of a day. Decoding first rounds the
 * value to whole milliseconds with MillisecondsOf. DecodeDate then floors that to a day, and
 * DecodeTime takes what is left over. FormatDateTime, DateTimeToStr and the DOS conversions all
 * work through these two decoders, and the Unix conversions go through the C library's local time.
 */
#include "framework/core/DateUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double kMsPerDay = 86400000.0;

// Days from 1899-12-30 to a civil date (proleptic Gregorian).
long DaysFromCivil(int year, int month, int day) {
  // Counts years from March, so February ends the year and its leap day needs no special case.
  // Worked: 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306 and day of era
  // 135080. Those add up to 719468, which the offsets turn into 25569.
  year -= month <= 2;
  // Floors the era for negative years, because C++ division truncates toward zero; an era is 400
  // years, or 146097 days.
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yoe = year - era * 400;
  const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 25569 = days from 1899-12-30 to 1970-01-01
}

void CivilFromDays(long days, int& year, int& month, int& day) {
  // Inverse of DaysFromCivil: shifts the day number onto the same March-based count, then peels
  // off the era, the year of the era and the month. March-based months 10 and 11 are January and
  // February, which is why the year is raised by one when month <= 2.
  const long z = days - 25569 + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Rounds to the nearest millisecond, so a value that floating arithmetic leaves a hair below a
// boundary decodes to that boundary rather than one millisecond early.
long long MillisecondsOf(TDateTime value) { return std::llround(value * kMsPerDay); }

String Pad(int value, int width) {
  String text = std::to_string(value);
  // Pads with leading zeros up to the width; longer text is kept whole, so year 12345 under yyyy
  // stays five digits.
  return text.size() < static_cast<size_t>(width) ? String(width - text.size(), '0') + text : text;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) throw EConvertError("Invalid argument to date encode");
  return static_cast<TDateTime>(DaysFromCivil(year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour > 23 || minute > 59 || second > 59 || millisecond > 999 || hour < 0 || minute < 0 || second < 0 ||
      millisecond < 0)
    throw EConvertError("Invalid argument to time encode");
  // Worked: 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const long long ms = MillisecondsOf(value);
  long days = static_cast<long>(ms / 86400000);
  // Floors instead of truncating. For example, -0.25 is -21600000 ms, which truncates to day 0 but
  // belongs to day -1, 1899-12-29.
  if (ms < 0 && ms % 86400000 != 0) --days;
  CivilFromDays(days, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  long long ms = MillisecondsOf(value) % 86400000;
  // Keeps the time of day positive for negative values: -0.25 leaves -21600000, and adding a day
  // gives 64800000, which is 18:00:00.000 and matches the floored day from DecodeDate.
  if (ms < 0) ms += 86400000;
  millisecond = static_cast<int>(ms % 1000);
  second = static_cast<int>(ms / 1000 % 60);
  minute = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

TDateTime UnixToDateTime(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_sec can be 60 during a leap second, which EncodeTime rejects, so it is held at 59.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0);
}

std::time_t DateTimeToUnix(TDateTime value) {
  std::tm local{};
  int ms = 0;
  DecodeDate(value, local.tm_year, local.tm_mon, local.tm_mday);
  DecodeTime(value, local.tm_hour, local.tm_min, local.tm_sec, ms);
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  // The value -1 lets mktime decide whether daylight saving applies on that date. The fields above
  // were shifted to tm's conventions: years since 1900 and zero-based months.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Whole seconds go through the local conversion; the leftover milliseconds are then added as a
  // fraction of a day.
  return UnixToDateTime(static_cast<std::time_t>(ms / 1000)) + (ms % 1000) / kMsPerDay;
}

String FormatDateTime(const String& format, TDateTime value) {
  int year, month, day, hour, minute, second, ms;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  String out;
  size_t i = 0;
  auto take = [&](const char* token) {
    const size_t n = std::char_traits<char>::length(token);
    // Matches a specifier exactly or ignoring case, so YYYY and yyyy both work.
    if (format.compare(i, n, token) != 0 && UpperCase(format.substr(i, n)) != UpperCase(token)) return false;
    i += n;
    return true;
  };
  // Longer specifiers are tried before their prefixes, m always means month and n means minutes.
  // In yyy, yy matches first and the last y is copied as text.
  while (i < format.size()) {
    const char c = format[i];
    // A quoted run is copied without its quotes; an unclosed quote keeps the rest of the format as
    // text.
    if (c == '"' || c == '\'') {
      const size_t end = format.find(c, i + 1);
      out += format.substr(i + 1, (end == String::npos ? format.size() : end) - i - 1);
      i = end == String::npos ? format.size() : end + 1;
    } else if (take("yyyy")) out += Pad(year, 4);
    else if (take("yy")) out += Pad(year % 100, 2);
    else if (take("mm")) out += Pad(month, 2);
    else if (take("m")) out += std::to_string(month);
    else if (take("dd")) out += Pad(day, 2);
    else if (take("d")) out += std::to_string(day);
    else if (take("hh")) out += Pad(hour, 2);
    else if (take("h")) out += std::to_string(hour);
    else if (take("nn")) out += Pad(minute, 2);
    else if (take("n")) out += std::to_string(minute);
    else if (take("ss")) out += Pad(second, 2);
    else if (take("s")) out += std::to_string(second);
    else if (take("zzz")) out += Pad(ms, 3);
    else {
      // Any other character is copied as it stands, including a lone z or zz.
      out += c;
      ++i;
    }
  }
  return out;
}

String DateTimeToStr(TDateTime value) { return FormatDateTime("dd.mm.yyyy hh:nn:ss", value); }

std::uint32_t DateTimeToDosDateTime(TDateTime value) {
  int year, month, day, hour, minute, second, ms;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  if (year < 1980) return (1 << 21) | (1 << 16);  // the earliest DOS date, 1980-01-01
  // The date holds the year since 1980 in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4.
  // The time holds the hour in bits 11 to 15, the minute in 5 to 10 and the halved seconds in 0 to
  // 4. Worked: 2000-06-15 10:30:44 packs to date 10447 and time 21462.
  const std::uint32_t date = ((year - 1980) << 9) | (month << 5) | day;
  const std::uint32_t time = (hour << 11) | (minute << 5) | (second / 2);
  return (date << 16) | time;
}

TDateTime DosDateTimeToDateTime(std::uint32_t dos) {
  // Clamps each field before encoding, so a zero or damaged stamp decodes instead of raising. Day
  // 0 becomes 1, month 0 becomes 1 and months 13 to 15 become 12, and a seconds field of 30 or 31
  // (60 or 62 seconds) becomes 59.
  const int day = std::max<int>((dos >> 16) & 0x1F, 1);
  const int month = std::clamp<int>((dos >> 21) & 0x0F, 1, 12);
  const int year = static_cast<int>((dos >> 25) & 0x7F) + 1980;
  const int hour = std::min<int>((dos >> 11) & 0x1F, 23);
  const int minute = std::min<int>((dos >> 5) & 0x3F, 59);
  const int second = std::min<int>((dos & 0x1F) * 2, 59);
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}
