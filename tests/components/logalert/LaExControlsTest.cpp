#include "components/logalert/LaExControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/logalert/LaExForms.h"

namespace {

class TProbe : public TLaExGraphicControl {
public:
  using TLaExGraphicControl::TLaExGraphicControl;
  bool SwallowMouseEnter = false;

protected:
  void MouseEnter(TControl* Control) override {
    if (!SwallowMouseEnter) TLaExGraphicControl::MouseEnter(Control);
  }
};

class TCodeForm : public TLaExCustomForm {
public:
  using TLaExCustomForm::TLaExCustomForm;
  TLaDlgCodes Wanted;
  bool Replace = false;

protected:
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
  probe->Perform(CM_MOUSEENTER);
  probe->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(log, (std::vector<String>{"enter over", "leave"}));

  log.clear();
  probe->SwallowMouseEnter = true;
  probe->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(log.empty()) << "an override that does not call the inherited handler suppresses the event";
  EXPECT_FALSE(probe->MouseOver());
}

TEST(LaExGraphicControl, ParentColourChangeFiresItsEventAndTheSubclassQueryIsAnswered) {
  TForm form(nullptr);
  auto* probe = new TProbe(&form);
  probe->SetParent(&form);
  int fired = 0;
  probe->OnParentColorChange = [&](TObject*) { ++fired; };
  form.SetColor(clRed);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(probe->Perform(CM_DENYSUBCLASSING), 1);
}

TEST(LaExCustomForm, DialogCodesAreConvertedBackOnlyWhenTheFormDropsNative) {
  TCodeForm form(nullptr);
  const LRESULT framework = form.Perform(WM_GETDLGCODE);
  form.Replace = true;
  form.Wanted = {TLaDlgCode::dcWantArrows, TLaDlgCode::dcNative};
  EXPECT_EQ(form.Perform(WM_GETDLGCODE), framework) << "with native kept the framework's answer stands";
  form.Wanted = {TLaDlgCode::dcWantArrows};
  EXPECT_EQ(form.Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
  EXPECT_EQ(DlgCodesFromBits(DLGC_WANTTAB | DLGC_BUTTON),
            (TLaDlgCodes{TLaDlgCode::dcWantTab, TLaDlgCode::dcButton}));
}

TEST(LaHotTrackOptions, ASetterReportsItsChangeOnceAndAssignReportsOnceForAll) {
  TLaHotTrackOptions options, other;
  std::vector<String> log;
  options.OnBeforeChange = [&](TObject*) { log.push_back("before"); };
  options.OnAfterChange = [&](TObject*) { log.push_back("after"); };
  options.OnBeforePropertyChange = [&](TObject*, const String& Name) { log.push_back("changing " + Name); };
  options.OnAfterPropertyChange = [&](TObject*, const String& Name) { log.push_back("changed " + Name); };
  options.SetColor(options.Color());
  EXPECT_TRUE(log.empty());
  options.SetFrameVisible(true);
  EXPECT_EQ(log, (std::vector<String>{"before", "changing FrameVisible", "changed FrameVisible", "after"}));

  log.clear();
  other.SetEnabled(true);
  other.SetColor(clRed);
  options.Assign(&other);
  EXPECT_EQ(log, (std::vector<String>{"before", "changing Enabled", "changed Enabled", "changing Color",
                                      "changed Color", "changing FrameVisible", "changed FrameVisible", "after"}));
  EXPECT_TRUE(options.Enabled());
  EXPECT_EQ(options.Color(), clRed);
}

}  // namespace
