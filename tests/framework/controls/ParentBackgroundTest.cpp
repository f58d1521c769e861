#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/controls/ParentBackground.h"
#include "framework/graphics/Bitmaps.h"

namespace {

// A parent whose background has a red band at rows 12 to 15 and whose own
// painting puts a blue square at (30, 14)-(36, 20). It may ask for the
// background of one of its children while it paints.
class TStripedParent : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  TControl* AsksForChild = nullptr;

protected:
  void WMEraseBkgnd(TMessage& Message) override {
    auto* dc = reinterpret_cast<TCanvas*>(Message.WParam);
    dc->Brush()->SetColor(clWhite);
    dc->FillRect(ClientRect());
    dc->Brush()->SetColor(clRed);
    dc->FillRect(Rect(0, 12, ClientWidth(), 16));
    Message.Result = 1;
  }
  void Paint() override {
    Canvas()->Brush()->SetColor(clBlue);
    Canvas()->FillRect(Rect(30, 14, 36, 20));
    if (AsksForChild) DrawParentBackground(AsksForChild, Canvas()->Handle());
  }
};

struct ParentBackgroundFixture : ::testing::Test {
  TForm Form{nullptr};
  TStripedParent* Parent = nullptr;
  TCustomControl* Child = nullptr;
  TBitmap Surface{20, 20};

  void SetUp() override {
    Parent = new TStripedParent(&Form);
    Parent->SetBounds(0, 0, 100, 100);
    Parent->SetParent(&Form);
    Child = new TCustomControl(&Form);
    Child->SetBounds(25, 10, 20, 20);
    Child->SetParent(Parent);
  }
  TColor At(int X, int Y) { return Surface.Canvas()->Pixels(X, Y); }
};

using ParentBackground = ParentBackgroundFixture;

}  // namespace

// The parent's picture lands shifted by the control's position, on either
// axis alone too; the content layer adds the parent's own painting.
TEST_F(ParentBackground, TheParentPaintsUnderTheControlAtItsPlace) {
  DrawParentBackground(Child, Surface.Canvas()->Handle(), nullptr, TParentLayers::plBackground);
  EXPECT_EQ(At(2, 1), clWhite);
  EXPECT_EQ(At(2, 3), clRed);
  EXPECT_EQ(At(7, 4), clRed) << "no content asked for";
  DrawParentBackground(Child, Surface.Canvas()->Handle());
  EXPECT_EQ(At(7, 4), clBlue);

  Child->SetBounds(0, 12, 20, 20);
  DrawParentBackground(Child, Surface.Canvas()->Handle(), nullptr, TParentLayers::plBackground);
  EXPECT_EQ(At(2, 0), clRed) << "shifted though Left is 0";
  EXPECT_EQ(At(2, 5), clWhite);
}

// The clip limits the painting and, like the origin, is given back.
TEST_F(ParentBackground, TheClipLimitsItAndTheContextIsGivenBack) {
  Surface.Canvas()->Brush()->SetColor(clLime);
  Surface.Canvas()->FillRect(Rect(0, 0, 20, 20));
  const TRect clip = Rect(0, 0, 5, 20);
  DrawParentBackground(Child, Surface.Canvas()->Handle(), &clip, TParentLayers::plBackground);
  EXPECT_EQ(At(2, 3), clRed);
  EXPECT_EQ(At(10, 3), clLime);
  Surface.Canvas()->Brush()->SetColor(clYellow);
  Surface.Canvas()->FillRect(Rect(10, 10, 12, 12));
  EXPECT_EQ(At(11, 11), clYellow) << "the clip is no longer in force";
  TPoint origin;
  GetViewportOrgEx(Surface.Canvas()->Handle(), &origin);
  EXPECT_EQ(origin, Point(0, 0));
}

// A parent that asks for its child's background while painting it does not
// go round in circles; a control without a parent gets nothing.
TEST_F(ParentBackground, ARequestFromInsideTheParentsPaintingIsIgnored) {
  Parent->AsksForChild = Child;
  DrawParentBackground(Child, Surface.Canvas()->Handle());
  EXPECT_EQ(At(7, 6), clBlue);
  TCustomControl orphan(nullptr);
  DrawParentBackground(&orphan, Surface.Canvas()->Handle());
}
