/*
 * Fills a list of ten version strings for FilePath, which GetInfoString reads by index. The
 * constructor reads once at run time. SetFilePath reads again unless the component is loading, and
 * Loaded reads after streaming has set the path. Design time never reads. ReadVersionInfo first
 * turns an empty path into the running program's path. It then takes the build's own strings for
 * that program, a placeholder for every key when the file has no version resource, or else each
 * key's value from the first translation's string table.
 */
#include "components/controls/EcVersionInfo.h"

#include <iterator>

#include "EcVersion.h"
#include "framework/core/FileSystem.h"
#include "framework/core/FileVersionInfo.h"
#include "framework/core/Shell.h"

namespace {

// The build's strings, one per key and in the same order as Keys, so that index i names the same
// field in both arrays.
const char* const OwnStrings[] = {
    VORNAXIS_COMPANY_NAME,     VORNAXIS_FILE_DESCRIPTION, VORNAXIS_FILE_VERSION,   VORNAXIS_INTERNAL_NAME,
    VORNAXIS_LEGAL_COPYRIGHT,  VORNAXIS_LEGAL_TRADEMARKS, VORNAXIS_ORIGINAL_FILENAME, VORNAXIS_PRODUCT_NAME,
    VORNAXIS_PRODUCT_VERSION,  VORNAXIS_COMMENTS};

// The version-resource keys, in the order of the indexes.
const char* const Keys[] = {"CompanyName",      "FileDescription", "FileVersion", "InternalName",
                            "LegalCopyright",   "LegalTrademarks", "OriginalFilename", "ProductName",
                            "ProductVersion",   "Comments"};

}  // namespace

TEcVersionInfo::TEcVersionInfo(TComponent* AOwner) : TComponent(AOwner) {
  if (!Designing()) ReadVersionInfo();
}

void TEcVersionInfo::SetFilePath(const String& Value) {
  if (FFilePath == Value) return;
  FFilePath = Value;
  // During streaming the read is left to Loaded, so the file is read once, with its final path.
  if (!Designing() && !ComponentState().Contains(TComponentStateFlag::csLoading)) ReadVersionInfo();
}

void TEcVersionInfo::Loaded() {
  TComponent::Loaded();
  if (!Designing()) ReadVersionInfo();
}

String TEcVersionInfo::GetInfoString(int Index) const {
  // FStrings sets the bounds, and every read fills it with ten entries; at design time nothing is
  // read, so every index raises.
  if (Index < 0 || Index >= static_cast<int>(FStrings.size()))
    throw EStringListError(Format("List index out of bounds (%d)", {Index}));
  return FStrings[Index];
}

void TEcVersionInfo::ReadVersionInfo() {
  // The replaced path is kept, so FilePath afterwards names the file that was read.
  if (FFilePath.empty()) FFilePath = ExecutablePath();
  FStrings.clear();
  // The running program is no Windows file: its strings come from the build.
  if (SameFile(FFilePath, ExecutablePath())) {
    for (const char* text : OwnStrings) FStrings.push_back(text);
    return;
  }
  TFileVersionResource resource;
  if (!resource.LoadFromFile(FFilePath)) {
    // Every key gets the same placeholder, which keeps ten entries so that indexes 0 to 9 stay
    // valid.
    FStrings.assign(std::size(Keys), "Value Not Available");
    return;
  }
  // The string table of the first translation; without one, a table that no
  // resource names, so that every string is empty.
  String table;
  if (!resource.Translations().empty()) {
    const TVersionTranslation first = resource.Translations().front();
    // Four lowercase hex digits each, language first: language 0x409 with code page 1200 gives
    // "040904b0".
    table = Format("%.4x%.4x", {static_cast<int>(first.Language), static_cast<int>(first.CodePage)});
  }
  // A key missing from the table gives an empty string rather than an error.
  for (const char* key : Keys) FStrings.push_back(resource.StringValue(table, key).value_or(String()));
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcVersionInfo::StaticClass() {
  using C = TEcVersionInfo;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("FilePath", &C::FilePath, &C::SetFilePath),
      AboutProperty(),
  });
  return &Class;
}
