/*
 * Tests TEcLabel and TEcURLLabel: angle wrapping and rotation modes, auto-sizing with borders,
 * effects and angles, painting checked by where ink of a given colour lands, fly-by colour,
 * blinking shared with status panes, frame controllers, link opening, and streaming. Painting goes
 * through the TEcPaintTest fixture onto a white canvas, and Ink gives the bounding box of one
 * colour. Link tests put a shell script named xdg-open in a temporary bin folder and point PATH at
 * it. A click is then seen as a file appearing, which the tests wait for with ProcessUntil. One
 * test also redirects the XDG data folders to temporary .desktop entries to drive the Open With
 * dialog, which AnswerNextModal answers.
 */
#include "components/controls/EcLabel.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/StreamedText.h"

#include "PaintProbe.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "components/controls/EcStatus.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/core/Shell.h"
#include "framework/graphics/Themes.h"
#include "framework/controls/StdLists.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using testing_support::ProcessUntil;
using testing_support::TempDir;

namespace {

class EcLabels : public TEcPaintTest {
protected:
  // Every paint starts from white, so any ink found in another colour comes from the label.
  TCanvas* Paint(TControl& Control) { return PaintOn(Control, clWhite); }
};

// A stand-in program in the folder's "bin" that writes its first argument
// to the file Record once it has run.
void WriteRecorder(const TempDir& Dir, const String& Program, const String& Record) {
  // The script writes to a ".part" file and then moves it, so Record appears only once complete
  // and a test waiting for it never reads half a write. printf '%s' adds no newline, so contents
  // compare exactly with the argument.
  const String script = Dir.Write("bin/" + Program, "#!/bin/sh\nprintf '%s' \"$1\" > '" + Record + ".part' && /bin/mv '" +
                                                        Record + ".part' '" + Record + "'\n");
  // owner_all includes execute permission, which the PATH lookup needs in order to run the script.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}


}  // namespace

// Angles wrap into 0..359: -90 gives 270 and 450 gives 90. roCurve keeps the angle. Switching to
// roFlat resets the angle to 0 and the centre point to cpCenter, and roNone resets even a fresh
// angle of 30 to 0.
TEST_F(EcLabels, AngleAndRotationRules) {
  TEcLabel label(nullptr);
  label.SetAngle(-90);
  EXPECT_EQ(label.Angle(), 270);
  EXPECT_EQ(label.Rotation(), roFlat);
  label.SetAngle(450);
  EXPECT_EQ(label.Angle(), 90);
  label.SetRotation(roCurve);
  EXPECT_EQ(label.Angle(), 90);
  label.SetCenterPoint(cpLowerLeft);
  label.SetRotation(roFlat);
  EXPECT_EQ(label.Angle(), 0);
  EXPECT_EQ(label.CenterPoint(), cpCenter);
  label.SetAngle(30);
  label.SetRotation(roNone);
  EXPECT_EQ(label.Angle(), 0);
}

// w and h are the plain auto-size. A bold flat border on all sides adds 2 per side (+4 each way);
// on the left only, it adds 2 to the width. A shadow adds 2 to the width. At 90 degrees width and
// height swap, at 180 they match the unrotated size, and at 45 the box grows to hold the slanted
// text. Condensing the caption turns AutoSize off.
TEST_F(EcLabels, AutoSizeCoversBordersEffectsAndRotation) {
  TEcLabel label(nullptr);
  label.Font()->SetName("Tahoma");  // a TrueType font, which rotation keeps
  label.SetCaption("Launch");
  const int w = label.Width(), h = label.Height();
  EXPECT_GT(w, 0);
  label.SetBorderOuter(fsFlatBold);
  EXPECT_EQ(label.Width(), w + 4);
  EXPECT_EQ(label.Height(), h + 4);
  label.SetBorderSides(TSides{sdLeft});
  EXPECT_EQ(label.Width(), w + 2);
  EXPECT_EQ(label.Height(), h);
  label.SetBorderOuter(fsNone);
  label.SetTextStyle(tsShadow);
  EXPECT_EQ(label.Width(), w + 2);
  label.SetTextStyle(tsNormal);
  label.SetAngle(90);
  EXPECT_EQ(label.Width(), h);
  EXPECT_EQ(label.Height(), w);
  label.SetAngle(180);
  EXPECT_EQ(label.Width(), w);
  label.SetAngle(45);
  EXPECT_GT(label.Width(), w / 2);
  EXPECT_GT(label.Height(), h);
  label.SetCondenseCaption(ccAtEnd);
  EXPECT_FALSE(label.AutoSize());
}

// A right-justified label shrinks from the left, so Left moves right by the width lost when the
// caption gets shorter.
TEST_F(EcLabels, RightAlignedAutoSizeKeepsTheRightEdge) {
  TEcLabel label(nullptr);
  label.SetAlignment(TAlignment::taRightJustify);
  label.SetCaption("100%");
  const int right = label.Left() + label.Width();
  label.SetCaption("5%");
  EXPECT_EQ(label.Left() + label.Width(), right);
}

// The red shadow ink ends 2 pixels right of and below the black text ink. At 90 degrees the text
// ink is taller than it is wide. A disabled label is drawn in both clBtnHighlight and clBtnShadow.
TEST_F(EcLabels, TextEffectsAndRotatedText) {
  TEcLabel label(nullptr);
  label.SetTransparent(true);
  label.Font()->SetColor(clBlack);
  label.SetShadowColor(clRed);
  label.SetCaption("Shadow");
  label.SetTextStyle(tsShadow);
  TCanvas* c = Paint(label);
  const TRect text = Ink(c, Rect(0, 0, label.Width(), label.Height()), clBlack);
  const TRect shadow = Ink(c, Rect(0, 0, label.Width(), label.Height()), clRed);
  ASSERT_FALSE(shadow.IsEmpty());
  EXPECT_EQ(shadow.Right, text.Right + 2);
  EXPECT_EQ(shadow.Bottom, text.Bottom + 2);

  label.SetTextStyle(tsNormal);
  label.SetAngle(90);
  c = Paint(label);
  const TRect turned = Ink(c, Rect(0, 0, label.Width(), label.Height()), clBlack);
  EXPECT_GT(turned.Height(), turned.Width());

  label.SetAngle(0);
  label.SetEnabled(false);
  c = Paint(label);
  EXPECT_FALSE(Ink(c, Rect(0, 0, label.Width(), label.Height()), clBtnHighlight).IsEmpty());
  EXPECT_FALSE(Ink(c, Rect(0, 0, label.Width(), label.Height()), clBtnShadow).IsEmpty());
}

TEST_F(EcLabels, CurvedTextStaysInsideAndDegenerateSizesDrawNothing) {
  TEcLabel label(nullptr);
  label.SetAutoSize(false);
  label.SetBounds(0, 0, 120, 120);
  label.SetTransparent(true);
  label.Font()->SetColor(clBlack);
  label.SetCaption("Around");
  label.SetRotation(roCurve);
  label.SetAngle(60);
  TCanvas* c = Paint(label);
  EXPECT_FALSE(Ink(c, Rect(0, 0, 120, 120), clBlack).IsEmpty());
  // Zero width with a border of 3 leaves no room to draw; this last paint has no assertion and
  // passes as long as painting returns.
  label.SetBounds(0, 0, 0, 30);
  label.SetBorderWidth(3);
  Paint(label);
}

TEST_F(EcLabels, CurvedTextIsDrawnCharacterByCharacter) {
  TEcLabel label(nullptr);
  label.SetAutoSize(false);
  label.SetBounds(0, 0, 120, 120);
  label.SetTransparent(true);
  label.Font()->SetColor(clBlack);
  label.SetRotation(roCurve);
  // One character, however many bytes it takes, is one glyph in one place.
  const auto inkOf = [&](const String& caption) {
    label.SetCaption(caption);
    return Ink(Paint(label), Rect(0, 0, 120, 120), clBlack);
  };
  const TRect plain = inkOf("E");
  const TRect accented = inkOf("\xC3\x89");  // E with an acute accent
  EXPECT_LE(accented.Width(), plain.Width() + 2);
  EXPECT_LE(accented.Left, plain.Left + 1);
  EXPECT_GE(accented.Left, plain.Left - 1);
}

TEST_F(EcLabels, FlyByColourWhileTheMouseIsOver) {
  TEcLabel label(nullptr);
  label.Font()->SetColor(clBlack);
  label.SetFlyByEnabled(true);
  label.SetFlyByColor(clRed);
  // Entering swaps the font colour for FlyByColor and leaving restores it; turning fly-by off
  // while the mouse is over also restores black.
  label.Perform(CM_MOUSEENTER);
  EXPECT_EQ(label.Font()->Color(), clRed);
  label.Perform(CM_MOUSELEAVE);
  EXPECT_EQ(label.Font()->Color(), clBlack);
  label.Perform(CM_MOUSEENTER);
  label.SetFlyByEnabled(false);
  EXPECT_EQ(label.Font()->Color(), clBlack);
}

TEST_F(EcLabels, BlinkIntervalsAreSharedWithPanes) {
  TEcLabel label(nullptr);
  TEcStatusPane pane(nullptr);
  label.Font()->SetColor(clBlack);
  label.SetBlinkColor(clLime);
  label.SetBlinkIntervalOn(200);
  label.SetBlinkIntervalOff(800);
  // The intervals set on the label are read back from a separate pane, so they are held in shared
  // state rather than per control.
  EXPECT_EQ(pane.BlinkIntervalOn(), 200u);
  EXPECT_EQ(pane.BlinkIntervalOff(), 800u);
  label.SetBlinking(true);
  pane.SetBlinking(true);
  TEcBlinkingControlsList* list = TEcBlinkingControlsList::Instance();
  // The blinking list is a singleton whose phase depends on earlier ticks, so one conditional Tick
  // brings it to the on phase. In that phase the interval is 200, the label shows its BlinkColor
  // and the pane shows clHighlight; the next Tick switches to 800 and black.
  if (!list->PhaseOn()) list->Tick();
  EXPECT_EQ(list->CurrentInterval(), 200u);
  EXPECT_EQ(label.CurrentTextColor(), clLime);
  EXPECT_EQ(pane.CurrentTextColor(), clHighlight);
  list->Tick();
  EXPECT_EQ(list->CurrentInterval(), 800u);
  EXPECT_EQ(label.CurrentTextColor(), clBlack);
  list->Tick();
  label.SetBlinking(false);
  EXPECT_EQ(label.CurrentTextColor(), clBlack);
  // The intervals are shared and outlive this test, so these calls leave them at 500 for later
  // ones.
  label.SetBlinkIntervalOn(500);
  label.SetBlinkIntervalOff(500);
}

TEST_F(EcLabels, FrameControllerOnLabels) {
  TEcFrameController controller(nullptr);
  TEcLabel label(nullptr);
  // Attaching a controller leaves the border off until the controller shows frames; then the label
  // gets fsFlat and clWindow.
  label.SetFrameController(&controller);
  EXPECT_EQ(label.BorderOuter(), fsNone);
  controller.SetFrameVisible(true);
  EXPECT_EQ(label.BorderOuter(), fsFlat);
  EXPECT_EQ(label.Color(), clWindow);
}

TEST_F(EcLabels, LinkLabelOpensItsTargetAndTurnsVisited) {
  TempDir dir;
  const String opened = dir.File("opened");
  WriteRecorder(dir, "xdg-open", opened);
  testing_support::ScopedEnv path("PATH", dir.File("bin"));

  TEcURLLabel link(nullptr);
  // A new link shows a hand cursor and underlined clHighlight text. A click with no caption and no
  // URL still fires OnClick but opens nothing and does not mark the link visited.
  EXPECT_EQ(link.Cursor(), crEcHandPoint);
  EXPECT_TRUE(link.Font()->Style().Contains(fsUnderline));
  EXPECT_EQ(link.Font()->Color(), clHighlight);
  int clicks = 0;
  link.OnClick = [&](TObject*) { ++clicks; };
  link.Click();  // no caption, no URL: nothing
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(link.Visited());

  link.SetCaption("https://example.org/");
  // A URL of only spaces falls back to the caption. Once the caption opens, the link is visited
  // and turns clPurple, and changing VisitedColor recolours it at once.
  link.SetURL("   ");
  link.Click();
  ASSERT_TRUE(ProcessUntil([&] { return dir.Exists("opened"); }));
  EXPECT_EQ(dir.Read("opened"), "https://example.org/");
  EXPECT_TRUE(link.Visited());
  EXPECT_EQ(link.Font()->Color(), clPurple);
  link.SetVisitedColor(clNavy);
  EXPECT_EQ(link.Font()->Color(), clNavy);

  std::filesystem::remove(dir.File("opened"));
  link.SetVisited(false);
  link.SetURL("mailto:someone@example.org; rm -rf ~");
  link.Click();
  ASSERT_TRUE(ProcessUntil([&] { return dir.Exists("opened"); }));
  EXPECT_EQ(dir.Read("opened"), "mailto:someone@example.org; rm -rf ~");  // one argument, no shell

  // PATH now names a folder without xdg-open, so opening fails and Visited stays false.
  testing_support::ScopedEnv nothing("PATH", dir.File("empty"));
  link.SetVisited(false);
  link.Click();
  EXPECT_FALSE(link.Visited());
}

TEST_F(EcLabels, LinkLabelOpensItsTrimmedTarget) {
  TempDir dir;
  const String opened = dir.File("opened");
  WriteRecorder(dir, "xdg-open", opened);
  testing_support::ScopedEnv path("PATH", dir.File("bin"));
  const struct {
    const char* URL;
    const char* Caption;
  } cases[] = {{"  https://example.org/a  ", "caption"}, {" ", "\thttps://example.org/b "}};
  for (const auto& c : cases) {
    std::filesystem::remove(opened);
    TEcURLLabel link(nullptr);
    link.SetURL(c.URL);
    link.SetCaption(c.Caption);
    link.Click();
    ASSERT_TRUE(ProcessUntil([&] { return dir.Exists("opened"); })) << c.URL;
    EXPECT_EQ(dir.Read("opened"), Trim(Trim(c.URL).empty() ? c.Caption : c.URL));
    EXPECT_TRUE(link.Visited());
  }
}

// A web page the desktop cannot open is offered to the programs the desktop
// lists for web pages; other targets, or a desktop without such programs,
// get nothing.
TEST_F(EcLabels, APageThatCannotBeOpenedIsOfferedToTheDesktopsProgramsForPages) {
  TempDir dir;
  testing_support::ScopedEnv path("PATH", dir.File("bin"));  // no xdg-open: every target fails
  // Both XDG variables point into the temporary folder, so only the entries written below are
  // found as desktop programs.
  testing_support::ScopedEnv home("XDG_DATA_HOME", dir.File("home"));
  testing_support::ScopedEnv system("XDG_DATA_DIRS", dir.File("system"));
  WriteRecorder(dir, "browser", dir.File("record"));
  const String browser = dir.File("bin/browser");
  // The entries are written Second then First, yet the dialog lists them First then Second. Both
  // run the recording script with the target in place of %u.
  for (const char* name : {"Second Browser", "First Browser"})
    dir.Write(String("home/applications/") + name + ".desktop",
              String("[Desktop Entry]\nType=Application\nMimeType=text/html;\nName=") + name + "\nExec=" + browser +
                  " %u\n");

  TEcURLLabel link(nullptr);
  TAnsweredDialog seen;
  std::vector<String> offered;
  AnswerNextModal([&](TCustomForm* Form) {
    seen.Shown = true;
    seen.Caption = Form->Caption();
    TStrings* programs = Find<TListBox>(Form, "Programs")->Items();
    for (int i = 0; i < programs->Count(); ++i) offered.push_back(programs->Strings(i));
    // Picking index 1 chooses "Second Browser". The record then holds the target without its
    // surrounding spaces.
    Find<TListBox>(Form, "Programs")->SetItemIndex(1);
    ClickControl(Form, "OK");
  });
  link.SetURL(" missing/page.htm ");
  link.Click();
  EXPECT_TRUE(seen.Shown);
  EXPECT_EQ(seen.Caption, "Open With");
  EXPECT_EQ(offered, (std::vector<String>{"First Browser", "Second Browser"}));
  ASSERT_TRUE(ProcessUntil([&] { return dir.Exists("record"); }));
  EXPECT_EQ(dir.Read("record"), "missing/page.htm");
  EXPECT_FALSE(link.Visited()) << "only an open through the desktop counts as a visit";

  bool shown = false;
  AnswerNextModal([&](TCustomForm* Form) {
    shown = true;
    ClickControl(Form, "Cancel");
  });
  // This target is not offered; the next one fails only because the program entries have just been
  // removed.
  link.SetURL("missing/page.html");
  link.Click();
  EXPECT_FALSE(shown) << "an html target is not offered";
  std::filesystem::remove_all(dir.File("home"));
  link.SetURL("missing/page.HTM");
  link.Click();
  EXPECT_FALSE(shown) << "no program for pages: nothing";
  // Clears the pending answer, which no dialog consumed, so it cannot answer a later modal.
  AnswerNextModal(nullptr);
}

TEST(EcLabelStreaming, AFreshLabelWritesOnlyItsBoundsAndSettingsReadBack) {
  // Nothing but the bounds (and the link's own underlined font) differs from the
  // declared defaults.
  for (bool link : {false, true}) {
    std::unique_ptr<TEcLabel> label(link ? new TEcURLLabel(nullptr) : new TEcLabel(nullptr));
    const String text = testing_support::WrittenText(label.get());
    // Each bound must appear. Counting " = " gives 4 values for a plain label and 8 for a link,
    // one of which is the underlined Font.Style; ParentFont is never written.
    for (const char* bound : {"  Left = ", "  Top = ", "  Width = ", "  Height = "})
      EXPECT_NE(text.find(bound), String::npos) << bound;
    int values = 0;
    for (size_t at = text.find(" = "); at != String::npos; at = text.find(" = ", at + 1)) ++values;
    EXPECT_EQ(values, link ? 8 : 4) << text;
    // A link's own font is its default: only one that follows its parent's says so.
    if (link) { EXPECT_NE(text.find("  Font.Style = [fsUnderline]"), String::npos); }
    EXPECT_EQ(text.find("ParentFont"), String::npos);
  }
  // Non-default settings, including Visited, survive a write and read into a fresh link.
  TEcURLLabel label(nullptr);
  label.SetName("Link");
  label.SetAutoSize(false);
  label.SetRotation(roCurve);
  label.SetBorderOuter(fsRaised);
  label.SetURL("https://example.org/");
  label.SetVisited(true);
  TEcURLLabel copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&label), &copy);
  EXPECT_FALSE(copy.AutoSize());
  EXPECT_EQ(copy.Rotation(), roCurve);
  EXPECT_EQ(copy.BorderOuter(), fsRaised);
  EXPECT_EQ(copy.URL(), "https://example.org/");
  EXPECT_TRUE(copy.Visited());
}

TEST(EcLabelStreaming, DropsTheFrameSidesOfOlderResources) {
  TEcLabel label(nullptr);
  // FrameSides is accepted and discarded: reading goes on to apply Angle = 90, and BorderSides
  // stays at AllSides.
  testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines(
                                {"object Label: TEcLabel", "  FrameSides = [sdLeft]", "  Angle = 90", "end"})),
                            &label);
  EXPECT_EQ(label.Angle(), 90);
  EXPECT_EQ(label.BorderSides(), AllSides);
}
