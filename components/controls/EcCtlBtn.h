#pragma once
// The control button: a small windowless button that sits inside other
// controls (the buttons of a button edit). It shows a glyph, an arrow in one
// of four directions or a drop-down arrow, themed, flat or classic, and can
// repeat its click while it is held down.

#include <memory>

#include "components/controls/EcCommon.h"
#include "framework/controls/Controls.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/Bitmaps.h"

enum TEcControlButtonStyle { cbsNone, cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown };

class TEcControlButton : public TGraphicControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcControlButton(TComponent* AOwner);
  ~TEcControlButton() override;

  // Milliseconds between repeated clicks after the first repeat.
  unsigned Delay() const { return FDelay; }
  void SetDelay(unsigned Value) { FDelay = Value; }
  // Milliseconds from the press to the first repeated click.
  unsigned InitialDelay() const { return FInitialDelay; }
  void SetInitialDelay(unsigned Value) { FInitialDelay = Value; }
  bool RepeatClicks() const { return FRepeatClicks; }
  void SetRepeatClicks(bool Value) { FRepeatClicks = Value; }
  bool Flat() const { return FFlat; }
  virtual void SetFlat(bool Value);
  TBitmap* Glyph() const { return FGlyph.Get(); }
  virtual void SetGlyph(const TBitmap* Value);
  // How many cells of equal width the glyph holds (1 to 4): the second is
  // shown while the button is disabled.
  int NumGlyphs() const { return FNumGlyphs; }
  virtual void SetNumGlyphs(int Value);
  TEcControlButtonStyle Style() const { return FStyle; }
  virtual void SetStyle(TEcControlButtonStyle Value);

  bool Down() const { return FDown; }
  // The timer that repeats the click; null until the first press that repeats.
  TTimer* RepeatTimer() const { return FRepeatTimer.Get(); }

protected:
  // Each paints the button's face into R and leaves R as the room inside it.
  virtual void DrawButtonFace(TRect& R);
  virtual void DrawArrowButton(TRect& R);
  virtual void DrawDropDownButton(TRect& R);
  virtual void DrawGlyph(const TRect& R);
  // The size of one glyph cell.
  virtual TPoint GetGlyphSize() const;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

private:
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  bool Active() const;
  bool Themed() const;
  int ThemeState() const;
  // Frame and face of the classic look; answers the room inside.
  TRect DrawClassicFace(TRect R);
  void GlyphChanged();
  void RepeatTick();
  void RefreshHotLook();

  unsigned FDelay = 100;
  unsigned FInitialDelay = 400;
  bool FRepeatClicks = false;
  bool FFlat = false;
  TSolePart<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TEcControlButtonStyle FStyle = cbsNone;
  bool FDown = false;
  bool FDragging = false;
  bool FMouseOver = false;
  TSolePart<TTimer> FRepeatTimer;
};

const TEnumNames& ControlButtonStyleNames();
