// Anyone may put a window procedure in front of a control of the log, alert
// and download components (the alert's buttons, the label, the install
// label, the bitmap animator) or of the panel it stands in: the control's
// own operations reach it, as a setting of the control changes, it paints,
// the pointer passes over it or presses it, its frame timer ticks, or it is
// hidden and shown again. A hook that frees the control or any holder of it
// up to the form, on any message of the operation, ends the operation, and
// the program goes on without reading what was freed (the sanitizer build,
// or valgrind, reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"
#include "support/CallOutWalk.h"
#include "support/WindowProcedureWalk.h"

namespace {

// A drop-down menu the user closes as soon as it opens.
class TClosedAtOnceMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  void Popup(int, int) override {}
};

// A control of class T in a panel in a panel of a shown form, and six
// images of 8 x 8 the form owns.
template <class T>
struct TControlScene : TFreeingForm {
  T* Control = Nested<T>();
  TImageList* Images = new TImageList(Form.get(), 8, 8);

  TControlScene() {
    TBitmap strip(48, 8);
    strip.Canvas()->Brush()->SetColor(clNavy);
    strip.Canvas()->FillRect(Rect(0, 0, 48, 8));
    Images->Add(&strip, nullptr);
    Show();
  }
};

template <class T>
using TOperation = TWindowProcedureOperation<TControlScene<T>>;

// A setting of the control: Set changes it on the scene's control.
template <class T>
TOperation<T> Setting(const std::string& Name, std::function<void(TControlScene<T>&)> Set) {
  return {"setting " + Name, [](TControlScene<T>&) {}, std::move(Set)};
}

// The pointer presses the control in its middle and lets it go there.
template <class T>
void PressAndRelease(TControlScene<T>& S) {
  TControl* control = S.Control;
  const TLiveGuard alive(control);
  const TPoint middle{control->Width() / 2, control->Height() / 2};
  GuiTest::MouseMove(control, middle);
  if (alive) GuiTest::MouseDown(control, middle);
  if (alive) GuiTest::MouseUp(control, middle);
}

// What every control of the set does.
template <class T>
std::vector<TOperation<T>> CommonOperations() {
  const auto nothing = [](TControlScene<T>&) {};
  return {
      {"a repaint", nothing, [](TControlScene<T>& S) { S.Control->Repaint(); }},
      {"the pointer passing over", nothing, [](TControlScene<T>& S) { PassOver(S, S.Control); }},
      {"a press and release", nothing, PressAndRelease<T>},
      {"hiding", nothing, [](TControlScene<T>& S) { S.Control->SetVisible(false); }},
      {"showing again", [](TControlScene<T>& S) { S.Control->SetVisible(false); },
       [](TControlScene<T>& S) { S.Control->SetVisible(true); }},
      Setting<T>("the caption", [](TControlScene<T>& S) { S.Control->SetCaption("&Download"); }),
      Setting<T>("the font", [](TControlScene<T>& S) { S.Control->Font()->SetSize(14); }),
      Setting<T>("the colour", [](TControlScene<T>& S) { S.Control->SetColor(clYellow); }),
      Setting<T>("the place and size", [](TControlScene<T>& S) { S.Control->SetBounds(5, 6, 90, 30); }),
      Setting<T>("enabled off", [](TControlScene<T>& S) { S.Control->SetEnabled(false); }),
  };
}

template <class T>
std::vector<TOperation<T>> OwnOperations();

using TButtonScene = TControlScene<TLaDesktopAlertButton>;

