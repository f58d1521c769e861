#include "components/settings/SDCCustomImageList.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCCustomImageList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCCustomImageList, TSDCCustomContainer>();
  return &Class;
}

void TSDCCustomImageList::SetDefaultPixelFormat(TSDCSavePixelFormat Value) {
  if (ChangeField(FDefaultPixelFormat, Value)) Change();
}

void TSDCCustomImageList::Assign(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCCustomImageList*>(Source);
  if (source && source != this && (IsInstanceOfMyClass(source) || source->IsInstanceOfMyClass(this)))
    FDefaultPixelFormat = source->FDefaultPixelFormat;
  TSDCCustomContainer::Assign(Source);
}

namespace SDCCustomImageList {

bool LoadBitmapFromLibrary(const String&, const String&, TBitmap*) { return false; }

}  // namespace SDCCustomImageList
