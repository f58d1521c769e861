// Every reader of a file, in the framework, in each component set and in the
// launcher, on a file larger than the machine's memory (a sparse file, which
// takes no disk), each in a child process with little memory to spare: none
// takes the file into memory, each says why it cannot read it as it does for
// any file it cannot read. And every writer, on a pipe, a device and a
// read-only file in place of its file: none writes over what stands there,
// each says why, and none waits on the pipe.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "LaunchFixture.h"
#include "app/Addshowroom.h"
#include "app/ImageConversion.h"
#include "app/LaunchSequence.h"
#include "app/Main.h"
#include "app/ProfileEditor.h"
#include "app/ShowroomDatabase.h"
#include "components/controls/EcVersionInfo.h"
#include "components/logalert/LaLogFile.h"
#include "components/logalert/LuSysUtils.h"
#include "components/office/GDIPicture.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "components/settings/SDCBitmapList.h"
#include "components/settings/SDCCustomContainer.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/settings/SDCStringList.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "components/settings/SDCWave.h"
#include "components/settings/SDCWaveList.h"
#include "components/simfiles/NxLFSReplay.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/simfiles/RFactorTextFile.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/EventLoop.h"
#include "framework/core/FileSystem.h"
#include "framework/core/FileVersionInfo.h"
#include "framework/core/IniFiles.h"
#include "framework/core/MessageDialogs.h"
#include "framework/core/SafeWrite.h"
#include "framework/graphics/Bitmaps.h"
#include "support/BoundedChild.h"
#include "support/ClaimingTga.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/SparseFile.h"
#include "support/UnwritableTargets.h"

namespace {

// An exception that reaches the message loop, as its standard box shows it.
class TShownExceptions {
public:
  // Puts a handler in place that records the text of each exception reaching the message loop, in
  // the order they arrive, instead of the standard box. SetExceptionHandler hands back the handler
  // it replaced, which is kept so it can be restored.
  TShownExceptions()
      : FPrevious(EventLoop::SetExceptionHandler([this](const std::exception& E) { Texts.push_back(E.what()); })) {}
  // Puts back the handler that was in place before. Guards that overlap must therefore end in the
  // reverse order of their creation, or a stale handler is left behind.
  ~TShownExceptions() { EventLoop::SetExceptionHandler(FPrevious); }
  // The installed handler captures this object's address, so a copy would record into an object
  // that is not the one the handler writes to.
  TShownExceptions(const TShownExceptions&) = delete;
  TShownExceptions& operator=(const TShownExceptions&) = delete;
  // The recorded messages. It stays empty when nothing reached the message loop, which the rows
  // below render as "nothing" or "shown".
  std::vector<String> Texts;

private:
  // The handler that was in place when this guard was built, restored by the destructor.
  EventLoop::TExceptionHandler FPrevious;
};

// Runs each row through the same machinery. It builds test files in Dir, uses the rFactor tree and
// launcher helpers of LaunchFixture, and keeps expectations folder-free by writing the test folder
// as "<folder>".
class FileBounds : public LaunchFixture {
protected:
  // Makes the file Relative (below the test's folder, its folders made)
  // larger than the machine's memory, beginning with Head and holes after.
  String Huge(const String& Relative, const String& Head = "") const {
    // Makes the file's folders first, so nested paths such as Data("db/showrooms.dat") also work
    // in a fresh test folder.
    ForceDirectories(ExtractFilePath(Dir.File(Relative)));
    // Twice the machine's memory means no reader can take the whole file in. For example, a
    // machine with 16 GiB gives a 32 GiB file. Only Head is written, at offset 0; the rest stays a
    // hole.
    return testing_support::SparseFile(Dir.File(Relative), 2 * testing_support::MachineMemory(), {{0, Head}});
  }
  // Places a path in the launcher's data folder. For example, Data("Vornaxis.ini") gives
  // "data/.Vornaxis/Vornaxis.ini", below the XDG_DATA_HOME that the fixture sets up.
  String Data(const String& Relative) const { return "data/.Vornaxis/" + Relative; }
  // The error of a file that cannot be opened, its folder written as the
  // child writes it.
  static String OpenError(const String& Relative, const String& Reason = "File too large") {
    // For example, OpenError("huge.txt") gives: Cannot open file "<folder>/huge.txt". File too
    // large. A Reason can be given to replace the default one.
    return "Cannot open file \"<folder>/" + Relative + "\". " + Reason;
  }
  // Renders a boolean result as text, so that rows returning a bool are compared like every other
  // row.
  static String Answers(bool Answer) { return Answer ? "true" : "false"; }
  static String LittleEndian32(std::uint32_t Value) {
    // Writes the least significant byte first. For example, 17 becomes the bytes 0x11 0 0 0, and
    // 0xF0000000 becomes 0 0 0 0xF0.
    String bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((Value >> (8 * i)) & 0xFF);
    return bytes;
  }
  // A container file of Type whose one item's data claims 0xF0000000 bytes,
  // Data following.
  static String ContainerItem(int Type, const String& Data) {
    // The layout is the signature record for Type, two 32-bit values, the ifData marker byte, then
    // the claimed size 0xF0000000 (4026531840 bytes) and Data. Data is far shorter than that size,
    // so only a reader that believes the claim would ask for 3.75 GiB.
    return SDCCustomContainer::ContainerSignatureRecord(Type) + LittleEndian32(1) + LittleEndian32(17) +
           String(1, static_cast<char>(ifData)) + LittleEndian32(0xF0000000u) + Data;
  }

