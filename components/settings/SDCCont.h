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

}  // namespace SDCCont
