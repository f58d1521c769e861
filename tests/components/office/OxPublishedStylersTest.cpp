// The toolbar and menu stylers in form resources: every published setting
// written and read back, defaults left out, schemes named by ident, and the
// controls told once when a styler has been read.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "components/office/OxMenuStylers.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"
#include "tests/components/office/OxPublishedProbe.h"

using namespace office_testing;
using testing_support::ReadInto;
using testing_support::TextAsBytes;
using testing_support::WrittenBytes;
using testing_support::WrittenText;

namespace {

// A control that takes its look from a styler, as toolbars do.
class TStyledControl : public TCustomControl, public IToolBarStylerClient {
  VORNAXIS_CLASS_INFO

public:
  using TCustomControl::TCustomControl;
  // Unregisters from the styler before the control goes, so the styler keeps no pointer to it.
  ~TStyledControl() override { SetToolBarStyler(nullptr); }
  TCustomOxToolBarStyler* ToolBarStyler() const { return FStyler; }
  // Leaves the old styler's list before joining the new one; reading calls this through the
  // published table, which is how a read control registers. Null leaves the control with no
  // styler.
  void SetToolBarStyler(TCustomOxToolBarStyler* Value) {
    if (FStyler) FStyler->UnregisterControl(this);
    FStyler = Value;
    if (FStyler) FStyler->RegisterControl(this);
  }
  // Every notification is kept, so a test can count how often the styler told this control.
  void ToolBarStylerChanged(int Code) override { Codes.push_back(Code); }
  std::vector<int> Codes;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TCustomControl::Notification(AComponent, Operation);
    // Forgets a styler reported as removed, so that the destructor's SetToolBarStyler(nullptr)
    // does not call into it.
    if (Operation == TOperation::opRemove && AComponent == FStyler) FStyler = nullptr;
  }

private:
  TCustomOxToolBarStyler* FStyler = nullptr;
};

// Reading meets TStyledControl by its class name, so the tests that read it call this first.
void RegisterTestClasses() { RegisterClass(TStyledControl::StaticClass()); }

}  // namespace

const TMetaClass* TStyledControl::StaticClass() {
  static const TMetaClass Class = DeclareClass<TStyledControl, TCustomControl>({
      Published("ToolBarStyler", &TStyledControl::ToolBarStyler, &TStyledControl::SetToolBarStyler),
  });
  return &Class;
}

// ---------------------------------------------------------------------------
// Toolbar styler

TEST(OxPublishedTables, ToolBarStylerRoundTripsEverySetting) {
  RegisterTestClasses();
  TOxToolBarOfficeStyler written(nullptr);
  // AutoThemeAdapt stays off, so the style read back is the written one and not one chosen from
  // the desktop theme, as the adapt case further down shows.
  ChangeEveryProperty(&written, {"AutoThemeAdapt"});
  // ChangeEveryProperty moves the style one step on from its default, and that step must land on
  // this scheme for the round trip to test it.
  ASSERT_EQ(written.Style(), TToolBarStyle::bsOffice2003Silver);
  TOxToolBarOfficeStyler read(nullptr);
  RoundTrip(&written, &read);
  ExpectSameProperties(&written, &read);
}

TEST(OxPublishedTables, ToolBarStylerLeavesItsDefaultsOut) {
  TOxToolBarOfficeStyler styler(nullptr);
  const std::set<String> written = WrittenNames(WrittenText(&styler), "");
  for (const char* name : {"Style", "AutoThemeAdapt", "BackGroundTransparent", "BackGroundDisplay", "BorderColor",
                           "DragGripStyle", "FloatingWindowBorderWidth", "OxMenuStyler"})
    EXPECT_EQ(written.count(name), 0u) << name;
  // A fresh styler still writes RightHandleColor, while none of the names above appear.
  EXPECT_EQ(written.count("RightHandleColor"), 1u);
}

// A setting equal to its streaming default is still written where the
// scheme that reading applies would put another value in its place.
TEST(OxPublishedTables, ToolBarSettingsAtTheirDefaultSurviveTheScheme) {
  // Each case picks a scheme, then sets one setting after it, so that choosing the scheme cannot
  // overwrite that value before it is written.
  struct TCase {
    TToolBarStyle Style;
    std::function<void(TOxToolBarOfficeStyler&)> Set;
  };
  const std::vector<TCase> cases{
      {TToolBarStyle::bsOffice2007Luna, [](auto& s) { s.SetDragGripStyle(TDragGripStyle::dsDots); }},
      {TToolBarStyle::bsOffice2007Luna, [](auto& s) { s.SetFloatingWindowBorderWidth(2); }},
      {TToolBarStyle::bsOffice2003Blue, [](auto& s) { s.SetRightHandleColor(clGray); }},
      {TToolBarStyle::bsCustom, [](auto& s) { s.SetRightHandleColorTo(clGray); }},
      {TToolBarStyle::bsOffice2003Blue, [](auto& s) { s.SetBorderColorHot(clNone); }},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TOxToolBarOfficeStyler written(nullptr);
    written.SetStyle(cases[i].Style);
    cases[i].Set(written);
    TOxToolBarOfficeStyler read(nullptr);
    RoundTrip(&written, &read);
    // Reading applies the scheme again; the setting must still read back as written.
    ExpectSameProperties(&written, &read);
  }
}

