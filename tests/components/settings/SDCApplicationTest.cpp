/*
 * Checks the application object: how it spots another running copy through a named lock on the
 * executable's upper-cased file name, and how it names log files under a path prefix. It also
 * checks the registry base path built from the title, the cached checker bitmap, and the switching
 * of themed drawing together with the messages this sends to visible forms and their controls.
 * Tests that change global state, such as the title or the WindowProc of the application's window,
 * restore it before they return. TThemeRecorder wraps a form or control class and records the
 * theme messages that reach its WndProc.
 */
#include "components/settings/SDCApplication.h"

#include <gtest/gtest.h>

#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Themes.h"
#include "framework/core/FileSystem.h"
#include "framework/controls/Forms.h"
#include "framework/core/Shell.h"
#include "framework/core/SystemInfo.h"

TEST(SDCApplication, NotesAnotherCopyOfTheSameExecutable) {
  // The program's own instance took the lock first, so it sees no predecessor; a second TNamedLock
  // on the same name then reports that the lock already exists.
  EXPECT_FALSE(SDCApplication()->PreviousInstance());
  // Another process of the same executable file name finds the lock taken.
  TNamedLock other(UpperCase(ExtractFileName(ParamStr(0))));
  EXPECT_TRUE(other.AlreadyExisted());
}

TEST(SDCApplication, LogNamesTakeTheirFolderFromThePrefix) {
  TSDCApplication application;
  const String folder = SDCProcs::PrefixFolder(TSDCPathPrefix::ppProgram, true);
  // With no name set, the log takes the executable's name with .LOG in the program prefix folder.
  // A set name keeps only its file name, gets .LOG when it has no extension, and keeps any
  // extension it has.
  EXPECT_EQ(application.LogName(), folder + ChangeFileExt(ExtractFileName(ParamStr(0)), ".LOG"));
  application.SetLogName("/var/run/trace");
  EXPECT_EQ(application.LogName(), folder + "trace.LOG");
  application.SetLogName("trace.txt");
  EXPECT_EQ(application.LogName(), folder + "trace.txt");
}

TEST(SDCApplication, RegistryBasePathNamesTheApplication) {
  // With an empty title the path falls back to ParamStr(0); the title is cleared again at the end
  // so that later tests see the default.
  EXPECT_EQ(SDCApplication()->RegistryBasePath(), "Software\\" + ParamStr(0) + "\\");
  Application->SetTitle("Vornaxis Test");
  EXPECT_EQ(SDCApplication()->RegistryBasePath(), "Software\\Vornaxis Test\\");
  Application->SetTitle("");
}

TEST(SDCApplication, CheckerBitmapIsRedrawnOnlyForANewColour) {
  TSDCApplication application;
  TBitmap* bitmap = application.CheckerBitmap(clRed);
  ASSERT_EQ(bitmap->Width(), 8);
  ASSERT_EQ(bitmap->Height(), 8);
  // Cells where x + y is odd take the colour and the rest are white, e.g. (1,0) is red and (0,0)
  // white.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap->Canvas()->Pixels(x, y), (x + y) % 2 ? clRed : clWhite) << x << "," << y;
  bitmap->Canvas()->SetPixels(1, 0, clBlue);
  // Asking again with the same colour returns the cached bitmap without redrawing it, so the blue
  // cell painted by hand survives.
  EXPECT_EQ(application.CheckerBitmap(clRed), bitmap);
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), clBlue);
  bitmap->Canvas()->SetPixels(0, 0, clBlue);
  // A new colour repaints only the coloured cells of the same bitmap: (1,0) turns lime, while
  // (0,0), a white cell painted blue by hand, stays blue.
  EXPECT_EQ(application.CheckerBitmap(clLime), bitmap);
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), clLime);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clBlue);
}

namespace {

// Keeps the theme messages a window receives.
template <class TBase>
class TThemeRecorder : public TBase {
public:
  using TBase::TBase;
  std::vector<unsigned> Seen;
  // Records only WM_THEMECHANGED and the application's own theme message, then passes every
  // message on so the window behaves as usual.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_THEMECHANGED || Message.Msg == TSDCApplication::CM_SDCTHEMECHANGED) Seen.push_back(Message.Msg);
    TBase::WndProc(Message);
  }
};

