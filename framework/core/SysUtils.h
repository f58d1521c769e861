#pragma once
// Text, numbers and the exception classes everything else stands on.
// Text in memory is UTF-8 in std::string. Trimming, case and comparison are
// ASCII-only, whatever the locale, and numbers always use "." as the decimal
// separator.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "framework/core/CoreLayer.h"
#include "framework/core/EnumSet.h"

using String = std::string;

// ---------------------------------------------------------------------------
// Exceptions

class Exception : public std::exception {
public:
  explicit Exception(String message) : FMessage(std::move(message)) {}
  const String& Message() const { return FMessage; }
  void SetMessage(const String& value) { FMessage = value; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  String FMessage;
};

#define VORNAXIS_EXCEPTION(Name, Base) \
  class Name : public Base {           \
  public:                              \
    using Base::Base;                  \
  };

VORNAXIS_EXCEPTION(EAbort, Exception)
VORNAXIS_EXCEPTION(EConvertError, Exception)
VORNAXIS_EXCEPTION(EListError, Exception)
VORNAXIS_EXCEPTION(EStringListError, EListError)
VORNAXIS_EXCEPTION(EOutOfRange, Exception)
VORNAXIS_EXCEPTION(EInvalidOperation, Exception)
VORNAXIS_EXCEPTION(EArgumentException, Exception)
VORNAXIS_EXCEPTION(EInOutError, Exception)
VORNAXIS_EXCEPTION(EStreamError, Exception)
VORNAXIS_EXCEPTION(EFOpenError, EStreamError)
VORNAXIS_EXCEPTION(EFCreateError, EStreamError)
// Reading and writing components: EReadError also stands for a stream that
// ends early, EClassNotFound for a class name the registry does not know.
VORNAXIS_EXCEPTION(EFilerError, EStreamError)
VORNAXIS_EXCEPTION(EReadError, EFilerError)
VORNAXIS_EXCEPTION(EWriteError, EFilerError)
VORNAXIS_EXCEPTION(EClassNotFound, EFilerError)
VORNAXIS_EXCEPTION(EComponentError, Exception)
// A text form that cannot be parsed: "%s on line %d".
VORNAXIS_EXCEPTION(EParserError, EConvertError)
VORNAXIS_EXCEPTION(EIniFileException, Exception)
VORNAXIS_EXCEPTION(ERegistryException, Exception)
VORNAXIS_EXCEPTION(EThread, Exception)
VORNAXIS_EXCEPTION(EAssertionFailed, Exception)
// Memory faults: freeing what is still in use, running out of memory or of a
// system resource such as timers.
VORNAXIS_EXCEPTION(EHeapException, Exception)
VORNAXIS_EXCEPTION(EInvalidPointer, EHeapException)
VORNAXIS_EXCEPTION(EOutOfMemory, EHeapException)
VORNAXIS_EXCEPTION(EOutOfResources, EOutOfMemory)
// Integer arithmetic faults.
VORNAXIS_EXCEPTION(EIntError, Exception)
VORNAXIS_EXCEPTION(EDivByZero, EIntError)

// Raises EAbort, the silent exception that ends an operation without a message.
[[noreturn]] void Abort();

// ---------------------------------------------------------------------------
// Format arguments: what a Format specifier may consume.

class TVarRec {
public:
  TVarRec(int value) : FValue(static_cast<std::int64_t>(value)) {}
  TVarRec(long value) : FValue(static_cast<std::int64_t>(value)) {}
  TVarRec(long long value) : FValue(static_cast<std::int64_t>(value)) {}
  TVarRec(unsigned value) : FValue(static_cast<std::uint64_t>(value)) {}
  TVarRec(unsigned long value) : FValue(static_cast<std::uint64_t>(value)) {}
  TVarRec(unsigned long long value) : FValue(static_cast<std::uint64_t>(value)) {}
  TVarRec(double value) : FValue(value) {}
  TVarRec(char value) : FValue(String(1, value)) {}
  TVarRec(const char* value) : FValue(String(value ? value : "")) {}
  TVarRec(const String& value) : FValue(value) {}

