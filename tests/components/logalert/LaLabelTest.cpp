/*
 * Tests the label control. The tests cover auto-size against the measured caption and margin, and
 * rotation of that size. They also cover mouse-over tracking against enablement and program
 * activity, the hot-track interface, the placement of rotated text by quadrant and alignment, and
 * the limit on the rounded frame. Streaming of the label's properties and references is tested
 * too. The fixture places a captioned label on a form and measures text with the label's font on a
 * bitmap canvas, so size expectations are stated in terms of that measured text.
 */
#include "components/logalert/LaLabel.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/Forms.h"
#include "framework/graphics/Bitmaps.h"
#include "support/StreamedText.h"
#include "tests/components/logalert/LaControlPropertiesRoundTrip.h"

namespace {

// The label is owned by the form, which frees it. SetUp gives it a caption, so auto-size has
// already fitted it when each test starts.
struct LaLabel : ::testing::Test {
  TForm Form{nullptr};
  TLaLabel* Label = new TLaLabel(&Form);

  void SetUp() override {
    Label->SetParent(&Form);
    Label->SetCaption("Settings saved");
  }
  // Measures text on a 1x1 bitmap whose canvas takes the label's font, the reference every size
  // check compares against.
  TSize TextSize(const String& Text) {
    TBitmap bitmap(1, 1);
    bitmap.Canvas()->Font()->Assign(Label->Font());
    return bitmap.Canvas()->TextExtent(Text);
  }
};

TEST_F(LaLabel, AutoSizeFitsTheTextAndTheMargins) {
  const TSize text = TextSize(Label->Caption());
  // Auto-size gives the text width plus 2 and exactly the text height.
  EXPECT_EQ(Label->Width(), text.cx + 2);
  EXPECT_EQ(Label->Height(), text.cy);
  // Margin 3 adds 6 to the width, so cx+2 becomes cx+8, and adds 9 to the height.
  Label->SetMargin(3);
  EXPECT_EQ(Label->Width(), text.cx + 8);
  EXPECT_EQ(Label->Height(), text.cy + 9);
  // A negative margin is stored as 0.
  Label->SetMargin(-2);
  EXPECT_EQ(Label->Margin(), 0);
}

TEST_F(LaLabel, AnAmpersandAloneMeasuresAsOneSpace) {
  // A caption of one ampersand is sized as if it were one space, plus the same 2 pixels.
  Label->SetCaption("&");
  EXPECT_EQ(Label->Width(), TextSize(" ").cx + 2);
}

TEST_F(LaLabel, RotationTurnsTheAutomaticSize) {
  Label->Font()->SetName("Tahoma");
  const TSize text = TextSize(Label->Caption());
  // -90 is kept as 270. At 270 the text's width and height swap, with 2 still added to the width,
  // and at 180 the unrotated size returns.
  Label->SetAngle(-90);
  EXPECT_EQ(Label->Angle(), 270);
  EXPECT_EQ(Label->Width(), text.cy + 2);
  EXPECT_EQ(Label->Height(), text.cx);
  Label->SetAngle(180);
  EXPECT_EQ(Label->Width(), text.cx + 2);
  EXPECT_EQ(Label->Height(), text.cy);
}

// The mouse counts as over the label, with its event, only while the label
// is enabled and the active window is this program's.
TEST_F(LaLabel, TheMouseEntersOnlyAnEnabledLabelOfTheActiveProgram) {
  std::vector<String> events;
  Label->OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
  Label->OnMouseLeave = [&](TObject*) { events.push_back("leave"); };
  const struct {
    bool Enabled;
    bool Active;
    bool Enters;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    events.clear();
    Label->SetEnabled(c.Enabled);
    // The form is activated or deactivated by message before each mouse entry.
    Form.Perform(WM_ACTIVATE, c.Active ? WA_ACTIVE : WA_INACTIVE, 0);
    Label->Perform(CM_MOUSEENTER);
    EXPECT_EQ(Label->MouseOver(), c.Enters) << c.Enabled << c.Active;
    Label->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(Label->MouseOver());
    const std::vector<String> expected = c.Enters ? std::vector<String>{"enter", "leave"} : std::vector<String>{};
    EXPECT_EQ(events, expected) << c.Enabled << c.Active;
  }
  Form.Perform(WM_ACTIVATE, WA_INACTIVE, 0);
}

TEST_F(LaLabel, ItsHotTrackingIsReachedThroughItsInterface) {
  // Supports returns the label's hot-track interface, and settings made through it show on the
  // label itself.
  TInterfaceRef<ILaHotTrackControl> hotTrack = Supports<ILaHotTrackControl>(Label);
  ASSERT_TRUE(hotTrack);
  hotTrack->SetHotTrack(true);
  EXPECT_TRUE(Label->HotTrack());
  TLaHotTrackOptions options;
  options.SetColor(clRed);
  // The label's own options object takes the colour over, so its Color reads red.
  hotTrack->SetHotTrackOptions(&options);
  EXPECT_EQ(Label->HotTrackOptions()->Color(), clRed);
  // Both routes return the same font object.
  EXPECT_EQ(hotTrack->HotTrackFont(), Label->HotTrackFont());
  EXPECT_EQ(Label->Perform(CM_DENYSUBCLASSING), 1);
}

TEST(LaLabelRotation, TheOriginDependsOnTheQuadrantAndTheAlignment) {
  // With 40x10 text in a 100x60 client and auto-size off, the text is centred vertically:
  // unrotated top 25 = (60-10)/2, right alignment gives x 60 = 100-40 and centring gives 30. At 90
  // the box is 10x40 from y 10 to 50, with origin at its bottom-left (0,50). At 180 the origin is
  // the bottom-right (40,35), and at 270 the top-right (10,10). With auto-size the centring is
  // dropped, so the same corners sit on a box at the top.
  const TSize text{40, 10}, client{100, 60};
  struct Case {
    int angle;
    TAlignment alignment;
    bool autoSize;
    TPoint origin;
    int width, height;
  } cases[] = {
      {0, TAlignment::taLeftJustify, false, {0, 25}, 40, 10},
      {0, TAlignment::taRightJustify, false, {60, 25}, 40, 10},
      {0, TAlignment::taCenter, false, {30, 25}, 40, 10},
      {90, TAlignment::taLeftJustify, false, {0, 50}, 10, 40},
      {180, TAlignment::taLeftJustify, false, {40, 35}, 40, 10},
      {270, TAlignment::taLeftJustify, false, {10, 10}, 10, 40},
      {0, TAlignment::taLeftJustify, true, {0, 0}, 40, 10},
      {90, TAlignment::taLeftJustify, true, {0, 40}, 10, 40},
      {180, TAlignment::taLeftJustify, true, {40, 10}, 40, 10},
      {270, TAlignment::taLeftJustify, true, {10, 0}, 10, 40},
  };
  for (const Case& c : cases) {
    const TLaRotatedText placed = PlaceRotatedText(c.angle, text, client, c.alignment, c.autoSize);
    EXPECT_EQ(placed.Origin, c.origin) << c.angle << " " << static_cast<int>(c.alignment) << " " << c.autoSize;
    EXPECT_EQ(placed.Width, c.width) << c.angle;
    EXPECT_EQ(placed.Height, c.height) << c.angle;
  }
}

TEST_F(LaLabel, ARoundedFrameMustBeSmallerThanHalfTheHeight) {
  // Auto-size is off so the heights set below stay as given.
  Label->SetAutoSize(false);
  Label->SetHeight(17);
  // 10 is not below half of 17, so the frame still reads 0. At height 30, half is 15 and 10 is
  // kept.
  Label->SetRoundedFrame(10);
  EXPECT_EQ(Label->RoundedFrame(), 0);
  Label->SetHeight(30);
  Label->SetRoundedFrame(10);
  EXPECT_EQ(Label->RoundedFrame(), 10);
}

}  // namespace

