#pragma once
// The stage of one try of a walk whose handlers free what fires them
// (FreeingHandlers.h, SettingFreeingWalk.h): a fresh instance on a shown
// form, and the chain of its holders a handler may free. Holder 0 is the
// instance, then its parent and each ancestor, the form last; a form class
// is its own form and only holder. Taking the stage down disarms the
// handlers first: the focus and the sizes that move then must not free
// anything.

#include <functional>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"

namespace testing_support {

class TFreeingStage {
public:
  ~TFreeingStage();
  TFreeingStage(const TFreeingStage&) = delete;
  TFreeingStage& operator=(const TFreeingStage&) = delete;

  TControl* Instance() const { return FInstance; }
  int HolderCount() const { return static_cast<int>(FHolders.size()); }
  TControl* Holder(int Index) const { return FHolders[Index]; }
  bool IsForm(int Index) const { return FHolders[Index] == FForm; }
  // Null once a handler freed it.
  TCustomForm* Form() const { return FForm; }

  // Frees holder Target, once, when the handler fires while armed.
  std::function<void()> Free(int Target);
  bool Fired() const { return FFired; }
  bool Armed() const { return FArmed; }

protected:
  // OwnForm is the instance when the class is a form's; else PlaceOnForm
  // answers the instance, placed on the fresh form it is given.
  TFreeingStage(TCustomForm* OwnForm, const std::function<TControl*(TCustomForm* Form)>& PlaceOnForm);

  void Arm(bool Armed) { FArmed = Armed; }
  void Show();

private:
  TCustomForm* FForm = nullptr;
  TControl* FInstance = nullptr;
  std::vector<TControl*> FHolders;
  bool FArmed = false;
  bool FFired = false;
};

}  // namespace testing_support
