#include "components/settings/SDCImageSource.h"

TSDCImageSource::TSDCImageSource(TComponent* Owner, std::function<void()> Changed)
    : FOwner(Owner), FChanged(std::move(Changed)) {
  FLink.OnChange = [this](TObject*) { FChanged(); };
}

TSDCImageSource::~TSDCImageSource() { ReferTo(FOwner, FList, static_cast<TSDCCustomImageList*>(nullptr)); }

void TSDCImageSource::SetList(TSDCCustomImageList* Value) {
  if (FList) FList->RemoveLink(&FLink);
  ReferTo(FOwner, FList, Value);
  if (FList) FList->AddLink(&FLink);
  FChanged();
}

void TSDCImageSource::SetIndex(int& Index, int Value) {
  if (Value < 0 || Value == Index) return;
  Index = Value;
  if (FList) FChanged();
}

void TSDCImageSource::SetImageIndex(int Value) { SetIndex(FImageIndex, Value); }

void TSDCImageSource::SetListIndex(int Value) { SetIndex(FListIndex, Value); }

// The list is being destroyed: its controller part is gone (and with it
// the link's registration), so it is only forgotten.
void TSDCImageSource::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && FList.Forget(AComponent)) FChanged();
}