TEST(LaLabelStreaming, AFreshLabelWritesOnlyItsBoundsAndItsHotTrackFont) {
  // The hot-track font is an object of its own that takes the label font's
  // face and size, so it differs from a new font's and is written.
  TLaLabel label(nullptr);
  label.SetName("Message");
  // The label has no owner, so it is the root of what is written.
  const String text = testing_support::WrittenText(&label);
  const auto count = [&text](const String& What) {
    int found = 0;
    // Searching again from one past each hit counts every occurrence, overlapping ones included.
    for (size_t at = text.find(What); at != String::npos; at = text.find(What, at + 1)) ++found;
    return found;
  };
  for (const char* bound : {"  Left = ", "  Top = ", "  Width = ", "  Height = "})
    EXPECT_NE(text.find(bound), String::npos) << bound;
  // Taking away one per HotTrackFont line leaves the four bound lines as the only other
  // assignments written.
  EXPECT_EQ(count(" = ") - count("  HotTrackFont."), 4) << text;
}

TEST(LaLabelStreaming, SettingsReadBackIntoAFreshLabel) {
  TLaLabel label(nullptr);
  label.SetName("Message");
  label.SetCaption("Open the log");
  // Auto-size is turned off before the bounds are set, so the 160 by 40 size is kept rather than
  // one fitted to the caption.
  label.SetAutoSize(false);
  label.SetBounds(4, 5, 160, 40);
  label.SetAlignment(TAlignment::taCenter);
  label.SetLayout(TTextLayout::tlBottom);
  label.SetMargin(3);
  label.SetRoundedFrame(6);
  label.SetFrameColor(clNavy);
  label.SetShadowColor(clRed);
  label.SetShadowSize(2);
  label.SetShadowPos(TShadowPosition::spLeftTop);
  label.SetShowAccelChar(false);
  label.SetShowFocus(true);
  label.SetWordWrap(true);
  label.SetAngle(-90);
  label.SetAutoOpenURL(false);
  label.SetHintColor(clYellow);
  label.SetHotTrack(true);
  label.SetHotTrackFontOptions(TLaTrackFontOptions{TLaTrackFontOption::hoPreserveName});
  label.HotTrackFont()->SetStyle(TFontStyles{TFontStyle::fsUnderline});
  label.HotTrackOptions()->SetEnabled(true);
  label.HotTrackOptions()->SetFrameColor(clMaroon);
  label.SetImageIndex(2);
  label.SetSpacing(7);
  label.SetTextEllipsis(TLaTextEllipsis::teEndEllipsis);
  label.SetURL("https://example.org/rf");
  label.SetAnchors(TAnchors{TAnchorKind::akRight});
  label.SetShowHint(true);
  label.SetEnabled(false);

  TLaLabel copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&label), &copy);
  EXPECT_EQ(copy.Caption(), "Open the log");
  EXPECT_FALSE(copy.AutoSize());
  // The rectangle ends at left plus width and top plus height: 4+160 = 164 and 5+40 = 45.
  EXPECT_EQ(copy.BoundsRect(), (TRect{4, 5, 164, 45}));
  EXPECT_EQ(copy.Alignment(), TAlignment::taCenter);
  EXPECT_EQ(copy.Layout(), TTextLayout::tlBottom);
  EXPECT_EQ(copy.Margin(), 3);
  EXPECT_EQ(copy.RoundedFrame(), 6);
  EXPECT_EQ(copy.FrameColor(), clNavy);
  EXPECT_EQ(copy.ShadowColor(), clRed);
  EXPECT_EQ(copy.ShadowSize(), 2);
  EXPECT_EQ(copy.ShadowPos(), TShadowPosition::spLeftTop);
  EXPECT_FALSE(copy.ShowAccelChar());
  EXPECT_TRUE(copy.ShowFocus());
  EXPECT_TRUE(copy.WordWrap());
  // The -90 set above reads back as 270, the form in which the angle is kept.
  EXPECT_EQ(copy.Angle(), 270);
  EXPECT_FALSE(copy.AutoOpenURL());
  EXPECT_EQ(copy.HintColor(), clYellow);
  EXPECT_TRUE(copy.HotTrack());
  EXPECT_EQ(copy.HotTrackFontOptions(), TLaTrackFontOptions{TLaTrackFontOption::hoPreserveName});
  EXPECT_EQ(copy.HotTrackFont()->Style(), TFontStyles{TFontStyle::fsUnderline});
  EXPECT_TRUE(copy.HotTrackOptions()->Enabled());
  EXPECT_EQ(copy.HotTrackOptions()->FrameColor(), clMaroon);
  EXPECT_EQ(copy.ImageIndex(), 2);
  EXPECT_EQ(copy.Spacing(), 7);
  EXPECT_EQ(copy.TextEllipsis(), TLaTextEllipsis::teEndEllipsis);
  EXPECT_EQ(copy.URL(), "https://example.org/rf");
  EXPECT_EQ(copy.Anchors(), TAnchors{TAnchorKind::akRight});
  EXPECT_TRUE(copy.ShowHint());
  EXPECT_FALSE(copy.Enabled());
}

