/*
 * Tests the owner-drawn Office menus: how popup items are measured against the current styler's
 * icon bar, separator, side bar and font; how items are painted onto a bitmap; and how a menu
 * chooses between its own internal styler and one assigned to it. Each test builds an unowned
 * TOxPopupMenu, adds items through AddItem and reads sizes through Measured, which calls the free
 * MeasureMenuItem rather than going through a menu window. Expected widths are rebuilt from
 * MenuTextWidth, which measures with the same menu font on a 1 x 1 bitmap, plus fixed margins. A
 * change to any margin therefore shows up in several tests at once. Painting tests fill a bitmap
 * white, call DrawItem and sample single pixels.
 */
#include "components/office/OxMenus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/office/OxMenuPainting.h"
#include "framework/controls/MenuWindows.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// Creates an unowned item and hands it to Parent with Add, so Parent holds it and no test frees
// items itself.
TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// Both values start at 0, so an item that the measure step leaves alone comes back as 0 x 0.
TSize Measured(TMenuItem* Item) {
  int width = 0;
  int height = 0;
  ::MeasureMenuItem(Item, width, height);
  return {width, height};
}

// The width of a text in the menu font, as an item measures its text.
int MenuTextWidth(const String& Text) {
  TBitmap surface(1, 1);
  surface.Canvas()->Font()->Assign(MenuFont());
  TRect r;
  // DT_CALCRECT fills r with the text's extent instead of drawing it, and DT_SINGLELINE keeps the
  // whole text on one line, so r's width is the text's width.
  DrawText(surface.Canvas()->Handle(), Text, -1, r, DT_SINGLELINE | DT_CALCRECT);
  return r.Width();
}

// Builds an image list of the given size holding one blank picture, so index 0 is valid. The
// caller owns the list and must keep it alive while the menu uses it.
std::unique_ptr<TImageList> Images(int Width, int Height) {
  auto images = std::make_unique<TImageList>(nullptr);
  images->SetWidth(Width);
  images->SetHeight(Height);
  TBitmap picture(Width, Height);
  images->Add(&picture, nullptr);
  return images;
}

}  // namespace

TEST(OxMenus, PopupItemWidthFollowsTheIconBarTextAndHiddenStrip) {
  TOxPopupMenu menu(nullptr);
  // The images are 26 px tall, taller than a text line, so the item's height has to grow to fit
  // them.
  auto images = Images(16, 26);
  menu.SetImages(images.get());
  TMenuItem* save = AddItem(menu.Items(), "&Save");
  save->SetShortCut(static_cast<TShortCut>(scCtrl | 'S'));
  save->SetImageIndex(0);
  const TSize size = Measured(save);
  // The shortcut text is measured together with the caption as one string, so the expected width
  // has a single text term between the fixed margins.
  EXPECT_EQ(size.cx, 24 + 15 + MenuTextWidth("&Save" + ShortCutToText(save->ShortCut())) + 7 + 17);
  // Heights are expected to be even whether or not the item has an image.
  EXPECT_EQ(size.cy % 2, 0);
  EXPECT_GE(size.cy, 26 + 5) << "room for the image";

  TMenuItem* plain = AddItem(menu.Items(), "Plain");
  const TSize plainSize = Measured(plain);
  EXPECT_EQ(plainSize.cx, 24 + 15 + MenuTextWidth("Plain") + 7 + 17);
  EXPECT_EQ(plainSize.cy % 2, 0);

  // The styler is read at measure time. Changing the icon bar's size after the items exist changes
  // the next measurement, here by 16 px for a size of 40.
  menu.GetCurrentStyler()->IconBar()->SetSize(40);
  EXPECT_EQ(Measured(plain).cx, plainSize.cx + 16);
}

TEST(OxMenus, SeparatorsTakeTheirLineWidthAndNoWidth) {
  TOxPopupMenu menu(nullptr);
  TMenuItem* line = AddItem(menu.Items(), "-");
  // A separator's height follows the separator's line width: 3 at the default and 6 once the width
  // is 4. Its width stays -2 either way.
  EXPECT_EQ(Measured(line), (TSize{-2, 3}));
  menu.GetCurrentStyler()->Separator()->SetWidth(4);
  EXPECT_EQ(Measured(line), (TSize{-2, 6}));
}

