/*
 * Implements the framework's text and number helpers: printf-like Format over TVarRec arguments,
 * ASCII trimming, case and comparison, integer and float parsing, and float-to-text conversion.
 * Most float output starts from FloatToDecimal, which reads 15 significant digits and rounds half
 * away from zero. FixedToStr, ScientificToStr and GeneralToStr turn those digits into fixed,
 * exponent and shortest forms. Format, FloatToStr, FloatToStrF and FormatFloat pick among those
 * forms. Failed parses return false in the Try forms, give the fallback in the Def forms, and
 * otherwise throw EConvertError.
 */
#include "framework/core/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

void Abort() { throw EAbort("Operation aborted"); }

// ---------------------------------------------------------------------------
// TVarRec

bool TVarRec::IsInteger() const {
  // Signed and unsigned 64-bit values both count as integers; doubles and strings do not.
  return std::holds_alternative<std::int64_t>(FValue) || std::holds_alternative<std::uint64_t>(FValue);
}

std::int64_t TVarRec::AsInt64() const {
  // An unsigned value beyond the int64 range comes back negative, so 18446744073709551615 reads as
  // -1; a double or string throws std::bad_variant_access from the final std::get.
  if (auto value = std::get_if<std::int64_t>(&FValue)) return *value;
  return static_cast<std::int64_t>(std::get<std::uint64_t>(FValue));
}

std::uint64_t TVarRec::AsUInt64() const {
  // A negative int64 becomes its two's-complement pattern, so -1 reads as 18446744073709551615;
  // this is why Format("%x", {-1}) prints FFFFFFFFFFFFFFFF.
  if (auto value = std::get_if<std::uint64_t>(&FValue)) return *value;
  return static_cast<std::uint64_t>(std::get<std::int64_t>(FValue));
}

double TVarRec::AsFloat() const {
  // Integers widen to double; only a string reaches the final std::get and throws.
  if (auto value = std::get_if<double>(&FValue)) return *value;
  if (auto value = std::get_if<std::int64_t>(&FValue)) return static_cast<double>(*value);
  return static_cast<double>(std::get<std::uint64_t>(FValue));
}

// Throws std::bad_variant_access for non-strings, so FormatOne checks IsString before calling it.
const String& TVarRec::AsString() const { return std::get<String>(FValue); }

// ---------------------------------------------------------------------------
// Format