TEST(LaLabelStreaming, TheFocusControlAndTheImagesAreStoredByName) {
  // The label is the stream's root here, so the components it refers to are
  // its own.
  TLaLabel label(nullptr);
  label.SetName("Message");
  // The edit and the image list are owned by the label, so the label frees them, and the stream
  // refers to them by bare name.
  auto* edit = new TWinControl(&label);
  edit->SetName("Edit");
  auto* icons = new TCustomImageList(&label, 16, 16);
  icons->SetName("Icons");
  label.SetFocusControl(edit);
  label.SetImages(icons);
  const String bytes = testing_support::WrittenBytes(&label);
  const String text = testing_support::BytesAsText(bytes);
  EXPECT_NE(text.find("  FocusControl = Edit\r\n"), String::npos) << text;
  EXPECT_NE(text.find("  Images = Icons\r\n"), String::npos) << text;

  TLaLabel copy(nullptr);
  // The copy gets its own components with the same names, so reading resolves Edit and Icons to
  // the copy's components and not to the original's.
  auto* copiedEdit = new TWinControl(&copy);
  copiedEdit->SetName("Edit");
  auto* copiedIcons = new TCustomImageList(&copy, 16, 16);
  copiedIcons->SetName("Icons");
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(copy.FocusControl(), copiedEdit);
  EXPECT_EQ(copy.Images(), copiedIcons);
}

TEST(LaLabelStreaming, TheFrameworkControlPropertiesReadBack) {
  // Names the framework-defined properties the helper sets and reads back through a stream.
  la_testing::ExpectControlPropertiesReadBack<TLaLabel>(
      {"Action", "DragCursor", "DragKind", "DragMode", "Constraints", "PopupMenu"});
}
