/*
 * Answers system questions for the system-information components from Linux and Qt sources: uname,
 * the passwd database, /proc memory figures, sysconf, the C time-zone globals, QLocale and the x86
 * CPUID instruction. Each public function asks again on every call and falls back to an empty
 * text, 0 or a fixed default when its source fails. Locale items are the one shared state: values
 * set through SetLocaleItem sit in a process-wide map behind localeLock and are checked before the
 * system locale. TNamedLock holds an exclusive flock on a per-user file for as long as its
 * descriptor stays open.
 */
#include "framework/core/SystemInfo.h"

#include <QLocale>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <sstream>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define VORNAXIS_HAS_CPUID 1
#endif

#include "framework/core/FileSystem.h"
#include "framework/core/Streams.h"
#include "framework/core/internal/QtBridge.h"

namespace {

// Reads the decimal digits starting at at and leaves at on the first non-digit. For "6.1.12-arch"
// with at 0 it returns 6 and leaves at on the ".". It returns 0 when no digit is there.
int LeadingNumber(const String& text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
  return value;
}

// One "Name:   1234 kB" figure of a /proc file, in bytes; 0 when absent.
std::uint64_t ProcFigure(const char* file, const String& name) {
  TFileContents contents;
  ReadFileContents(file, contents, ReadBound::SystemFile);
  std::istringstream in(contents.Bytes);
  String line;
  while (std::getline(in, line)) {
    // The name must be followed at once by ":", so "MemTotal:  16384 kB" matches "MemTotal" and
    // gives 16384 * 1024 = 16777216 bytes.
    if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    std::uint64_t kilobytes = 0;
    // The extraction skips the blanks, and a field that is not a number leaves kilobytes at 0.
    fields >> kilobytes;
    return kilobytes * 1024;
  }
  return 0;
}

// The user part of the address space when the process has no limit: 128 TiB
// on x86-64 and the usual 64-bit layouts, 3 GiB on 32-bit systems.
std::uint64_t AddressSpaceSize() {
  rlimit limit{};
  // Only the soft limit counts; an unlimited one falls through to the fixed layout sizes.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return sizeof(void*) == 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{3} << 30);
}

// The first character of a format that is neither a letter nor a blank.
String FirstSeparator(const QString& format) {
  for (const QChar c : format)
    if (!c.isLetter() && !c.isSpace() && c != '\'') return FromQString(QString(c));
  return {};
}

String LocaleAnswer(int item) {
  // Built from the system locale on every call, so later changes to the system locale show up.
  const QLocale locale = QLocale::system();
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  switch (item) {
    case 0x0D: return locale.measurementSystem() == QLocale::ImperialUSSystem ? "1" : "0";
    case 0x0E: return FromQString(locale.decimalPoint());
    case 0x0F:
    case 0x17: return FromQString(locale.groupSeparator());
    case 0x12: return "1";
    case 0x14: return FromQString(locale.currencySymbol());
    case 0x1D: return FirstSeparator(shortDate);
    case 0x1E: return FirstSeparator(shortTime);
    case 0x1F: return FromQString(shortDate);
    case 0x20: return FromQString(locale.dateFormat(QLocale::LongFormat));
    // A short time format with an "a" or "A" (AM/PM) marker answers "0"; one without it answers
    // "1".
    case 0x23: return shortTime.contains("a", Qt::CaseInsensitive) ? "0" : "1";
    case 0x28: return FromQString(locale.amText());
    case 0x29: return FromQString(locale.pmText());
    case 0x50: return FromQString(locale.positiveSign());
    case 0x51: return FromQString(locale.negativeSign());
    case 0x1003: return FromQString(shortTime);
    case 0x1009: return "1";
    // Qt numbers Monday 1 through Sunday 7, so Monday gives "0" and Sunday "6".
    case 0x100C: return IntToStr(static_cast<int>(locale.firstDayOfWeek()) - 1);
    default: return {};
  }
}

std::mutex localeLock;
// The overrides live for the whole process; every access goes through localeLock.
std::map<int, String>& LocaleOverrides() {
  static std::map<int, String> overrides;
  return overrides;
}

String LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // XDG_RUNTIME_DIR is per user, so locks of the same name made by different users stay apart
  // there.
  return runtime && *runtime ? String(runtime) + "/" : GetTempPath();
}

}  // namespace

TOSVersionInfo OSVersionInfo() {
  TOSVersionInfo info;
  utsname names{};
  // When uname fails, every field keeps its empty or zero default.
  if (uname(&names) != 0) return info;
  info.SystemName = names.sysname;
  const String release = names.release;
  std::size_t at = 0;
  info.Major = LeadingNumber(release, at);
  // Minor and Build stay 0 when the release has no further dot-separated number.
  if (at < release.size() && release[at] == '.') info.Minor = LeadingNumber(release, ++at);
  if (at < release.size() && release[at] == '.') info.Build = LeadingNumber(release, ++at);
  return info;
}

String LoggedOnUserName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // The lookup uses the effective uid. An entry too big for the 16 KiB buffer makes the call fail,
  // and the result is then empty.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return {};
}