  // The launcher started as the program starts it, its dialogs answered by
  // the TShownDialogs the caller holds.
  static void StartWithDialogsShown() {
    // The main form is created before the data module, the order in which the program creates
    // them. Nothing here answers dialogs: the caller's TShownDialogs must already exist.
    Application->CreateForm(FrmMain);
    Application->CreateForm(DMod);
  }
  // The launcher started on the tree with its one mod, the first scan run.
  void StartWithMod() { StartOnTree(); }
  // The mod or showroom selected as a click does.
  static void ClickMod() {
    // The index is set and then the click handler is called directly, so the selection and the
    // reaction to it both happen as they would for a click.
    FrmMain->ListMods->SetItemIndex(0);
    FrmMain->ListModsClick(FrmMain->ListMods);
  }
  static void ClickShowroom() {
    // Does the same as ClickMod, for the first showroom in the list.
    FrmMain->ListShowrooms->SetItemIndex(0);
    FrmMain->ListShowroomsClick(FrmMain->ListShowrooms);
  }
  // What a memo and its Save button offer.
  static String NotesShown(const TEcMemo* Memo, const TEcButton* Save) {
    // For example, a memo holding "Night light\r\n" with its button enabled gives "Night
    // light\r\n[Save]".
    return Memo->Text() + (Save->Enabled() ? "[Save]" : "[no Save]");
  }
  // The last line of the log that names File, without its time.
  String LastLogged(const String& File) const {
    // Reads the whole log and splits it on CRLF. The last line naming File wins, so a later
    // message about the file overrides an earlier one.
    const String log = ReadDataFile("LOG/debug.log");
    String last = "nothing logged of " + File;
    for (size_t at = 0; at < log.size();) {
      // When there is no further CRLF, find gives npos and min clips it to the log's size. Setting
      // at to size + 2 then ends the loop.
      const size_t end = std::min(log.find("\r\n", at), log.size());
      const String line = log.substr(at, end - at);
      // Drops everything up to the first ']', the time stamp. For example, "[12:00]MODS>x" becomes
      // "MODS>x". A line without ']' is kept whole, because npos + 1 wraps to 0.
      if (line.find(File) != String::npos) last = line.substr(line.find(']') + 1);
      at = end + 2;
    }
    return last;
  }
  // A showroom "Garage" in the database, with notes.
  void AddGarage() const {
    // Creates the list naming Garage, its ini and its notes. Rows that need one of these files to
    // be huge overwrite it after this call.
    Dir.Write(Data("db/showrooms.dat"), "Garage\r\n");
    Dir.Write(Data("db/showrooms/Garage/showroom.ini"), "[Showroom]\r\nName=Garage\r\n");
    Dir.Write(Data("db/showrooms/Garage/showroomnotes.dat"), "Night light\r\n");
  }
};

// One reader under test. Prepare and Read both run in the child. Expected is the text that Read's
// result, or its raised error, must produce.
struct TReaderRow {
  const char* Name;
  // Runs in the child before the memory is bounded: makes the file larger
  // than memory, and starts what reads it.
  std::function<void()> Prepare;
  // Returns what the reader gives back. The expectations show a raised error as "raises " followed
  // by its message, and an empty String when a reader that returns nothing completed.
  std::function<String()> Read;
  String Expected;
};

}  // namespace

