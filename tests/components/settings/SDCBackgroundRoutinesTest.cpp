/*
 * Checks the routines through which a control finds a background to paint: a provider among its
 * form's components, or a parent that answers ISDCBackground. It also checks the bitmap and
 * palette offered, the mapping of a point into the provider's coordinates, refresh notices to
 * sibling controls, and border hit-testing. TBackgroundAnswers answers the interface from fields
 * that a test sets. It is mixed into a windowed panel and into a non-visual component, so both
 * kinds of provider can be built. PanelIn places a 50 by 40 panel at a given spot in a parent.
 */
#include "components/settings/SDCBackgroundRoutines.h"

#include <gtest/gtest.h>

#include "components/settings/SDCHitTestRoutines.h"

using namespace SDCBackgroundRoutines;

namespace {

// What a background user answers, recorded for the tests.
struct TBackgroundAnswers : ISDCBackground {
  TBitmap Picture;
  bool Offers = false;
  bool Transparent = false;
  TPoint Shift;
  int Refreshes = 0;
  std::vector<TControl*> Children;

  // Answers IInterface and ISDCBackground from the same object and refuses any other interface id
  // with E_NOINTERFACE.
  int QueryInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<IInterface>(this, IID, Obj) || AnswerInterface<ISDCBackground>(this, IID, Obj)
               ? S_OK
               : E_NOINTERFACE;
  }
  // Reference counts are fixed at 1, so lifetime stays with the owning form or the test's stack
  // rather than with interface references.
  int _AddRef() override { return 1; }
  int _Release() override { return 1; }
  TBitmap* BackgroundBitmap() override { return Offers ? &Picture : nullptr; }
  bool HasBackgroundProvider() override { return Offers; }
  bool PaintBackgroundTo(TCanvas*, const TRect&, const TPoint&) override { return false; }
  bool BackgroundTransparent() override { return Transparent; }
  // Adds Shift to the point, which lets a test see how far a mapping moved it.
  TPoint BackgroundOffset(const TPoint& Point) override { return {Point.X + Shift.X, Point.Y + Shift.Y}; }
  TSDCPalette BackgroundQuery() override { return nullptr; }
  void RefreshBackground() override { ++Refreshes; }
  TControl* ChildControlAt(int Index) override { return Children[Index]; }
  int ChildControlCount() override { return static_cast<int>(Children.size()); }
};

class TBackgroundPanel : public TWinControl, public TBackgroundAnswers {
public:
  explicit TBackgroundPanel(TComponent* AOwner) : TWinControl(AOwner) {}
};

// A non-visual component of a form that provides the form's background.
class TBackgroundProvider : public TComponent, public TBackgroundAnswers {
public:
  explicit TBackgroundProvider(TComponent* AOwner) : TComponent(AOwner) {}
};

TBackgroundPanel* PanelIn(TWinControl* Parent, int Left, int Top) {
  auto panel = new TBackgroundPanel(Parent);
  panel->SetParent(Parent);
  panel->SetBounds(Left, Top, 50, 40);
  return panel;
}

}  // namespace

TEST(SDCHitTestRoutines, BorderBands) {
  struct Case {
    TPoint point;
    int width;
    int code;
  } cases[] = {
      {{2, 2}, 4, HTTOPLEFT},     {{50, 2}, 4, HTTOP},      {{97, 25}, 4, HTRIGHT},
      {{50, 46}, 4, HTNOWHERE},   {{50, 47}, 4, HTBOTTOM},  {{98, 48}, 4, HTBOTTOMRIGHT},
      {{50, 25}, 4, HTNOWHERE},   {{2, 48}, 4, HTBOTTOMLEFT}, {{98, 1}, 4, HTTOPRIGHT},
      {{1, 25}, 4, HTLEFT},       {{100, 50}, 0, HTNOWHERE}, {{0, 0}, 0, HTNOWHERE},
      {{101, 25}, 0, HTRIGHT},    {{-1, -1}, 0, HTTOPLEFT}, {{50, 51}, 0, HTBOTTOM},
  };
  // With width 4 on a 100 by 50 rectangle, a point hits a band when x or y is below 4, x is above
  // 96, or y is above 46: y 47 hits the bottom, y 46 hits nothing. With width 0 only points
  // outside count, so (100,50) hits nothing but (101,25) hits the right side.
  for (const Case& c : cases)
    EXPECT_EQ(SDCHitTestRoutines::BorderHitTest(nullptr, c.point, Rect(0, 0, 100, 50),
                                                static_cast<std::uint8_t>(c.width)),
              c.code)
        << c.point.X << "," << c.point.Y << " w" << c.width;
}

