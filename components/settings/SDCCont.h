#pragma once
// The container that holds one list of each kind, and the process-wide
// default container.

#include "components/settings/SDCImageList.h"
#include "components/settings/SDCStringList.h"

class TSDCContainer : public TSDCBaseController {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCContainer(TComponent* AOwner);
  ~TSDCContainer() override;

  TSDCImageList* ImageList() const { return FImageList; }
  TSDCStringList* StringList() const { return FStringList; }

  // At design time a change of one of this container's lists is copied to
  // the default container's list of that kind; then this container's own
  // change follows.
  void ForwardChange(TObject* Sender) override;

private:
  TSDCImageList* FImageList;
  TSDCStringList* FStringList;
};

namespace SDCCont {

// The default container: made with no owner on first use and freed when the
// process ends.
TSDCContainer* DefaultContainer();
bool IsListAssigned(const TSDCCustomContainer* List);
// Whether the list belongs to the default container.
bool IsDefaultList(const TSDCCustomContainer* List);

// A reference to one of the default container's lists in form streams: its
// signature as a string value ("SDCIML30" for the image list); nothing for
// any other list.
void WriteDefaultListRef(TWriter* Writer, const TSDCCustomContainer* List);
// The default container's list that a read signature names, else null (the
// comparison is exact).
TSDCCustomContainer* ReadDefaultListRef(TReader* Reader);

}  // namespace SDCCont