TEST(OxPublishedTables, AnUnknownSchemeIsAReadError) {
  RegisterTestClasses();
  for (const char* className : {"TOxToolBarOfficeStyler", "TOxMenuOfficeStyler"}) {
    SCOPED_TRACE(className);
    // A text resource naming an ident that the Style enumeration lacks, for each of the two styler
    // classes, turned into the bytes ReadComponent reads.
    const String bytes = TextAsBytes(String("object S: ") + className + "\r\n  Style = bsOffice2099\r\nend\r\n");
    try {
      TStringStream stream(bytes);
      // If reading succeeds anyway, the component it made is deleted before the failure is
      // recorded.
      delete stream.ReadComponent(nullptr);
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      // Both styler classes must reject the ident with this exact message.
      EXPECT_STREQ(e.what(), "Invalid property value");
    }
  }
}

TEST(OxPublishedTables, AStylerReadFromAFormTellsItsControlsOnce) {
  RegisterTestClasses();
  // The theme switch is global; its value is kept here and restored at the end.
  const bool themes = ThemeServices()->ThemesEnabled();
  ThemeServices()->SetThemesEnabled(true);
  // The same module is built and read twice, once with adapting off and once with it on.
  for (const bool adapt : {false, true}) {
    SCOPED_TRACE(adapt);
    TStylerModule written(nullptr);
    written.SetName("Module");
    auto* styler = new TOxToolBarOfficeStyler(&written);
    styler->SetName("Styler");
    styler->SetStyle(TToolBarStyle::bsOffice2003Silver);
    styler->SetAutoThemeAdapt(adapt);
    auto* control = new TStyledControl(&written);
    control->SetName("Bar");
    control->SetToolBarStyler(styler);

    TStylerModule read(nullptr);
    // Reading resolves Bar's ToolBarStyler by name and registers the read control through
    // SetToolBarStyler.
    ReadInto(WrittenBytes(&written), &read);
    auto* readStyler = dynamic_cast<TOxToolBarOfficeStyler*>(read.FindComponent("Styler"));
    auto* readControl = dynamic_cast<TStyledControl*>(read.FindComponent("Bar"));
    ASSERT_TRUE(readStyler && readControl);
    EXPECT_EQ(readControl->ToolBarStyler(), readStyler);
    // Exactly one code, Colors, is recorded during reading: a single notification, however many
    // settings reading applies.
    EXPECT_EQ(readControl->Codes, std::vector<int>{StylerChange::Colors});
    // Under the blue desktop scheme an adapting styler turns Blue.
    EXPECT_EQ(readStyler->Style(), adapt ? TToolBarStyle::bsOffice2003Blue : TToolBarStyle::bsOffice2003Silver);
  }
  ThemeServices()->SetThemesEnabled(themes);
}

TEST(OxPublishedTables, AToolBarStylerNamesItsMenuStyler) {
  RegisterTestClasses();
  TStylerModule written(nullptr);
  written.SetName("Module");
  auto* menuStyler = new TOxMenuOfficeStyler(&written);
  menuStyler->SetName("MOStyler");
  auto* styler = new TOxToolBarOfficeStyler(&written);
  styler->SetName("Styler");
  // A component reference held by the styler, resolved by name when the module is read.
  styler->SetOxMenuStyler(menuStyler);
  TStylerModule read(nullptr);
  ReadInto(WrittenBytes(&written), &read);
  auto* readStyler = dynamic_cast<TOxToolBarOfficeStyler*>(read.FindComponent("Styler"));
  ASSERT_TRUE(readStyler);
  EXPECT_EQ(readStyler->OxMenuStyler(), read.FindComponent("MOStyler"));
  // With the named menu styler set, the active one is that same read component.
  EXPECT_EQ(readStyler->ActiveMenuStyler(), read.FindComponent("MOStyler"));
}

// ---------------------------------------------------------------------------
// Menu stylers

TEST(OxPublishedTables, EachMenuPartSettingIsItsOwn) {
  // Each part is made with no arguments, so ExpectEachSettingItsOwn can build it afresh for every
  // setting.
  const std::vector<std::pair<const char*, std::function<TPersistent*()>>> parts{
      {"IconBar", [] { return new TIconBar; }},     {"SelectedItem", [] { return new TSelectedItem; }},
      {"RootItem", [] { return new TRootItem; }},   {"Background", [] { return new TBackground; }},
      {"Separator", [] { return new TSeparator; }}, {"SideBar", [] { return new TSideBar; }},
  };
  for (const auto& [name, make] : parts) {
    SCOPED_TRACE(name);
    ExpectEachSettingItsOwn(make);
  }
}

