#pragma once
// The container that holds one list of each kind, and the process-wide
// default container.

#include <functional>
#include <vector>

#include "components/settings/SDCBitmapList.h"
#include "components/settings/SDCImageList.h"
#include "components/settings/SDCStringList.h"
#include "components/settings/SDCWaveList.h"
#include "framework/core/OwnedPart.h"

class TSDCContainer : public TSDCBaseController {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCContainer(TComponent* AOwner);
  ~TSDCContainer() override;

  TSDCBitmapList* BitmapList() const { return FBitmapList; }
  TSDCImageList* ImageList() const { return FImageList; }
  TSDCStringList* StringList() const { return FStringList; }
  TSDCWaveList* WaveList() const { return FWaveList; }

  // At design time a change of one of this container's lists is copied to
  // the default container's list of that kind; then this container's own
  // change follows.
  void ForwardChange(TObject* Sender) override;

private:
  // Every list, in the order they are made and compared.
  std::vector<TSDCCustomContainer*> Lists() const;

  // Makes a list of the container's own, which forwards its changes.
  template <typename T>
  void MakeList(TOwnedPart<T>& Part);

  // Owned components, made and freed by the container; handed out to
  // callers, who may free them.
  TOwnedPart<TSDCBitmapList> FBitmapList;
  TOwnedPart<TSDCImageList> FImageList;
  TOwnedPart<TSDCStringList> FStringList;
  TOwnedPart<TSDCWaveList> FWaveList;
};

namespace SDCCont {

// The default container: made with no owner on first use and freed when the
// process ends.
TSDCContainer* DefaultContainer();
bool IsListAssigned(const TSDCCustomContainer* List);
// Whether the list belongs to the default container.
bool IsDefaultList(const TSDCCustomContainer* List);

// A reference to one of the default container's lists in form streams: its
// signature as a string value ("SDCBML30" for the bitmap list, "SDCIML30"
// for the image list); nothing for any other list.
void WriteDefaultListRef(TWriter* Writer, const TSDCCustomContainer* List);
// The default container's list that a read signature names, else null (the
// comparison is exact).
TSDCCustomContainer* ReadDefaultListRef(TReader* Reader);
// A control's image list in form streams: stored by name unless it is a
// default list, which is referred to by the property "Internal" instead.
bool IsListStoredByName(const TSDCCustomContainer* List);
void DefineDefaultListRef(TFiler* Filer, const TSDCCustomContainer* Current,
                          const std::function<void(TSDCCustomContainer*)>& Assign);

}  // namespace SDCCont
