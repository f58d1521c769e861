#pragma once
// The base of the set's check-type controls (check box, radio button): a
// state glyph beside the caption, laid out with 3D text, the pressed and
// focus looks, and the keyboard, accelerator and mouse handling that turns
// presses into toggles.

#include <memory>

#include "components/settings/SDC3DCaption.h"
#include "components/settings/SDCCustomPanel.h"
#include "components/settings/SDCGlyphTextLayout.h"
#include "components/settings/SDCPaintFaces.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/ButtonHold.h"
#include "framework/graphics/Bitmaps.h"

class TSDCButtonControl;

// A check control's link to its action: Checked follows the action's
// checked state while the two agree.
class TSDCButtonActionLink : public TControlActionLink {
public:
  explicit TSDCButtonActionLink(TSDCButtonControl* AClient);
  bool IsCheckedLinked() const override;
  void SetChecked(bool Value) override;

private:
  TSDCButtonControl* FButton;  // raw: owner: the client, which frees this link
};

class TSDCButtonControl : public TSDCCustomPanel {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCButtonControl(TComponent* AOwner);
  ~TSDCButtonControl() override;

  // An image-list strip holds a set of pressed pictures.
  bool DownGlyph() const { return FDownGlyph; }
  void SetDownGlyph(bool Value);
  // Placement of glyph and caption.
  TSDCGlyphTextLayout* Alignment() const { return FAlignment.get(); }
  void SetAlignment(const TSDCGlyphTextLayout* Value) { FAlignment->Assign(Value); }
  void SetAutoSize(bool Value) override;
  TColor FocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor Value);
  TSDCGlyphTextFocusStyle FocusStyle() const { return FFocusStyle; }
  void SetFocusStyle(TSDCGlyphTextFocusStyle Value);
  TSDC3DCaption* Font3D() const { return FFont3D.get(); }
  void SetFont3D(const TSDC3DCaption* Value) { FFont3D->Assign(Value); }
  bool GlyphTransparent() const { return FGlyphTransparent; }
  void SetGlyphTransparent(bool Value);
  TColor GlyphTransparentColor() const { return FGlyphTransparentColor; }
  void SetGlyphTransparentColor(TColor Value);
  // Built glyphs in the flat system look.
  bool GlyphFlat() const { return FGlyphFlat; }
  void SetGlyphFlat(bool Value);
  // The number of states in an image-list strip; 0 is taken as 1.
  std::uint8_t GlyphNumber() const { return FGlyphNumber; }
  void SetGlyphNumber(std::uint8_t Value);
  // The size of a built glyph.
  std::uint8_t GlyphSize() const { return FGlyphSize; }
  void SetGlyphSize(std::uint8_t Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  // The width that shows the glyph and the whole caption on one line, as
  // AutoSize makes a single-line control; the control keeps its size.
  int OneLineWidth();
  // The user cannot change the state by mouse or Space.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // Paint through an off-screen bitmap.
  bool UseBitmap() const { return FUseBitmap; }
  void SetUseBitmap(bool Value) { FUseBitmap = Value; }
  // A dotted frame in FocusColor instead of the system focus rectangle.
  bool UseFocusColor() const { return FUseFocusColor; }
  void SetUseFocusColor(bool Value);

  virtual bool GetChecked() const { return false; }
  virtual void SetChecked(bool Value) { (void)Value; }

  virtual bool StateModified() const { return false; }
  virtual bool StateReadOnly() const { return FReadOnly; }
  virtual bool StateWrongData() const { return false; }
  virtual bool StateDown() const { return FPressed; }

  bool SupportsThemes() const override { return true; }
  void RefreshFace() override;
  // The rectangle the focus frame surrounds, from the last layout.
  TRect FocusRect() const;
  // The rectangles of the last layout.
  const TSDCLayoutRects& LayoutRects() const { return FRects; }
  // The built or copied glyph strip, while there is one.
  TBitmap* GlyphStrip() const { return FGlyphStrip.get(); }
  int CellWidth() const { return FCellWidth; }
  int CellHeight() const { return FCellHeight; }

  TNotifyEvent OnChange;

protected:
  virtual void BuildGlyphs() {}
  virtual void TextChanged() {}
  virtual bool CanModify() const { return !FReadOnly; }
  virtual bool UsesDownGlyph() const { return FDownGlyph; }
  // The user's press: the check box toggles, the radio button checks.
  virtual void Toggle() {}
  // The same press by the keyboard (Space, the caption's accelerator):
  // toggles and reports the click.
  void ToggleByKey();
  // Tells of a press: the changed notification, then OnClick and the action.
  virtual void ReportClick();
  void AdjustSize() override;
  virtual void RebuildGlyphs();
  // Lays glyph and caption out (and draws them unless measuring) and keeps
  // the layout's rectangles; answers the focus rectangle.
  virtual TRect LayoutAndDraw(TCanvas* Canvas, unsigned Flags, TCanvas* GlyphCanvas, const TRect& GlyphSource,
                              bool Transparent, const TRect& Target);
  // Draws the whole control (WithFocus) or only measures it; answers what
  // the layout answered.
  virtual TRect PaintContent(TCanvas* Canvas, bool WithFocus) = 0;
  // Draws only the glyph, on Canvas or the control's own.
  virtual void DrawGlyph(TCanvas* Canvas) = 0;

  // The layout flags of a paint (with focus) or a measure (without).
  unsigned LayoutFlags(bool WithFocus) const;
  // Covers the glyph's place with the parent's background or the colour.
  void EraseGlyphArea(TCanvas* Canvas);
  void DrawFocusFrame(TCanvas* Canvas, const TRect& R);
  // The focus frame around the control or the layout's answer.
  void DrawFocusAround(TCanvas* Canvas, const TRect& Answered);
  void ReleaseGlyphStrip() { FGlyphStrip.reset(); }
  // A new empty strip (the old one released).
  TBitmap* NewGlyphStrip();
  void SetCellSize(int Width, int Height) {
    FCellWidth = Width;
    FCellHeight = Height;
  }
  // The image list's picture at ListIndex and ImageIndex becomes the strip.
  void CopyImageListStrip();
  // Cells drawn by the system's frame control side by side into a new strip
  // GlyphSize high, filled with GlyphTransparentColor first; with Flat the
  // set is drawn twice.
  void BuildFrameControlStrip(unsigned Kind, std::initializer_list<unsigned> States);
  // The theme's size of the glyph part becomes the cell size (GlyphSize
  // when the theme has none).
  void MeasureThemedGlyph(int Part, int State);
  // Draws glyph and caption for the cell Cell of the strip (the themed
  // glyph after the layout) and answers the layout's focus rectangle.
  TRect PaintLayout(TCanvas* Canvas, bool WithFocus, int Cell, const TRect& Target);
  // Covers the glyph's place and draws the glyph there: the theme's Part in
  // ThemedState (nothing for 0) when themed, else cell Index of the strip;
  // then the glyph's focus frame, and the strip is released.
  void DrawGlyphCell(TCanvas* Canvas, int Index, int Part, int ThemedState);
  bool Pressed() const { return FPressed; }
  TCanvas* CanvasOr(TCanvas* Canvas) { return Canvas ? Canvas : this->Canvas(); }
  void FlatChanged() override;
  void ThemeChanged() override;
  String ThemeClassName() const override { return "Button"; }
  void MouseEnter() override;
  void MouseExit() override;

  // Checked follows the action's checked state.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  std::unique_ptr<TControlActionLink> CreateActionLink() override;

  void Paint() override;
  void Click() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void WMKeyDown(TMessage& Message) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void CMDialogChar(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  // The glyph and caption laid out from the top left corner, measured only.
  TRect MeasureContent();
  // Takes the focus for a mouse press; false when the control did not get it.
  bool FocusForPress();
  void SetPressed(bool Value);

  // Space changes the control as it goes down, unless the mouse or Space
  // already holds it.
  TButtonHold FHold{this, [this] { SetPressed(false); }};
  bool FDownGlyph = false;
  std::unique_ptr<TSDCGlyphTextLayout> FAlignment;
  TColor FFocusColor = clGray;
  TSDCGlyphTextFocusStyle FFocusStyle = fcText;
  std::unique_ptr<TSDC3DCaption> FFont3D;
  bool FGlyphTransparent = false;
  TColor FGlyphTransparentColor = clOlive;
  bool FGlyphFlat = false;
  std::uint8_t FGlyphNumber = 3;
  std::uint8_t FGlyphSize = 13;
  bool FMultiLine = true;
  bool FReadOnly = false;
  bool FUseBitmap = false;
  bool FUseFocusColor = false;
  std::unique_ptr<TBitmap> FGlyphStrip;
  int FCellWidth = 0;
  int FCellHeight = 0;
  bool FPressed = false;
  TSDCLayoutRects FRects;
};
