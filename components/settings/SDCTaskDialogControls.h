#pragma once
// The controls only the emulated task dialog makes: the command link (a large
// flat button with an arrow and an 11-point caption), the button that shows
// or hides the expandable information, the progress bar with its marquee
// mode, and the label that shows links in the dialog's texts. Also the
// pictures they draw ("BIG_SHIELD", "SMALL_SHIELD", "CL_ARROWS",
// "COL_BUTTON"), registered as the program's bitmap resources.

#include <functional>
#include <memory>
#include <vector>

#include "components/settings/SDCCheckBox.h"
#include "framework/controls/ButtonHold.h"
#include "framework/controls/ProgressBar.h"
#include "framework/controls/StdCtrls.h"
#include "framework/graphics/ImgList.h"

// Registers the four pictures once; later calls do nothing.
void RegisterTaskDialogPictures();

class TSDCCommandLinkButton : public TCustomControl {
public:
  static constexpr int DesignHeight = 45;
  // The arrow pictures: normal, hot, disabled, and the elevation shield.
  enum : int { ArrowNormal = 0, ArrowHot = 1, ArrowDisabled = 2, ArrowShield = 3 };

  explicit TSDCCommandLinkButton(TComponent* AOwner);
  ~TSDCCommandLinkButton() override;

  bool Hot() const { return FHot; }
  bool Pressed() const { return FPressed; }
  // Drawn with the focus frame; the parent form makes it its active control.
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  // Shows the elevation shield instead of the arrow.
  bool Shield() const { return FShield; }
  void SetShield(bool Value);
  bool ShowArrow() const { return FShowArrow; }
  void SetShowArrow(bool Value);
  // The modal result a click gives the parent form; a negative one gives none.
  int ResultValue() const { return FResultValue; }
  void SetResultValue(int Value) { FResultValue = Value; }
  // The arrow picture drawn now.
  int PictureIndex() const;

  // Fires OnClick, then closes a modal parent form with ResultValue (unless
  // the handler set it to 0).
  void Click() override;

protected:
  void Paint() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Space pressed on the focused link presses it, and let go clicks it, as
  // on a push button: the mouse takes the link over from Space, Space let go
  // while the mouse holds it clicks nothing, and a key-up handler that takes
  // Space lets the link go unclicked (TButtonHold).
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void WMEraseBkgnd(TMessage& Message) override;
  // The accelerator of the caption clicks the link, while the user can
  // choose it (shown and enabled).
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;

private:
  void SetHotAndPressed(bool Hot, bool Pressed);
  // Draws the selection frame: focused, or selected while no link is.
  bool ShowsSelection() const;

  std::unique_ptr<TImageList> FPictures;
  TButtonHold FHold{this, [this] {
    FPressed = false;
    Invalidate();
  }};
  bool FHot = false;
  bool FPressed = false;
  bool FSelected = false;
  bool FShield = false;
  bool FShowArrow = false;
  int FResultValue = 0;
};

// A check box whose checked state means expanded: a round button with a
// chevron and the caption of its state.
class TSDCCollapseButton : public TSDCCustomCheckBox {
public:
  static constexpr int PictureSize = 19;
  static constexpr int CaptionGap = 5;

  explicit TSDCCollapseButton(TComponent* AOwner);
  ~TSDCCollapseButton() override;

  bool Checked() const { return GetChecked(); }
  void SetChecked(bool Value) override;
  // The caption takes the new text at the next change of state.
  const String& CollapsedCaption() const { return FCollapsedCaption; }
  void SetCollapsedCaption(const String& Value);
  const String& ExpandedCaption() const { return FExpandedCaption; }
  void SetExpandedCaption(const String& Value);
  // The picture drawn now: 0..2 expanded, 3..5 collapsed (normal, hot, pressed).
  int PictureIndex() const;

protected:
  void Toggle() override;
  void MouseEnter() override;
  void MouseExit() override;
  TRect PaintContent(TCanvas* Canvas, bool WithFocus) override;
  void DrawGlyph(TCanvas* Canvas) override;
  TRect LayoutAndDraw(TCanvas* Canvas, unsigned Flags, TCanvas* GlyphCanvas, const TRect& GlyphSource,
                      bool Transparent, const TRect& Target) override;

private:
  // Draws the face, with the focus frame around the caption when focused.
  void PaintButton(TCanvas* Canvas, bool WithFocus);
  void ShowStateCaption();

  std::unique_ptr<TImageList> FPictures;
  String FCollapsedCaption;
  String FExpandedCaption;
};

// The framework's progress bar with its marquee switched by a property.
class TSDCProgressBar : public TProgressBar {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCProgressBar(TComponent* AOwner) : TProgressBar(AOwner) {}

  bool Marquee() const { return FMarquee; }
  void SetMarquee(bool Value);
  // Milliseconds between marquee steps.
  unsigned MarqueeSpeed() const { return FMarqueeSpeed; }
  void SetMarqueeSpeed(unsigned Value);

private:
  // Tells the bar's window the marquee state and speed.
  void UpdateMarquee();

  bool FMarquee = false;
  unsigned FMarqueeSpeed = 60;
};

// A word-wrapping label that, with links on, shows the parts of its text
// written as <a href="target">text</a> as links and reports a click on one
// with its target. With links off it shows the text as it stands.
class TSDCTaskLinkLabel : public TCustomLabel {
public:
  using TLinkClickEvent = std::function<void(TObject* Sender, const String& Href)>;

  explicit TSDCTaskLinkLabel(TComponent* AOwner);

  bool LinksEnabled() const { return FLinksEnabled; }
  void SetLinksEnabled(bool Value);
  // Where each link was drawn in the last layout, with its target.
  struct TLinkPlace {
    TRect Bounds;
    String Href;
  };
  const std::vector<TLinkPlace>& LinkPlaces() const { return FLinkPlaces; }

  TLinkClickEvent OnLinkClick;

protected:
  String GetLabelText() const override;
  void DoDrawText(TRect& Rect, unsigned Flags) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  // Draws (or only measures, Draw false) the text with its links in Rect;
  // answers the height used.
  int LayOutLinks(TRect& Rect, bool Draw);

  bool FLinksEnabled = false;
  std::vector<TLinkPlace> FLinkPlaces;
};
