// The log-and-alert set's events that are not a control's input handlers: a
// label's notice of its parent's colour; an animator's resize as it fits
// its images; an alert button's resize as another sizes the form's
// buttons; a label's data consumer as it takes a provider, makes its
// extensions and hears the provider's changes; a label's hot-track colours
// before and after a change; a desktop alert's colours and place. Each
// handler may free what fires it, or what holds that, or the form, set its
// own event to another or clear it while it runs; the operation that fired
// it ends and the program goes on without reading what was freed.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaDataProviderConsumer.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaLabel.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"
#include "support/CallOutWalk.h"
#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// A label on the form and a provider with one item that offers the item
// selection to its consumers; the form goes before the provider.
struct TLabelScene : TLooseScene {
  TTestProvider Provider;
  TLaLabel* Label = new TLaLabel(Form.get());

  TLabelScene() {
    Provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
    AddTestItem(Provider.Root.Get(), "Text");
    Label->SetParent(Form.get());
    Label->SetCaption("Mods");
  }
  ~TLabelScene() { Form.reset(); }
};

using TCallOut = TCallOutOn<TLabelScene>;
void TakeTheProvider(TLabelScene& S) { S.Label->Provider()->SetProvider(&S.Provider); }
void AddAnItem(TLabelScene& S) { AddTestItem(S.Provider.Root.Get(), "Added"); }

// The label's consumer; Act makes Event fire, with the provider taken first
// (Attached) or by Act.
template <class TEvent>
TCallOut ConsumerEvent(const std::string& Name, TEvent TLaDataConsumer::*Event, bool Attached,
                       void (*Act)(TLabelScene& S)) {
  return {"a label's data consumer's " + Name, [Event, Attached, Act](TLabelScene& S) {
            TLaDataConsumer* consumer = S.Label->Provider();
            if (Attached) consumer->SetProvider(&S.Provider);
            return TCallOutSetUp{ControlAndHolders(S.Label),
                                 [consumer, Event](TNotifyEvent Free) { Relay(consumer->*Event, std::move(Free)); },
                                 [&S, Act] { Act(S); }};
          }};
}

// The label's hot-track colours; Act changes them.
template <class TEvent>
TCallOut HotTrackCallOut(const std::string& Name, TEvent TLaPersistentProperty::*Event,
                         void (*Act)(TLaHotTrackOptions& Options)) {
  return {"a label's hot-track colours' " + Name, [Event, Act](TLabelScene& S) {
            TLaHotTrackOptions* options = S.Label->HotTrackOptions();
            return TCallOutSetUp{ControlAndHolders(S.Label),
                                 [options, Event](TNotifyEvent Free) { Relay(options->*Event, std::move(Free)); },
                                 [options, Act] { Act(*options); }};
          }};
}

void SetAColour(TLaHotTrackOptions& Options) { Options.SetColor(clRed); }
void AssignAll(TLaHotTrackOptions& Options) {
  TLaHotTrackOptions other;
  other.SetEnabled(true);
  other.SetColor(clRed);
  other.SetFrameVisible(true);
  Options.Assign(&other);
}

// A part of a desktop alert of no owner; Act changes it.
template <class T>
TCallOut AlertPartCallOut(const std::string& Name, void (*Act)(T& Part)) {
  return {"a desktop alert's " + Name + " OnChange", [Act](TLabelScene& S) {
            T* part = S.Make<T>();
            return TCallOutSetUp{{{"the part", part}},
                                 [part](TNotifyEvent Free) { part->OnChange = std::move(Free); },
                                 [part, Act] { Act(*part); }};
          }};
}

// The label hears of its parent's colour as the form's colour changes.
TCallOut ParentColorCallOut() {
  return {"a label's OnParentColorChange as the form's colour changes", [](TLabelScene& S) {
            return TCallOutSetUp{ControlAndHolders(S.Label),
                                 [&S](TNotifyEvent Free) { S.Label->OnParentColorChange = std::move(Free); },
                                 [&S] { S.Form->SetColor(clRed); }};
          }};
}

// An animator sized to its images: its OnResize runs inside the sizing.
TCallOut AnimatorResizeCallOut() {
  return {"an animator's OnResize as it sizes itself to its images", [](TLabelScene& S) {
            auto* animator = S.Nested<TLaBmpAnimator>();
            auto* images = new TImageList(S.Form.get());
            images->SetWidth(32);
            images->SetHeight(32);
            TBitmap frame(32, 32);
            images->Add(&frame, nullptr);
            animator->SetImages(images);
            return TCallOutSetUp{ControlAndHolders(animator),
                                 [animator](TNotifyEvent Free) { animator->OnResize = std::move(Free); },
                                 [animator] { animator->SetAutoSize(true); }};
          }};
}