namespace {

// Width and precision stay -1 when the format gives none; type holds the lowercased directive
// letter.
struct FormatDirective {
  bool leftJustify = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

String NotFinite(double value) { return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"); }

// A double's decimal digits as the framework takes them: 15 significant
// digits, then rounded half away from zero to at most Precision significant
// digits and Decimals decimals. The value is 0.Digits x 10^Point; trailing
// zeros are dropped, and a value that rounds to zero has no digits.
struct TDecimal {
  String Digits;
  // Example: 123.45 gives Digits "12345" with Point 3, and 0.05 gives Digits "5" with Point -1.
  int Point = 0;
};

// Example 2.345, precision 15, decimals 2: to_chars gives "2.34500000000000e+00", so digits
// "234500000000000" and point 1. keep = min(15, 15, 1+2) = 3, and the dropped '5' rounds "234" up
// to "235". Reading only 15 digits hides the binary error that would otherwise print 2.34.
TDecimal FloatToDecimal(double value, int precision, int decimals) {
  TDecimal decimal;
  if (value == 0) return decimal;
  char buffer[64];
  // The sign is dropped here; each caller adds its own minus. Precision 14 after the point yields
  // 15 significant digits.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
  const String text(buffer, result.ptr);
  const auto e = text.find('e');
  String digits = text.substr(0, 1) + text.substr(2, e - 2);
  // The exponent counts from d.ddd, while Point counts from 0.ddd, so it is one higher.
  int point = std::stoi(text.substr(e + 1)) + 1;
  // keep limits the result to precision significant digits and to decimals places after the point.
  // Example 0.006 with 2 decimals: point is -2, so keep is 0.
  const int keep = std::min({precision, static_cast<int>(digits.size()), point + decimals});
  // A negative keep means the first digit lies two or more places past the last kept decimal, so
  // the value rounds to zero: 0.0009 with 2 decimals gives no digits.
  if (keep < 0) return decimal;
  // Only the first dropped digit decides, which rounds half away from zero on the 15-digit form.
  const bool roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    // The carry turns trailing 9s into 0s. Example 9.996 with 2 decimals: "999" becomes "000", a
    // "1" is prepended and Point rises to 2, which reads as 10. When keep is 0, 0.006 likewise
    // becomes "1" at Point -1, which reads as 0.01.
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(0, "1");
      ++point;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // Trailing zeros are dropped before the emptiness check, so a result that rounded to all zeros
  // is reported as zero with Point 0.
  if (!digits.empty()) decimal = {digits, point};
  return decimal;
}

// Fixed notation rounded as the framework rounds (FloatToDecimal).
String FixedToStr(double value, int decimals, int precision = 15) {
  if (!std::isfinite(value)) return NotFinite(value);
  // Zero and values of 1e15 or more bypass the 15-digit rounding: to_chars prints the binary value
  // itself with decimals places.
  if (value == 0 || std::fabs(value) >= 1e15) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return String(buffer, result.ptr);
  }
  const TDecimal decimal = FloatToDecimal(value, precision, decimals);
  // The digit at position i counts from the first digit before the point.
  auto digitAt = [&](int i) {
    // i is relative to the point: -1 is the units digit and 0 the first decimal. Positions outside
    // the stored digits read as '0'. Example 0.05 with 2 decimals: Digits "5" at Point -1 gives
    // "0", ".", "0", "5".
    const int index = i + decimal.Point;
    return index >= 0 && index < static_cast<int>(decimal.Digits.size()) ? decimal.Digits[index] : '0';
  };
  String fixed;
  // At least one integer digit is written, a '0' when Point is zero or below.
  for (int i = -std::max(decimal.Point, 1); i < 0; ++i) fixed += digitAt(i);
  if (decimals > 0) fixed += '.';
  for (int i = 0; i < decimals; ++i) fixed += digitAt(i);
  // The minus appears only when a digit survived rounding, so -0.001 with 2 decimals prints
  // "0.00".
  return (value < 0 && !decimal.Digits.empty() ? "-" : "") + fixed;
}

// "E", the exponent's sign (always, or only when negative) and at least
// minDigits digits.
String ExponentText(int exponent, bool alwaysSigned, int minDigits) {
  String digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return "E" + String(exponent < 0 ? "-" : (alwaysSigned ? "+" : "")) + digits;
}

// "-d.ddd" of precision digits and the exponent; Format's %e writes at least
// three exponent digits: 1.5E+003.
String ScientificToStr(double value, int precision, int exponentDigits = 3) {
  if (!std::isfinite(value)) return NotFinite(value);
  // Decimals is half of INT_MAX so that point + decimals cannot overflow and only precision limits
  // the rounding.
  TDecimal decimal = FloatToDecimal(value, precision, std::numeric_limits<int>::max() / 2);
  // Zero prints with exponent 0. Example 1500 at precision 4: Digits "15", Point 4, padded to
  // "1500", gives "1.500E+003".
  if (decimal.Digits.empty()) decimal = {"0", 1};
  String digits = decimal.Digits;
  digits.append(std::max(precision - static_cast<int>(digits.size()), 0), '0');
  // With precision 1 the mantissa is a single digit and has no point.
  const String mantissa = digits.substr(0, 1) + (precision > 1 ? "." + digits.substr(1) : "");
  return (value < 0 ? "-" : "") + mantissa + ExponentText(decimal.Point - 1, true, exponentDigits);
}

// The shorter form: fixed unless the value has more than precision digits
// before the point or its first digit lies beyond the fourth decimal.
String GeneralToStr(double value, int precision, int exponentDigits = 0) {
  if (!std::isfinite(value)) return NotFinite(value);
  const TDecimal decimal = FloatToDecimal(value, precision, std::numeric_limits<int>::max() / 2);
  if (decimal.Digits.empty()) return "0";
  const String sign = value < 0 ? "-" : "";
  const String& digits = decimal.Digits;
  // Example: 0.0001 has Point -3 and stays fixed as "0.0001", while 0.00001 has Point -4 and
  // becomes "1E-5". At precision 15, 1e15 has Point 16 and becomes "1E15".
  if (decimal.Point > precision || decimal.Point < -3) {
    const String mantissa = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "");
    return sign + mantissa + ExponentText(decimal.Point - 1, false, exponentDigits);
  }
  // Leading zeros after the point number -Point: Point -2 with Digits "5" gives "0.005".
  if (decimal.Point <= 0) return sign + "0." + String(-decimal.Point, '0') + digits;
  const int point = decimal.Point;
  String integer = digits.substr(0, std::min<size_t>(point, digits.size()));
  // Zeros fill the integer part out to Point: 1200 has Digits "12" at Point 4.
  integer.append(point - integer.size(), '0');
  return sign + integer + (static_cast<int>(digits.size()) > point ? "." + digits.substr(point) : "");
}

String WithThousands(const String& digits) {
  String result;
  const int count = static_cast<int>(digits.size());
  for (int i = 0; i < count; ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: "1234567"
    // becomes "1,234,567".
    if (i > 0 && (count - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

// ffFixed, ffNumber or ffCurrency text of a value.
String FixedNumber(double value, TFloatFormat format, int decimals, int precision) {
  if (format == TFloatFormat::ffFixed) return FixedToStr(value, decimals, precision);
  // The absolute value is formatted so the minus can precede the grouped digits.
  const String fixed = FixedToStr(std::fabs(value), decimals, precision);
  const auto dot = fixed.find('.');
  // A value that printed only zeros gets no minus.
  const bool negative = value < 0 && fixed.find_first_not_of("0.") != String::npos;
  const String text = (negative ? "-" : "") + WithThousands(fixed.substr(0, dot)) +
                      (dot == String::npos ? "" : fixed.substr(dot));
  // "$" goes in front of everything, the sign included, so -5 gives "$-5.00".
  return format == TFloatFormat::ffCurrency ? "$" + text : text;
}

String PadDigits(String digits, int precision) {
  // Precision acts as a minimum digit count, padded with leading zeros; -1 never pads.
  if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
  return digits;
}

[[noreturn]] void InvalidFormat(const String& format) {
  throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

String FormatOne(const String& format, const FormatDirective& directive, const TVarRec& arg) {
  switch (directive.type) {
    case 'd': {
      if (!arg.IsInteger()) InvalidFormat(format);
      const std::int64_t value = arg.AsInt64();
      // Negating through uint64 keeps INT64_MIN from overflowing.
      String digits = std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
      return (value < 0 ? "-" : "") + PadDigits(digits, directive.precision);
    }
    case 'u':
      if (!arg.IsInteger()) InvalidFormat(format);
      return PadDigits(std::to_string(arg.AsUInt64()), directive.precision);
    case 'x': {
      if (!arg.IsInteger()) InvalidFormat(format);
      char buffer[32];
      // Negative integers print as their 64-bit two's complement (see AsUInt64).
      auto result = std::to_chars(buffer, buffer + sizeof buffer, arg.AsUInt64(), 16);
      return PadDigits(UpperCase(String(buffer, result.ptr)), directive.precision);
    }
    case 's':
      if (arg.IsString()) {
        const String& text = arg.AsString();
        // Precision truncates a string argument rather than padding it.
        return directive.precision >= 0 ? text.substr(0, directive.precision) : text;
      }
      // InvalidFormat never returns, so control cannot fall into the float cases.
      InvalidFormat(format);
    case 'f':
    case 'e':
    case 'g':
    case 'n':
    case 'm': {
      // Integer arguments are accepted here and widened by AsFloat.
      if (arg.IsString()) InvalidFormat(format);
      const double value = arg.AsFloat();
      // %e and %g default to 15 significant digits; %f, %n and %m default to 2 decimals.
      if (directive.type == 'e') return ScientificToStr(value, directive.precision < 0 ? 15 : directive.precision);
      if (directive.type == 'g') return GeneralToStr(value, directive.precision < 0 ? 15 : directive.precision);
      const TFloatFormat kind = directive.type == 'f'   ? TFloatFormat::ffFixed
                                : directive.type == 'n' ? TFloatFormat::ffNumber
                                                        : TFloatFormat::ffCurrency;
      return FixedNumber(value, kind, directive.precision < 0 ? 2 : directive.precision, 15);
    }
  }
  // Any other directive letter is rejected.
  InvalidFormat(format);
}

int ReadNumber(const String& format, size_t& i, const TVarRec* args, size_t count, size_t& argIndex) {
  // "*" takes the width or precision from the next argument, which must be an integer. Example:
  // Format("%*d", {5, 42}) gives "   42".
  if (i < format.size() && format[i] == '*') {
    ++i;
    if (argIndex >= count || !args[argIndex].IsInteger()) InvalidFormat(format);
    return static_cast<int>(args[argIndex++].AsInt64());
  }
  // Returns -1 when no digits follow, which callers read as unset.
  int value = -1;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    value = (value < 0 ? 0 : value * 10) + (format[i] - '0');
    ++i;
  }
  return value;
}

}  // namespace

String Format(const String& format, std::initializer_list<TVarRec> args) {
  const TVarRec* argv = args.begin();
  const size_t argc = args.size();
  size_t argIndex = 0;
  String result;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      result += format[i];
      continue;
    }
    // A lone '%' at the end of the format throws.
    if (++i >= format.size()) InvalidFormat(format);
    if (format[i] == '%') {
      result += '%';
      continue;
    }
    FormatDirective directive;
    // An explicit index "%1:s" picks the argument.
    size_t look = i;
    while (look < format.size() && format[look] >= '0' && format[look] <= '9') ++look;
    // The index sets argIndex, and later directives continue from the one after it. Example:
    // Format("%1:s %0:s %s", {"a", "b"}) gives "b a b".
    if (look < format.size() && format[look] == ':' && look > i) {
      argIndex = std::stoul(format.substr(i, look - i));
      i = look + 1;
    }
    if (i < format.size() && format[i] == '-') {
      directive.leftJustify = true;
      ++i;
    }
    directive.width = ReadNumber(format, i, argv, argc, argIndex);
    if (i < format.size() && format[i] == '.') {
      ++i;
      // "%.d" and a negative "*" precision both become precision 0.
      directive.precision = std::max(ReadNumber(format, i, argv, argc, argIndex), 0);
    }
    if (i >= format.size()) InvalidFormat(format);
    // Lowercasing makes "%D" act like "%d".
    directive.type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    // Too few arguments throws rather than reading past the list.
    if (argIndex >= argc) InvalidFormat(format);
    String text = FormatOne(format, directive, argv[argIndex++]);
    // Width pads with spaces, on the right for "-" and otherwise on the left; longer text is never
    // cut.
    if (directive.width > static_cast<int>(text.size())) {
      const String padding(directive.width - text.size(), ' ');
      text = directive.leftJustify ? text + padding : padding + text;
    }
    result += text;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Text

namespace {
// Every byte up to 0x20 counts as blank, control characters included; bytes of 0x80 and above do
// not, because of the unsigned cast.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
// Only ASCII letters change case; other bytes pass through.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
}  // namespace

String TrimLeft(const String& s) {
  size_t first = 0;
  while (first < s.size() && IsBlank(s[first])) ++first;
  return s.substr(first);
}

String TrimRight(const String& s) {
  size_t last = s.size();
  while (last > 0 && IsBlank(s[last - 1])) --last;
  return s.substr(0, last);
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

String Trim(const String& s) { return String(TrimView(s)); }

String UpperCase(const String& s) {
  String result = s;
  std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
  return result;
}

String LowerCase(const String& s) {
  String result = s;
  std::transform(result.begin(), result.end(), result.begin(), AsciiLower);
  return result;
}

// Returns the first difference of uppercased bytes, not -1/0/1: "abc" against "ABD" gives -1. When
// one string is a prefix of the other, the length difference decides.
int CompareText(std::string_view a, std::string_view b) {
  const size_t count = std::min(a.size(), b.size());
  for (size_t i = 0; i < count; ++i) {
    const int diff = static_cast<unsigned char>(AsciiUpper(a[i])) - static_cast<unsigned char>(AsciiUpper(b[i]));
    if (diff != 0) return diff;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int CompareStr(const String& a, const String& b) {
  const int result = a.compare(b);
  // Unlike CompareText, the byte comparison is case-sensitive and the result is reduced to -1, 0
  // or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The size test short-circuits before the byte loop.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool StartsText(const String& prefix, const String& s) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsText(const String& suffix, const String& s) {
  return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

int Pos(const String& sub, const String& s) {
  // Positions are 1-based; 0 means not found, and an empty sub is never found.
  if (sub.empty()) return 0;
  const auto at = s.find(sub);
  return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

String StringReplace(const String& s, const String& from, const String& to, TReplaceFlags flags) {
  if (from.empty()) return s;
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  // Uppercasing keeps lengths, so positions found in haystack index s directly, and the original
  // text is what gets copied.
  const String haystack = ignoreCase ? UpperCase(s) : s;
  const String needle = ignoreCase ? UpperCase(from) : from;
  String result;
  size_t start = 0;
  for (size_t at = haystack.find(needle); at != String::npos; at = haystack.find(needle, start)) {
    result.append(s, start, at - start);
    result += to;
    // The search resumes after the replaced text, so matches never overlap: replacing every "aa"
    // in "aaa" with "b" gives "ba".
    start = at + from.size();
    if (!flags.Contains(rfReplaceAll)) break;
  }
  result.append(s, start, String::npos);
  return result;
}

// Inner quotes are doubled: it's becomes 'it''s'.
String QuotedStr(const String& s) { return "'" + StringReplace(s, "'", "''", {rfReplaceAll}) + "'"; }

bool IsValidIdent(const String& s) {
  const auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  // ASCII letters and '_' may start an identifier; digits may only follow.
  if (s.empty() || !isAlpha(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return isAlpha(c) || (c >= '0' && c <= '9'); });
}

// A negative count gives an empty string.
String StringOfChar(char c, int count) { return String(std::max(count, 0), c); }

// ---------------------------------------------------------------------------
// Numbers

String IntToStr(std::int64_t value) { return std::to_string(value); }

// digits is the minimum width, zero-padded: IntToHex(255, 4) gives "00FF".
String IntToHex(std::uint64_t value, int digits) { return Format("%.*x", {digits, value}); }

bool TryStrToInt64(const String& s, std::int64_t& value) {
  const String text = Trim(s);
  size_t i = 0;
  bool negative = false;
  // One sign may come first, then "$" or "0x" for hexadecimal.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with nothing after it fails.
  if (i >= text.size()) return false;
  std::uint64_t magnitude = 0;
  // from_chars into an unsigned type refuses a further sign, so "--5" fails. Magnitudes above
  // 2^64-1 report out of range, and trailing characters fail the end check.
  auto result = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  // Only decimal text is range-checked. Hex keeps all 64 bits and wraps on negation:
  // "$FFFFFFFFFFFFFFFF" and "-$1" both give -1.
  if (base == 10) {
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > limit) return false;
  }
  // Negating in unsigned arithmetic lets "-9223372036854775808" fit.
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool TryStrToInt(const String& s, int& value) {
  std::int64_t wide = 0;
  if (!TryStrToInt64(s, wide)) return false;
  // Hexadecimal values up to $FFFFFFFF wrap as the framework's 32-bit integers do.
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::uint32_t>::max()) return false;
  // Decimal text above INT32_MAX fails; only text that holds "$", "x" or "X" may use the unsigned
  // range.
  if (wide > std::numeric_limits<std::int32_t>::max() && Trim(s).find_first_of("$xX") == String::npos) return false;
  // Wraps through uint32, so "$FFFFFFFF" gives -1.
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
  return true;
}

namespace {
[[noreturn]] void NotAnInteger(const String& s) { throw EConvertError("'" + s + "' is not a valid integer value"); }
}  // namespace

int StrToInt(const String& s) {
  int value = 0;
  if (!TryStrToInt(s, value)) NotAnInteger(s);
  return value;
}

std::int64_t StrToInt64(const String& s) {
  std::int64_t value = 0;
  if (!TryStrToInt64(s, value)) NotAnInteger(s);
  return value;
}

int StrToIntDef(const String& s, int fallback) {
  int value = 0;
  return TryStrToInt(s, value) ? value : fallback;
}

std::int64_t StrToInt64Def(const String& s, std::int64_t fallback) {
  std::int64_t value = 0;
  return TryStrToInt64(s, value) ? value : fallback;
}

std::int64_t Round(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Other
  // fractions round to the nearest integer.
  const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0);
  return static_cast<std::int64_t>(up ? below + 1 : below);
}

String FloatToStr(double value) { return GeneralToStr(value, 15); }

String FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  // Precision is clamped to 1..15 significant digits. For ffGeneral and ffExponent, digits is the
  // minimum number of exponent digits (0..4).
  precision = std::clamp(precision, 1, 15);
  switch (format) {
    case TFloatFormat::ffGeneral: return GeneralToStr(value, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffExponent: return ScientificToStr(value, precision, std::clamp(digits, 0, 4));
    default: break;
  }
  const int decimals = std::clamp(digits, 0, 18);
  // A value with more integer digits than precision falls back to the general form.
  // FloatToStrF(123456, ffFixed, 3, 2) keeps "123" at Point 6 > 3 and gives "1.23E5".
  if (!std::isfinite(value) || FloatToDecimal(value, precision, decimals).Point > precision)
    return GeneralToStr(value, precision);
  return FixedNumber(value, format, decimals, precision);
}

bool TryStrToFloat(const String& s, double& value) {
  const String text = Trim(s);
  if (text.empty()) return false;
  // from_chars rejects a leading '+', so it is skipped. '.' is the decimal point whatever the
  // locale, and thousand separators fail.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  auto result = std::from_chars(first, text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

double StrToFloat(const String& s) {
  double value = 0;
  if (!TryStrToFloat(s, value)) throw EConvertError("'" + s + "' is not a valid floating point value");
  return value;
}

double StrToFloatDef(const String& s, double fallback) {
  double value = 0;
  return TryStrToFloat(s, value) ? value : fallback;
}

bool StrToBool(const String& s) {
  // "true" and "false" match without case after trimming. Any other number counts, nonzero as true
  // ("0.0" is false); "yes" throws.
  if (SameText(Trim(s), "true")) return true;
  if (SameText(Trim(s), "false")) return false;
  double number = 0;
  if (TryStrToFloat(s, number)) return number != 0;
  throw EConvertError("'" + s + "' is not a valid boolean value");
}

String BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? "True" : "False";
  // The numeric form writes true as "-1".
  return value ? "-1" : "0";
}

// ---------------------------------------------------------------------------
// FormatFloat

namespace {

struct FloatPattern {
  String prefix, suffix;       // literal text around the number
  int minInteger = 0;          // "0" before the point
  int minDecimals = 0;         // "0" after the point
  int maxDecimals = 0;         // "0" and "#" after the point
  // Set by a ',' anywhere in the number part.
  bool thousands = false;
  bool scientific = false;
  bool exponentSign = false;   // "E+" writes the sign of positive exponents
  // Minimum exponent digits, counted from the '0's after E+ or E-.
  int exponentDigits = 0;
};

// Example "#,##0.00": thousands on, minInteger 1, minDecimals 2, maxDecimals 2. Text before the
// first digit or point becomes prefix, and text after becomes suffix. Once anything else
// interrupts the number, later '0', '#', '.' and ',' are kept as literal suffix text.
FloatPattern ParsePattern(const String& pattern) {
  FloatPattern parsed;
  bool inNumber = false, afterNumber = false, afterPoint = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"' || c == '\'') {
      const size_t end = pattern.find(c, i + 1);
      // An unterminated quote takes the rest of the pattern as literal text.
      const String literal = pattern.substr(i + 1, (end == String::npos ? pattern.size() : end) - i - 1);
      (inNumber || afterNumber ? parsed.suffix : parsed.prefix) += literal;
      if (inNumber) afterNumber = true;
      i = end == String::npos ? pattern.size() : end;
    } else if ((c == '0' || c == '#') && !afterNumber) {
      inNumber = true;
      if (afterPoint) {
        ++parsed.maxDecimals;
        // A '0' after the point makes every decimal before it required: "0.#0" has minDecimals 2.
        if (c == '0') parsed.minDecimals = parsed.maxDecimals;
      } else if (c == '0') {
        ++parsed.minInteger;
      }
    } else if (c == '.' && !afterNumber) {
      inNumber = true;
      afterPoint = true;
    } else if (c == ',' && !afterNumber) {
      parsed.thousands = true;
    } else if ((c == 'E' || c == 'e') && inNumber && i + 1 < pattern.size() &&
               (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
      parsed.scientific = true;
      parsed.exponentSign = pattern[i + 1] == '+';
      i += 2;
      while (i < pattern.size() && pattern[i] == '0') {
        ++parsed.exponentDigits;
        ++i;
      }
      // Steps back one place so the loop's ++i lands on the first character after the exponent
      // digits.
      --i;
      afterNumber = true;
    } else {
      (inNumber || afterNumber ? parsed.suffix : parsed.prefix) += c;
      // Any other character is literal. In "$#,##0.00 USD", '$' is prefix and " USD" is suffix.
      if (inNumber) afterNumber = true;
    }
  }
  return parsed;
}

String FormatWithPattern(const FloatPattern& pattern, double magnitude) {
  int exponent = 0;
  if (pattern.scientific && magnitude != 0) {
    const int integerDigits = std::max(pattern.minInteger, 1);
    // The exponent leaves integerDigits digits before the point. "0.00E+00" with 1234.5 gives
    // exponent 3, magnitude 1.2345, and "1.23E+03".
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (integerDigits - 1);
    magnitude /= std::pow(10.0, exponent);
  }
  String fixed = FixedToStr(magnitude, pattern.maxDecimals);
  const auto dot = fixed.find('.');
  String integer = fixed.substr(0, dot);
  String decimals = dot == String::npos ? "" : fixed.substr(dot + 1);
  while (static_cast<int>(decimals.size()) > pattern.minDecimals && decimals.back() == '0') decimals.pop_back();
  // Trailing zeros are dropped down to minDecimals. A lone "0" integer is dropped when the pattern
  // requires none, so "#.##" formats 0.5 as ".5".
  if (integer == "0" && pattern.minInteger == 0) integer.clear();
  if (static_cast<int>(integer.size()) < pattern.minInteger) integer.insert(0, pattern.minInteger - integer.size(), '0');
  if (pattern.thousands) integer = WithThousands(integer);
  String text = integer + (decimals.empty() ? "" : "." + decimals);
  if (pattern.scientific) {
    String digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < pattern.exponentDigits) digits.insert(0, pattern.exponentDigits - digits.size(), '0');
    text += "E" + String(exponent < 0 ? "-" : (pattern.exponentSign ? "+" : "")) + digits;
  }
  // A pattern that printed nothing, such as "#" with 0, still gives "0".
  return text.empty() ? "0" : text;
}

// ';' splits sections only outside quotes. The quotes stay in the section text so ParsePattern
// still sees the literals: "0.00;(0.00);'zero'" has three sections.
std::vector<String> SplitSections(const String& pattern) {
  std::vector<String> sections(1);
  char quote = 0;
  for (char c : pattern) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

}  // namespace

String FormatFloat(const String& pattern, double value) {
  if (pattern.empty()) return FloatToStr(value);
  const std::vector<String> sections = SplitSections(pattern);
  // The zero section applies only to a value equal to 0, and only when that section is not empty.
  if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    const FloatPattern zero = ParsePattern(sections[2]);
    return zero.prefix + FormatWithPattern(zero, 0) + zero.suffix;
  }
  // The negative section formats -value and adds no minus of its own. An empty second section, as
  // in "0.00;;", falls through to the first section.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    const FloatPattern negative = ParsePattern(sections[1]);
    return negative.prefix + FormatWithPattern(negative, -value) + negative.suffix;
  }
  const FloatPattern positive = ParsePattern(sections[0]);
  const String number = FormatWithPattern(positive, std::fabs(value));
  // The minus needs a digit 1-9 in the output, so -0.001 with "0.00" prints "0.00". The minus goes
  // before the prefix, giving "-$5.00".
  const bool showsSign = value < 0 && number.find_first_not_of("0.,E+-") != String::npos;
  return (showsSign ? "-" : "") + positive.prefix + number + positive.suffix;
}
