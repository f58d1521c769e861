/*
 * Tests the menu stylers on several points. Indexed colour accessors reject indexes out of range.
 * The tests also check the defaults and the icon bar's least size, the built-in glyph bitmaps and
 * how they copy, and that Assign copies every part. The remaining checks cover the colours each
 * Office scheme writes, the mapping from toolbar styles, the scheme chosen at the end of loading
 * when AutoThemeAdapt is on, and a styler keeping only the last menu attached to it.
 */
#include "components/office/OxMenuStylers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/office/OxMenus.h"
#include "framework/graphics/Themes.h"

namespace {

// Builds a TColor from red, green and blue so the expected scheme colours stay short.
constexpr TColor C(int R, int G, int B) { return static_cast<TColor>(RGB(R, G, B)); }

// Themes on or off for one test.
struct TThemesSwitch {
  // The themes state seen at construction; the destructor writes it back, so a failing check
  // cannot leave themes switched for later tests.
  bool Saved;
  explicit TThemesSwitch(bool On) : Saved(ThemeServices()->ThemesEnabled()) { ThemeServices()->SetThemesEnabled(On); }
  ~TThemesSwitch() { ThemeServices()->SetThemesEnabled(Saved); }
};

}  // namespace

TEST(OxMenuStylerParts, IndexedColoursRefuseOtherIndexes) {
  TCustomOxMenuStyler styler(nullptr);
  try {
    // The background accepts no index 2, and the exception's message must name the rejected index.
    styler.Background()->SetColor(2, clRed);
    FAIL() << "index 2 accepted";
  } catch (const EInvalidPropertyIndex& e) {
    EXPECT_EQ(e.Message(), "Invalid property index 2.");
  }
  // A negative index is refused too, and getters reject it as setters do.
  EXPECT_THROW(styler.IconBar()->GetCheckColor(-1), EInvalidPropertyIndex);
  EXPECT_THROW(styler.SelectedItem()->SetRadioColor(2, clRed), EInvalidPropertyIndex);
  styler.RootItem()->SetHoverColor(3, clRed);  // the root item's mirror colours go up to 3
  // Index 3 of the hover colour is read back as HoverColorMirrorTo.
  EXPECT_EQ(styler.RootItem()->HoverColorMirrorTo(), clRed);
  // 4 is one past the root item's highest index.
  EXPECT_THROW(styler.RootItem()->SetSelectedColor(4, clRed), EInvalidPropertyIndex);
}