TEST_F(FileBounds, NoReaderTakesAFileLargerThanMemoryAndEachSaysWhy) {
  // The common expectation for readers that refuse with the plain open error on huge.txt.
  const String tooLarge = "raises " + OpenError("huge.txt");
  // The launcher started, and the dialogs its start showed.
  const auto startShown = [] {
    // Created before the start, so every dialog the start shows is answered and recorded. Joined
    // gives them as one text.
    TShownDialogs shown;
    StartWithDialogsShown();
    return shown.Joined();
  };
  // The settings in the start rows name no root, so each of those starts also shows this dialog
  // after the one about the file. It is appended to their expectations.
  const String invalidRoot = " | dialog: Invalid Root Path: Your rFactor root path is either missing or invalid.";
  // A launch of the mod with Bob as its player, over one file larger than
  // memory, and what the launch logged of that file.
  const auto launchWith = [&](const String& Relative, const String& Head) {
    // Relative and Head are copied into the closure because the arguments given in the table are
    // temporaries that end before the row runs.
    return [this, Relative, Head] {
      Huge(Relative, Head);
      StartWithMod();
      // Sets Bob as the mod's player, so the launch reads and writes Bob's files.
      WriteModSettings("Player=Bob\r\n");
    };
  };
  const auto launchLogOf = [&](const String& File) {
    return [this, File] {
      // Returns the first line logged during the launch that names File. If none does, it returns
      // a "nothing logged" text that can never match an expectation.
      for (const String& line : LoggedBy([&] { Launch(); }))
        if (line.find(File) != String::npos) return line;
      return "nothing logged of the " + File;
    };
  };
  // These are set by the toolbar row's Prepare and used by its Read. Both run in the same child,
  // which forked with these variables, so the parent's copies stay empty.
  std::unique_ptr<TForm> form;
  TOxToolBar* toolBar = nullptr;
  TOxToolBarCustomizer* customizer = nullptr;
  const TReaderRow readers[] = {
      // The framework
      {"ReadFileBytes", [&] { Huge("huge.txt"); }, [&] { return ReadFileBytes(Dir.File("huge.txt"), ReadBound::Text); },
       tooLarge},
      {"a memory stream", [&] { Huge("huge.txt"); },
       [&] {
         // A reader that returns nothing yields an empty String, so only a raise can give the
         // expected text.
         TMemoryStream().LoadFromFile(Dir.File("huge.txt"), ReadBound::Binary);
         return String();
       },
       tooLarge},
      {"a string list", [&] { Huge("huge.txt"); },
       [&] {
         TStringList().LoadFromFile(Dir.File("huge.txt"), ReadBound::Text);
         return String();
       },
       tooLarge},
      {"ReadFileContents", [&] { Huge("huge.txt"); },
       [&] {
         TFileContents contents;
         // This reader reports failure through its result rather than raising, hence the
         // expectation "false".
         return Answers(ReadFileContents(Dir.File("huge.txt"), contents, ReadBound::Text));
       },
       "false"},
      {"an INI file held in memory", [&] { Huge("huge.txt"); },
       [&] { return TMemIniFile(Dir.File("huge.txt")).FileName(); }, tooLarge},
      {"an INI file read", [&] { Huge("huge.txt", "[S]\r\nK=V\r\n"); },
       [&] { return TIniFile(Dir.File("huge.txt")).ReadString("S", "K", "default"); }, "default"},
      {"an INI file's section read", [&] { Huge("huge.txt", "[S]\r\nK=V\r\n"); },
       [&] {
         int entries = 0;
         // Counts the entries of section S. A reader that gave up on the file calls the callback
         // zero times.
         TIniFile(Dir.File("huge.txt")).ReadSectionEntries("S", [&](std::string_view, std::string_view) { ++entries; });
         return IntToStr(entries) + " entries";
       },
       "0 entries"},
      {"an INI file changed", [&] { Huge("huge.txt"); },
       [&] {
         // Writing first needs the existing file read, so writing to a huge file fails with the
         // write error, not the open error.
         TIniFile(Dir.File("huge.txt")).WriteString("S", "K", "V");
         return String("written");
       },
       "raises Unable to write to <folder>/huge.txt. File too large"},
      {"a picture", [&] { Huge("huge.jpg", "\xFF\xD8\xFF"); },
       [&] {
         // The JPEG start marks the file as a picture, so the picture loader is what refuses it,
         // not the format check.
         TPicture().LoadFromFile(Dir.File("huge.jpg"));
         return String();
       },
       "raises " + OpenError("huge.jpg")},
      {"a version resource", [&] { Huge("huge.exe", "MZ"); },
       [&] { return Answers(TFileVersionResource().LoadFromFile(Dir.File("huge.exe"))); }, "false"},
      // A header the converter knows as a picture, claiming more pixels
      // than memory holds, so that its loader is what answers.
      {"a picture converted", [&] { Huge("huge.tga", testing_support::ClaimingTga(65535, 65535, 32)); },
       [&] {
         // Only a full conversion counts. Any other result of ConvertPictureFile gives "false".
         return Answers(ConvertPictureFile(Dir.File("huge.tga"), Dir.File("out.bmp"), std::nullopt, 0) ==
                        TImageConversion::icConverted);
       },
       "false"},
      // The simulator files
      {"an rFactor text file", [&] { Huge("huge.txt"); },
       [&] {
         TRFactorTextFile().LoadFromFile(Dir.File("huge.txt"));
         return String();
       },
       tooLarge},
      {"config.ini's folders", [&] { Huge("rFactor/config.ini", LaunchFixture::ConfigIni); },
       [&] {
         // GetRFMPath reads the huge config.ini below the root that is set just before the call.
         TNxRFactorCore core(nullptr);
         core.SetRootPath(Tree.Root());
         return core.GetRFMPath();
       },
       "raises " + OpenError("rFactor/config.ini")},
      {"a mod's value", [&] { Huge("rFactor/rFm/Huge.rfm", "Mod Name=Huge\r\n"); },
       [&] {
         TNxRFactorCore core(nullptr);
         core.SetRootPath(Tree.Root());
         return core.GetValueFromRFM(Tree.Root() + "rFm/Huge.rfm", "Mod Name");
       },
       "raises " + OpenError("rFactor/rFm/Huge.rfm")},
      {"LFS replays", [&] { Huge("lfs/data/spr/huge.spr", "LFSSPR"); },
       [&] {
         // The expectation is one entry: the replay listing counts the huge .spr file without
         // failing on it.
         TNxLFSReplay replays(nullptr);
         replays.SetLFSRootPath(Dir.File("lfs/"));
         return IntToStr(replays.GetSPRDataList()->Count()) + " replays";
       },
       "1 replays"},
      // The settings store and its containers
      {"a wave", [&] { Huge("huge.wav", String("RIFF\xF0\xFF\xFF\x7FWAVEfmt ", 16)); },
       [&] {
         // The RIFF header claims a very large chunk, yet the expected refusal is the open error
         // on the file's size.
         TSDCWave().LoadFromFile(Dir.File("huge.wav"));
         return String();
       },
       "raises " + OpenError("huge.wav")},
      {"a settings store held in memory", [&] { Huge("huge.ini"); },
       [&] {
         // The store reads its file when the target is switched to in-memory, so the raise is
         // expected from SetTarget.
         TSDCIniCtrl store(nullptr);
         store.SetIniPrefix(TSDCPathPrefix::ppFixed);
         store.SetIniFile(Dir.File("huge.ini"));
         store.SetTarget(itMemIniFile);
         return String();
       },
       "raises " + OpenError("huge.ini")},
      {"a settings store read", [&] { Huge("huge.ini", "[S]\r\nK=V\r\n"); },
       [&] {
         TSDCIniCtrl store(nullptr);
         store.SetIniPrefix(TSDCPathPrefix::ppFixed);
         store.SetIniFile(Dir.File("huge.ini"));
         store.SetTarget(itIniFile);
         // The key is present in the head of the file, but the expectation is the default, because
         // the store does not read the file.
         return store.ReadString("S", "K", "default");
       },
       "default"},
      {"a container file's header",
       [&] { Huge("huge.bmp", SDCCustomContainer::ContainerSignatureRecord(1) + String("\xF0\xFF\xFF\x7F", 4)); },
       [&] {
         // Header parts are written into count and offsets only if the read succeeds. The
         // expectation is a raise before any of them is returned.
         std::int32_t count = 0;
         TList<std::uint32_t> offsets;
         return IntToStr(SDCCustomContainer::ReadFileHeader(Dir.File("huge.bmp"), count, &offsets));
       },
       "raises " + OpenError("huge.bmp")},
      // A container file's item whose data claims 0xF0000000 bytes: a text, a
      // sound, a picture.
      {"a container file's text item",
       [&] { Huge("huge-item.txt", ContainerItem(SDCCustomContainer::ctStringList, "")); },
       [&] {
         TSDCStringListItem item(nullptr);
         // The item's own claimed size is checked, giving "Data block is too large" rather than an
         // error about the file.
         SDCCustomContainer::LoadItemFromFile(Dir.File("huge-item.txt"), SDCCustomContainer::ctStringList, nullptr, &item, 0);
         return IntToStr(item.Items()->Count()) + " lines";
       },
       "raises Data block is too large"},
      {"a container file's sound item",
       [&] {
         // The RIFF data claims 0xF0000000 bytes too, and both that block and the container item
         // are larger than the item actually holds.
         const String riff = "RIFF" + LittleEndian32(0xF0000000u) + "WAVEfmt " + LittleEndian32(16) + String(14, '\1');
         Huge("huge-item.wav", ContainerItem(SDCCustomContainer::ctWaveList, riff));
       },
       [&] {
         TSDCWaveListItem item(nullptr);
         SDCCustomContainer::LoadItemFromFile(Dir.File("huge-item.wav"), SDCCustomContainer::ctWaveList, nullptr, &item, 0);
         return IntToStr(item.Wave()->DataSize()) + " bytes";
       },
       "raises Data block is too large"},
      {"a bitmap list file's picture",
       [&] { Huge("huge-item.bmp", ContainerItem(SDCCustomContainer::ctBitmapList, "")); },
       [&] {
         TBitmap bitmap;
         // The expected text is the raise from the size check, so the bool result is never
         // rendered.
         return Answers(SDCBitmapList::LoadBitmapFromFile(Dir.File("huge-item.bmp"), 0, &bitmap));
       },
       "raises Data block is too large"},
      // The log
      {"a log", [&] { Huge("huge.log", "[time]TITLE>text\r\n"); },
       [&] {
         // Setting the file name reads the log, which is where the raise is expected.
         TLaLogFile log(nullptr);
         log.SetFileName(Dir.File("huge.log"));
         return IntToStr(log.Count());
       },
       "raises " + OpenError("huge.log")},
      {"a log of more lines than a log is read with",
       [&] {
         String lines;
         // Writes MaxLines + 1 lines, since i runs from 0 to MaxLines inclusive. If MaxLines were
         // 3, four lines would be written. The file is small, yet the line count alone gives the
         // "File too large" error.
         for (std::int64_t i = 0; i <= TLaLogFile::MaxLines; ++i) lines += "[]\r\n";
         Dir.Write("lines.log", lines);
       },
       [&] {
         TLaLogFile log(nullptr);
         log.SetFileName(Dir.File("lines.log"));
         return IntToStr(log.Count());
       },
       "raises " + OpenError("lines.log")},
      {"a program's version", [&] { Huge("huge.exe", "MZ"); },
       [&] {
         TVSFixedFileInfo info{};
         // info is zeroed first. A false result means the program's version was not read.
         return Answers(ReadFixedFileInfo(Dir.File("huge.exe"), info));
       },
       "false"},
      // The archive engine
      {"an archive whose end claims a directory larger than memory",
       [&] {
         // An end record at the end, its directory of 0xF0000000 bytes
         // ending right before it.
         const std::int64_t size = 2 * testing_support::MachineMemory();
         // The end record is 22 bytes: 16 fixed bytes, a 32-bit directory offset and a 2-byte
         // comment length. The offset puts the 0xF0000000-byte directory right before the record.
         // For example, a size of 34359738368 gives an offset of 34359738368 − 22 − 4026531840 =
         // 30333206506.
         const String end = String("PK\x05\x06\0\0\0\0\x01\0\x01\0\0\0\0\xF0", 16) +
                            LittleEndian32(static_cast<std::uint32_t>(size - 22 - 0xF0000000LL)) +
                            String(2, '\0');
         // Huge is not used here, so the test folder is made directly before the end record is
         // written 22 bytes before the file's end.
         ForceDirectories(Dir.Path());
         testing_support::SparseFile(Dir.File("huge.zip"), size, {{size - 22, end}});
       },
       [&] {
         TZipArchiver zip(nullptr);
         // Without repair the directory's own read is what answers, not a
         // recovery scan of the whole file.
         zip.SetRepair(false);
         zip.SetFileName(Dir.File("huge.zip"));
         // Opening for reading reads the directory, where "Stream read error" is expected.
         zip.OpenArchive(zaopen::Read);
         return String("opened");
       },
       "raises Stream read error"},
      // The enhanced controls
      {"a version read by the controls", [&] { Huge("huge.exe", "MZ"); },
       [&] {
         TEcVersionInfo version(nullptr);
         version.SetFilePath(Dir.File("huge.exe"));
         // When the version cannot be read, the text "Value Not Available" is expected instead of
         // a raise.
         return version.GetInfoString(2);
       },
       "Value Not Available"},
      // The Office-style toolbars
      {"a GDI+ picture", [&] { Huge("huge.png", "\x89PNG"); },
       [&] {
         // Loading from the file name leaves the picture empty without raising, unlike the stream
         // row below, which expects the open error.
         TGDIPPicture picture;
         picture.LoadFromFile(Dir.File("huge.png"));
         return String(picture.Empty() ? "empty" : "loaded");
       },
       "empty"},
      {"a GDI+ picture read from a file's stream", [&] { Huge("huge.png", "\x89PNG"); },
       [&] {
         TGDIPPicture picture;
         // The stream is opened on the huge file and handed over. For this path the expectation is
         // a raise of the open error.
         TFileStream stream(Dir.File("huge.png"), fmOpenRead);
         picture.LoadFromStream(&stream);
         return String(picture.Empty() ? "empty" : "loaded");
       },
       "raises " + OpenError("huge.png")},
      {"a toolbar's layout",
       [&] {
         // The layout file is huge, with a small valid head. The form, toolbar, button and
         // customizer get names so that streaming them out and back finds "Bar".
         Huge("layout.ini", "[Custom]\r\nToolBarItemCount=0\r\n");
         form = std::make_unique<TForm>(nullptr);
         form->SetName("Form1");
         toolBar = new TOxToolBar(form.get());
         toolBar->SetName("Bar");
         static_cast<TControl*>(toolBar)->SetParent(form.get());
         auto* button = new TOxToolBarButton(form.get());
         button->SetName("Open");
         static_cast<TControl*>(button)->SetParent(toolBar);
         // Owned by the form, so resetting form frees the customizer and the toolbar with it.
         customizer = new TOxToolBarCustomizer(form.get());
         customizer->SetName("Custom");
         customizer->SetFileName(Dir.File("layout.ini"));
         customizer->SetOxToolBar(toolBar);
       },
       [&] {
         // The form read back, as a program loads it: the toolbar's loading
         // saves the designed layout and applies the user's.
         TMemoryStream stream;
         // Streams the form out and back in. The copy's loading is what makes the customizer save
         // the designed layout and apply the user's one from the huge file.
         stream.WriteComponent(form.get());
         stream.SetPosition(0);
         // Created before the copy is read, so an error that reaches the message loop while
         // loading is recorded instead of shown.
         TShownExceptions shown;
         TForm copy(nullptr);
         stream.ReadComponent(&copy);
         const auto* bar = dynamic_cast<TOxToolBar*>(copy.FindComponent("Bar"));
         // Reports ", loading" if the copy was left in its loading state. The expectation has
         // none, so loading must complete despite the failed read.
         const bool loading = copy.ComponentState().Contains(TComponentStateFlag::csLoading);
         // For example, "1 items, shown: Cannot open file ...": the designed toolbar keeps its one
         // button, and the error was shown.
         return IntToStr(bar ? bar->GetItemCount() : -1) + " items" + (loading ? ", loading" : "") + ", shown: " +
                (shown.Texts.empty() ? String("nothing") : shown.Texts.front());
       },
       "1 items, shown: " + OpenError("layout.ini")},
      // The launcher
      {"the main settings at the start", [&] { Huge(Data("Vornaxis.ini"), "[General]\r\n"); },
       startShown,
       "dialog: Settings Not Read: The settings file cannot be read: the program starts with its defaults and does "
       "not save its settings over the file.\n" +
           OpenError(Data("Vornaxis.ini")) +
           invalidRoot},
      {"the old log at the start",
       [&] {
         // Turns the log on (mode 0) so the start reads the old, huge log.
         WriteSettings("[DEBUG]\r\nMode=0\r\n");
         Huge(Data("LOG/debug.log"), "[time]INIT>start\r\n");
       },
       startShown,
       "dialog: Log Not Read: The log cannot be read: this run writes no log, and the old one is kept.\n" +
           OpenError(Data("LOG/debug.log")) +
           invalidRoot},
      {"the known mods at the start", [&] { Huge(Data("db/knownmods.dat"), "MyMod.rfm\r\n"); },
       startShown,
       "dialog: Mods Database Not Read: The list of known mods cannot be read: every installed mod is taken as new, "
       "and the list is not saved over the file.\n" +
           OpenError(Data("db/knownmods.dat")) +
           invalidRoot},
      {"the showroom list",
       [&] {
         // The showroom list is huge before the launcher starts. Read then runs the first scan,
         // which loads the list.
         Huge(Data("db/showrooms.dat"), "Garage\r\n");
         WriteSettingsWithRoot();
         StartLauncher();
       },
       [&] {
         TShownExceptions shown;
         RunFirstScan();
         // "shown" is returned only if nothing reached the loop, so it can never match the
         // expected open error.
         return shown.Texts.empty() ? String("shown") : shown.Texts.front();
       },
       OpenError(Data("db/showrooms.dat"))},
      {"a mod's notes",
       [&] {
         StartWithMod();
         // The notes are made huge after the start, so they are read at the click, not during the
         // start.
         Huge(Data("db/mods/MyMod/modnotes.dat"), "Wet setup\r\n");
       },
       [&] {
         ClickMod();
         return NotesShown(FrmMain->MemoModNotes, FrmMain->BtnModSaveNotes);
       },
       "These notes cannot be read.\r\n" + OpenError(Data("db/mods/MyMod/modnotes.dat")) + "[no Save]"},
      {"a showroom's notes",
       [&] {
         AddGarage();
         // Overwrites the notes that AddGarage wrote with a huge file having the same head.
         Huge(Data("db/showrooms/Garage/showroomnotes.dat"), "Night light\r\n");
         StartWithMod();
       },
       [&] {
         ClickShowroom();
         return NotesShown(FrmMain->MemoShowroomNotes, FrmMain->BtnShowroomSaveNotes);
       },
       "These notes cannot be read.\r\n" + OpenError(Data("db/showrooms/Garage/showroomnotes.dat")) +
           "[no Save]"},
      {"a showroom's preview",
       [&] {
         AddGarage();
         // Only the preview is huge. The expectation keeps the notes readable and saveable, and
         // shows a box for the preview alone.
         Huge(Data("db/showrooms/Garage/preview.jpg"), "\xFF\xD8\xFF");
         StartWithMod();
       },
       [&] {
         TShownDialogs shown;
         ClickShowroom();
         return NotesShown(FrmMain->MemoShowroomNotes, FrmMain->BtnShowroomSaveNotes) + " " + shown.Joined();
       },
       "Night light\r\n[Save] box: " + OpenError(Data("db/showrooms/Garage/preview.jpg")) + "."},
      {"a mod's settings",
       [&] {
         StartWithMod();
         Huge(Data("db/mods/MyMod/settings.ini"), "[Settings]\r\nFOV=60\r\n");
       },
       [&] {
         TShownDialogs shown;
         FrmMain->CboSettingsMod->SetItemIndex(0);
         // Choosing the mod loads its settings. Save is expected to be disabled, so the defaults
         // are never written over the file.
         FrmMain->CboSettingsModChange(FrmMain->CboSettingsMod);
         return shown.Joined() + (FrmMain->BtnSaveModSettings->Enabled() ? " [Save]" : " [no Save]");
       },
       "dialog: Mod Settings: The settings of this mod cannot be read, so the pages show the defaults:\n" +
           OpenError(Data("db/mods/MyMod/settings.ini")) + " [no Save]"},
      {"a player profile in its editor",
       [&] {
         Huge("rFactor/UserData/Bob/Bob.PLR", "[ DRIVER ]\r\n");
         StartWithMod();
         // Selects Bob's profile, so the editor opened in Read works on the huge Bob.PLR.
         FrmMain->CboPlayerProfiles->SetItemIndex(FrmMain->CboPlayerProfiles->Items()->IndexOf("Bob"));
       },
       [&] {
         TShownDialogs shown;
         bool saveEnabled = true;
         // Runs when the editor form is shown, and records whether its Save button can be used.
         shown.OnForm = [&](TCustomForm* Editor) { saveEnabled = Find<TControl>(Editor, "BtnSave")->Enabled(); };
         DMod->ActRFPlayerProfile->Execute();
         return shown.Joined() + (saveEnabled ? " [Save]" : " [no Save]");
       },
       "box: " + OpenError("rFactor/UserData/Bob/Bob.PLR") + ". [no Save]"},
      {"the launch's player file", launchWith("rFactor/UserData/Bob/Bob.PLR", "[ DRIVER ]\r\n"),
       launchLogOf("Player file"),
       "LAUNCH_RF>Player file could not be read, left unchanged: <folder>/rFactor/UserData/Bob/Bob.PLR"},
      {"the launch's career file", launchWith("rFactor/UserData/Bob/MyMod.cch", "[ CAREER ]\r\n"),
       launchLogOf("Career file"),
       "LAUNCH_RF>Career file could not be read, left unchanged: <folder>/rFactor/UserData/Bob/MyMod.cch"},
      {"the launch's showroom scene",
       [&] {
         Huge("rFactor/GameData/Vehicles/VView.SCN", LaunchFixture::VViewScn);
         StartWithMod();
         WriteModSettings("Player=Bob\r\n");
       },
       [&] {
         // The huge scene is read during the launch, where the raise is expected.
         Launch();
         return String("launched");
       },
       "raises " + OpenError("rFactor/GameData/Vehicles/VView.SCN")},
      {"a showroom's scene being added", [&] { Huge("huge.scn", "MASFile=Old.mas\r\n"); },
       [&] {
         // Patching reads the scene first, so the open error on the huge file is expected before
         // anything is written.
         PatchSceneFile(Dir.File("huge.scn"), "New.mas");
         return String("patched");
       },
       "raises " + OpenError("huge.scn")},
  };
  // Each row runs in its own death-test child with exit code 0. Dir.Path() is passed so that the
  // reported outcome writes the folder as "<folder>". The failure message names the row.
  for (const TReaderRow& reader : readers)
    EXPECT_EXIT(testing_support::ReportOutcome(reader.Read, Dir.Path(), reader.Prepare),
                ::testing::ExitedWithCode(0), testing_support::Outcome(reader.Expected))
        << reader.Name;
}

