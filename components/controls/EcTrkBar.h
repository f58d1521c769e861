#pragma once
// The track bar: a self-drawn slider for an integer position between Min and
// Max, with a framed track, optional ticks and a thumb drawn from bitmaps in
// one of seven styles, a hot thumb under the mouse, keyboard steps, paging
// by holding the button on the track, dragging, and a changing event that
// can refuse a new position. Positions are worked out in 64 bits, so a range
// up to the integer limits neither overflows nor wraps.

#include <cstdint>
#include <functional>
#include <memory>

#include "components/controls/EcCommon.h"
#include "framework/controls/Controls.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/Bitmaps.h"

enum TThumbStyle { tsBox, tsCustom, tsMixer, tsPointer, tsFlat, tsXPPointer, tsXPBox };
enum TPointerType { ptStandard, ptWin95 };
enum TTickStyle { tkStandard, tkOwnerDraw };

using TTrackBarChangingEvent = std::function<void(TObject* Sender, int NewPos, bool& AllowChange)>;
using TTrackBarDrawTickEvent = std::function<void(TObject* TrackBar, TCanvas* Canvas, TPoint Location, int Index)>;

class TEcTrackBar : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcTrackBar(TComponent* AOwner);
  ~TEcTrackBar() override;

  TBitmap* CustomThumb() const { return FCustomThumb.Get(); }
  virtual void SetCustomThumb(const TBitmap* Value) { FCustomThumb->Assign(Value); }
  TColor HighlightColor() const { return FHighlightColor; }
  virtual void SetHighlightColor(TColor Value) { Restyles(FHighlightColor, Value); }
  TColor HotTrackColor() const { return FHotTrackColor; }
  virtual void SetHotTrackColor(TColor Value) { Restyles(FHotTrackColor, Value); }
  TEcHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
  virtual void SetHotTrackColorType(TEcHotTrackColorType Value) { Restyles(FHotTrackColorType, Value); }
  int Max() const { return FMax; }
  virtual void SetMax(int Value);
  int Min() const { return FMin; }
  virtual void SetMin(int Value);
  TOrientation Orientation() const { return FOrientation; }
  virtual void SetOrientation(TOrientation Value) { Restyles(FOrientation, Value); }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value) { FPageSize = Value; }
  TPointerType PointerType() const { return FPointerType; }
  virtual void SetPointerType(TPointerType Value) { Restyles(FPointerType, Value); }
  int Position() const { return FPosition; }
  // Clamped to Min..Max; OnChanging may refuse it; OnChange follows.
  virtual void SetPosition(int Value) { ChangePosition(Value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value) { FShowFocusRect = Value; }
  bool ShowTicks() const { return FShowTicks; }
  virtual void SetShowTicks(bool Value) { Redraws(FShowTicks, Value); }
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
  TThumbStyle ThumbStyle() const { return FThumbStyle; }
  virtual void SetThumbStyle(TThumbStyle Value);
  TColor TickColor() const { return FTickColor; }
  virtual void SetTickColor(TColor Value) { Redraws(FTickColor, Value); }
  int TickStep() const { return FTickStep; }
  // At least 1.
  virtual void SetTickStep(int Value) { Redraws(FTickStep, IntMax(Value, 1)); }
  TTickStyle TickStyle() const { return FTickStyle; }
  virtual void SetTickStyle(TTickStyle Value) { Redraws(FTickStyle, Value); }
  TColor TrackColor() const { return FTrackColor; }
  virtual void SetTrackColor(TColor Value) { Redraws(FTrackColor, Value); }
  TFrameStyle TrackFrame() const { return FTrackFrame; }
  virtual void SetTrackFrame(TFrameStyle Value) { Redraws(FTrackFrame, Value); }
  TColor TrackFrameColor() const { return FTrackFrameColor; }
  virtual void SetTrackFrameColor(TColor Value) { Redraws(FTrackFrameColor, Value); }
  int TrackOffset() const { return FTrackOffset; }
  virtual void SetTrackOffset(int Value) { Redraws(FTrackOffset, Value); }
  int TrackWidth() const { return FTrackWidth; }
  // At least 4.
  virtual void SetTrackWidth(int Value) { Redraws(FTrackWidth, IntMax(Value, 4)); }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value) { Redraws(FTransparent, Value); }

  // The geometry now: the track, the thumb, and the thumb's size along and
  // across the track.
  TRect TrackRect() const;
  TRect ThumbRect() const;
  int ThumbWidth() const { return FThumbWidth; }
  int ThumbHeight() const { return FThumbHeight; }
  bool HotThumb() const { return FHotThumb; }

  TNotifyEvent OnChange;
  TTrackBarChangingEvent OnChanging;
  TTrackBarDrawTickEvent OnDrawTick;

