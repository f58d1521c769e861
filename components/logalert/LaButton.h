#pragma once
// A button without a window of its own: it tracks the hot and pressed
// states, can pop up a drop-down menu under itself and can be one of a group
// of down-buttons. Descendants paint its face.

#include <functional>
#include <memory>

#include "components/logalert/LaExControls.h"
#include "framework/controls/Menus.h"
#include "framework/core/OwnedPart.h"

// Sent to the other buttons of the form when a button with ForceSameSize
// changed its size (WParam: width low, height high; LParam: the button).
constexpr unsigned CM_LASAMESIZE = CM_BASE + 85;

enum class TLaButtonStateFlag { bsMouseInside, bsMouseDown };
using TLaButtonState = TEnumSet<TLaButtonStateFlag>;

// Position is the screen point the menu opens at; Handled true opens none.
using TLaDropDownEvent = std::function<void(TObject* Sender, TPoint& Position, bool& Handled)>;

class TLaCustomGraphicButton : public TLaExGraphicControl {
public:
  explicit TLaCustomGraphicButton(TComponent* AOwner);
  ~TLaCustomGraphicButton() override;

  TLaButtonState State() const { return FState; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool DropArrow() const { return FDropArrow; }
  void SetDropArrow(bool Value);
  bool ForceSameSize() const { return FForceSameSize; }
  void SetForceSameSize(bool Value) { FForceSameSize = Value; }
  TFont* HotFont() const { return FHotFont; }
  void SetHotFont(const TFont* Value) { FHotFont->Assign(Value); }
  TLaTrackFontOptions HotFontOptions() const { return FHotFontOptions; }
  void SetHotFontOptions(TLaTrackFontOptions Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value) { FHotTrack = Value; }
  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }

  void Click() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TLaDropDownEvent OnDropDown;
  TNotifyEvent OnDropDownClosed;

protected:
  virtual void ButtonPressed(TLaCustomGraphicButton* Sender, int GroupIndex);
  // Opens the drop-down menu for a left press; answers whether there was one.
  virtual bool DoDropDownMenu(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void SelectPaintFont(TCanvas* Canvas);
  virtual void PaintHook(TCanvas* Canvas) { (void)Canvas; }
  virtual bool IsInsideButton(int X, int Y) const;
  virtual void RepaintWithParent();
  virtual void DrawDropArrow(TCanvas* Canvas, const TRect& R);

  void Paint() override;
  void MouseEnter(TControl* Control) override;
  void MouseLeave(TControl* Control) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void FontChanged() override;
  void TextChanged() override;
  void EnabledChanged() override;
  bool HandlesDialogChar(int Key, TShiftState Shift, const String& KeyText) override;
  bool RouteNotification(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void SetState(TLaButtonState Value) { FState = Value; }
  bool IsMouseInside() const { return FState.Contains(TLaButtonStateFlag::bsMouseInside); }
  bool IsMouseDown() const { return FState.Contains(TLaButtonStateFlag::bsMouseDown); }

private:
  void RepaintForHover();

  TLaButtonState FState;
  bool FFlat = false;
  bool FDropArrow = false;
  bool FForceSameSize = false;
  // Made and freed by the button; a caller may free it, and the next read
  // makes it again from the button's font.
  TOwnedPart<TFont> FHotFont;
  TLaTrackFontOptions FHotFontOptions{TLaTrackFontOption::hoFollowFont, TLaTrackFontOption::hoPreserveColor,
                                      TLaTrackFontOption::hoPreserveStyle};
  bool FHotTrack = false;
  TWeakRef<TPopupMenu> FDropDownMenu;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
};