  bool IsInteger() const;
  bool IsFloat() const { return std::holds_alternative<double>(FValue); }
  bool IsString() const { return std::holds_alternative<String>(FValue); }
  std::int64_t AsInt64() const;
  std::uint64_t AsUInt64() const;
  double AsFloat() const;
  const String& AsString() const;

private:
  std::variant<std::int64_t, std::uint64_t, double, String> FValue;
};

// The framework's Format: %s %d %u %x %X %e %f %g %n %m %% with optional
// "-" (left justify), width, ".precision" and "*" for either. For %d, %u and
// %x the precision is the minimum number of digits; for %f it is the number
// of decimals. A specifier that does not fit its argument raises
// EConvertError ("Format '%s' invalid or incompatible with argument").
String Format(const String& format, std::initializer_list<TVarRec> args);

// ---------------------------------------------------------------------------
// Text

// Removes every byte <= 0x20 at both ends (TrimLeft / TrimRight one end).
String Trim(const String& s);
// The same without a copy: a view into s.
std::string_view TrimView(std::string_view s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
String UpperCase(const String& s);
String LowerCase(const String& s);
// Negative, zero or positive; ASCII letters compared without case.
int CompareText(std::string_view a, std::string_view b);
int CompareStr(const String& a, const String& b);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(const String& prefix, const String& s);
bool EndsText(const String& suffix, const String& s);
// 1-based position of sub in s, 0 when absent (the framework's Pos).
int Pos(const String& sub, const String& s);
enum class TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TEnumSet<TReplaceFlag>;
inline constexpr TReplaceFlag rfReplaceAll = TReplaceFlag::rfReplaceAll;
inline constexpr TReplaceFlag rfIgnoreCase = TReplaceFlag::rfIgnoreCase;
// The first occurrence of from replaced, or every one with rfReplaceAll;
// compared without case with rfIgnoreCase.
String StringReplace(const String& s, const String& from, const String& to, TReplaceFlags flags);
String QuotedStr(const String& s);
// An ASCII letter or "_" followed by letters, digits and "_": a name a
// component may take.
bool IsValidIdent(const String& s);
String StringOfChar(char c, int count);

// ---------------------------------------------------------------------------
// Numbers

String IntToStr(std::int64_t value);
String IntToHex(std::uint64_t value, int digits);
// Decimal, or hexadecimal after "$", "0x" or "0X", with an optional sign and
// surrounding blanks. Anything else raises EConvertError
// ("'%s' is not a valid integer value").
int StrToInt(const String& s);
std::int64_t StrToInt64(const String& s);
int StrToIntDef(const String& s, int fallback);
std::int64_t StrToInt64Def(const String& s, std::int64_t fallback);
bool TryStrToInt(const String& s, int& value);
bool TryStrToInt64(const String& s, std::int64_t& value);

// Rounds to the nearest integer; a value exactly halfway goes to the even
// neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), as the framework's
// Round does.
std::int64_t Round(double value);

// Floats are written and read with "." whatever the locale.
String FloatToStr(double value);
// ffGeneral: the shorter of fixed and scientific with Precision significant
// digits (Digits: the fewest exponent digits). ffExponent: "-d.ddd...E+dddd"
// with Precision digits and at least Digits exponent digits (0 to 4).
// ffFixed: "-ddd.ddd" with Digits decimals, ffNumber the same with thousands
// separators, ffCurrency the same after "$"; a value with more than Precision
// digits before the point is written as ffGeneral. Decimal digits are
// rounded half away from zero, as Format rounds them.
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
String FloatToStrF(double value, TFloatFormat format, int precision, int digits);
double StrToFloat(const String& s);
double StrToFloatDef(const String& s, double fallback);
bool TryStrToFloat(const String& s, double& value);
// A pattern of "0" (digit), "#" (optional digit), "." (decimal point), ","
// (thousands separators), "E+00" / "E-00" (exponent) and quoted literals;
// ";" separates the patterns for positive, negative and zero values.
String FormatFloat(const String& pattern, double value);
bool StrToBool(const String& s);
String BoolToStr(bool value, bool useBoolStrs = false);

// ---------------------------------------------------------------------------
// The Windows version the framework answers as

// Code written for the Windows family branches on these; the framework
// answers as Windows XP (the NT family, version 5.1, build 2600, service pack
// 2), the system the components were made for, so those branches take their
// modern path.
inline constexpr int VER_PLATFORM_WIN32s = 0;
inline constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr int VER_PLATFORM_WIN32_NT = 2;
inline constexpr int Win32Platform = VER_PLATFORM_WIN32_NT;
inline constexpr int Win32MajorVersion = 5;
inline constexpr int Win32MinorVersion = 1;
inline constexpr int Win32BuildNumber = 2600;
inline constexpr const char* Win32CSDVersion = "Service Pack 2";