TEST(OxMenuStylerParts, DefaultsAndTheIconBarsLeastSize) {
  TCustomOxMenuStyler styler(nullptr);
  EXPECT_EQ(styler.MenuBorderColor(), C(148, 124, 124));
  EXPECT_EQ(styler.IconBar()->Size(), 24);
  EXPECT_EQ(styler.IconBar()->GradientDirection(), TMenuGradientDirection::gdHorizontal);
  EXPECT_EQ(styler.Separator()->Width(), 1);
  EXPECT_EQ(styler.Separator()->Margin(), 2);
  EXPECT_EQ(styler.SideBar()->Font()->Name(), "Tahoma");
  EXPECT_EQ(styler.SideBar()->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(styler.Background()->Position(), TBackgroundPosition::bpCenter);
  // A size below 16 is raised to 16, while 30 is kept as given.
  styler.IconBar()->SetSize(10);
  EXPECT_EQ(styler.IconBar()->Size(), 16);
  styler.IconBar()->SetSize(30);
  EXPECT_EQ(styler.IconBar()->Size(), 30);
}

TEST(OxMenuStylerParts, GlyphsAreTheTwoColourMarks) {
  TCustomOxMenuStyler styler(nullptr);
  TMenuGlyphs* glyphs = styler.Glyphs();
  // The built-in submenu mark is 4 by 7. The check and radio marks are black on a white ground,
  // and the check mark has Transparent set.
  EXPECT_EQ(glyphs->SubMenu()->Width(), 4);
  EXPECT_EQ(glyphs->SubMenu()->Height(), 7);
  EXPECT_EQ(glyphs->Check()->Canvas()->Pixels(6, 11), clBlack);
  EXPECT_EQ(glyphs->Check()->Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(glyphs->Radio()->Canvas()->Pixels(5, 7), clBlack);
  EXPECT_TRUE(glyphs->Check()->Transparent());

  TCustomOxMenuStyler other(nullptr);
  // A 3 by 3 red bitmap is given as all three glyphs of a second styler. Assign must then carry
  // both its size and its pixels into the first styler's glyphs.
  TBitmap mark(3, 3);
  mark.Canvas()->Brush()->SetColor(clRed);
  mark.Canvas()->FillRect(Rect(0, 0, 3, 3));
  other.Glyphs()->SetSubMenu(&mark);
  other.Glyphs()->SetCheck(&mark);
  other.Glyphs()->SetRadio(&mark);
  glyphs->Assign(other.Glyphs());
  for (TBitmap* glyph : {glyphs->SubMenu(), glyphs->Check(), glyphs->Radio()}) {
    EXPECT_EQ(glyph->Width(), 3);
    EXPECT_EQ(glyph->Canvas()->Pixels(1, 1), clRed);
  }
}

TEST(OxMenuStylerParts, AssigningAStylerCopiesEveryPartWholly) {
  // The source is a TOxMenuOfficeStyler's sibling TOxMenuStyler with a value changed in every
  // part, and the copy is a plain TCustomOxMenuStyler, so Assign works from the derived class into
  // the base.
  TOxMenuStyler source(nullptr);
  source.Background()->SetColor(C(1, 2, 3));
  source.Background()->SetMarginX(4);
  source.IconBar()->SetColorTo(C(4, 5, 6));
  source.IconBar()->SetSize(40);
  source.SelectedItem()->SetColor(C(7, 8, 9));
  source.SelectedItem()->SetCheckBorder(C(10, 11, 12));
  source.RootItem()->SetGradientDirection(TMenuGradientDirection::gdVertical);
  // Index 2 of the hover colour arrives in the copy as HoverColorMirror, and index 3 as
  // HoverColorMirrorTo.
  source.RootItem()->SetHoverColor(2, C(13, 14, 15));
  source.SideBar()->SetCaption("Vornaxis");
  source.SideBar()->SetSize(30);
  source.Separator()->SetGradientWidth(8);
  source.Separator()->SetColor(C(16, 17, 18));
  source.SetUseSystemFont(false);
  source.Font()->SetName("Courier New");

  TCustomOxMenuStyler copy(nullptr);
  copy.Assign(&source);
  EXPECT_EQ(copy.Background()->Color(), C(1, 2, 3));
  EXPECT_EQ(copy.Background()->MarginX(), 4);
  EXPECT_EQ(copy.IconBar()->ColorTo(), C(4, 5, 6));
  EXPECT_EQ(copy.IconBar()->Size(), 40);
  EXPECT_EQ(copy.SelectedItem()->Color(), C(7, 8, 9));
  EXPECT_EQ(copy.SelectedItem()->CheckBorder(), C(10, 11, 12));
  EXPECT_EQ(copy.RootItem()->GradientDirection(), TMenuGradientDirection::gdVertical);
  EXPECT_EQ(copy.RootItem()->HoverColorMirror(), C(13, 14, 15));
  EXPECT_EQ(copy.SideBar()->Caption(), "Vornaxis");
  EXPECT_EQ(copy.SideBar()->Size(), 30);
  EXPECT_EQ(copy.Separator()->GradientWidth(), 8);
  EXPECT_EQ(copy.Separator()->Color(), C(16, 17, 18));
  EXPECT_FALSE(copy.UseSystemFont());
  EXPECT_EQ(copy.Font()->Name(), "Courier New");

  TOxMenuOfficeStyler office(nullptr);
  // Assign throws EConvertError when the source is a TOxMenuOfficeStyler.
  EXPECT_THROW(copy.Assign(&office), EConvertError) << "an Office styler is no source";
}

// A few telling colours of every scheme.
TEST(OxMenuOfficeStyler, SchemesWriteTheirColours) {
  struct TCase {
    TOfficeStyle Style;
    // One expected value per column of the table below; the check colour and sizes are asserted
    // the same for every scheme.
    TColor Background, Border, Root, RootSelectedTo, SelectedBorder, IconColorTo, Separator;
    TMenuGradientDirection RootDirection;
  };
  const auto H = TMenuGradientDirection::gdHorizontal;
  const auto V = TMenuGradientDirection::gdVertical;
  const std::vector<TCase> cases = {
      {TOfficeStyle::osOffice2003Blue, C(246, 246, 246), C(0, 45, 150), C(158, 190, 245), C(147, 181, 231),
       C(0, 0, 128), C(135, 173, 228), C(106, 140, 203), H},
      {TOfficeStyle::osOffice2003Silver, C(246, 246, 246), C(117, 141, 94), C(215, 215, 229), C(186, 185, 205),
       C(0, 0, 8), C(159, 157, 185), C(110, 109, 143), H},
      {TOfficeStyle::osOffice2003Olive, C(246, 246, 246), C(117, 141, 94), C(217, 217, 168), C(194, 206, 159),
       C(63, 93, 56), C(184, 199, 146), C(96, 128, 88), H},
      {TOfficeStyle::osOfficeXP, clWindow, C(128, 128, 128), clBtnFace, clNone, C(49, 105, 198), clNone,
       C(138, 134, 122), V},
      {TOfficeStyle::osOffice2007Luna, C(246, 246, 246), C(192, 192, 192), C(194, 218, 242), C(243, 144, 65),
       C(219, 206, 153), C(233, 238, 238), C(197, 197, 197), V},
      {TOfficeStyle::osOffice2007Obsidian, C(246, 246, 246), C(192, 192, 192), C(182, 184, 184), C(243, 144, 65),
       C(219, 206, 153), C(233, 238, 238), C(197, 197, 197), V},
      {TOfficeStyle::osOffice2007Silver, C(250, 250, 250), C(134, 134, 134), C(215, 215, 229), C(243, 144, 65),
       C(219, 206, 153), C(239, 239, 239), C(197, 197, 197), H},
  };
  for (const TCase& c : cases) {
    TOxMenuOfficeStyler styler(nullptr);
    // From Luna, whose vertical bar direction Office XP keeps.
    styler.SetStyle(TOfficeStyle::osOffice2007Luna);
    // Every scheme must bring this 50 back to 24, so a scheme cannot inherit a size from the one
    // before it.
    styler.IconBar()->SetSize(50);
    styler.SetStyle(c.Style);
    // Prints the style as a number, so a failure names the scheme.
    SCOPED_TRACE(static_cast<int>(c.Style));
    EXPECT_EQ(styler.Background()->Color(), c.Background);
    // Every scheme writes the background's ColorTo equal to its Color, giving a flat fill.
    EXPECT_EQ(styler.Background()->ColorTo(), c.Background);
    EXPECT_EQ(styler.MenuBorderColor(), c.Border);
    EXPECT_EQ(styler.RootItem()->Color(), c.Root);
    EXPECT_EQ(styler.RootItem()->SelectedColorTo(), c.RootSelectedTo);
    EXPECT_EQ(styler.SelectedItem()->BorderColor(), c.SelectedBorder);
    EXPECT_EQ(styler.IconBar()->ColorTo(), c.IconColorTo);
    EXPECT_EQ(styler.Separator()->Color(), c.Separator);
    // No scheme gives the separator a second colour.
    EXPECT_EQ(styler.Separator()->ColorTo(), clNone);
    EXPECT_EQ(styler.RootItem()->GradientDirection(), c.RootDirection);
    EXPECT_EQ(styler.IconBar()->Size(), 24);
    EXPECT_EQ(styler.SelectedItem()->CheckColorTo(), clNone);
  }
}

TEST(OxMenuOfficeStyler, OfficeXPLeavesTheRadioMarksAndCustomWritesNothing) {
  TOxMenuOfficeStyler styler(nullptr);
  // A fresh Office styler starts as 2003 Blue and already carries that scheme's colours.
  EXPECT_EQ(styler.Style(), TOfficeStyle::osOffice2003Blue);
  EXPECT_EQ(styler.IconBar()->Color(), C(227, 239, 255)) << "the constructor writes the Blue scheme";
  // The radio colour, radio border and separator colour set here must survive the switch to Office
  // XP, which writes the check colour as clBtnFace.
  styler.IconBar()->SetRadioColor(0, clRed);
  styler.IconBar()->SetRadioBorder(clLime);
  styler.IconBar()->SetSeparatorColor(clBlue);
  styler.SetStyle(TOfficeStyle::osOfficeXP);
  EXPECT_EQ(styler.IconBar()->RadioColor(), clRed);
  EXPECT_EQ(styler.IconBar()->RadioBorder(), clLime);
  EXPECT_EQ(styler.IconBar()->SeparatorColor(), clBlue);
  EXPECT_EQ(styler.IconBar()->CheckColor(), clBtnFace);

  styler.Background()->SetColor(clYellow);
  // osCustom changes only the style value and writes no colours, so the yellow background stays.
  styler.SetStyle(TOfficeStyle::osCustom);
  EXPECT_EQ(styler.Style(), TOfficeStyle::osCustom);
  EXPECT_EQ(styler.Background()->Color(), clYellow);
  styler.SetStyle(TOfficeStyle::osOfficeXP);
  styler.Background()->SetColor(clYellow);
  // Choosing the current style again rewrites its colours, so the yellow is replaced by clWindow.
  styler.SetStyle(TOfficeStyle::osOfficeXP);
  EXPECT_EQ(styler.Background()->Color(), clWindow) << "the same style is written again";
}

TEST(OxMenuOfficeStyler, ToolbarSchemesMapOntoMenuSchemes) {
  TOxMenuOfficeStyler styler(nullptr);
  // Whidbey maps onto Office XP, and Obsidian maps onto its menu counterpart.
  styler.SetStyleIndex(TToolBarStyle::bsWhidbeyStyle);
  EXPECT_EQ(styler.Style(), TOfficeStyle::osOfficeXP);
  styler.SetStyleIndex(TToolBarStyle::bsOffice2007Obsidian);
  EXPECT_EQ(styler.Style(), TOfficeStyle::osOffice2007Obsidian);
  styler.SetStyleIndex(TToolBarStyle::bsOfficeXP);
  styler.SetStyleIndex(TToolBarStyle::bsCustom);
  EXPECT_EQ(styler.Style(), TOfficeStyle::osOffice2007Obsidian);
}

TEST(OxMenuOfficeStyler, LoadingFollowsTheDesktopsSchemeWhenAsked) {
  // With themes off, the desktop's scheme is taken as Office XP when loading ends.
  const TThemesSwitch off(false);
  TOxMenuOfficeStyler styler(nullptr);
  // The background set between BeginLoading and EndLoading stands for a stored value. With
  // AutoThemeAdapt on, EndLoading replaces it and the other colours with the Office XP scheme.
  styler.BeginLoading();
  styler.SetAutoThemeAdapt(true);
  styler.Background()->SetColor(clRed);  // as a resource would
  styler.EndLoading();
  EXPECT_EQ(styler.Style(), TOfficeStyle::osOfficeXP);
  EXPECT_EQ(styler.Background()->Color(), clWindow);
  EXPECT_EQ(styler.MenuBorderColor(), C(128, 128, 128));
  EXPECT_EQ(styler.IconBar()->ColorTo(), clNone);

  TOxMenuOfficeStyler fixed(nullptr);
  fixed.SetStyle(TOfficeStyle::osOffice2007Luna);
  // Loading without AutoThemeAdapt must leave Luna as it was.
  fixed.BeginLoading();
  fixed.EndLoading();
  EXPECT_EQ(fixed.Style(), TOfficeStyle::osOffice2007Luna) << "without AutoThemeAdapt the style stays";
}

TEST(OxMenuStyler, OnlyTheLastMenuThatTookTheStylerIsRefreshed) {
  TOxMenuStyler styler(nullptr);
  auto first = std::make_unique<TOxPopupMenu>(nullptr);
  auto second = std::make_unique<TOxPopupMenu>(nullptr);
  first->SetMenuStyler(&styler);
  // The second attach replaces the first, both in the styler and in each part's AttachedMenu.
  second->SetMenuStyler(&styler);
  EXPECT_EQ(styler.AttachedMenu(), second.get());
  EXPECT_EQ(styler.IconBar()->AttachedMenu(), second.get());
  EXPECT_EQ(styler.SideBar()->Background()->AttachedMenu(), second.get());
  // Freeing the attached menu clears the link in the styler and in its parts.
  second.reset();
  EXPECT_EQ(styler.AttachedMenu(), nullptr) << "a freed menu is forgotten";
  EXPECT_EQ(styler.IconBar()->AttachedMenu(), nullptr);
  // These changes would refresh the attached menu, but with none left they must not reach the
  // freed one.
  styler.IconBar()->SetSize(30);  // refreshes nothing, touches no freed menu
  styler.SelectedItem()->SetCheckColor(0, clRed);
  // The first menu still points at the styler, although the styler no longer refreshes it.
  EXPECT_EQ(first->MenuStyler(), &styler);
}