TEST(SDCBackgroundRoutines, FormProviders) {
  TForm form(nullptr);
  auto plainPanel = PanelIn(&form, 0, 0);  // a control: never the form's provider
  plainPanel->Offers = true;
  auto control = PanelIn(&form, 7, 9);
  TBackgroundRef provider;
  // No component of the form answers the interface yet, so nothing is found and a point maps to
  // itself.
  EXPECT_FALSE(FindFormBackgroundProvider(&form, provider));
  EXPECT_FALSE(HasParentBackground(control));
  TPoint mapped;
  MapToParentBackground(control, Point(1, 2), mapped);
  EXPECT_EQ(mapped, Point(1, 2));

  // The plain component is skipped; of the two providers, the first in component order is
  // returned, even though only the second offers a background.
  new TComponent(&form);
  auto first = new TBackgroundProvider(&form);
  auto second = new TBackgroundProvider(&form);
  second->Offers = true;
  ASSERT_TRUE(FindFormBackgroundProvider(&form, provider));
  EXPECT_EQ(provider.Get(), static_cast<ISDCBackground*>(first));
  EXPECT_FALSE(HasParentBackground(control));  // the first answers
  first->Offers = true;
  EXPECT_TRUE(HasParentBackground(control));  // the control's transparency is not asked
  EXPECT_EQ(ParentBackgroundBitmap(control), &first->Picture);
  MapToParentBackground(control, Point(1, 2), mapped);
  // The control's position (7,9) is added to (1,2), giving (8,11); the provider's Shift is zero.
  EXPECT_EQ(mapped, Point(8, 11));
  EXPECT_EQ(ParentBackgroundPalette(control), nullptr);
  // A null form finds no provider.
  EXPECT_FALSE(FindFormBackgroundProvider(nullptr, provider));
}

TEST(SDCBackgroundRoutines, PanelProviders) {
  TForm form(nullptr);
  auto panel = PanelIn(&form, 0, 0);
  panel->Offers = true;
  panel->Shift = {100, 200};
  auto inner = PanelIn(panel, 3, 4);
  // The inner panel takes the parent background only when it is transparent itself, although the
  // bitmap lookup answers either way.
  EXPECT_FALSE(HasParentBackground(inner));  // not transparent
  EXPECT_EQ(ParentBackgroundBitmap(inner), &panel->Picture);
  inner->Transparent = true;
  EXPECT_TRUE(HasParentBackground(inner));
  TPoint mapped;
  MapToParentBackground(inner, Point(1, 1), mapped);
  // (1,1) plus the inner panel's position (3,4) plus the parent's Shift (100,200) gives (104,205).
  EXPECT_EQ(mapped, Point(104, 205));

  auto plain = new TWinControl(panel);
  plain->SetParent(panel);
  EXPECT_FALSE(HasParentBackground(plain));  // does not answer the interface
  TBackgroundPanel orphan(nullptr);
  orphan.Transparent = true;
  // Without a parent there is nothing to draw through: no background, no bitmap, and the point
  // comes back unchanged.
  EXPECT_FALSE(HasParentBackground(&orphan));
  EXPECT_EQ(ParentBackgroundBitmap(&orphan), nullptr);
  MapToParentBackground(&orphan, Point(5, 6), mapped);
  EXPECT_EQ(mapped, Point(5, 6));
}

TEST(SDCBackgroundRoutines, RefreshGoesToEveryBackgroundChildButTheAsker) {
  TForm form(nullptr);
  auto panel = PanelIn(&form, 0, 0);
  auto first = PanelIn(panel, 0, 0);
  auto plain = new TWinControl(panel);
  auto second = PanelIn(panel, 10, 0);
  // Children is what the panel reports as its child list; plain does not answer the interface, so
  // only first and second can be refreshed.
  panel->Children = {first, plain, second};
  // Every background child of the panel is refreshed except first, which is the one asking.
  NotifyBackControls(first, panel);
  EXPECT_EQ(first->Refreshes, 0);
  EXPECT_EQ(second->Refreshes, 1);
  // With no asker to leave out, both background children are refreshed.
  NotifyBackControlsOf(panel);
  EXPECT_EQ(first->Refreshes, 1);
  EXPECT_EQ(second->Refreshes, 2);
  NotifyBackControls(panel, plain);  // the plain control provides nothing: the panel's children
  EXPECT_EQ(second->Refreshes, 3);
  // No refresh follows here, so second's count stays at 3.
  NotifyBackControls(plain, plain);
  EXPECT_EQ(second->Refreshes, 3);
}