using TRecordingForm = TThemeRecorder<TForm>;
using TRecordingControl = TThemeRecorder<TCustomControl>;

}  // namespace

TEST(SDCApplication, ThemedDrawingChangesAreToldToVisibleForms) {
  TSDCApplication application;
  TRecordingForm form(nullptr);
  auto* outer = new TRecordingControl(&form);
  outer->SetParent(&form);
  auto* inner = new TRecordingControl(&form);
  inner->SetParent(outer);
  TRecordingForm hidden(nullptr);
  form.Show();
  outer->HandleNeeded();
  inner->HandleNeeded();
  // The application's own window hears of each change before the forms.
  TWinControl* window = FindControl(Application->Handle());
  const TWndMethod previous = window->WindowProc;
  std::vector<std::size_t> formMessagesBefore;
  window->WindowProc = [&](TMessage& Message) {
    if (Message.Msg == WM_THEMECHANGED) formMessagesBefore.push_back(form.Seen.size());
    previous(Message);
  };
  ASSERT_TRUE(application.ThemedDrawing());
  // Turning themed drawing off clears the theme application properties and sends WM_THEMECHANGED
  // to the visible form and its controls. The direct child gets CM_SDCTHEMECHANGED before it; the
  // nested control gets only WM_THEMECHANGED, and the hidden form gets nothing.
  application.SetThemedDrawing(false);
  EXPECT_FALSE(application.ThemedDrawing());
  EXPECT_EQ(GetThemeAppProperties(), 0u);
  EXPECT_EQ(formMessagesBefore, std::vector<std::size_t>{0});
  EXPECT_EQ(outer->Seen, (std::vector<unsigned>{TSDCApplication::CM_SDCTHEMECHANGED, WM_THEMECHANGED}));
  EXPECT_EQ(inner->Seen, std::vector<unsigned>{WM_THEMECHANGED});
  EXPECT_EQ(form.Seen, std::vector<unsigned>{WM_THEMECHANGED});
  EXPECT_TRUE(hidden.Seen.empty());
  // Setting the value the object already holds sends no messages.
  application.SetThemedDrawing(false);
  EXPECT_EQ(form.Seen.size(), 1u);
  application.SetThemedDrawing(true);
  EXPECT_EQ(GetThemeAppProperties(), STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
  EXPECT_EQ(formMessagesBefore, (std::vector<std::size_t>{0, 1}));
  // Puts back the window procedure, since the hook's lambda refers to locals of this test.
  window->WindowProc = previous;
}

TEST(SDCApplication, WithoutAnActiveStyleThemedDrawingStaysOff) {
  TSDCApplication application;
  TRecordingForm form(nullptr);
  form.Show();
  // Switching the look off removes the active style, so ThemedDrawing reports false and a later
  // request to turn it on has no effect.
  ThemeServices()->SetThemesEnabled(false);
  form.Seen.clear();  // the switch of the look itself is announced to every window
  EXPECT_FALSE(application.ThemedDrawing());
  application.ResetThemedDrawing();
  application.SetThemedDrawing(true);
  EXPECT_TRUE(form.Seen.empty());
  ThemeServices()->SetThemesEnabled(true);
  // Turning the look back on does not restore themed drawing by itself; ResetThemedDrawing does.
  EXPECT_FALSE(application.ThemedDrawing());
  application.ResetThemedDrawing();
  EXPECT_TRUE(application.ThemedDrawing());
}

TEST(SDCApplication, ExistsFromStartUpHoldingItsLock) {
  // Nothing in this test asked for the application object: the program made
  // it when it started, so its lock is already taken.
  TNamedLock other(UpperCase(ExtractFileName(ParamStr(0))));
  EXPECT_TRUE(other.AlreadyExisted());
}

TEST(SDCApplication, CounterFrequencyAndCheckBoxGlyphSize) {
  TSDCApplication application;
  // The frequency matches the system counter's and is at least one million ticks per second; the
  // check box glyph measures 13 by 13 pixels.
  EXPECT_EQ(application.PerformanceFrequency(), QueryPerformanceFrequency());
  EXPECT_GE(application.PerformanceFrequency(), 1000000);
  EXPECT_EQ(application.CheckBoxGlyphWidth(), 13);
  EXPECT_EQ(application.CheckBoxGlyphHeight(), 13);
}
