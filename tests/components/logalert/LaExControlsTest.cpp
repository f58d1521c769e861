/*
 * Tests of the extended graphic control, the extended custom form and the hot-track options,
 * driven by sending messages through Perform and checking what can be observed afterwards. Three
 * small subclasses let the tests steer the base classes. TProbe can refuse the extended interface
 * or skip the inherited mouse-enter handling. TMessyForm dirties the device context and may throw.
 * TCodeForm can replace the dialog codes. Each test builds its own form, so no state carries over
 * from one test to the next.
 */
#include "components/logalert/LaExControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "components/logalert/LaExForms.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmaps.h"

namespace {

class TProbe : public TLaExGraphicControl {
public:
  using TLaExGraphicControl::TLaExGraphicControl;
  bool SwallowMouseEnter = false;
  bool AnswersInterface = true;

protected:
  // Only ILaExControl is refused when AnswersInterface is false, and every other IID still reaches
  // the base, so Supports fails and the subclassing query answers 0 for this probe.
  bool FindInterface(const TGUID& IID, void** Obj) override {
    if (!AnswersInterface && IID == ILaExControl::IID) return false;
    return TLaExGraphicControl::FindInterface(IID, Obj);
  }
  // Skipping the inherited call leaves MouseOver false and fires no OnMouseEnter, which the mouse
  // test checks after setting SwallowMouseEnter.
  void MouseEnter(TControl* Control) override {
    if (!SwallowMouseEnter) TLaExGraphicControl::MouseEnter(Control);
  }
};

// A form whose erase and print handlers leave the device context moved and
// clipped, and may fail halfway.
class TMessyForm : public TLaExCustomForm {
public:
  using TLaExCustomForm::TLaExCustomForm;
  bool Fail = false;

protected:
  bool PaintBackground(TCanvas* Canvas, LPARAM) override {
    Mess(Canvas);
    return true;
  }
  // WParam carries the canvas pointer, just as the erase/print test sends it.
  void WMPrintClient(TMessage& Message) override { Mess(reinterpret_cast<TCanvas*>(Message.WParam)); }

private:
  // The origin moves to (10,10) and the clip shrinks to 5x5 before the optional throw, so the form
  // must restore the context even when the handler fails.
  void Mess(TCanvas* DC) {
    SetWindowOrgEx(DC, 10, 10, nullptr);
    IntersectClipRect(DC, 0, 0, 5, 5);
    if (Fail) throw Exception("painting failed");
  }
};

class TCodeForm : public TLaExCustomForm {
public:
  using TLaExCustomForm::TLaExCustomForm;
  TLaDlgCodes Wanted;
  bool Replace = false;

protected:
  // Leaving Codes untouched when Replace is false gives the framework's baseline answer, which the
  // dialog-code test records first.
  void GetDlgCode(TLaDlgCodes& Codes) override {
    if (Replace) Codes = Wanted;
  }
};

TEST(LaExGraphicControl, HintColourComesFromTheControlTheParentOrTheApplication) {
  TLaExCustomForm form(nullptr);
  form.SetHintColor(clYellow);
  struct Case {
    TColor own;
    TColor shown;
  } cases[] = {{clDefault, clYellow}, {clNone, Application->HintColor()}, {clRed, clRed}};
  for (const Case& c : cases) {
    auto* probe = new TProbe(&form);
    probe->SetParent(&form);
    probe->SetHintColor(c.own);
    THintInfo info;
    info.HintColor = clLime;
    probe->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintColor, c.shown) << c.own;
  }
}

TEST(LaExGraphicControl, MouseEnterAndLeaveTrackMouseOverAndFireTheEvents) {
  TForm form(nullptr);
  auto* probe = new TProbe(&form);
  probe->SetParent(&form);
  std::vector<String> log;
  probe->OnMouseEnter = [&](TObject*) { log.push_back(probe->MouseOver() ? "enter over" : "enter"); };
  probe->OnMouseLeave = [&](TObject*) { log.push_back(probe->MouseOver() ? "leave over" : "leave"); };
  // MouseOver is already true while OnMouseEnter runs and already false while OnMouseLeave runs.
  probe->Perform(CM_MOUSEENTER);
  probe->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(log, (std::vector<String>{"enter over", "leave"}));

  log.clear();
  probe->SwallowMouseEnter = true;
  probe->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(log.empty()) << "an override that does not call the inherited handler suppresses the event";
  EXPECT_FALSE(probe->MouseOver());
}

