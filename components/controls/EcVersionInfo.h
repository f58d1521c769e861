#pragma once
// Reads the version strings of a program file: the running program answers
// its own strings, made from the build's version; any other file answers
// those of its Windows version resource, or "Value Not Available" for each
// when it has none.

#include <vector>

#include "components/controls/EcCommon.h"
#include "framework/core/Classes.h"

class TEcVersionInfo : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcVersionInfo(TComponent* AOwner);

  // Empty means the running program; after a read it holds the file read.
  const String& FilePath() const { return FFilePath; }
  virtual void SetFilePath(const String& Value);

  // 0 CompanyName, 1 FileDescription, 2 FileVersion, 3 InternalName,
  // 4 LegalCopyright, 5 LegalTrademarks, 6 OriginalFilename, 7 ProductName,
  // 8 ProductVersion, 9 Comments. Raises EStringListError "List index out of
  // bounds (%d)" for another index.
  String GetInfoString(int Index) const;

protected:
  void Loaded() override;

private:
  void ReadVersionInfo();
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }

  String FFilePath;
  std::vector<String> FStrings;
};
