#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/Themes.h"
#include "support/ScopedThemes.h"

namespace {

// A windowed control that writes its name into a shared log when it hears
// of a theme change.
class TThemeListener : public TCustomControl {
public:
  TThemeListener(TComponent* AOwner, std::vector<String>* Log) : TCustomControl(AOwner), FLog(Log) {}

protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_THEMECHANGED) {
      FLog->push_back(Name());
      // What a window does with the notice may free other windows.
      if (OnNotice) return OnNotice();
    }
    TCustomControl::Dispatch(Message);
  }

public:
  std::function<void()> OnNotice;

private:
  std::vector<String>* FLog;
};

TThemeListener* AddListener(TWinControl* Parent, const String& Name, std::vector<String>* Log) {
  auto* control = new TThemeListener(Parent, Log);
  control->SetName(Name);
  control->SetParent(Parent);
  return control;
}

// A windowed control whose frame, reserved through WM_NCCALCSIZE, is as wide
// as the look's field frame: two pixels classic, one themed.
class TLookFramed : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  void WMNCCalcSize(TMessage& Message) override {
    const int frame = ThemeServices()->ThemesEnabled() ? 1 : 2;
    InflateRect(reinterpret_cast<TNCCalcSizeParams*>(Message.LParam)->Rgrc[0], -frame, -frame);
  }
};

}  // namespace

// Switching the look reaches every window of every form, parents first, and
// any other listener of the theme services as well.
TEST(ThemeChanges, EveryWindowHearsOfASwitchOfTheLook) {
  std::vector<String> log;
  TForm form(nullptr);
  TThemeListener* outer = AddListener(&form, "Outer", &log);
  AddListener(outer, "Inner", &log);
  AddListener(&form, "Second", &log);
  TForm other(nullptr);
  AddListener(&other, "OnOtherForm", &log);
  form.Show();
  other.Show();
  int heard = 0;
  const int listener = ThemeServices()->AddChangeListener([&](TObject*) { ++heard; });

  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(log, (std::vector<String>{"Outer", "Inner", "Second", "OnOtherForm"}));
  EXPECT_EQ(heard, 1);
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(log.size(), 8u);
  EXPECT_EQ(heard, 2);
  ThemeServices()->RemoveChangeListener(listener);
}

// A frame of the look's width is reserved again on a switch, and what is
// aligned to the client area moves with it.
TEST(ThemeChanges, ReservedFramesFollowASwitchOfTheLook) {
  const TScopedThemes look(true);
  TForm form(nullptr);
  auto* framed = new TLookFramed(&form);
  framed->SetBounds(0, 0, 100, 50);
  framed->SetParent(&form);
  auto* inside = new TPanel(&form);
  inside->SetParent(framed);
  inside->SetAlign(TAlign::alClient);
  form.Show();
  for (const bool themed : {false, true}) {
    ThemeServices()->SetThemesEnabled(themed);
    const int frame = themed ? 1 : 2;
    EXPECT_EQ(framed->ClientWidth(), 100 - 2 * frame) << (themed ? "themed" : "classic");
    EXPECT_EQ(inside->Width(), 100 - 2 * frame) << (themed ? "themed" : "classic");
  }
}

// A window that frees others, or its own form, when it hears of the switch:
// the notice goes on to the windows that are left.
TEST(ThemeChanges, AWindowThatFreesOthersOnTheNoticeLeavesTheRestToHearIt) {
  const TScopedThemes look(true);
  std::vector<String> log;
  TForm form(nullptr);
  TThemeListener* first = AddListener(&form, "First", &log);
  TThemeListener* doomed = AddListener(&form, "Doomed", &log);
  AddListener(doomed, "InsideDoomed", &log);
  AddListener(&form, "Last", &log);
  first->OnNotice = [doomed] { delete doomed; };
  auto* other = new TForm(nullptr);
  TThemeListener* freesItsForm = AddListener(other, "FreesItsForm", &log);
  AddListener(other, "AfterIt", &log);
  freesItsForm->OnNotice = [other] { delete other; };
  form.Show();
  other->Show();
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(log, (std::vector<String>{"First", "Last", "FreesItsForm"}));
}