TEST(OxMenus, AWindowsKeyShortcutShowsWinPlusAndWidensTheItem) {
  // The Win modifier is written as a prefix in front of the text that ShortCutToText gives for the
  // rest of the shortcut.
  EXPECT_EQ(MenuShortCutText(static_cast<TShortCut>(scWin | scCtrl | 'K')), "Win+" + ShortCutToText(scCtrl | 'K'));
  TOxPopupMenu menu(nullptr);
  TMenuItem* item = AddItem(menu.Items(), "Run");
  item->SetShortCut(static_cast<TShortCut>(scWin | 'R'));
  TBitmap surface(1, 1);
  surface.Canvas()->Font()->Assign(MenuFont());
  const int winWidth = surface.Canvas()->TextWidth("Win+");
  // The expected width counts the caption with the plain shortcut letter, plus the separate width
  // of "Win+" as TextWidth gives it in the menu font.
  EXPECT_EQ(Measured(item).cx, 24 + 15 + MenuTextWidth("RunWin+R") + 7 + winWidth + 17);
}

TEST(OxMenus, TheSideBarWidensItsPopupsFirstColumnAndFontsChangeTheHeight) {
  TOxPopupMenu menu(nullptr);
  TMenuItem* first = AddItem(menu.Items(), "First");
  TMenuItem* second = AddItem(menu.Items(), "Second");
  // mbBreak starts a second column at Second, which lets the test tell first-column items from the
  // others.
  second->SetBreak(TMenuBreak::mbBreak);
  const int firstWidth = Measured(first).cx;
  const int secondWidth = Measured(second).cx;
  TSideBar* side = menu.GetCurrentStyler()->SideBar();
  side->SetVisible(true);
  // Making the bar visible is not enough on its own: at the default visibility level, the first
  // level of a popup shows no bar.
  EXPECT_FALSE(SideBarShownFor(first)) << "an Office popup menu shows no side bar on its first visible level";
  side->SetVisibleIn(TSideBarVisibleIn::viFirstLevel);
  EXPECT_TRUE(SideBarShownFor(first));
  // Only the first column's item widens, by 24 + 1 px, while the bar shows.
  EXPECT_EQ(Measured(first).cx, firstWidth + 24 + 1);
  EXPECT_EQ(Measured(second).cx, secondWidth) << "the bar stays with the first column";

  // The system font is switched off first, so the styler's own font, set to a 30 px height, is the
  // one items measure with.
  menu.GetCurrentStyler()->SetUseSystemFont(false);
  menu.GetCurrentStyler()->Font()->SetHeight(-30);
  TBitmap surface(1, 1);
  surface.Canvas()->Font()->Assign(menu.GetCurrentStyler()->Font());
  const int textHeight = surface.Canvas()->TextHeight("First");
  // The expected height is the text height plus 6, rounded up to an even number. A text height of
  // 29 gives (29 + 7) / 2 * 2 = 36, and a height of 30 gives 37 / 2 * 2 = 36 as well.
  EXPECT_EQ(Measured(first).cy, (textHeight + 6 + 1) / 2 * 2);
}

TEST(OxMenus, AMenuWithoutItemsDoesNotOpen) {
  TOxPopupMenu menu(nullptr);
  bool opened = false;
  menu.OnPopup = [&](TObject*) { opened = true; };
  // With Items empty, Popup returns without calling OnPopup.
  menu.Popup(10, 10);
  EXPECT_FALSE(opened);
}

