#pragma once
// INI files: "[Section]" lines, each followed by "Key=Value" lines, CR LF
// after every line. Sections and keys are compared without regard to case;
// blanks around the key and the value are trimmed; a value is the text after
// the first "=" of its line, of any length, quotes and all. Bytes are kept as
// they are. Lines the classes do not understand (comments, stray text) stay
// where they are when the file is rewritten. New keys go after the last key of
// their section; a new section is added at the end, after a blank line.
//
// A section, key or value holding CR, LF or NUL, and a key holding "=" or
// beginning with "[" or ";", cannot be read back as written and is refused
// with EIniFileException before anything changes.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

class TStrings;

// True when Value is read back exactly as it is written: a single line
// without NUL and without blanks at either end (which reading trims).
bool IsIniValueKeptAsIs(const String& Value);

class TCustomIniFile : public TObject {
public:
  explicit TCustomIniFile(const String& FileName) : FFileName(FileName) {}

  const String& FileName() const { return FFileName; }

  virtual String ReadString(const String& Section, const String& Ident, const String& Default) const = 0;
  virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
  // Key names of a section, section names, and a section's "Key=Value"
  // lines; each list is cleared first.
  virtual void ReadSection(const String& Section, TStrings* Strings) const = 0;
  virtual void ReadSections(TStrings* Strings) const = 0;
  virtual void ReadSectionValues(const String& Section, TStrings* Strings) const = 0;
  // Runs Use on each "Key=Value" entry of a section in file order (a key
  // listed twice is met twice) without making a list of them: for reading a
  // large section. The views last until Use returns.
  virtual void ReadSectionEntries(const String& Section,
                                  const std::function<void(std::string_view Key, std::string_view Value)>& Use) const;
  virtual void EraseSection(const String& Section) = 0;
  virtual void DeleteKey(const String& Section, const String& Ident) = 0;
  virtual void UpdateFile() = 0;
  // A batch of changes: between BeginUpdate and the matching EndUpdate a file
  // written at every change (TIniFile) holds the changes in memory, where its
  // reads see them, and the outermost EndUpdate writes them in one safe
  // rewrite, raising as a single change would when that fails. CancelUpdate
  // ends a batch without writing: when the outermost batch ends, the changes
  // of the whole batch are dropped and the file stays as it was (an outermost
  // EndUpdate then raises, as it cannot write what its batch held). Batches
  // nest. The other files keep changes where they always do.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void CancelUpdate() noexcept {}
  virtual bool SectionExists(const String& Section) const;
  virtual bool ValueExists(const String& Section, const String& Ident) const;

  // Decimal, "$" hex or "0x" hex; anything else gives the default.
  int ReadInteger(const String& Section, const String& Ident, int Default) const;
  void WriteInteger(const String& Section, const String& Ident, int Value);
  // Read as an integer: every value but 0 is true. Written as "1" or "0".
  bool ReadBool(const String& Section, const String& Ident, bool Default) const;
  void WriteBool(const String& Section, const String& Ident, bool Value);
  // Always with "." as the decimal separator.
  double ReadFloat(const String& Section, const String& Ident, double Default) const;
  void WriteFloat(const String& Section, const String& Ident, double Value);

protected:
  void SetFileName(const String& Value) { FFileName = Value; }

private:
  String FFileName;
};

// The lines of one INI file and the operations on them.
class TIniText;

// What TIniFile and TMemIniFile share: the INI text form. Descendants say
// where the text lives.
class TTextIniFile : public TCustomIniFile {
public:
  using TCustomIniFile::TCustomIniFile;

  String ReadString(const String& Section, const String& Ident, const String& Default) const override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings* Strings) const override;
  void ReadSections(TStrings* Strings) const override;
  void ReadSectionValues(const String& Section, TStrings* Strings) const override;
  void ReadSectionEntries(const String& Section,
                          const std::function<void(std::string_view Key, std::string_view Value)>& Use) const override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  bool SectionExists(const String& Section) const override;
  bool ValueExists(const String& Section, const String& Ident) const override;

