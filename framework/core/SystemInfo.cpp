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
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define VORNAXIS_HAS_CPUID 1
#endif

#include "framework/core/FileSystem.h"
#include "framework/core/internal/QtBridge.h"

namespace {

int LeadingNumber(const String& text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
  return value;
}

// One "Name:   1234 kB" figure of a /proc file, in bytes; 0 when absent.
std::uint64_t ProcFigure(const char* file, const String& name) {
  std::ifstream in(file);
  String line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    std::uint64_t kilobytes = 0;
    fields >> kilobytes;
    return kilobytes * 1024;
  }
  return 0;
}

// The user part of the address space when the process has no limit: 128 TiB
// on x86-64 and the usual 64-bit layouts, 3 GiB on 32-bit systems.
std::uint64_t AddressSpaceSize() {
  rlimit limit{};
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
    case 0x23: return shortTime.contains("a", Qt::CaseInsensitive) ? "0" : "1";
    case 0x28: return FromQString(locale.amText());
    case 0x29: return FromQString(locale.pmText());
    case 0x50: return FromQString(locale.positiveSign());
    case 0x51: return FromQString(locale.negativeSign());
    case 0x1003: return FromQString(shortTime);
    case 0x1009: return "1";
    case 0x100C: return IntToStr(static_cast<int>(locale.firstDayOfWeek()) - 1);
    default: return {};
  }
}

std::mutex localeLock;
std::map<int, String>& LocaleOverrides() {
  static std::map<int, String> overrides;
  return overrides;
}

String LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && *runtime ? String(runtime) + "/" : GetTempPath();
}

}  // namespace

TOSVersionInfo OSVersionInfo() {
  TOSVersionInfo info;
  utsname names{};
  if (uname(&names) != 0) return info;
  info.SystemName = names.sysname;
  const String release = names.release;
  std::size_t at = 0;
  info.Major = LeadingNumber(release, at);
  if (at < release.size() && release[at] == '.') info.Minor = LeadingNumber(release, ++at);
  if (at < release.size() && release[at] == '.') info.Build = LeadingNumber(release, ++at);
  return info;
}

String LoggedOnUserName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return {};
}

String LocalComputerName() {
  char name[256] = {};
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
  status.VirtAvailable = used < status.VirtTotal ? status.VirtTotal - used : 0;
  if (status.PhysTotal > 0 && status.PhysAvailable <= status.PhysTotal)
    status.LoadPercent = static_cast<int>((status.PhysTotal - status.PhysAvailable) * 100 / status.PhysTotal);
  return status;
}

int ProcessorCount() { return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)); }

int ProcessorTypeNumber() {
  utsname names{};
  if (uname(&names) != 0) return 0;
  const String machine = names.machine;
  if (machine == "i386") return 386;
  if (machine == "i486") return 486;
  if (machine == "x86_64" || (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")) return 586;
  return 0;
}

TTimeZoneInfo LocalTimeZone() {
  tzset();
  TTimeZoneInfo info;
  info.StandardName = tzname[0] ? tzname[0] : "";
  info.BiasMinutes = static_cast<int>(timezone / 60);
  return info;
}

String DefaultLanguageName() {
  const QLocale locale = QLocale::system();
  String name = FromQString(QLocale::languageToString(locale.language()));
  if (locale.territory() != QLocale::AnyTerritory)
    name += " (" + FromQString(QLocale::territoryToString(locale.territory())) + ")";
  return name;
}

String LocaleItem(int Item) {
  {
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
  std::replace(fileName.begin(), fileName.end(), '/', '_');
  FHandle = open((LockFolder() + fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (FHandle >= 0 && flock(FHandle, LOCK_EX | LOCK_NB) != 0) FAlreadyExisted = true;
}

TNamedLock::~TNamedLock() {
  if (FHandle >= 0) close(FHandle);
}
