#pragma once
// The Office hint: a component on the main form that makes every hint of the
// process an Office hint (a bold title, notes beside a picture and a help
// line on a gradient in a rounded frame), and the hint window that draws it.

#include <memory>

#include "components/office/OxHintInfo.h"
#include "components/office/OxStyles.h"
#include "framework/controls/AppEvnts.h"
#include "framework/controls/Forms.h"
#include "framework/core/OwnedPart.h"

class TOxOfficeHint;

// Fired for every hint before it shows: the handler may change the working
// copy of the hint data and choose the Office layout.
using TBeforeShowHint =
    std::function<void(TObject* Sender, TControl* AControl, TOxHintInfo* AHintInfo, bool& UseOfficeHint)>;

class TOxOfficeHint : public TComponent, public IStyleTarget {
  VORNAXIS_CLASS_INFO

public:
  // The owner must be a form ("Control parent must be a form!") holding no
  // other Office hint ("Only one instance of TOxOfficeHint allowed on form").
  explicit TOxOfficeHint(TComponent* AOwner);
  ~TOxOfficeHint() override;

  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  TColor HintColorTo() const { return FHintColorTo; }
  void SetHintColorTo(TColor Value) { FHintColorTo = Value; }
  int HintWidth() const { return FHintWidth; }
  void SetHintWidth(int Value) { FHintWidth = Value; }
  const String& HintHelpText() const { return FHintHelpText; }
  void SetHintHelpText(const String& Value) { FHintHelpText = Value; }
  TGDIPPicture* HintHelpPicture() const { return FHintHelpPicture.Get(); }
  void SetHintHelpPicture(const TGDIPPicture* Value) { FHintHelpPicture->Assign(Value); }
  TColor HintHelpLineColor() const { return FHintHelpLineColor; }
  void SetHintHelpLineColor(TColor Value) { FHintHelpLineColor = Value; }
  String Version() const;
  void SetVersion(const String&) {}
  const TBeforeShowHint& OnBeforeShowHint() const { return FOnBeforeShowHint; }
  void SetOnBeforeShowHint(TBeforeShowHint Value) { FOnBeforeShowHint = std::move(Value); }

  // The preset hint colours of a toolbar scheme; bsCustom and bsOfficeXP
  // change nothing.
  void SetStyleIndex(TToolBarStyle Style) override;

  // What the hint window reads: the control whose hint shows (null once it
  // is freed or the hint hides), the working hint data, and the layout.
  TControl* HintControl() const { return FHintControl; }
  TOxHintInfo* HintInfo() const { return FHintInfo.Get(); }
  bool UsesOfficeLayout() const;
  void ForgetHintControl() { SetHintControl(nullptr); }

  // The application's show-hint event.
  void HandleShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void DoBeforeShowHint();

private:
  void SetHintControl(TControl* Value);
  void TakeOfficeHint(const TOxHintInfo* Info, String& HintStr, bool& CanShow);
  void TakePlainHint(const String& HintStr);

  TSolePart<TOxHintInfo> FHintInfo;
  TSolePart<TFont> FFont;
  TSolePart<TGDIPPicture> FHintHelpPicture;
  TColor FHintColor = RGB(255, 255, 255), FHintColorTo = RGB(202, 217, 239);
  TColor FHintHelpLineColor = RGB(154, 198, 255);
  int FHintWidth = 200;
  String FHintHelpText = "Press F1 for more help.";
  TBeforeShowHint FOnBeforeShowHint;
  TWeakRef<TControl> FHintControl;
  bool FUseOfficeHint = false;
  bool FHasOfficeHint = false;
};

// The hint window every hint of the process shows in once an Office hint
// exists; it takes its data from the main form's Office hint.
class TOxOfficeHintWindow : public THintWindow {
public:
  using THintWindow::THintWindow;
  void ActivateHint(TRect Rect, const String& AHint) override;
  bool ShouldHideHint() override;
  // The first Office hint among the main form's components, else null.
  static TOxOfficeHint* FindOfficeHint();

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  int OfficeBlockHeight(const TOxOfficeHint& OfficeHint, TRect& R);
  void PaintOffice(const TOxOfficeHint& OfficeHint, TRect R);
  bool FPainting = false;
};

// Vertical or horizontal bands from FromColor to exactly ToColor, clipped
// to R; no steps counts as one and an empty R draws nothing.
void DrawHintGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal);
