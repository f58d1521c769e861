// libFuzzer target: arbitrary bytes are opened as an archive and every entry
// is read, then the archive is extracted into a fresh folder. Damaged input
// may raise the engine's own errors; anything else (a crash, a hang, an
// unbounded allocation, a read outside a buffer, a file written outside the
// extraction folder) is a find.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAStreams.h"
#include "components/zip/ZipArchiver.h"

namespace {

namespace fs = std::filesystem;

// Entries declaring more than this are not extracted, so each run stays short.
constexpr std::uint64_t kMaxExtractSize = 4u << 20;

void ReadEveryEntry(const std::uint8_t* Data, std::size_t Size) {
  TZipArchiver zip(nullptr);
  zip.SetPassword("pw");
  zip.OnPassword = [](TObject*, const String&, String&, bool& skip) { skip = true; };
  TStringStream stream(String(reinterpret_cast<const char*>(Data), Size));
  zip.AttachArchive(&stream, false);
  try {
    zip.DirManager()->ReadCentralDir();
  } catch (const EZAException&) {
    return;
  } catch (const EReadError&) {
    return;
  }
  TZADirArray& dir = zip.DirManager()->Dir();
  for (int i = 0; i < dir.Count(); ++i) {
    TNullStream sink;
    try {
      ReadEntryData(&zip, dir.ItemRef(i), &sink);
    } catch (const EZAException&) {
    }
  }
}

// The folder of this process's runs: the archive file and, three levels
// down, the extraction folder, so that names climbing out of it land inside
// the walked tree.
struct TWorkspace {
  fs::path Root = fs::temp_directory_path() / ("vornaxis-zipfuzz-" + std::to_string(std::random_device()()));
  fs::path Archive = Root / "input.zip";
  fs::path Out = Root / "a" / "b" / "out";
  TWorkspace() { fs::create_directories(Root); }
  ~TWorkspace() { fs::remove_all(Root); }
};

String ShownName(const String& Name) {
  String shown = Name;
  for (char& c : shown)
    if (c == '/') c = '\\';
  return shown;
}

// Names of entries too large to extract (as the confirmation event shows them).
std::set<String> OversizedNames(TZipArchiver& Zip) {
  std::set<String> names;
  TZADirArray& dir = Zip.DirManager()->Dir();
  for (int i = 0; i < dir.Count(); ++i)
    if (dir.ItemRef(i).UncompressedSize() > kMaxExtractSize) names.insert(ShownName(dir.ItemRef(i).Name));
  return names;
}

// Every question gets an answer that lets the run go on without a user.
void AnswerEverything(TZipArchiver& Zip, const std::set<String>& Oversized) {
  Zip.SetExtractCorruptedFiles(true);
  Zip.Options()->SetFlushBuffers(false);
  Zip.OnPassword = [](TObject*, const String&, String&, bool& skip) { skip = true; };
  Zip.OnConfirmOverwrite = [](TObject*, const String&, String&, bool& confirm) { confirm = true; };
  Zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&,
                                TZAAction& action) { action = TZAAction::fxaIgnore; };
  Zip.OnConfirmProcessFile = [&Oversized](TObject*, const String& name, TZAProcessOperation, bool& confirm) {
    confirm = Oversized.count(name) == 0;
  };
}

bool Inside(const fs::path& Path, const fs::path& Folder) {
  const auto mismatch = std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end());
  return mismatch.first == Folder.end();
}

// Aborts when anything but the archive, the extraction folder and the
// folders leading to it lies in the workspace.
void CheckNothingOutside(const TWorkspace& Work) {
  for (const auto& entry : fs::recursive_directory_iterator(Work.Root)) {
    const fs::path& path = entry.path();
    if (path == Work.Archive || Inside(path, Work.Out) || Inside(Work.Out, path)) continue;
    std::fprintf(stderr, "written outside the extraction folder: %s\n", path.c_str());
    std::abort();
  }
}

void ExtractEverything(const std::uint8_t* Data, std::size_t Size) {
  static const TWorkspace work;
  std::ofstream(work.Archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  fs::create_directories(work.Out);
  {
    TZipArchiver zip(nullptr);
    zip.SetPassword("pw");
    zip.SetFileName(work.Archive.string());
    zip.SetBaseDir(work.Out.string());
    std::set<String> oversized;
    try {
      zip.OpenArchive(zaopen::Read);
      oversized = OversizedNames(zip);
      AnswerEverything(zip, oversized);
      zip.ExtractFiles("*.*", 0x28BF);
      zip.CloseArchive();
    } catch (const EZAException&) {
    } catch (const EStreamError&) {
    }
  }
  CheckNothingOutside(work);
  fs::remove_all(work.Root / "a");
  fs::remove(work.Archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  ReadEveryEntry(Data, Size);
  ExtractEverything(Data, Size);
  return 0;
}