template <>
std::vector<TOperation<TLaDesktopAlertButton>> OwnOperations() {
  using T = TLaDesktopAlertButton;
  return {
      Setting<T>("the tool type", [](TButtonScene& S) { S.Control->SetToolType(TLaDesktopAlertButtonType::abtMinimize); }),
      Setting<T>("the images", [](TButtonScene& S) { S.Control->SetImages(S.Images); }),
      Setting<T>("the image index", [](TButtonScene& S) { S.Control->SetImageIndex(2); }),
      Setting<T>("flat", [](TButtonScene& S) { S.Control->SetFlat(true); }),
      Setting<T>("the drop arrow", [](TButtonScene& S) { S.Control->SetDropArrow(true); }),
      Setting<T>("the drop-down menu", [](TButtonScene& S) {
        S.Control->SetDropArrow(true);
        S.Control->SetDropDownMenu(new TClosedAtOnceMenu(S.Form.get()));
      }),
      {"setting down in a group", [](TButtonScene& S) { S.Control->SetGroupIndex(1); },
       [](TButtonScene& S) { S.Control->SetDown(true); }},
      {"setting the size of buttons kept the same size",
       [](TButtonScene& S) {
         S.Control->SetForceSameSize(true);
         auto* other = new TLaDesktopAlertButton(S.Form.get());
         other->SetParent(S.Control->Parent());
         other->SetForceSameSize(true);
       },
       [](TButtonScene& S) { S.Control->SetBounds(10, 10, 30, 30); }},
      {"the pointer passing over a flat hot-tracking button",
       [](TButtonScene& S) {
         S.Control->SetFlat(true);
         S.Control->SetHotTrack(true);
       },
       [](TButtonScene& S) { PassOver(S, S.Control); }},
      {"a press opening the drop-down menu",
       [](TButtonScene& S) { S.Control->SetDropDownMenu(new TClosedAtOnceMenu(S.Form.get())); },
       PressAndRelease<T>},
  };
}

using TLabelScene = TControlScene<TLaLabel>;

template <>
std::vector<TOperation<TLaLabel>> OwnOperations() {
  using T = TLaLabel;
  return {
      Setting<T>("auto size off", [](TLabelScene& S) { S.Control->SetAutoSize(false); }),
      Setting<T>("word wrap", [](TLabelScene& S) { S.Control->SetWordWrap(true); }),
      Setting<T>("the angle", [](TLabelScene& S) { S.Control->SetAngle(90); }),
      Setting<T>("the shadow", [](TLabelScene& S) { S.Control->SetShadowSize(2); }),
      Setting<T>("the images", [](TLabelScene& S) { S.Control->SetImages(S.Images); }),
      {"setting the image index", [](TLabelScene& S) { S.Control->SetImages(S.Images); },
       [](TLabelScene& S) { S.Control->SetImageIndex(1); }},
      Setting<T>("the spacing", [](TLabelScene& S) { S.Control->SetSpacing(9); }),
      Setting<T>("the margin", [](TLabelScene& S) { S.Control->SetMargin(3); }),
      Setting<T>("the rounded frame", [](TLabelScene& S) { S.Control->SetRoundedFrame(4); }),
      Setting<T>("transparent", [](TLabelScene& S) { S.Control->SetTransparent(true); }),
      Setting<T>("the hot-track font options",
                 [](TLabelScene& S) { S.Control->SetHotTrackFontOptions(TLaTrackFontOptions{}); }),
      {"the pointer passing over a hot-tracking label", [](TLabelScene& S) { S.Control->SetHotTrack(true); },
       [](TLabelScene& S) { PassOver(S, S.Control); }},
  };
}

using TInstallScene = TControlScene<TLaInstallLabel>;

// Two lines, the second with the first image.
void TwoLines(TInstallScene& S) {
  S.Control->SetImages(S.Images);
  S.Control->Lines()->Add("Connecting to updates server...");
  S.Control->Lines()->Add("Checking application versions...");
}

template <>
std::vector<TOperation<TLaInstallLabel>> OwnOperations() {
  using T = TLaInstallLabel;
  return {
      Setting<T>("the images", [](TInstallScene& S) { S.Control->SetImages(S.Images); }),
      Setting<T>("the lines", [](TInstallScene& S) {
        TStringList lines;
        lines.Add("Downloading...");
        S.Control->SetLines(&lines);
      }),
      {"setting a line's style", TwoLines,
       [](TInstallScene& S) { S.Control->SetLineStyle(1, 0, TFontStyles{fsBold}); }},
      {"setting a line's style alone", TwoLines,
       [](TInstallScene& S) { S.Control->SetLineStyleExclusive(0, 1, TFontStyles{fsBold}); }},
      {"setting the default image", TwoLines, [](TInstallScene& S) { S.Control->SetDefaultImage(3); }},
      {"setting the text offset", TwoLines, [](TInstallScene& S) { S.Control->SetTextOffset(64); }},
      {"setting the image offset", TwoLines, [](TInstallScene& S) { S.Control->SetImageOffset(20); }},
      {"setting the line spacing", TwoLines, [](TInstallScene& S) { S.Control->SetLineSpacing(30); }},
      {"a repaint of lines and images", TwoLines, [](TInstallScene& S) { S.Control->Repaint(); }},
  };
}