// Two alert buttons on the form, the first keeping every button of the form
// at its size: the second's OnResize runs as the first is sized, whose
// handler may free the first too.
TCallOut SameSizeCallOut() {
  return {"an alert button's OnResize as another keeps the form's buttons at its size", [](TLabelScene& S) {
            auto* sizing = new TLaDesktopAlertButton(S.Form.get());
            auto* sized = new TLaDesktopAlertButton(S.Form.get());
            for (TLaDesktopAlertButton* button : {sizing, sized}) button->SetParent(S.Form.get());
            sizing->SetForceSameSize(true);
            auto holders = ControlAndHolders(sized);
            holders.insert(holders.begin(), {"the button sizing it", sizing});
            return TCallOutSetUp{holders, [sized](TNotifyEvent Free) { sized->OnResize = std::move(Free); },
                                 [sizing] { sizing->SetBounds(0, 0, 52, 30); }};
          }};
}

std::vector<TCallOut> CallOuts() {
  std::vector<TCallOut> callOuts = {
      ParentColorCallOut(),
      SameSizeCallOut(),
      AnimatorResizeCallOut(),
      ConsumerEvent<TLaConsumerChangeEvent>("OnConsumerChanging", &TLaDataConsumer::OnConsumerChanging, false,
                                            TakeTheProvider),
      ConsumerEvent<TLaConsumerChangeEvent>("OnConsumerChanged", &TLaDataConsumer::OnConsumerChanged, false,
                                            TakeTheProvider),
      ConsumerEvent<TLaCreatingExtensionEvent>("OnCreatingExtension", &TLaDataConsumer::OnCreatingExtension, false,
                                               TakeTheProvider),
      ConsumerEvent<TLaExtensionCreatedEvent>("OnExtensionCreated", &TLaDataConsumer::OnExtensionCreated, false,
                                              TakeTheProvider),
      ConsumerEvent<TLaProviderNotifyEvent>("OnProviderNotifyBefore", &TLaDataConsumer::OnProviderNotifyBefore, true,
                                            AddAnItem),
      ConsumerEvent<TLaProviderNotifyEvent>("OnProviderNotifyAfter", &TLaDataConsumer::OnProviderNotifyAfter, true,
                                            AddAnItem),
      AlertPartCallOut<TLaDesktopAlertColors>("colours'", [](TLaDesktopAlertColors& P) { P.SetFrame(clRed); }),
      AlertPartCallOut<TLaDesktopAlertLocation>("place's", [](TLaDesktopAlertLocation& P) { P.SetLeft(40); }),
  };
  const std::pair<const char*, TNotifyEvent TLaPersistentProperty::*> notices[] = {
      {"OnBeforeChange", &TLaPersistentProperty::OnBeforeChange},
      {"OnAfterChange", &TLaPersistentProperty::OnAfterChange},
  };
  const std::pair<const char*, TLaPropertyEvent TLaPersistentProperty::*> propertyNotices[] = {
      {"OnBeforePropertyChange", &TLaPersistentProperty::OnBeforePropertyChange},
      {"OnAfterPropertyChange", &TLaPersistentProperty::OnAfterPropertyChange},
  };
  const std::pair<const char*, void (*)(TLaHotTrackOptions&)> acts[] = {
      {" as a colour is set", SetAColour},
      {" as they take another's", AssignAll},
  };
  for (const auto& [act, Act] : acts) {
    for (const auto& [name, event] : notices) callOuts.push_back(HotTrackCallOut(name + std::string(act), event, Act));
    for (const auto& [name, event] : propertyNotices)
      callOuts.push_back(HotTrackCallOut(name + std::string(act), event, Act));
  }
  return callOuts;
}

}  // namespace

TEST(LaFreedByEvents, AHandlerMayFreeWhatFiresItAnyHolderOrTheForm) { WalkCallOuts(CallOuts()); }

TEST(LaFreedByEvents, AHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }

TEST(LaFreedByEvents, AHandlerMayClearItselfWhileItRuns) { WalkClearingCallOuts(CallOuts()); }
