#pragma once
// Dates and times as the framework keeps them: days since 30 December 1899,
// the fraction of the day being the time, in local time.

#include <cstdint>
#include <ctime>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

using TDateTime = double;

TDateTime Now();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
// "dd.mm.yyyy hh:nn:ss", one fixed form whatever the locale.
String DateTimeToStr(TDateTime value);
// Specifiers yyyy yy mm m dd d hh h nn n ss s zzz; text in quotes is kept.
String FormatDateTime(const String& format, TDateTime value);

// Seconds since 1970 (UTC) to and from local TDateTime.
TDateTime UnixToDateTime(std::time_t seconds);
std::time_t DateTimeToUnix(TDateTime value);
// The packed DOS date and time of zip archives (local time, 2-second steps):
// date in the high 16 bits, time in the low 16 bits.
std::uint32_t DateTimeToDosDateTime(TDateTime value);
TDateTime DosDateTimeToDateTime(std::uint32_t dos);