TEST(LaExGraphicControl, ParentColourChangeFiresItsEvent) {
  TForm form(nullptr);
  auto* probe = new TProbe(&form);
  probe->SetParent(&form);
  int fired = 0;
  probe->OnParentColorChange = [&](TObject*) { ++fired; };
  form.SetColor(clRed);
  EXPECT_EQ(fired, 1);
}

// The subclassing query is answered yes by the controls that answer the
// extended controls' interface, and only by them.
TEST(LaExGraphicControl, TheSubclassQueryIsAnsweredByTheControlsOfTheInterface) {
  TLaExCustomForm form(nullptr);
  auto* probe = new TProbe(&form);
  auto* stranger = new TProbe(&form);
  stranger->AnswersInterface = false;
  EXPECT_TRUE(Supports<ILaExControl>(probe));
  EXPECT_TRUE(Supports<ILaExControl>(&form));
  EXPECT_FALSE(Supports<ILaExControl>(stranger));
  // The query returns 1 for any control that answers the interface, including the form itself, and
  // 0 for the stranger.
  EXPECT_EQ(probe->Perform(CM_DENYSUBCLASSING), 1);
  EXPECT_EQ(form.Perform(CM_DENYSUBCLASSING), 1);
  EXPECT_EQ(stranger->Perform(CM_DENYSUBCLASSING), 0);
}

TEST(LaExCustomForm, DialogCodesAreConvertedBackOnlyWhenTheFormDropsNative) {
  TCodeForm form(nullptr);
  const LRESULT framework = form.Perform(WM_GETDLGCODE);
  form.Replace = true;
  form.Wanted = {TLaDlgCode::dcWantArrows, TLaDlgCode::dcNative};
  // With dcNative in the set, the framework's own result is returned. Without it, the set is
  // turned back into bits, so {dcWantArrows} yields DLGC_WANTARROWS.
  EXPECT_EQ(form.Perform(WM_GETDLGCODE), framework) << "with native kept the framework's answer stands";
  form.Wanted = {TLaDlgCode::dcWantArrows};
  EXPECT_EQ(form.Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
  // Each DLGC bit maps to its own enum member, so the two bits give exactly two members.
  EXPECT_EQ(DlgCodesFromBits(DLGC_WANTTAB | DLGC_BUTTON),
            (TLaDlgCodes{TLaDlgCode::dcWantTab, TLaDlgCode::dcButton}));
}

TEST(LaExCustomForm, EraseAndPrintLeaveTheDeviceContextAsTheyFoundIt) {
  for (const unsigned message : {WM_ERASEBKGND, WM_PRINTCLIENT}) {
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(testing::Message() << message << (fail ? " failing" : ""));
      TMessyForm form(nullptr);
      form.Fail = fail;
      TBitmap bitmap(20, 20);
      TCanvas* dc = bitmap.Canvas();
      const auto send = [&] { form.Perform(message, reinterpret_cast<WPARAM>(dc)); };
      // In the failing case the exception must still reach the caller, and the checks below still
      // expect a restored context.
      if (fail) EXPECT_THROW(send(), Exception);
      else send();
      // The origin starts at (-1,-1) so that a read which fails cannot match (0,0).
      TPoint origin{-1, -1};
      GetWindowOrgEx(dc, &origin);
      EXPECT_EQ(origin, (TPoint{0, 0}));
      dc->Brush()->SetColor(clRed);
      dc->FillRect(Rect(0, 0, 20, 20));
      // The pixel at (19,19) lies outside the 5x5 clip that Mess set, so it only turns red if that
      // clip was removed.
      EXPECT_EQ(dc->Pixels(19, 19), clRed) << "no clip is left behind";
    }
  }
}