protected:
  virtual void DrawTrack(TCanvas* Canvas);
  virtual void DrawTicks(TCanvas* Canvas);
  virtual void DrawThumb(TCanvas* Canvas);
  // Asked before every move by keys, paging and dragging.
  virtual bool AllowPosition(int NewPosition) { (void)NewPosition; return true; }
  virtual void DoChange();
  virtual bool DoChanging(int NewPosition);
  virtual void DoDrawTick(TCanvas* Canvas, TPoint Location, int Index);
  // The repeat timer's tick: the held press pages again, every 100 ms.
  void PagingRepeat(TObject* Sender);
  bool Paging() const { return FPaging; }

  void Paint() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMSetCursor(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS; }
  void WMSize(TMessage& Message) override;
  // Themes on draw the box and pointer as their XP pictures.
  void WMThemeChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMParentColorChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

private:
  template <typename T>
  void Redraws(T& Field, const T& Value) {
    if (!ChangeValue(Field, Value)) return;
    FUpdateBackground = true;
    Invalidate();
  }
  template <typename T>
  void Restyles(T& Field, const T& Value) {
    if (!ChangeValue(Field, Value)) return;
    LoadThumbs();
    FUpdateBackground = true;
    Invalidate();
  }
  // Every move: Value clamped first, so that nothing beyond the integer
  // range is ever stored.
  void ChangePosition(std::int64_t Value);
  void MoveBy(std::int64_t Target);
  void LoadThumbs();
  void LoadCustomThumbs();
  void CustomThumbChange(TObject* Sender);
  bool Vertical() const { return FOrientation == orVertical; }
  std::int64_t Span() const { return static_cast<std::int64_t>(FMax) - FMin; }
  // Pixels per position unit along the track.
  double Scale() const;
  int UsableLength() const;
  void RebuildBackground(TCanvas* Canvas);
  void PageAt(const TPoint& P);
  void EndPaging();
  void SetHotThumb(bool Value);
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }

  TSolePart<TBitmap> FCustomThumb;
  std::unique_ptr<TBitmap> FThumb;
  std::unique_ptr<TBitmap> FHotThumbBitmap;
  std::unique_ptr<TBitmap> FMask;
  std::unique_ptr<TBitmap> FDisabledThumb;
  std::unique_ptr<TBitmap> FBackground;
  std::unique_ptr<TTimer> FRepeatTimer;
  TColor FHighlightColor = clHighlight;
  TColor FHotTrackColor = static_cast<TColor>(RGB(240, 155, 20));
  TEcHotTrackColorType FHotTrackColorType = htctActual;
  int FMax = 10;
  int FMin = 0;
  TOrientation FOrientation = orHorizontal;
  int FPageSize = 1;
  TPointerType FPointerType = ptStandard;
  int FPosition = 0;
  bool FShowFocusRect = true;
  bool FShowTicks = true;
  bool FTabOnEnter = false;
  TThumbStyle FThumbStyle = tsPointer;
  TColor FTickColor = clBtnShadow;
  int FTickStep = 1;
  TTickStyle FTickStyle = tkStandard;
  TColor FTrackColor = cl3DLight;
  TFrameStyle FTrackFrame = fsStatus;
  TColor FTrackFrameColor = clBtnShadow;
  int FTrackOffset = 20;
  int FTrackWidth = 8;
  bool FTransparent = false;
  int FThumbWidth = 0;
  int FThumbHeight = 0;
  bool FUpdateBackground = true;
  TRect FDrawnThumb;
  bool FSliding = false;
  TPoint FSlideOffset;
  bool FPaging = false;
  bool FPageIncreasing = false;
  TPoint FPagePoint;
  bool FHotThumb = false;
};