TEST(OxMenus, AMenuWithoutAStylerOfItsOwnMakesOne) {
  TOxPopupMenu menu(nullptr);
  // The internal styler is looked up by component name, so the test depends on the menu owning it
  // under that name.
  auto* own = dynamic_cast<TCustomOxMenuStyler*>(menu.FindComponent("InternalMenuStyler"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(menu.GetCurrentStyler(), own);
  // MenuStyler reports only a styler assigned from outside; GetCurrentStyler is the one items are
  // painted with.
  EXPECT_EQ(menu.MenuStyler(), nullptr);
  EXPECT_EQ(dynamic_cast<TOxMenuStyler*>(own), nullptr) << "a popup menu's own styler is the plain kind";

  auto styler = std::make_unique<TOxMenuOfficeStyler>(nullptr);
  // Assigning an outside styler frees the internal one and links the styler back to the menu
  // through AttachedMenu.
  menu.SetMenuStyler(styler.get());
  EXPECT_EQ(menu.FindComponent("InternalMenuStyler"), nullptr);
  EXPECT_EQ(menu.GetCurrentStyler(), styler.get());
  EXPECT_EQ(styler->AttachedMenu(), &menu);
  // The menu notices when the assigned styler is freed: it drops the pointer and makes a new
  // internal styler.
  styler.reset();
  EXPECT_EQ(menu.MenuStyler(), nullptr);
  ASSERT_NE(menu.FindComponent("InternalMenuStyler"), nullptr);
  EXPECT_EQ(menu.GetCurrentStyler(), menu.FindComponent("InternalMenuStyler"));

  TOxMenuStyler user(nullptr);
  // While loading, the internal styler is kept even though a user styler is set; it goes away at
  // EndLoading.
  menu.BeginLoading();
  menu.SetMenuStyler(&user);
  EXPECT_NE(menu.FindComponent("InternalMenuStyler"), nullptr) << "kept while loading";
  menu.EndLoading();
  EXPECT_EQ(menu.FindComponent("InternalMenuStyler"), nullptr);
  // Setting nullptr brings the internal styler back and unlinks the former user styler.
  menu.SetMenuStyler(nullptr);
  EXPECT_NE(menu.FindComponent("InternalMenuStyler"), nullptr);
  EXPECT_EQ(user.AttachedMenu(), nullptr);

  TOxMainMenu main(nullptr);
  // A main menu's styler is a TOxMenuStyler, unlike a popup menu's.
  EXPECT_NE(dynamic_cast<TOxMenuStyler*>(main.GetCurrentStyler()), nullptr);
  EXPECT_EQ(main.Version(), "2.5.0.0");
  // SetVersion is ignored and the version keeps its fixed value.
  main.SetVersion("9.9");
  EXPECT_EQ(main.Version(), "2.5.0.0");
  EXPECT_TRUE(main.OwnerDraw());
}

TEST(OxMenus, ItemsKeepTheirOwnHandlers) {
  TOxPopupMenu menu(nullptr);
  bool drawn = false;
  bool measured = false;
  // Built by hand instead of with AddItem, so its handlers are in place before the menu takes the
  // item.
  auto* own = new TMenuItem(nullptr);
  own->SetCaption("Own");
  own->OnDrawItem = [&](TObject*, TCanvas*, TRect, bool) { drawn = true; };
  own->OnMeasureItem = [&](TObject*, TCanvas*, int& Width, int&) {
    measured = true;
    Width = 77;
  };
  menu.Items()->Add(own);
  TMenuItem* plain = AddItem(menu.Items(), "Plain");
  TMenuItem* sub = AddItem(plain, "Sub");
  // The item's own OnMeasureItem decides the width, 77.
  EXPECT_EQ(Measured(own).cx, 77);
  EXPECT_TRUE(measured);
  TBitmap surface(50, 20);
  own->DrawItem(surface.Canvas(), Rect(0, 0, 50, 20), {});
  EXPECT_TRUE(drawn);
  // The menu leaves items that carry their own draw handler without OnAdvancedDrawItem and assigns
  // it to every other item.
  EXPECT_FALSE(own->OnAdvancedDrawItem);
  EXPECT_TRUE(plain->OnAdvancedDrawItem);
  EXPECT_TRUE(sub->OnAdvancedDrawItem) << "sub-items at any depth";
  // A sub-item measures wider than the fixed margins alone, so its text is counted.
  EXPECT_GT(Measured(sub).cx, 24 + 15 + 17);
}

// A checked popup item painted outside a menu window: its box, the icon bar,
// the background, the check mark, and nothing on the hidden strip.
TEST(OxMenus, PopupItemsPaintTheStylersParts) {
  TOxPopupMenu menu(nullptr);
  TMenuItem* item = AddItem(menu.Items(), "Open");
  item->SetChecked(true);
  TCustomOxMenuStyler* styler = menu.GetCurrentStyler();
  // 140 x 22, with the hidden strip in the rightmost 17 columns.
  const TRect r = Rect(0, 0, 140, 22);
  // Painted once unselected and once selected. A fresh white bitmap each pass keeps pixels from
  // the first pass out of the second.
  for (const bool selected : {false, true}) {
    TBitmap surface(r.Width(), r.Height());
    surface.Canvas()->Brush()->SetColor(clWhite);
    surface.Canvas()->FillRect(r);
    TOwnerDrawState state;
    if (selected) state.Include(TOwnerDrawStateFlag::odSelected);
    item->DrawItem(surface.Canvas(), r, state);
    TCanvas* c = surface.Canvas();
    SCOPED_TRACE(selected);
    EXPECT_EQ(c->Pixels(r.Right - 17, 10), clWhite) << "the hidden strip";
    EXPECT_EQ(c->Pixels(10, 14), clBlack) << "the check mark's ink";
    // The box around the check mark takes the selected item's check border colour when selected,
    // and the icon bar's otherwise.
    EXPECT_EQ(c->Pixels(2, 1), selected ? styler->SelectedItem()->CheckBorder() : styler->IconBar()->CheckBorder());
    if (selected) {
      EXPECT_EQ(c->Pixels(0, 0), styler->SelectedItem()->BorderColor());
      EXPECT_EQ(c->Pixels(60, 1), styler->SelectedItem()->Color());
    } else {
      // Unselected, the left column shows the icon bar colour, and the text area just left of the
      // strip shows the background colour.
      EXPECT_EQ(c->Pixels(0, 10), styler->IconBar()->Color());
      EXPECT_EQ(c->Pixels(r.Right - 18, 1), styler->Background()->Color());
    }
  }
}

TEST(OxMenus, SubmenuItemsShowTheArrowGlyph) {
  TOxPopupMenu menu(nullptr);
  TMenuItem* more = AddItem(menu.Items(), "More");
  AddItem(more, "Inside");
  TBitmap surface(140, 22);
  surface.Canvas()->Brush()->SetColor(clWhite);
  surface.Canvas()->FillRect(Rect(0, 0, 140, 22));
  more->DrawItem(surface.Canvas(), Rect(0, 0, 140, 22), {});
  // The 4 x 7 arrow centred in (115, 8, 118, 14), left of the hidden strip.
  EXPECT_EQ(surface.Canvas()->Pixels(114, 13), clBlack) << "the ink in the glyph's bottom-left corner";
  EXPECT_EQ(surface.Canvas()->Pixels(117, 10), clBlack);
  // Ink at (117, 10) but background at (117, 13), so the glyph is not a filled rectangle.
  EXPECT_EQ(surface.Canvas()->Pixels(117, 13), menu.GetCurrentStyler()->Background()->Color());
}

// A right-to-left item's caption ends at the item's right end; the styler's
// arrow is left to the menu window only in a fully right-to-left menu.
TEST(OxMenus, ARightToLeftItemsCaptionIsRightAlignedAndItsArrowLeftToTheWindow) {
  // One case per bidi mode, recording whether the caption ends near the right end and whether the
  // styler's arrow appears at (117, 10).
  const struct {
    TBiDiMode Mode;
    bool RightAligned;
    bool StylersArrow;
  } cases[] = {{TBiDiMode::bdLeftToRight, false, true},
               {TBiDiMode::bdRightToLeft, true, false},
               {TBiDiMode::bdRightToLeftNoAlign, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    TOxPopupMenu menu(nullptr);
    menu.SetBiDiMode(c.Mode);
    TMenuItem* more = AddItem(menu.Items(), "More");
    AddItem(more, "Inside");
    TBitmap surface(140, 22);
    TCanvas* canvas = surface.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, 140, 22));
    more->DrawItem(canvas, Rect(0, 0, 140, 22), {});
    // The scan stops at x 110, so the arrow near x 114 to 118 is not counted as caption ink.
    int lastInk = -1;  // the caption's rightmost column, left of the arrow
    for (int x = 0; x < 110; ++x)
      for (int y = 0; y < 22; ++y)
        if (canvas->Pixels(x, y) == clBlack) lastInk = x;
    // A caption whose ink reaches past x 90 of the 140 px item counts as right-aligned.
    EXPECT_EQ(lastInk > 90, c.RightAligned) << lastInk;
    // Only in bdRightToLeft is the arrow pixel expected to be missing; the other two modes draw
    // it.
    EXPECT_EQ(canvas->Pixels(117, 10) == clBlack, c.StylersArrow);
  }
}