TEST(LaExCustomForm, ShowingHidesTheKeyboardCuesAndTheDialogKeysRevealThem) {
  constexpr int focus = UISF_HIDEFOCUS, accel = UISF_HIDEACCEL;
  const struct {
    int Key;
    // HiddenAfter holds the cue flags still hidden after the key. Tab and the arrows reveal focus
    // but keep accelerators hidden, Alt reveals both, and Return reveals neither.
    int HiddenAfter;
  } cases[] = {
      {VK_TAB, accel}, {VK_LEFT, accel}, {VK_RIGHT, accel}, {VK_UP, accel},
      {VK_DOWN, accel}, {VK_MENU, 0},    {VK_RETURN, focus | accel},
  };
  TLaExCustomForm form(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    // Showing again each round hides both cues afresh, which the next line confirms before the key
    // is sent.
    form.Show();
    EXPECT_EQ(form.Perform(WM_QUERYUISTATE), focus | accel);
    form.Perform(CM_DIALOGKEY, static_cast<WPARAM>(c.Key));
    EXPECT_EQ(form.Perform(WM_QUERYUISTATE), c.HiddenAfter);
    form.Hide();
  }
}

// A handler of the extended form that frees it: its own handling after the
// handler (the highlight frame, the size hook) touches nothing of it.
TEST(LaExCustomForm, AHandlerThatFreesTheFormEndsItsMessage) {
  const struct {
    const char* Handler;
    std::function<void(TLaExCustomForm*, const TNotifyEvent& Free)> Bind;
    std::function<void(TLaExCustomForm*)> Fire;
  } cases[] = {
      {"OnMouseLeave", [](TLaExCustomForm* f, const TNotifyEvent& free) { f->OnMouseLeave = free; },
       [](TLaExCustomForm* f) { f->Perform(CM_MOUSELEAVE); }},
      {"OnMouseEnter", [](TLaExCustomForm* f, const TNotifyEvent& free) { f->OnMouseEnter = free; },
       [](TLaExCustomForm* f) { f->Perform(CM_MOUSEENTER); }},
      {"OnResize", [](TLaExCustomForm* f, const TNotifyEvent& free) { f->OnResize = free; },
       [](TLaExCustomForm* f) { f->SetBounds(10, 10, 300, 200); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Handler);
    // The form is on the heap because the handler deletes it. Highlighting is enabled so that the
    // frame code would run after the handler if the message did not end there.
    auto* form = new TLaExCustomForm(nullptr);
    form->SetDotNetHighlighting(true);
    form->SetBounds(0, 0, 200, 100);
    form->Show();
    bool freed = false;
    c.Bind(form, [&](TObject*) {
      freed = true;
      delete form;
    });
    c.Fire(form);
    EXPECT_TRUE(freed);
    // Pending messages are drained within each case, so nothing queued for the freed form is left
    // for the next one.
    GuiTest::ProcessEvents();
  }
}

TEST(LaHotTrackOptions, ASetterReportsItsChangeOnceAndAssignReportsOnceForAll) {
  TLaHotTrackOptions options, other;
  std::vector<String> log;
  options.OnBeforeChange = [&](TObject*) { log.push_back("before"); };
  options.OnAfterChange = [&](TObject*) { log.push_back("after"); };
  options.OnBeforePropertyChange = [&](TObject*, const String& Name) { log.push_back("changing " + Name); };
  options.OnAfterPropertyChange = [&](TObject*, const String& Name) { log.push_back("changed " + Name); };
  // Setting Color to its current value reports nothing at all.
  options.SetColor(options.Color());
  EXPECT_TRUE(log.empty());
  options.SetFrameVisible(true);
  // A single setter wraps its one property pair in a single before/after pair.
  EXPECT_EQ(log, (std::vector<String>{"before", "changing FrameVisible", "changed FrameVisible", "after"}));

  log.clear();
  other.SetEnabled(true);
  other.SetColor(clRed);
  // Assign reports every property in the order Enabled, Color, FrameVisible, all inside one
  // before/after pair.
  options.Assign(&other);
  EXPECT_EQ(log, (std::vector<String>{"before", "changing Enabled", "changed Enabled", "changing Color",
                                      "changed Color", "changing FrameVisible", "changed FrameVisible", "after"}));
  EXPECT_TRUE(options.Enabled());
  EXPECT_EQ(options.Color(), clRed);
}

}  // namespace