String LocalComputerName() {
  char name[256] = {};
  // Passing one byte less than the buffer keeps its last byte zero, so a cut-off name still ends
  // in a terminator.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

TMemoryStatus MemoryStatus() {
  TMemoryStatus status;
  status.PhysTotal = ProcFigure("/proc/meminfo", "MemTotal");
  status.PhysAvailable = ProcFigure("/proc/meminfo", "MemAvailable");
  status.PageTotal = ProcFigure("/proc/meminfo", "SwapTotal");
  status.PageAvailable = ProcFigure("/proc/meminfo", "SwapFree");
  status.VirtTotal = AddressSpaceSize();
  const std::uint64_t used = ProcFigure("/proc/self/status", "VmSize");
  // Clamped, so a VmSize at or above the total gives 0 rather than wrapping round.
  status.VirtAvailable = used < status.VirtTotal ? status.VirtTotal - used : 0;
  if (status.PhysTotal > 0 && status.PhysAvailable <= status.PhysTotal)
    status.LoadPercent = static_cast<int>((status.PhysTotal - status.PhysAvailable) * 100 / status.PhysTotal);
  return status;
}

// sysconf returns -1 when it fails, and std::max turns that into 1.
int ProcessorCount() { return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)); }

int ProcessorTypeNumber() {
  utsname names{};
  if (uname(&names) != 0) return 0;
  const String machine = names.machine;
  if (machine == "i386") return 386;
  if (machine == "i486") return 486;
  // Matches "i586" and "i686" (four characters, "i?86"); x86_64 also answers 586.
  if (machine == "x86_64" || (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")) return 586;
  return 0;
}

int MemoryPageSize() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<int>(size) : 4096;
}

TTimeZoneInfo LocalTimeZone() {
  // tzset reloads TZ first, so tzname and timezone are current. timezone is seconds west of UTC:
  // UTC+1 gives -3600 and so a bias of -60.
  tzset();
  TTimeZoneInfo info;
  info.StandardName = tzname[0] ? tzname[0] : "";
  info.BiasMinutes = static_cast<int>(timezone / 60);
  return info;
}

String DefaultLanguageName() {
  const QLocale locale = QLocale::system();
  String name = FromQString(QLocale::languageToString(locale.language()));
  // The territory in parentheses is added only when the locale names one.
  if (locale.territory() != QLocale::AnyTerritory)
    name += " (" + FromQString(QLocale::territoryToString(locale.territory())) + ")";
  return name;
}

int LanguageIDOfLocaleName(const String& Name) {
  static const std::pair<const char*, int> regional[] = {
      {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809},
      {"en_ZA", 0x1C09}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"de_LI", 0x1407},
      {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"es_ES", 0x0C0A},
      {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"it_CH", 0x0810}, {"nl_BE", 0x0813}, {"pt_PT", 0x0816},
      {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"sv_FI", 0x081D},
  };
  static const std::pair<const char*, int> primary[] = {
      {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
      {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
      {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14},
      {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C},
      {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23},
      {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B},
      {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"hi", 0x39}, {"ms", 0x3E}, {"kk", 0x3F},
      {"sw", 0x41}, {"gl", 0x56},
  };
  constexpr int DefaultSubLanguage = 0x0400;
  if (Name == "C" || Name == "POSIX") return 0x0409;
  // Drops the encoding and modifier: "de_AT.UTF-8@euro" becomes "de_AT", found in the regional
  // table as 0x0C07. "de_DE" is not in that table, so "de" gives 0x0400 | 0x07 = 0x0407.
  const String name = Name.substr(0, Name.find_first_of(".@"));
  for (const auto& [locale, id] : regional)
    if (name == locale) return id;
  const String language = name.substr(0, name.find('_'));
  for (const auto& [code, id] : primary)
    if (language == code) return DefaultSubLanguage | id;
  return DefaultSubLanguage;
}

int SystemDefaultLangID() { return LanguageIDOfLocaleName(FromQString(QLocale::system().name())); }

String LocaleItem(int Item) {
  {
    // The lock is held only for the lookup; LocaleAnswer queries Qt after it is released.
    std::lock_guard<std::mutex> guard(localeLock);
    const auto found = LocaleOverrides().find(Item);
    if (found != LocaleOverrides().end()) return found->second;
  }
  return LocaleAnswer(Item);
}

void SetLocaleItem(int Item, const String& Value) {
  std::lock_guard<std::mutex> guard(localeLock);
  LocaleOverrides()[Item] = Value;
}

bool CPUIDAvailable() {
#ifdef VORNAXIS_HAS_CPUID
  // A maximum leaf of 0 means the instruction is not supported.
  return __get_cpuid_max(0, nullptr) != 0;
#else
  return false;
#endif
}

std::array<std::uint32_t, 4> CPUIDLeaf(std::uint32_t Leaf) {
  std::array<std::uint32_t, 4> registers{};
#ifdef VORNAXIS_HAS_CPUID
  if (CPUIDAvailable()) __cpuid(Leaf, registers[0], registers[1], registers[2], registers[3]);
#else
  (void)Leaf;
#endif
  return registers;
}

TNamedLock::TNamedLock(const String& Name) {
  String fileName = "vornaxis-lock-" + Name;
  // Each "/" in the name is replaced, so the lock file always lands directly in the lock folder.
  std::replace(fileName.begin(), fileName.end(), '/', '_');
  FHandle = open((LockFolder() + fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // If the descriptor cannot be opened, Valid is false. If the non-blocking exclusive flock fails
  // while another descriptor holds it, AlreadyExisted is set, and this object then does not hold
  // the lock.
  if (FHandle >= 0 && flock(FHandle, LOCK_EX | LOCK_NB) != 0) FAlreadyExisted = true;
}

TNamedLock::~TNamedLock() {
  // Closing the descriptor releases the flock. The lock file itself stays on disk.
  if (FHandle >= 0) close(FHandle);
}
