#pragma once
// Stand-ins for toolbar buttons and separators: fixed-size controls that
// count how often the toolbar lets them measure themselves and remember
// their hot state.

#include <memory>
#include <vector>

#include "components/office/GDIPicture.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "framework/core/Streams.h"
#include "framework/graphics/Bitmaps.h"

class TTestToolButton : public TOxCustomToolBarControl {
public:
  TTestToolButton(TComponent* AOwner, int AWidth, int AHeight, bool ASeparator = false)
      : TOxCustomToolBarControl(AOwner), FSeparator(ASeparator) {
    SetBounds(0, 0, AWidth, AHeight);
    SetAutoSize(true);
  }
  bool IsSeparator() const override { return FSeparator; }
  bool GetHotState() const override { return FHot; }
  void SetHotState(bool Value) override { FHot = Value; }
  void MakeShadedGlyph() override { ++ShadedGlyphs; }
  int Measured = 0;
  int ShadedGlyphs = 0;

protected:
  bool CanAutoSize(int& NewWidth, int& NewHeight) override {
    ++Measured;
    (void)NewWidth;
    (void)NewHeight;
    return false;
  }

private:
  bool FSeparator;
  bool FHot = false;
};

// A toolbar with buttons of 22 x 22 pixels (separators 6 wide), added in order.
struct TToolBarFixture {
  std::unique_ptr<TOxToolBar> ToolBar = std::make_unique<TOxToolBar>(nullptr);
  std::vector<std::unique_ptr<TTestToolButton>> Buttons;

  TTestToolButton* Add(bool Separator = false) {
    Buttons.push_back(std::make_unique<TTestToolButton>(nullptr, Separator ? 6 : 22, 22, Separator));
    Buttons.back()->SetParent(ToolBar.get());
    return Buttons.back().get();
  }
  ~TToolBarFixture() {
    for (auto& button : Buttons) button->SetParent(nullptr);
  }
};

// A picture of an 8 x 8 square in Color (its bottom-left pixel, which a
// bitmap picture leaves transparent, white).
inline void LoadSquare(TGDIPPicture* Picture, TColor Color) {
  TBitmap square;
  square.SetSize(8, 8);
  square.Canvas()->Brush()->SetColor(Color);
  square.Canvas()->FillRect(TRect{0, 0, 8, 8});
  square.Canvas()->SetPixels(0, 7, clWhite);
  TMemoryStream stream;
  square.SaveToStream(&stream);
  Picture->LoadFromStream(&stream);
}

// Paints the control onto a white bitmap of its size.
inline TBitmap& PaintOnWhite(TControl* Control, TBitmap& Surface) {
  Surface.SetSize(Control->Width(), Control->Height());
  Surface.Canvas()->Brush()->SetColor(clWhite);
  Surface.Canvas()->FillRect(TRect{0, 0, Control->Width(), Control->Height()});
  Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Surface.Canvas()));
  return Surface;
}

// A plain MDI child of Frame with the caption given, not shown yet.
inline TForm* NewMDIChild(TComponent* Frame, const String& Caption) {
  auto* child = new TForm(Frame);
  child->SetFormStyle(TFormStyle::fsMDIChild);
  child->SetCaption(Caption);
  child->SetBounds(10, 10, 200, 150);
  return child;
}

// An MDI child that counts the requests to close it and refuses them.
class TMDIChildForm : public TForm {
public:
  explicit TMDIChildForm(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(TFormStyle::fsMDIChild);
    SetCaption("Child");
    SetBounds(10, 10, 200, 150);
    OnClose = [this](TObject*, TCloseAction& Action) {
      ++Closed;
      Action = TCloseAction::caNone;
    };
  }
  int Closed = 0;
};

// A control that counts the requests to repaint it.
template <class TBase>
class TCountingRepaints : public TBase {
public:
  using TBase::TBase;
  void Invalidate() override {
    ++Invalidated;
    TBase::Invalidate();
  }
  int Invalidated = 0;
};
