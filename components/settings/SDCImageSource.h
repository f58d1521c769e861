#pragma once
// A control's picture in an image list: the list, registered for its
// changes and its freeing, and the picture's indexes.

#include <functional>

#include "components/settings/SDCCustomImageList.h"

class TSDCImageSource {
public:
  // Changed runs after every change of the list, of an index while a list
  // is set, and of the list's pictures.
  TSDCImageSource(TComponent* Owner, std::function<void()> Changed);
  ~TSDCImageSource();
  TSDCImageSource(const TSDCImageSource&) = delete;
  TSDCImageSource& operator=(const TSDCImageSource&) = delete;

  TSDCCustomImageList* List() const { return FList; }
  void SetList(TSDCCustomImageList* Value);
  // Negative and unchanged values are ignored.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int ListIndex() const { return FListIndex; }
  void SetListIndex(int Value);
  // A list with a picture at the indexes.
  bool IsValid() const { return FList && FList->IsValidImage(FListIndex, FImageIndex); }
  // The owner's notification: a freed list is dropped.
  void Notification(TComponent* AComponent, TOperation Operation);

private:
  void SetIndex(int& Index, int Value);

  TComponent* FOwner;  // raw: owner: the component this is part of, which hears the list's going
  std::function<void()> FChanged;
  TSDCChangeLink FLink;
  TWeakRef<TSDCCustomImageList> FList;
  int FImageIndex = 0;
  int FListIndex = 0;
};