using TAnimatorScene = TControlScene<TLaBmpAnimator>;

void Playing(TAnimatorScene& S) {
  S.Control->SetImages(S.Images);
  S.Control->SetActive(true);
}

template <>
std::vector<TOperation<TLaBmpAnimator>> OwnOperations() {
  using T = TLaBmpAnimator;
  const auto tick = [](TAnimatorScene& S) { S.Control->FrameTimer()->OnTimer()(S.Control->FrameTimer()); };
  return {
      Setting<T>("the images", [](TAnimatorScene& S) { S.Control->SetImages(S.Images); }),
      {"setting the images away", Playing, [](TAnimatorScene& S) { S.Control->SetImages(nullptr); }},
      {"setting active", [](TAnimatorScene& S) { S.Control->SetImages(S.Images); },
       [](TAnimatorScene& S) { S.Control->SetActive(true); }},
      {"setting auto size", [](TAnimatorScene& S) { S.Control->SetImages(S.Images); },
       [](TAnimatorScene& S) { S.Control->SetAutoSize(true); }},
      {"setting the position", Playing, [](TAnimatorScene& S) { S.Control->SetPosition(3); }},
      {"setting centred", Playing, [](TAnimatorScene& S) { S.Control->SetCentered(true); }},
      {"setting transparent", Playing, [](TAnimatorScene& S) { S.Control->SetTransparent(true); }},
      {"setting the direction", Playing,
       [](TAnimatorScene& S) { S.Control->SetDirection(TLaAnimateDirection::tdFwdBack); }},
      {"setting the speed", Playing, [](TAnimatorScene& S) { S.Control->SetSpeed(2); }},
      {"a tick of the frame timer", Playing, tick},
      {"a tick of the stopped frame timer", [](TAnimatorScene& S) { S.Control->SetImages(S.Images); }, tick},
  };
}

// The control and the panel it stands in, each with what holds it; freeing
// the control from its panel's window procedure too.
template <class T>
std::vector<TWindowProcedurePart<TControlScene<T>>> ControlParts() {
  return {
      {"the control", [](TControlScene<T>& S) -> TControl* { return S.Control; },
       [](TControlScene<T>&, TControl* Part) { return ControlAndHolders(Part); }},
      {"its panel", [](TControlScene<T>& S) -> TControl* { return S.Control->Parent(); },
       [](TControlScene<T>& S, TControl* Part) {
         std::vector<std::pair<std::string, TObject*>> holders = {{"the control", S.Control}, {"the panel", Part}};
         for (const auto& holder : HoldersOf(Part)) holders.push_back(holder);
         return holders;
       }},
  };
}

template <class T>
void WalkWindowProcedures() {
  auto operations = CommonOperations<T>();
  for (auto& own : OwnOperations<T>()) operations.push_back(std::move(own));
  WalkCallOuts(WindowProcedureCallOuts(operations, ControlParts<T>()));
}

}  // namespace

TEST(LaFreedByWindowProcedures, AnAlertButtonsOperationsMayFreeItOrAnyHolderAtAnyMessage) {
  WalkWindowProcedures<TLaDesktopAlertButton>();
}

TEST(LaFreedByWindowProcedures, ALabelsOperationsMayFreeItOrAnyHolderAtAnyMessage) {
  WalkWindowProcedures<TLaLabel>();
}

TEST(LaFreedByWindowProcedures, AnInstallLabelsOperationsMayFreeItOrAnyHolderAtAnyMessage) {
  WalkWindowProcedures<TLaInstallLabel>();
}

TEST(LaFreedByWindowProcedures, ABitmapAnimatorsOperationsMayFreeItOrAnyHolderAtAnyMessage) {
  WalkWindowProcedures<TLaBmpAnimator>();
}