TEST(OxPublishedTables, MenuStylersRoundTripEverySetting) {
  {
    // The plain menu styler is checked in its own scope, so its written and read objects are gone
    // before the office styler's pair reuses the names; no setting is skipped here.
    TOxMenuStyler written(nullptr);
    ChangeEveryProperty(&written);
    TOxMenuStyler fresh(nullptr);
    ExpectEverySettingChanged(&fresh, &written);
    TOxMenuStyler read(nullptr);
    RoundTrip(&written, &read);
    ExpectSameProperties(&written, &read);
  }
  TOxMenuOfficeStyler written(nullptr);
  // AutoThemeAdapt stays off here too, and the style moved one step must land on this scheme.
  ChangeEveryProperty(&written, {"AutoThemeAdapt"});
  ASSERT_EQ(written.Style(), TOfficeStyle::osOffice2003Silver);
  TOxMenuOfficeStyler read(nullptr);
  RoundTrip(&written, &read);
  ExpectSameProperties(&written, &read);
}

TEST(OxPublishedTables, MenuOfficeStylerWritesItsSchemeFirst) {
  TOxMenuOfficeStyler styler(nullptr);
  const String text = WrittenText(&styler);
  // A fresh styler writes Style even at its default, with AutoThemeAdapt on the very next line.
  EXPECT_NE(text.find("  Style = osOffice2003Blue\r\n  AutoThemeAdapt = False\r\n"), String::npos) << text;
}

// ---------------------------------------------------------------------------
// Images

namespace {

// The bitmap a published path such as "Background.Image" leads to in Object
// (a picture's as a bitmap).
TBitmap* BitmapAt(TPersistent* Object, const String& Path) {
  // Walks the path one published object at a time: for "SideBar.Image.Image" it takes SideBar,
  // then its Image, then the last segment up to the end, since dot is npos there.
  TPersistent* target = Object;
  for (size_t start = 0, dot = 0; dot != String::npos; start = dot + 1) {
    dot = Path.find('.', start);
    target = GetPropInfo(target, Path.substr(start, dot - start))->GetObject(target);
  }
  // A picture gives its bitmap; for anything else the result is the target cast to TBitmap, or
  // null.
  if (auto* picture = dynamic_cast<TPicture*>(target)) return picture->Bitmap();
  return dynamic_cast<TBitmap*>(target);
}

// A 6 x 4 pattern of four colours picked by (x + y) % 4, so neighbouring pixels differ: pixel (5,
// 3) gives 8 % 4 = 0, which is red.
void PaintPattern(TBitmap& Bitmap) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(6, 4);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow};
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y) Bitmap.Canvas()->SetPixels(x, y, colours[(x + y) % 4]);
}

// The graphic's saved stream as text, for byte comparison.
String SavedBytes(const TGraphic& Graphic) {
  TStringStream stream;
  Graphic.SaveToStream(&stream);
  return stream.DataString();
}

}  // namespace

TEST(OxPublishedTables, ImageSettingsStreamTheirPixelsWhenTheyHaveAny) {
  struct TCase {
    const char* Path;
    std::function<TComponent*()> Make;
    // True where a fresh component writes no Data line for the path; the glyph marks hold built-in
    // pictures, so for them it is false.
    bool EmptyByDefault;
  };
  const auto toolBarStyler = [] { return new TOxToolBarOfficeStyler(nullptr); };
  const auto menuStyler = [] { return new TOxMenuStyler(nullptr); };
  const std::vector<TCase> cases{
      {"BackGround", toolBarStyler, true},
      {"DragGripImage", toolBarStyler, true},
      {"RightHandleImage", toolBarStyler, true},
      {"Background.Image", menuStyler, true},
      {"SideBar.Image.Image", menuStyler, true},
      {"SideBar.Background.Image", menuStyler, true},
      {"Glyphs.SubMenu", menuStyler, false},  // the built-in marks are pictures too
      {"Glyphs.Check", menuStyler, false},
      {"Glyphs.Radio", menuStyler, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    // Three components from the same maker: a fresh one for the default text, one painted and
    // written, and one read into.
    const std::unique_ptr<TComponent> fresh(c.Make()), written(c.Make()), read(c.Make());
    // The line that starts a Data value, for example "  Background.Image.Data = {" for the menu
    // styler's background.
    const String data = String("  ") + c.Path + ".Data = {";
    EXPECT_EQ(WrittenText(fresh.get()).find(data) == String::npos, c.EmptyByDefault);
    // Paints into the bitmap that the path reaches in written, so every case carries the same
    // pixels.
    PaintPattern(*BitmapAt(written.get(), c.Path));
    RoundTrip(written.get(), read.get());
    // The read bitmap must save to the same bytes as the painted one.
    EXPECT_EQ(SavedBytes(*BitmapAt(read.get(), c.Path)), SavedBytes(*BitmapAt(written.get(), c.Path)));
  }
}