protected:
  // Runs Use on the current text.
  virtual void Inspect(const std::function<void(const TIniText&)>& Use) const = 0;
  // Runs Change on the current text and keeps the result when Change answers
  // true (it answers false when nothing changed). Change holds its own copy
  // of what it uses: a file may keep it and run it again later.
  virtual void Modify(const std::function<bool(TIniText&)>& Change) = 0;
};

// Reads the file on every call and writes it before every change returns,
// except inside a batch (BeginUpdate): the batch reads the file once and
// writes it once, when it ends. A missing or unreadable file, or one larger
// than an INI file is read (ReadBound::Text), reads as empty; a change to a
// file that exists but cannot be read, or that cannot be written, raises
// EIniFileException ("Unable to write to %s. %s", with the reason: "File too
// large", "Permission denied") and leaves the file as it was.
// Each change is read, made and written under an advisory lock that every
// TIniFile of every program takes, and a batch's changes are made again on
// the file as it is when the batch ends, so that programs changing one file
// at once keep each other's keys; the file's form is the same. A holder that
// keeps the lock past a bound is waited for once, not at every change.
class TIniFile : public TTextIniFile {
public:
  explicit TIniFile(const String& FileName);
  ~TIniFile() override;
  // Every change outside a batch is on disk already.
  void UpdateFile() override {}
  void BeginUpdate() override { ++FUpdateCount; }
  void EndUpdate() override;
  void CancelUpdate() noexcept override;
  void ReadSectionEntries(const String& Section,
                          const std::function<void(std::string_view Key, std::string_view Value)>& Use) const override;

protected:
  void Inspect(const std::function<void(const TIniText&)>& Use) const override;
  void Modify(const std::function<bool(TIniText&)>& Change) override;

private:
  // The batch's own text, loaded at its first use; EStreamError when the file
  // cannot be read.
  const TIniText& BatchText() const;
  // Reads the file, runs Change on it and writes it when it changed, under
  // the lock.
  void ChangeFile(const std::function<bool(TIniText&)>& Change);
  // Ends one level of the batch; answers the batch's changes when it was the
  // outermost, changed and not cancelled.
  std::vector<std::function<bool(TIniText&)>> EndLevel(bool Cancel) noexcept;

  int FUpdateCount = 0;
  mutable std::unique_ptr<TIniText> FBatchText;
  std::vector<std::function<bool(TIniText&)>> FBatchChanges;
  bool FBatchChanged = false;
  bool FBatchCancelled = false;
};

// A batch for one block (File.BeginUpdate when made): Commit ends it with
// EndUpdate; leaving the block without Commit (an exception) cancels it, so
// the file is either fully written or as it was.
template <typename TFile>
class TIniUpdate {
public:
  explicit TIniUpdate(TFile& File) : FFile(File) { FFile.BeginUpdate(); }
  ~TIniUpdate() {
    if (!FEnded) FFile.CancelUpdate();
  }
  TIniUpdate(const TIniUpdate&) = delete;
  TIniUpdate& operator=(const TIniUpdate&) = delete;
  void Commit() {
    FEnded = true;
    FFile.EndUpdate();
  }

private:
  TFile& FFile;
  bool FEnded = false;
};

// Holds the file in memory: loaded when created (when the file exists),
// written whole by UpdateFile only. A file that cannot be read, or is larger
// than an INI file is read (ReadBound::Text), raises EFOpenError.
class TMemIniFile : public TTextIniFile {
public:
  explicit TMemIniFile(const String& FileName);
  ~TMemIniFile() override;

  // Writes the whole text to FileName (atomically; EFCreateError on failure).
  void UpdateFile() override;
  void Clear();
  // Takes a new file name; with Reload the text is loaded from it (empty when
  // it does not exist), else the text in memory stays.
  void Rename(const String& FileName, bool Reload);
  // Discards the text in memory and loads the file again.
  void Reload();
  // The text as lines, and the text replaced by lines.
  void GetStrings(TStrings* List) const;
  void SetStrings(const TStrings* List);

protected:
  void Inspect(const std::function<void(const TIniText&)>& Use) const override;
  void Modify(const std::function<bool(TIniText&)>& Change) override;

private:
  std::unique_ptr<TIniText> FText;
};