namespace {

// One writer under test, run against each kind of target that cannot be written.
struct TWriterRow {
  const char* Name;
  // The file the writer writes, below the test's folder.
  String Target;
  // Runs before the target is made: starts what writes it.
  std::function<void()> Prepare;
  // Returns the writer's result. The loop turns a raised Exception into "raises " followed by its
  // message.
  std::function<String()> Write;
  // What the user meets, for the kind of target and the reason a writer
  // gives for refusing it.
  std::function<String(const String& Kind, const String& Reason)> Expected;
};

// Only the read-only file is readable among the targets, so rows that read before writing take a
// different branch for it than for the pipe and the device.
bool IsReadOnlyKind(const String& Kind) { return Kind == "a read-only file"; }

}  // namespace

TEST_F(FileBounds, NoWriterWritesOverAPipeADeviceOrAReadOnlyFileAndEachSaysWhy) {
  // The expectation is the create error whatever the kind of target, with the target's own reason.
  const auto raisesCreate = [](const String& Relative) {
    return [Relative](const String&, const String& Reason) {
      return "raises Cannot create file \"<folder>/" + Relative + "\". " + Reason;
    };
  };
  // The same as raisesCreate, for writers that report the write error instead of the create error.
  const auto unableToWrite = [](const String& Relative) {
    return [Relative](const String&, const String& Reason) {
      return "raises Unable to write to <folder>/" + Relative + ". " + Reason;
    };
  };
  // A file the launcher reads before it offers to write it: one it cannot
  // read is not offered, a read-only one is refused when written.
  const auto readFirst = [](const String& Unreadable, const String& Refused) {
    // For a read-only file, the Reason is appended to Refused. The Unreadable text is used as it
    // stands, with no reason added.
    return [Unreadable, Refused](const String& Kind, const String& Reason) {
      return IsReadOnlyKind(Kind) ? Refused + Reason : Unreadable;
    };
  };
  // Written once, outside the loop, as the source for the copy and split-archive rows.
  const String source = Dir.Write("source.txt", "new bytes\r\n");
  // The toolbar row's Prepare sets these, and its Write uses the customizer. The loop resets form
  // after each pass.
  std::unique_ptr<TForm> form;
  TOxToolBarCustomizer* customizer = nullptr;
  const TWriterRow writers[] = {
      // The framework
      {"the safe writer", "target.txt", nullptr,
       [&] {
         // Any failure to create the target must surface as a raise, since "written" matches no
         // expectation.
         WriteFileAtomically(Dir.File("target.txt"), "new");
         return String("written");
       },
       raisesCreate("target.txt")},
      {"a safe stream", "target.txt", nullptr,
       [&] {
         TSafeFileStream stream(Dir.File("target.txt"));
         stream.WriteString("new");
         // Commit is where the written bytes are meant to replace the target.
         stream.Commit();
         return String("written");
       },
       raisesCreate("target.txt")},
      {"a file stream created", "target.txt", nullptr,
       [&] {
         TFileStream(Dir.File("target.txt"), fmCreate).WriteString("new");
         return String("written");
       },
       raisesCreate("target.txt")},
      {"a regular file written in place", "target.txt", nullptr,
       [&] {
         // Opening in place with fmRegularFileOnly refuses the target at open time, so the open
         // error is expected rather than the create error.
         TFileStream(Dir.File("target.txt"), fmOpenReadWrite | fmRegularFileOnly).WriteString("new");
         return String("written");
       },
       [](const String&, const String& Reason) { return "raises Cannot open file \"<folder>/target.txt\". " + Reason; }},
      {"a string list", "target.txt", nullptr,
       [&] {
         TStringList lines;
         lines.Add("new");
         lines.SaveToFile(Dir.File("target.txt"));
         return String("written");
       },
       raisesCreate("target.txt")},
      {"a memory stream", "target.txt", nullptr,
       [&] {
         TMemoryStream bytes;
         bytes.WriteString("new");
         bytes.SaveToFile(Dir.File("target.txt"));
         return String("written");
       },
       raisesCreate("target.txt")},
      {"an INI file held in memory", "target.ini", nullptr,
       [&] {
         // The INI is built under new.ini and then renamed to the target without loading it, so
         // UpdateFile is the only access to the target.
         TMemIniFile ini(Dir.File("new.ini"));
         ini.WriteString("S", "K", "V");
         ini.Rename(Dir.File("target.ini"), false);
         ini.UpdateFile();
         return String("written");
       },
       raisesCreate("target.ini")},
      {"an INI file changed", "target.ini", nullptr,
       [&] {
         TIniFile(Dir.File("target.ini")).WriteString("S", "K", "V");
         return String("written");
       },
       unableToWrite("target.ini")},
      {"a copy", "target.txt", nullptr,
       [&] { return String(CopyFile(source, Dir.File("target.txt"), false) ? "copied" : "not copied"); },
       [](const String&, const String&) { return String("not copied"); }},
      {"a picture", "target.bmp", nullptr,
       [&] {
         // Gives the bitmap a size, so there is something to save.
         TBitmap bitmap;
         bitmap.SetSize(2, 2);
         bitmap.SaveToFile(Dir.File("target.bmp"));
         return String("written");
       },
       raisesCreate("target.bmp")},
      {"a picture converted", "target.bmp", [&] { Dir.Write("logo.jpg", JpegBytes()); },
       [&] {
         // The conversion reports failure through its result, so every kind of target expects "not
         // converted".
         return String(ConvertPictureFile(Dir.File("logo.jpg"), Dir.File("target.bmp"), std::nullopt, 0) ==
                               TImageConversion::icConverted
                           ? "converted"
                           : "not converted");
       },
       [](const String&, const String&) { return String("not converted"); }},
      // The simulator files
      {"an rFactor text file", "target.ini", nullptr,
       [&] {
         TRFactorTextFile file;
         // Loaded from bytes, so the only file access is the save to the target.
         file.LoadFromBytes("WindowedMode=1\r\n");
         file.SaveToFile(Dir.File("target.ini"));
         return String("written");
       },
       raisesCreate("target.ini")},
      // The settings store
      {"a wave", "target.wav", nullptr,
       [&] {
         // Saves a default wave, so the only file access is the save.
         TSDCWave().SaveToFile(Dir.File("target.wav"));
         return String("written");
       },
       raisesCreate("target.wav")},
      {"a settings store written", "target.ini", nullptr,
       [&] {
         TSDCIniCtrl store(nullptr);
         store.SetIniPrefix(TSDCPathPrefix::ppFixed);
         store.SetIniFile(Dir.File("target.ini"));
         store.SetTarget(itIniFile);
         // The write goes straight to the file named by SetIniFile.
         store.WriteString("S", "K", "V");
         return String("written");
       },
       unableToWrite("target.ini")},
      {"a settings store held in memory", "target.ini", nullptr,
       [&] {
         // Built on new.ini, then pointed at the target, so that only UpdateFile touches the
         // target.
         TSDCIniCtrl store(nullptr);
         store.SetIniPrefix(TSDCPathPrefix::ppFixed);
         store.SetIniFile(Dir.File("new.ini"));
         store.SetTarget(itMemIniFile);
         store.WriteString("S", "K", "V");
         store.SetIniFile(Dir.File("target.ini"));
         store.UpdateFile();
         return String("written");
       },
       raisesCreate("target.ini")},
      // The log
      {"a log saved", "target.log", nullptr,
       [&] {
         TLaLogFile log(nullptr);
         // Adds an entry in memory, so SaveToFile is the only file access.
         log.Add("time", "TITLE", "text");
         log.SaveToFile(Dir.File("target.log"));
         return String("written");
       },
       raisesCreate("target.log")},
      {"a log saving itself", "target.log", nullptr,
       [&] {
         // Auto-saves first to new.ini's sibling new.log, then is pointed at the target. Setting
         // the name reads the target, so a pipe or device fails with "not a regular file" before
         // any write.
         TLaLogFile log(nullptr);
         log.SetFileName(Dir.File("new.log"));
         log.SetAutoSave(true);
         log.Add("time", "TITLE", "first");
         log.SetFileName(Dir.File("target.log"));
         log.SetAutoSave(true);
         log.Add("time", "TITLE", "second");
         return String("written");
       },
       readFirst("raises " + String("Cannot open file \"<folder>/target.log\". It is not a regular file."),
                 "raises Cannot create file \"<folder>/target.log\". ")},
      // The archive engine
      {"an archive created", "target.zip", nullptr,
       [&] {
         // Opening to create, then closing, must create the target, which the expectation shows is
         // refused.
         TZipArchiver zip(nullptr);
         zip.SetFileName(Dir.File("target.zip"));
         zip.OpenArchive(zaopen::Create);
         zip.CloseArchive();
         return String("written");
       },
       [](const String&, const String& Reason) {
         return "raises Cannot create file \"<folder>/target.zip\". " + Reason;
       }},
      {"a split archive created", "target.zip", nullptr,
       [&] {
         TZipArchiver zip(nullptr);
         zip.SetFileName(Dir.File("target.zip"));
         // Splitting mode, then adding the source, exercises the writer used for split volumes.
         zip.SetSpanningMode(TZASpanningMode::smSplitting);
         zip.OpenArchive(zaopen::Create);
         zip.BeginUpdate();
         zip.AddFiles(source, faAnyFile);
         zip.EndUpdate();
         return String("written");
       },
       raisesCreate("target.zip")},
      // The Office-style toolbars
      {"a toolbar's layout", "layout.ini",
       [&] {
         // The toolbar needs no button here. SaveOriginalLayout writes the designed layout to the
         // target file.
         form = std::make_unique<TForm>(nullptr);
         auto* toolBar = new TOxToolBar(form.get());
         static_cast<TControl*>(toolBar)->SetParent(form.get());
         customizer = new TOxToolBarCustomizer(form.get());
         customizer->SetName("Custom");
         customizer->SetFileName(Dir.File("layout.ini"));
         customizer->SetOxToolBar(toolBar);
       },
       [&] {
         // Expected to raise the write error for every kind of target.
         customizer->SaveOriginalLayout();
         return String("written");
       },
       unableToWrite("layout.ini")},
      {"a GDI+ picture", "target.png", nullptr,
       [&] {
         TGDIPPicture picture;
         // The stream holds only the PNG signature.
         TStringStream bytes("\x89PNG");
         picture.LoadFromStream(&bytes);
         picture.SaveToFile(Dir.File("target.png"));
         return String("written");
       },
       raisesCreate("target.png")},
      // The launcher
      {"a mod's notes saved", Data("db/mods/MyMod/modnotes.dat"), [&] { StartOnTree(); },
       [&] {
         // The notes are read at the click. If they cannot be read, Save is disabled and the row
         // stops with "no Save".
         ClickMod();
         if (!FrmMain->BtnModSaveNotes->Enabled()) return String("no Save");
         FrmMain->BtnModSaveNotes->Click();
         return String("saved");
       },
       readFirst("no Save", "raises Cannot create file \"<folder>/" + Data("db/mods/MyMod/modnotes.dat") + "\". ")},
      {"a showroom's notes saved", Data("db/showrooms/Garage/showroomnotes.dat"),
       [&] {
         // The Garage files are written, and then the launcher starts on the tree.
         AddGarage();
         StartOnTree();
       },
       [&] {
         ClickShowroom();
         if (!FrmMain->BtnShowroomSaveNotes->Enabled()) return String("no Save");
         FrmMain->BtnShowroomSaveNotes->Click();
         return String("saved");
       },
       readFirst("no Save",
                 "raises Cannot create file \"<folder>/" + Data("db/showrooms/Garage/showroomnotes.dat") + "\". ")},
      {"a mod's settings saved", Data("db/mods/MyMod/settings.ini"), [&] { StartOnTree(); },
       [&] {
         // Records any dialog that choosing the mod shows, so the run does not stop on it.
         TShownDialogs shown;
         FrmMain->CboSettingsMod->SetItemIndex(0);
         FrmMain->CboSettingsModChange(FrmMain->CboSettingsMod);
         // A disabled Save means the settings could not be read, which is the expectation for a
         // pipe or device.
         if (!FrmMain->BtnSaveModSettings->Enabled()) return String("no Save");
         DMod->ActFileSaveModSettings->Execute();
         return String("saved");
       },
       [&](const String& Kind, const String& Reason) {
         // Only a read-only file gets as far as saving, where the write error with the target's
         // reason is expected.
         return IsReadOnlyKind(Kind) ? "raises Unable to write to <folder>/" + Data("db/mods/MyMod/settings.ini") +
                                           ". " + Reason
                                     : String("no Save");
       }},
      {"a player profile saved from its editor", "rFactor/UserData/Bob/Bob.PLR",
       [&] {
         // Bob's profile exists, so the editor has a file to open before the loop makes the target
         // at the same path.
         Tree.Player("Bob", "[ DRIVER ]\r\n");
         StartOnTree();
         FrmMain->CboPlayerProfiles->SetItemIndex(FrmMain->CboPlayerProfiles->Items()->IndexOf("Bob"));
       },
       [&] {
         TShownDialogs shown;
         String outcome = "no editor";
         // Runs when the editor appears. It clicks Save only if Save is enabled, and records which
         // of the two happened.
         shown.OnForm = [&](TCustomForm* Editor) {
           TControl* save = Find<TControl>(Editor, "BtnSave");
           if (!save->Enabled()) {
             outcome = "no Save";
             return;
           }
           ClickControl(Editor, "BtnSave");
           outcome = "Save clicked";
         };
         DMod->ActRFPlayerProfile->Execute();
         // The outcome, followed by any boxes shown, joined after a comma. For example: "no Save,
         // box: Cannot open file ...".
         return outcome + (shown.Texts.empty() ? "" : ", " + shown.Joined());
       },
       [](const String& Kind, const String& Reason) {
         // A read-only profile opens with Save enabled, and saving shows the create error ending
         // in ".". A pipe or device opens with Save disabled and shows the open error.
         return IsReadOnlyKind(Kind)
                    ? "Save clicked, box: Cannot create file \"<folder>/rFactor/UserData/Bob/Bob.PLR\". " + Reason + "."
                    : "no Save, box: Cannot open file \"<folder>/rFactor/UserData/Bob/Bob.PLR\". " + Reason;
       }},
      {"the known mods at the exit", Data("db/knownmods.dat"), nullptr,
       [&] {
         TShownDialogs shown;
         StartWithDialogsShown();
         // The known mods are written at the exit, so the last log line naming the file tells
         // whether they were saved.
         CloseLauncher();
         return LastLogged("knownmods.dat");
       },
       readFirst("MODS>Mods database not saved: it could not be read at the start: <folder>/" + Data("db/knownmods.dat"),
                 "MODS>Cannot create file \"<folder>/" + Data("db/knownmods.dat") + "\". ")},
      {"the showroom list at the exit", Data("db/showrooms.dat"), [&] { WriteSettingsWithRoot(); },
       [&] {
         TShownDialogs shown;
         // Keeps errors raised by the start or the scan from reaching the standard box while the
         // exit is checked.
         TShownExceptions raised;
         StartWithDialogsShown();
         RunFirstScan();
         CloseLauncher();
         // For a pipe or device, the last line naming the list is the loading message, so no save
         // message follows it.
         return LastLogged("showrooms.dat");
       },
       readFirst("SHOWROOMS>Loading showroom database: <folder>/" + Data("db/showrooms.dat"),
                 "SHOWROOMS>Cannot create file \"<folder>/" + Data("db/showrooms.dat") + "\". ")},
      {"the main settings at the exit", Data("Vornaxis.ini"), nullptr,
       [&] {
         TShownDialogs shown;
         StartWithDialogsShown();
         CloseLauncher();
         // For a pipe or device, the log says the settings were not saved because they could not
         // be read at the start.
         return LastLogged("Vornaxis.ini");
       },
       readFirst("INI_MAIN>Settings not saved: the file could not be read at the start: <folder>/" + Data("Vornaxis.ini"),
                 "INI_MAIN>Cannot create file \"<folder>/" + Data("Vornaxis.ini") + "\". ")},
      {"the log", Data("LOG/debug.log"), [&] { WriteSettingsWithRoot("[DEBUG]\nMode=0\n"); },
       [&] {
         TShownDialogs shown;
         StartWithDialogsShown();
         RunFirstScan();
         CloseLauncher();
         // The outcome is only the joined dialogs. For a read-only log, no dialog is expected at
         // all.
         return shown.Joined();
       },
       [&](const String& Kind, const String& Reason) {
         // The empty expectation for a read-only log means the run showed no dialog.
         return IsReadOnlyKind(Kind) ? String()
                                     : "dialog: Log Not Read: The log cannot be read: this run writes no log, and "
                                       "the old one is kept.\nCannot open file \"<folder>/" +
                                           Data("LOG/debug.log") + "\". " + Reason;
       }},
      {"the launch's known mods", "rFactor/UserData/knownRFMs.ini", [&] { StartOnTree(); },
       [&] {
         // The launch writes the simulator's list of known mods, and creating it is expected to
         // fail.
         Launch();
         return String("launched");
       },
       raisesCreate("rFactor/UserData/knownRFMs.ini")},
      {"the launch's player file", "rFactor/UserData/Bob/Bob.PLR",
       [&] {
         Tree.Player("Bob", "[ DRIVER ]\r\n");
         StartOnTree();
         // Bob is the mod's player, so the launch handles his profile and his career file.
         WriteModSettings("Player=Bob\r\n");
       },
       [&] {
         Launch();
         return String("launched");
       },
       readFirst("launched", "raises Cannot create file \"<folder>/rFactor/UserData/Bob/Bob.PLR\". ")},
      {"the launch's career file", "rFactor/UserData/Bob/MyMod.cch",
       [&] {
         Tree.Player("Bob", "[ DRIVER ]\r\n");
         StartOnTree();
         WriteModSettings("Player=Bob\r\n");
       },
       [&] {
         Launch();
         return String("launched");
       },
       readFirst("launched", "raises Cannot create file \"<folder>/rFactor/UserData/Bob/MyMod.cch\". ")},
      {"a showroom's scene patched", "scene.scn", nullptr,
       [&] {
         // The scene target is the pipe, device or read-only file itself, with no head, so the
         // pipe and device fail at open and the read-only file fails at create.
         PatchSceneFile(Dir.File("scene.scn"), "New.mas");
         return String("patched");
       },
       [](const String& Kind, const String& Reason) {
         return IsReadOnlyKind(Kind) ? "raises Cannot create file \"<folder>/scene.scn\". " + Reason
                                     : "raises Cannot open file \"<folder>/scene.scn\". " + Reason;
       }},
  };
  // Stops the run if the whole loop takes longer than 120 seconds, since a writer blocked opening
  // a pipe that has no reader would wait for ever.
  testing_support::DeadlockGuard guard("a writer waiting on a pipe", std::chrono::seconds(120));
  for (const TWriterRow& writer : writers) {
    // Every writer meets every kind of target, in turn, at the same name.
    for (const testing_support::TUnwritableTarget& target : testing_support::UnwritableTargets()) {
      // Runs before the target exists, so a start inside Prepare finds no file at that path yet.
      if (writer.Prepare) writer.Prepare();
      const String name = Dir.File(writer.Target);
      // Creates the pipe, device or read-only file at the writer's path. The row cannot be checked
      // without it.
      ASSERT_TRUE(target.Make(name)) << target.Kind;
      // Taken before writing, so the check after the write proves nothing was written over the
      // target.
      const String before = testing_support::WhatStandsAt(name);
      String outcome;
      // Only the framework's Exception is turned into an outcome. Any other exception leaves the
      // loop and fails the test.
      try {
        outcome = writer.Write();
      } catch (const Exception& E) {
        outcome = "raises " + E.Message();
      }
      // WithoutFolder writes Dir.Path() as "<folder>", matching the folder-free expectations.
      EXPECT_EQ(testing_support::WithoutFolder(outcome, Dir.Path()), writer.Expected(target.Kind, target.Reason))
          << writer.Name << " over " << target.Kind;
      // The target must be unchanged, whatever the writer reported.
      EXPECT_EQ(testing_support::WhatStandsAt(name), before) << writer.Name << " over " << target.Kind;
      // Frees the toolbar form, and the components it owns, so that the next pass's Prepare builds
      // new ones.
      form.reset();
      // A start that raised half way leaves a main window without its data
      // module: it goes too, or every row after it fails for that alone.
      CloseLauncher();
      ::unlink(name.c_str());
      ::unlink(Dir.File(Data("LOG/debug.log")).c_str());
    }
  }
}
