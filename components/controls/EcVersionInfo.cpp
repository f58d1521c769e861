#include "components/controls/EcVersionInfo.h"

#include "EcVersion.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"

namespace {

const char* const OwnStrings[] = {
    VORNAXIS_COMPANY_NAME,     VORNAXIS_FILE_DESCRIPTION, VORNAXIS_FILE_VERSION,   VORNAXIS_INTERNAL_NAME,
    VORNAXIS_LEGAL_COPYRIGHT,  VORNAXIS_LEGAL_TRADEMARKS, VORNAXIS_ORIGINAL_FILENAME, VORNAXIS_PRODUCT_NAME,
    VORNAXIS_PRODUCT_VERSION,  VORNAXIS_COMMENTS};

}  // namespace

TEcVersionInfo::TEcVersionInfo(TComponent* AOwner) : TComponent(AOwner) {
  if (!Designing()) ReadVersionInfo();
}

void TEcVersionInfo::SetFilePath(const String& Value) {
  if (FFilePath == Value) return;
  FFilePath = Value;
  if (!Designing() && !ComponentState().Contains(TComponentStateFlag::csLoading)) ReadVersionInfo();
}

void TEcVersionInfo::Loaded() {
  TComponent::Loaded();
  if (!Designing()) ReadVersionInfo();
}

String TEcVersionInfo::GetInfoString(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FStrings.size()))
    throw EStringListError(Format("List index out of bounds (%d)", {Index}));
  return FStrings[Index];
}

void TEcVersionInfo::ReadVersionInfo() {
  if (FFilePath.empty()) FFilePath = ExecutablePath();
  FStrings.clear();
  const bool own = SameFile(FFilePath, ExecutablePath());
  for (const char* text : OwnStrings) FStrings.push_back(own ? String(text) : String("Value Not Available"));
}
