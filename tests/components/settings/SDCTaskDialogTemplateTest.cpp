#include "components/settings/SDCTaskDialogTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/settings/SDCCheckBox.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/EventLoop.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"
#include "tests/components/settings/SDCTaskDialogByUser.h"

namespace {

constexpr int kGap = TSDCCustomTaskDialog::VerticalGap;

// A dialog built from a record, not shown.
std::unique_ptr<TSDCCustomTaskDialog> Built(const TSDCTaskDialogConfig& Config) {
  auto dialog = std::make_unique<TSDCCustomTaskDialog>(nullptr);
  dialog->SetConfig(Config);
  dialog->BuildDialog();
  return dialog;
}

std::vector<TSDCTaskDialogButton> Entries(int FirstId, const std::vector<const char*>& Captions) {
  std::vector<TSDCTaskDialogButton> entries;
  for (const char* caption : Captions) entries.push_back({FirstId++, caption});
  return entries;
}

// The push buttons of the bottom panel from left to right, as ids.
std::vector<int> IdsLeftToRight(const TSDCCustomTaskDialog& Dialog) {
  const std::vector<TWinControl*> custom = Dialog.CustomButtons();
  const std::vector<TSDCButton*> common = Dialog.CommonButtons();
  std::vector<TControl*> buttons(custom.begin(), custom.end());
  buttons.insert(buttons.end(), common.begin(), common.end());
  std::sort(buttons.begin(), buttons.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
  std::vector<int> ids;
  for (TControl* button : buttons) ids.push_back(static_cast<int>(button->Tag()));
  return ids;
}

// Every push button 5 pixels from the next, the last 5 from the right edge.
void ExpectRightAlignedWithGaps(const TSDCCustomTaskDialog& Dialog) {
  const std::vector<TWinControl*> custom = Dialog.CustomButtons();
  const std::vector<TSDCButton*> common = Dialog.CommonButtons();
  std::vector<TControl*> buttons(custom.begin(), custom.end());
  buttons.insert(buttons.end(), common.begin(), common.end());
  for (std::size_t i = 0; i + 1 < buttons.size(); ++i)
    EXPECT_EQ(buttons[i + 1]->Left() - buttons[i]->BoundsRect().Right, 5) << i;
  EXPECT_EQ(Dialog.ClientWidth() - buttons.back()->BoundsRect().Right, 5);
  for (TControl* button : buttons) EXPECT_EQ(button->Top(), 10);
}

}  // namespace

TEST(SDCCustomTaskDialog, ButtonsStandRightAlignedInTheirOrderWithTheirCaptions) {
  const std::vector<TSDCTaskDialogButton> custom = Entries(200, {"Keep", "Replace", "Merge"});
  const struct {
    unsigned Common;
    unsigned CustomCount;
    std::vector<int> Ids;
    std::vector<String> CommonCaptions;
  } cases[] = {
      {TDCBF_OK_BUTTON, 0, {1}, {"OK"}},
      {TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, 0, {6, 7}, {"&Yes", "&No"}},
      {0x3F, 0, {1, 6, 7, 2, 4, 8}, {"OK", "&Yes", "&No", "Cancel", "&Retry", "Close"}},
      {TDCBF_OK_BUTTON, 3, {200, 201, 202, 1}, {"OK"}},
  };
  for (const auto& c : cases) {
    TSDCTaskDialogConfig config;
    config.CommonButtons = c.Common;
    config.ButtonCount = c.CustomCount;
    config.Buttons = custom.data();
    config.DefaultButton = 201;
    auto dialog = Built(config);
    const int needed = static_cast<int>(c.Ids.size()) * (dialog->CommonButtons().front()->Width() + 5);
    EXPECT_EQ(dialog->ClientWidth(), needed > 444 ? needed + 10 : 444);
    EXPECT_EQ(IdsLeftToRight(*dialog), c.Ids);
    std::vector<String> captions;
    for (TSDCButton* button : dialog->CommonButtons()) captions.push_back(button->Caption());
    EXPECT_EQ(captions, c.CommonCaptions);
    ExpectRightAlignedWithGaps(*dialog);
    for (TSDCButton* button : dialog->CommonButtons()) EXPECT_EQ(button->Cancel(), button->Tag() == IDCANCEL);
    for (TWinControl* button : dialog->CustomButtons())
      EXPECT_EQ(static_cast<TSDCButton*>(button)->Default(), button->Tag() == 201);
  }
}

TEST(SDCCustomTaskDialog, ButtonsWiderThanTheDialogWidenItByTheShortfallAndTen) {
  std::vector<TSDCTaskDialogButton> custom = Entries(200, {"1", "2", "3", "4", "5", "6", "7"});
  TSDCTaskDialogConfig config;
  config.CommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
  config.ButtonCount = static_cast<unsigned>(custom.size());
  config.Buttons = custom.data();
  auto dialog = Built(config);
  const int buttonWidth = dialog->CommonButtons().front()->Width();
  const int needed = 9 * (buttonWidth + 5);
  ASSERT_GT(needed, 444);
  EXPECT_EQ(dialog->ClientWidth(), needed + 10);
  EXPECT_EQ(dialog->BottomPanel()->Width(), needed + 8);
  ExpectRightAlignedWithGaps(*dialog);
  EXPECT_EQ(dialog->CustomButtons().front()->Left(), 10);
}

// More push buttons than one row of the work area holds stand in rows, in
// their order from the top left, each row at the right edge with the
// buttons' gaps and right of the verification box; the dialog is as wide as
// the work area allows and its bottom panel holds every row. Buttons that fit
// keep one row, widening the dialog as before.
TEST(SDCCustomTaskDialog, ButtonsTooManyForTheWorkAreaStandInRowsWithinIt) {
  const int area = Screen->WorkAreaRect().Width();
  TSDCTaskDialogConfig probe;
  probe.CommonButtons = TDCBF_OK_BUTTON;
  const int step = Built(probe)->CommonButtons().front()->Width() + 5;
  const struct {
    int Count;
    int CaptionLength;
    const char* Verification;
  } cases[] = {
      {3, 1, nullptr},           {3, 60, nullptr},           {area / step - 3, 1, nullptr},
      {area / step, 1, nullptr}, {area / step, 60, nullptr}, {area / step + 1, 20, "Do not ask again"},
      {3 * area / step, 1, nullptr}, {3 * area / step, 60, "Do not ask again"}, {200, 8, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Count << " buttons of " << c.CaptionLength << " characters");
    std::vector<std::string> captions;
    for (int i = 0; i < c.Count; ++i) captions.push_back(std::to_string(i) + std::string(c.CaptionLength, 'W'));
    std::vector<TSDCTaskDialogButton> custom;
    for (int i = 0; i < c.Count; ++i) custom.push_back({200 + i, captions[i].c_str()});
    TSDCTaskDialogConfig config;
    config.CommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
    config.ButtonCount = static_cast<unsigned>(custom.size());
    config.Buttons = custom.data();
    config.VerificationText = c.Verification;
    auto dialog = Built(config);
    EXPECT_LE(dialog->Width(), std::max(area, Built(probe)->Width()));
    const std::vector<TWinControl*> built = dialog->CustomButtons();
    std::vector<TControl*> buttons(built.begin(), built.end());
    for (TSDCButton* button : dialog->CommonButtons()) buttons.push_back(button);
    const int height = buttons.front()->Height();
    std::vector<TControl*> reading = buttons;
    std::stable_sort(reading.begin(), reading.end(), [](TControl* a, TControl* b) {
      return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    EXPECT_TRUE(reading == buttons) << "in their order, row after row";
    const int needed = (c.Count + 2) * step;
    const int oneRow = needed > 444 ? needed + 10 : 444;
    if (oneRow + dialog->Width() - dialog->ClientWidth() <= area) {
      EXPECT_EQ(dialog->ClientWidth(), oneRow) << "one row, widened by the shortfall and ten";
    }
    const TRect panel = dialog->BottomPanel()->ClientRect();
    const int checkRight = dialog->VerificationCheckBox()->Visible() ? dialog->VerificationCheckBox()->BoundsRect().Right : 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const TRect at = buttons[i]->BoundsRect();
      EXPECT_EQ((at.Top - 10) % (height + 5), 0) << i;
      EXPECT_GE(at.Left, std::max(checkRight, 0)) << i;
      EXPECT_LE(at.Bottom, panel.Bottom) << i;
      const bool lastOfRow = i + 1 == buttons.size() || buttons[i + 1]->Top() != at.Top;
      const int nextLeft = lastOfRow ? dialog->ClientWidth() : buttons[i + 1]->Left();
      EXPECT_EQ(nextLeft - at.Right, 5) << i;
    }
  }
}

// The record's width is the dialog's outer width, within the screen's work
// area whatever the caller asks: a wider window would put its buttons off
// the screen, and a huge one its pixels past the memory. 0 keeps the
// dialog's own width.
// The work area holds the window manager's frame round the dialog too,
// which its bounds do not count: a dialog's borders.
TEST(SDCCustomTaskDialog, TheRecordsWidthIsTheOuterWidthWithinTheWorkArea) {
  const int area = Screen->WorkAreaRect().Width();
  ASSERT_GT(area, 500);
  const int widest = area - 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const struct {
    unsigned Width;
    int Outer;  // 0: the dialog's own
  } cases[] = {
      {0, 0},         {500, 500}, {unsigned(widest), widest}, {unsigned(area), widest}, {0x7fffffffu, widest},
      {0xffffffffu, widest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    TSDCTaskDialogConfig config;
    config.CommonButtons = TDCBF_OK_BUTTON;
    const int own = Built(config)->Width();
    config.Width = c.Width;
    auto dialog = Built(config);
    const int expected = c.Outer != 0 ? c.Outer : own;
    EXPECT_EQ(dialog->Width(), expected);
    dialog->Show();
    GuiTest::ProcessEvents();
    EXPECT_EQ(dialog->Width(), expected) << "shown";
    EXPECT_EQ(dialog->CommonButtons().back()->BoundsRect().Right, dialog->ClientWidth() - 5) << "the OK button in view";
  }
}

// The verification box and the expand button share the bottom panel's rows
// with the push buttons: the dialog widens until the longer of them clears
// the buttons, with or without expanded information, footer or custom buttons.
TEST(SDCCustomTaskDialog, ALongVerificationBoxNeverRunsUnderTheButtons) {
  std::vector<TSDCTaskDialogButton> custom = Entries(200, {"Keep", "Replace", "Merge"});
  for (const bool expanded : {true, false})
    for (const bool footer : {true, false})
      for (const unsigned customCount : {3u, 0u}) {
        TSDCTaskDialogConfig config;
        config.CommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
        config.ButtonCount = customCount;
        config.Buttons = custom.data();
        config.ExpandedInformation = expanded ? "Details" : nullptr;
        config.CollapsedControlText = "Show the details of the mods in this folder";
        config.Footer = footer ? "Footer" : nullptr;
        config.VerificationText = "Do not ask again about mods in this folder";
        auto dialog = Built(config);
        int buttonsLeft = dialog->ClientWidth();
        for (TControl* button : dialog->CommonButtons()) buttonsLeft = std::min(buttonsLeft, button->Left());
        for (TControl* button : dialog->CustomButtons()) buttonsLeft = std::min(buttonsLeft, button->Left());
        const String what = "expanded " + std::to_string(expanded) + " footer " + std::to_string(footer) +
                            " custom " + std::to_string(customCount);
        EXPECT_LE(dialog->VerificationCheckBox()->BoundsRect().Right, buttonsLeft) << what;
        EXPECT_EQ(dialog->ExpandButton()->Visible(), expanded) << what;
        if (expanded) {
          EXPECT_LE(dialog->ExpandButton()->BoundsRect().Right, buttonsLeft) << what;
        }
        ExpectRightAlignedWithGaps(*dialog);
      }
}

namespace {

// The left of the leftmost push button.
int ButtonsLeft(const TSDCCustomTaskDialog& Dialog) {
  int left = Dialog.ClientWidth();
  for (TControl* button : Dialog.CommonButtons()) left = std::min(left, button->Left());
  for (TControl* button : Dialog.CustomButtons()) left = std::min(left, button->Left());
  return left;
}

// The width a check box of the dialog's font takes for its box and Caption
// on one line.
int CaptionWidth(const TSDCCustomTaskDialog& Dialog, const String& Caption) {
  TForm form(nullptr);
  auto* box = new TSDCCheckBox(&form);
  box->SetParent(&form);
  box->Font()->Assign(Dialog.VerificationCheckBox()->Font());
  box->SetMultiLine(false);
  box->SetCaption(Caption);
  box->SetAutoSize(true);
  return box->Width();
}

}  // namespace

// The dialog widens only as far as the verification box's caption needs to
// clear the push buttons, not for the room to click beside it, and a page
// shown again (navigating to the same record) is as wide as at first.
TEST(SDCCustomTaskDialog, TheVerificationBoxWidensTheDialogByItsCaptionAlonePageAfterPage) {
  const std::vector<TSDCTaskDialogButton> custom = Entries(200, {"Keep", "Replace", "Merge"});
  for (const char* verification : {"Verify", "Do not ask again about mods in this folder"})
    for (const bool expanded : {false, true})
      for (const unsigned customCount : {0u, 3u}) {
        SCOPED_TRACE(std::string(verification) + " expanded " + std::to_string(expanded) + " custom " +
                     std::to_string(customCount));
        TSDCTaskDialogConfig config;
        config.CommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
        config.ButtonCount = customCount;
        config.Buttons = custom.data();
        config.ExpandedInformation = expanded ? "Details" : nullptr;
        const auto plain = Built(config);
        config.VerificationText = verification;
        const auto dialog = Built(config);
        const int captionRight =
            dialog->VerificationCheckBox()->Left() + CaptionWidth(*dialog, verification);
        const int needed = std::max(plain->ClientWidth(), plain->ClientWidth() + captionRight - ButtonsLeft(*plain));
        for (int shown = 0; shown < 3; ++shown) {
          EXPECT_EQ(dialog->ClientWidth(), needed) << "shown " << shown;
          EXPECT_LE(captionRight, ButtonsLeft(*dialog)) << "shown " << shown;
          SendMessage(dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&config));
        }
      }
}

// A count without its array is no buttons (no radio buttons), never a read
// of the missing array; also with command links.
TEST(SDCCustomTaskDialog, AButtonCountWithoutItsArrayIsNoButtons) {
  for (const unsigned flags : {0u, TDF_USE_COMMAND_LINKS}) {
    TSDCTaskDialogConfig config;
    config.Flags = flags;
    config.CommonButtons = TDCBF_OK_BUTTON;
    config.ButtonCount = 2;
    config.RadioButtonCount = 2;
    AnswerNextModal([&](TCustomForm* form) {
      auto* dialog = static_cast<TSDCCustomTaskDialog*>(form);
      EXPECT_TRUE(dialog->CustomButtons().empty()) << flags;
      EXPECT_TRUE(dialog->RadioButtons().empty()) << flags;
      GuiTest::Click(dialog->CommonButtons().back());
    });
    int pressed = 0;
    EXPECT_EQ(EmulatedTaskDialogIndirect(&config, &pressed, nullptr, nullptr), S_OK) << flags;
    EXPECT_EQ(pressed, IDOK) << flags;
  }
}

TEST(SDCCustomTaskDialog, TheTextsStackDownwardsWithTheirGapsAndTheIconMovesThemRight) {
  const std::vector<TSDCTaskDialogButton> radios = Entries(300, {"First", "Second"});
  for (const bool icon : {false, true}) {
    TSDCTaskDialogConfig config;
    config.MainInstruction = "Save the changes?";
    config.Content = "The showroom has unsaved notes.";
    config.ExpandedInformation = "Details";
    config.Footer = "Footer text";
    config.Flags = TDF_EXPANDED_BY_DEFAULT | TDF_SHOW_PROGRESS_BAR;
    config.MainIcon = icon ? TD_ICON_WARNING : TD_ICON_BLANK;
    config.RadioButtonCount = 2;
    config.RadioButtons = radios.data();
    config.CommonButtons = TDCBF_OK_BUTTON;
    auto dialog = Built(config);
    const int textLeft = icon ? 52 : 20;
    const int textWidth = 444 - 20 - (icon ? 32 : 0) - 10;
    EXPECT_EQ(dialog->MainImage()->Visible(), icon);
    if (icon) { EXPECT_EQ(dialog->MainImage()->BoundsRect(), Bounds(10, 10, 32, 32)); }

    struct TPlace {
      const char* Name;
      TControl* Control;
      int Top;
    };
    TSDCTaskLinkLabel* instruction = dialog->MainInstructionLabel();
    TControl* content = dialog->ContentLabel();
    TControl* expanded = dialog->ExpandedInformationLabel();
    TControl* bar = dialog->ProgressBar();
    TControl* radio1 = dialog->RadioButtons()[0];
    TControl* radio2 = dialog->RadioButtons()[1];
    const TPlace places[] = {
        {"instruction", instruction, 10},
        {"content", content, instruction->BoundsRect().Bottom + kGap},
        {"expanded", expanded, content->BoundsRect().Bottom + kGap},
        {"progress", bar, expanded->BoundsRect().Bottom + kGap},
        {"radio 1", radio1, bar->BoundsRect().Bottom + kGap},
        {"radio 2", radio2, radio1->BoundsRect().Bottom + 5},
        {"bottom panel", dialog->BottomPanel(), radio2->BoundsRect().Bottom + 5 + 20 + kGap},
        {"footer panel", dialog->FooterPanel(), dialog->BottomPanel()->BoundsRect().Bottom},
    };
    for (const TPlace& p : places) EXPECT_EQ(p.Control->Top(), p.Top) << p.Name << " icon " << icon;
    for (TControl* text : {static_cast<TControl*>(instruction), content, expanded, bar}) {
      EXPECT_EQ(text->Left(), textLeft) << icon;
      if (text == bar) { EXPECT_EQ(text->Width(), textWidth) << icon; }
    }
    EXPECT_EQ(radio1->Left(), textLeft + 8);
    EXPECT_EQ(dialog->ClientHeight(), dialog->FooterPanel()->BoundsRect().Bottom + 1);
    EXPECT_EQ(dialog->BottomPanel()->BoundsRect(),
              Bounds(1, dialog->BottomPanel()->Top(), 442, dialog->ExpandButton()->Height() +
                                                               dialog->VerificationCheckBox()->Height() + 20));
    EXPECT_EQ(dialog->FooterPanel()->Height(), dialog->FooterLabel()->Height() + 20);
    EXPECT_EQ(dialog->FooterLabel()->Left(), 10);
  }
}

TEST(SDCCustomTaskDialog, ExpandedInformationInTheFooterAreaShowsInAPanelBelowTheFooterWhileExpanded) {
  TSDCTaskDialogConfig config;
  config.Content = "Content";
  config.ExpandedInformation = "More";
  config.Footer = "Footer";
  config.Flags = TDF_EXPAND_FOOTER_AREA;
  auto dialog = Built(config);
  dialog->Show();
  EXPECT_FALSE(dialog->ExpandedAreaPanel()->Visible());
  const int collapsedHeight = dialog->ClientHeight();
  EXPECT_EQ(collapsedHeight, dialog->FooterPanel()->BoundsRect().Bottom + 1);
  GuiTest::Click(dialog->ExpandButton());
  TPanel* panel = dialog->ExpandedAreaPanel();
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(dialog->ExpandedInformationLabel()->Parent(), panel);
  EXPECT_EQ(panel->Top(), dialog->FooterPanel()->BoundsRect().Bottom);
  EXPECT_EQ(panel->Height(), dialog->ExpandedInformationLabel()->Height() + 20);
  EXPECT_EQ(dialog->ClientHeight(), panel->BoundsRect().Bottom + 1);
  GuiTest::Click(dialog->ExpandButton());
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(dialog->ClientHeight(), collapsedHeight);
}

TEST(SDCCustomTaskDialog, CommandLinksStackUnderTheTextsAndTheDefaultOneIsSelected) {
  const std::vector<TSDCTaskDialogButton> links = Entries(200, {"&Save the mod", "&Discard it"});
  for (const unsigned flag : {TDF_USE_COMMAND_LINKS, TDF_USE_COMMAND_LINKS_NO_ICON}) {
    TSDCTaskDialogConfig config;
    config.Content = "Content";
    config.Flags = flag;
    config.ButtonCount = 2;
    config.Buttons = links.data();
    config.DefaultButton = 201;
    config.CommonButtons = TDCBF_CANCEL_BUTTON;
    auto dialog = Built(config);
    ASSERT_EQ(dialog->CustomButtons().size(), 2u);
    auto* first = dynamic_cast<TSDCCommandLinkButton*>(dialog->CustomButtons()[0]);
    auto* second = dynamic_cast<TSDCCommandLinkButton*>(dialog->CustomButtons()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Top(), dialog->ContentLabel()->BoundsRect().Bottom + 20);
    EXPECT_EQ(second->Top(), first->BoundsRect().Bottom);
    EXPECT_EQ(dialog->BottomPanel()->Top(), second->BoundsRect().Bottom + 20 + kGap);
    EXPECT_EQ(first->Left(), 20);
    EXPECT_EQ(first->Width(), 444 - 30);
    EXPECT_EQ(first->ShowArrow(), flag == TDF_USE_COMMAND_LINKS);
    EXPECT_FALSE(first->Selected());
    EXPECT_TRUE(second->Selected());
    EXPECT_EQ(first->Parent(), dialog.get()) << "not in the bottom row";
    EXPECT_EQ(dialog->CommonButtons().back()->Left(), 444 - 5 - dialog->CommonButtons().back()->Width());
  }
}

TEST(SDCCustomTaskDialog, StockIconsShowAtTheirSizesAndBlankOnesHideTheImage) {
  const struct {
    LPARAM Icon;
    bool Shown;
  } cases[] = {{0, false},           {TD_ICON_BLANK, false},       {TD_ICON_WARNING, true},
               {TD_ICON_ERROR, true}, {TD_ICON_BLANK_AGAIN, false}, {TD_ICON_SHIELD, true}};
  for (const auto& c : cases) {
    TSDCTaskDialogConfig config;
    config.MainIcon = c.Icon;
    config.FooterIcon = c.Icon;
    config.Footer = "Footer";
    auto dialog = Built(config);
    EXPECT_EQ(dialog->MainImage()->Visible(), c.Shown) << c.Icon;
    EXPECT_EQ(dialog->FooterImage()->Visible(), c.Shown) << c.Icon;
    if (!c.Shown) continue;
    EXPECT_EQ(dialog->MainImage()->Picture()->Width(), 32) << c.Icon;
    EXPECT_EQ(dialog->FooterImage()->Width(), 16) << c.Icon;
    EXPECT_EQ(dialog->FooterLabel()->Left(), 16 + 20) << c.Icon;
  }
}

// A handler of the main image's resize, as its first icon is built, that
// changes the icon to a blank one: the image stays hidden, as the later
// icon asks.
TEST(SDCCustomTaskDialog, AnIconChangedWhileItsImageIsBuiltIsTheOneShown) {
  TSDCTaskDialogConfig config;
  config.MainIcon = TD_ICON_WARNING;
  TSDCCustomTaskDialog dialog(nullptr);
  dialog.SetConfig(config);
  bool changed = false;
  dialog.MainImage()->OnResize = [&](TObject*) {
    if (!std::exchange(changed, true)) SendMessage(dialog.Handle(), TDM_UPDATE_ICON, TDIE_ICON_MAIN, TD_ICON_BLANK);
  };
  dialog.BuildDialog();
  EXPECT_TRUE(changed);
  EXPECT_FALSE(dialog.MainImage()->Visible());
}

TEST(SDCCustomTaskDialog, MessagesChangeTheOpenDialog) {
  const std::vector<TSDCTaskDialogButton> custom = Entries(200, {"Custom"});
  const std::vector<TSDCTaskDialogButton> radios = Entries(300, {"A", "B"});
  TSDCTaskDialogConfig config;
  config.CommonButtons = TDCBF_OK_BUTTON;
  config.ButtonCount = 1;
  config.Buttons = custom.data();
  config.RadioButtonCount = 2;
  config.RadioButtons = radios.data();
  config.VerificationText = "Check";
  config.Flags = TDF_SHOW_PROGRESS_BAR;
  auto dialog = Built(config);
  HWND window = dialog->Handle();
  SendMessage(window, TDM_SET_PROGRESS_BAR_RANGE, 0, MakeLParam(5, 500));
  SendMessage(window, TDM_SET_PROGRESS_BAR_POS, 250);
  EXPECT_EQ(dialog->ProgressBar()->Min(), 5);
  EXPECT_EQ(dialog->ProgressBar()->Max(), 500);
  EXPECT_EQ(dialog->ProgressBar()->Position(), 250);
  SendMessage(window, TDM_ENABLE_BUTTON, 200, 0);
  SendMessage(window, TDM_ENABLE_BUTTON, IDOK, 0);
  SendMessage(window, TDM_ENABLE_RADIO_BUTTON, 301, 0);
  EXPECT_FALSE(dialog->CustomButtons()[0]->Enabled());
  EXPECT_FALSE(dialog->CommonButtons()[0]->Enabled());
  EXPECT_FALSE(dialog->RadioButtons()[1]->Enabled());
  EXPECT_TRUE(dialog->RadioButtons()[0]->Enabled());
  SendMessage(window, TDM_CLICK_RADIO_BUTTON, 301);
  EXPECT_EQ(dialog->SelectedRadioId(), 301);
  SendMessage(window, TDM_CLICK_VERIFICATION);
  EXPECT_TRUE(dialog->VerificationChecked());
  const int top = dialog->ContentLabel()->Top();
  SendMessage(window, TDM_SET_ELEMENT_TEXT, TDE_MAIN_INSTRUCTION,
              reinterpret_cast<LPARAM>("A main instruction\nof two lines"));
  EXPECT_EQ(dialog->MainInstructionLabel()->Caption(), "A main instruction\nof two lines");
  EXPECT_GT(dialog->ContentLabel()->Top(), top) << "laid out again";
  SendMessage(window, TDM_UPDATE_ICON, TDIE_ICON_MAIN, TD_ICON_INFORMATION);
  EXPECT_TRUE(dialog->MainImage()->Visible());
  EXPECT_EQ(dialog->ContentLabel()->Left(), 52);
}

// A text changed while the dialog is open is measured at the width of its
// place in the dialog, not at the width of the shorter text before it.
TEST(SDCCustomTaskDialog, ALiveTextIsMeasuredAtTheWidthOfItsPlace) {
  TSDCTaskDialogConfig config;
  config.MainInstruction = config.Content = config.ExpandedInformation = config.Footer = "Short";
  config.Flags = TDF_EXPANDED_BY_DEFAULT;
  auto dialog = Built(config);
  const struct {
    WPARAM Element;
    TSDCTaskLinkLabel* Label;
  } texts[] = {{TDE_MAIN_INSTRUCTION, dialog->MainInstructionLabel()},
               {TDE_CONTENT, dialog->ContentLabel()},
               {TDE_EXPANDED_INFORMATION, dialog->ExpandedInformationLabel()},
               {TDE_FOOTER, dialog->FooterLabel()}};
  for (const auto& t : texts) {
    const int oneLine = t.Label->Height();
    SendMessage(dialog->Handle(), TDM_SET_ELEMENT_TEXT, t.Element,
                reinterpret_cast<LPARAM>("The showroom files are copied to the database"));
    EXPECT_EQ(t.Label->Height(), oneLine) << t.Element;
  }
  EXPECT_EQ(dialog->FooterPanel()->Height(), dialog->FooterLabel()->Height() + 20);
}

TEST(SDCCustomTaskDialog, NavigatingRebuildsFromTheNewRecordAndHidesTheOldButtons) {
  TSDCTaskDialogConfig first;
  first.CommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
  first.MainInstruction = "First page";
  auto dialog = Built(first);
  TSDCButton* oldYes = dialog->CommonButtons()[0];
  TSDCTaskDialogConfig second;
  second.CommonButtons = TDCBF_CLOSE_BUTTON;
  second.MainInstruction = "Second page";
  SendMessage(dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&second));
  EXPECT_EQ(dialog->MainInstructionLabel()->Caption(), "Second page");
  EXPECT_EQ(IdsLeftToRight(*dialog), std::vector<int>{IDCLOSE});
  EXPECT_FALSE(oldYes->Visible());
}

namespace {

// A callback that records the notifications and answers from a script.
struct TScript {
  std::vector<std::pair<unsigned, WPARAM>> Heard;
  int TimerAnswer = 0;
  int ButtonAnswer = 0;
  static int Callback(HWND, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t RefData) {
    auto* script = reinterpret_cast<TScript*>(RefData);
    script->Heard.push_back({Notification, WParam});
    if (Notification == TDN_TIMER) return script->TimerAnswer;
    return Notification == TDN_BUTTON_CLICKED ? script->ButtonAnswer : 0;
  }
};

}  // namespace

// A dialog whose clock the test sets, so the counts do not depend on how fast the test runs.
class TClockedTaskDialog : public TSDCCustomTaskDialog {
public:
  using TSDCCustomTaskDialog::TSDCCustomTaskDialog;
  std::uint32_t Now = 0;

protected:
  std::uint32_t CurrentTick() const override { return Now; }
};

TEST(SDCCustomTaskDialog, TimerTicksCountFromTheStartAndAnAnswerRestartsTheCount) {
  TScript script;
  TSDCTaskDialogConfig config;
  config.Flags = TDF_CALLBACK_TIMER;
  config.Callback = TScript::Callback;
  config.CallbackData = reinterpret_cast<std::intptr_t>(&script);
  TClockedTaskDialog dialog(nullptr);
  dialog.SetConfig(config);
  dialog.BuildDialog();
  EXPECT_TRUE(dialog.Timer()->Enabled());
  dialog.Timer()->SetEnabled(false);  // the test ticks it
  const auto tickAt = [&](std::uint32_t Now, int Answer) {
    dialog.Now = Now;
    script.TimerAnswer = Answer;
    dialog.Timer()->OnTimer()(dialog.Timer());
  };
  dialog.Now = 1000;
  dialog.RestartTickCount();
  tickAt(1001, 0);
  tickAt(1003, 0);  // until an answer, every count runs from the start
  tickAt(1007, 1);  // the answer restarts the count at this tick
  tickAt(1010, 0);
  tickAt(1012, 0);
  std::vector<WPARAM> counts;
  for (const auto& [notification, count] : script.Heard)
    if (notification == TDN_TIMER) counts.push_back(count);
  EXPECT_EQ(counts, (std::vector<WPARAM>{1, 3, 7, 3, 5}));
}

TEST(SDCCustomTaskDialog, ItBuildsWithNotificationsAndAButtonAnswerKeepsItOpen) {
  TScript script;
  script.ButtonAnswer = 1;
  TSDCTaskDialogConfig config;
  config.CommonButtons = TDCBF_OK_BUTTON;
  config.Callback = TScript::Callback;
  config.CallbackData = reinterpret_cast<std::intptr_t>(&script);
  auto dialog = Built(config);
  EXPECT_EQ(script.Heard, (std::vector<std::pair<unsigned, WPARAM>>{{TDN_DIALOG_CONSTRUCTED, 0}, {TDN_CREATED, 0}}));
  EXPECT_FALSE(dialog->Timer()->Enabled());
  SendMessage(dialog->Handle(), TDM_CLICK_BUTTON, IDOK);
  EXPECT_EQ(script.Heard.back(), (std::pair<unsigned, WPARAM>{TDN_BUTTON_CLICKED, IDOK}));
  EXPECT_EQ(dialog->ModalResult(), 0);
  script.ButtonAnswer = 0;
  SendMessage(dialog->Handle(), TDM_CLICK_BUTTON, IDOK);
  EXPECT_EQ(dialog->ModalResult(), IDOK);
}

namespace {

// Clicks Cancel from the click of button 200 and answers that this click
// keeps the dialog open, as a callback that turns "Abort" into the dialog's
// Cancel does.
int CancelFromTheClick(HWND Window, unsigned Notification, WPARAM Id, LPARAM, std::intptr_t) {
  if (Notification != TDN_BUTTON_CLICKED || Id != 200) return 0;
  SendMessage(Window, TDM_CLICK_BUTTON, IDCANCEL);
  return 1;
}

}  // namespace

// The Cancel a callback clicks from another button's click closes the
// dialog with Cancel's id, whatever the kind of the clicked button and
// however it was clicked.
TEST(SDCCustomTaskDialog, ACancelClickedFromAnotherButtonsClickClosesTheDialogWithCancel) {
  enum TWay { Mouse, Message, Accelerator };
  const std::vector<TSDCTaskDialogButton> abort = Entries(200, {"&Abort"});
  for (const bool links : {false, true})
    for (const TWay way : {Mouse, Message, Accelerator}) {
      SCOPED_TRACE("links " + std::to_string(links) + " way " + std::to_string(way));
      TSDCTaskDialogConfig config;
      config.Flags = links ? TDF_USE_COMMAND_LINKS : 0;
      config.CommonButtons = TDCBF_CANCEL_BUTTON;
      config.ButtonCount = 1;
      config.Buttons = abort.data();
      config.Callback = CancelFromTheClick;
      bool closed = false;
      AnswerNextModal([&](TCustomForm* form) {
        auto* dialog = static_cast<TSDCCustomTaskDialog*>(form);
        switch (way) {
          case Mouse: GuiTest::Click(dialog->CustomButtons().at(0)); break;
          case Message: SendMessage(dialog->Handle(), TDM_CLICK_BUTTON, 200); break;
          case Accelerator: GuiTest::TypeText("a", dialog); break;
        }
        closed = dialog->ModalResult() != 0;
        if (!closed) dialog->SetModalResult(IDOK);
      });
      int pressed = 0;
      EXPECT_EQ(EmulatedTaskDialogIndirect(&config, &pressed, nullptr, nullptr), S_OK);
      EXPECT_TRUE(closed);
      EXPECT_EQ(pressed, IDCANCEL);
    }
}

namespace {

// Answers the first click by navigating twice, which frees the clicked
// button while its click runs (the first navigation only hid it).
struct TTwiceNavigator {
  TSDCTaskDialogConfig Pages[3];
  int Answer = 0;
  int Clicks = 0;
  static int Callback(HWND Window, unsigned Notification, WPARAM, LPARAM, std::intptr_t RefData) {
    auto* self = reinterpret_cast<TTwiceNavigator*>(RefData);
    if (Notification != TDN_BUTTON_CLICKED || self->Clicks++ > 0) return 0;
    for (int page : {1, 2}) SendMessage(Window, TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&self->Pages[page]));
    return self->Answer;
  }
};

}  // namespace

// Whatever the kind of button and however it is clicked, the dialog shows
// the last page afterwards, or closes with the clicked id when the answer
// says so.
TEST(SDCCustomTaskDialog, AClickThatNavigatesTwiceShowsTheLastPageOrClosesWithItsId) {
  enum TWay { Mouse, Message, Accelerator };
  const std::vector<TSDCTaskDialogButton> go = Entries(200, {"&Go"});
  for (const bool links : {false, true})
    for (const TWay way : {Mouse, Message, Accelerator})
      for (const int answer : {1, 0}) {
        const String what = "links " + std::to_string(links) + " way " + std::to_string(way) + " answer " +
                            std::to_string(answer);
        TTwiceNavigator navigator;
        navigator.Answer = answer;
        const char* instructions[] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
          TSDCTaskDialogConfig& page = navigator.Pages[i];
          page.MainInstruction = instructions[i];
          page.Flags = links ? TDF_USE_COMMAND_LINKS : 0;
          page.CommonButtons = TDCBF_CLOSE_BUTTON;
          page.ButtonCount = 1;
          page.Buttons = go.data();
          page.Callback = TTwiceNavigator::Callback;
          page.CallbackData = reinterpret_cast<std::intptr_t>(&navigator);
        }
        String shown;
        AnswerNextModal([&](TCustomForm* form) {
          auto* dialog = static_cast<TSDCCustomTaskDialog*>(form);
          switch (way) {
            case Mouse: GuiTest::Click(dialog->CustomButtons().at(0)); break;
            case Message: SendMessage(dialog->Handle(), TDM_CLICK_BUTTON, 200); break;
            case Accelerator: GuiTest::TypeText("g", dialog); break;
          }
          if (dialog->ModalResult() != 0) return;
          shown = dialog->MainInstructionLabel()->Caption();
          EXPECT_EQ(dialog->CustomButtons().size(), 1u) << what;
          GuiTest::Click(dialog->CommonButtons().at(0));
        });
        int pressed = 0;
        EXPECT_EQ(EmulatedTaskDialogIndirect(&navigator.Pages[0], &pressed, nullptr, nullptr), S_OK) << what;
        EXPECT_EQ(navigator.Clicks, answer ? 2 : 1) << what;
        EXPECT_EQ(pressed, answer ? IDCLOSE : 200) << what;
        EXPECT_EQ(shown, answer ? "Third" : "") << what;
      }
}

namespace {

// Frees the dialog it is given on the first notification of one kind, as a
// callback that frees the window holding the dialog does.
struct TFreeingCallback {
  unsigned Notification = 0;
  TSDCCustomTaskDialog* Dialog = nullptr;
  static int Callback(HWND, unsigned Notification, WPARAM, LPARAM, std::intptr_t RefData) {
    auto* self = reinterpret_cast<TFreeingCallback*>(RefData);
    if (Notification == self->Notification) delete std::exchange(self->Dialog, nullptr);
    return Notification == TDN_TIMER ? 1 : 0;
  }
};

void BuildAgain(TSDCCustomTaskDialog* Dialog) { Dialog->BuildDialog(); }

void NavigateToTheSamePage(TSDCCustomTaskDialog* Dialog) {
  SendMessage(Dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&Dialog->Config()));
}

}  // namespace

// Every notification the user, the dialog's clock or a build fires, with a
// callback that frees the dialog: what was going on ends there, reading
// nothing of it.
TEST(SDCCustomTaskDialog, ACallbackThatFreesTheDialogEndsWhatItInterrupted) {
  const std::vector<TSDCTaskDialogButton> buttons = Entries(200, {"&Go"});
  const std::vector<TSDCTaskDialogButton> radios = Entries(300, {"One", "Two"});
  using TFire = std::function<void(TSDCCustomTaskDialog*)>;
  const struct {
    const char* What;
    unsigned Notification;
    unsigned Flags;
    TFire Fire;
  } cases[] = {
      {"a push button", TDN_BUTTON_CLICKED, 0, [](TSDCCustomTaskDialog* d) { GuiTest::Click(d->CommonButtons().at(0)); }},
      {"a command link", TDN_BUTTON_CLICKED, TDF_USE_COMMAND_LINKS,
       [](TSDCCustomTaskDialog* d) { GuiTest::Click(d->CustomButtons().at(0)); }},
      {"a radio button", TDN_RADIO_BUTTON_CLICKED, 0,
       [](TSDCCustomTaskDialog* d) { GuiTest::Click(d->RadioButtons().at(1)); }},
      {"the verification box", TDN_VERIFICATION_CLICKED, 0,
       [](TSDCCustomTaskDialog* d) { GuiTest::Click(d->VerificationCheckBox()); }},
      {"the expand button", TDN_EXPANDO_BUTTON_CLICKED, 0,
       [](TSDCCustomTaskDialog* d) { GuiTest::Click(d->ExpandButton()); }},
      {"the clock", TDN_TIMER, TDF_CALLBACK_TIMER,
       [](TSDCCustomTaskDialog* d) { d->Timer()->OnTimer()(d->Timer()); }},
      {"a build's constructed notice", TDN_DIALOG_CONSTRUCTED, 0, BuildAgain},
      {"the default radio's click while built", TDN_RADIO_BUTTON_CLICKED, 0, BuildAgain},
      {"a build's created notice", TDN_CREATED, 0, BuildAgain},
      {"a navigation's constructed notice", TDN_DIALOG_CONSTRUCTED, 0, NavigateToTheSamePage},
      {"the default radio's click while navigating", TDN_RADIO_BUTTON_CLICKED, 0, NavigateToTheSamePage},
      {"a navigation's created notice", TDN_CREATED, 0, NavigateToTheSamePage},
      {"a navigation's notice", TDN_NAVIGATED, 0, NavigateToTheSamePage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TFreeingCallback callback;
    TSDCTaskDialogConfig config;
    config.Flags = c.Flags;
    config.CommonButtons = TDCBF_OK_BUTTON;
    config.ButtonCount = 1;
    config.Buttons = buttons.data();
    config.RadioButtonCount = 2;
    config.RadioButtons = radios.data();
    config.VerificationText = "Do not ask again";
    config.ExpandedInformation = "More";
    config.Callback = TFreeingCallback::Callback;
    config.CallbackData = reinterpret_cast<std::intptr_t>(&callback);
    callback.Dialog = Built(config).release();
    callback.Dialog->Show();
    GuiTest::ProcessEvents();
    callback.Notification = c.Notification;
    c.Fire(callback.Dialog);
    EXPECT_EQ(callback.Dialog, nullptr);
    delete callback.Dialog;
    GuiTest::ProcessEvents();
  }
}

namespace {

// Moves on to the next page on the first notification of one kind, as a
// handler that navigates from the choice the dialog starts with does.
struct TNavigatorOn {
  unsigned Notification;
  TSDCTaskDialogConfig Next;
  std::vector<std::pair<unsigned, WPARAM>> Heard;
  bool Navigated = false;
  static int Callback(HWND Window, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t RefData) {
    auto* self = reinterpret_cast<TNavigatorOn*>(RefData);
    self->Heard.push_back({Notification, WParam});
    if (Notification == self->Notification && !std::exchange(self->Navigated, true))
      SendMessage(Window, TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&self->Next));
    return 0;
  }
};

}  // namespace

// A page built while another is being built (from the notice that the
// dialog is constructed, or from the click that checking the default radio
// button reports) is the page shown: the build it interrupted adds nothing.
TEST(SDCCustomTaskDialog, ANavigationWhileThePageIsBuiltShowsTheNewPageOnce) {
  const std::vector<TSDCTaskDialogButton> first = Entries(300, {"Fast", "Safe"});
  const std::vector<TSDCTaskDialogButton> next = Entries(400, {"Low", "Medium", "High"});
  for (const unsigned notification : {TDN_DIALOG_CONSTRUCTED, TDN_RADIO_BUTTON_CLICKED}) {
    SCOPED_TRACE(notification);
    TNavigatorOn navigator{notification};
    TSDCTaskDialogConfig& page = navigator.Next;
    page.CommonButtons = TDCBF_OK_BUTTON;
    page.RadioButtonCount = 3;
    page.RadioButtons = next.data();
    page.DefaultRadioButton = 401;
    page.Callback = TNavigatorOn::Callback;
    page.CallbackData = reinterpret_cast<std::intptr_t>(&navigator);
    TSDCTaskDialogConfig config = page;
    config.RadioButtonCount = 2;
    config.RadioButtons = first.data();
    config.DefaultRadioButton = 300;
    auto dialog = Built(config);
    std::vector<String> captions;
    for (TSDCRadioButton* radio : dialog->RadioButtons()) captions.push_back(radio->Caption());
    EXPECT_EQ(captions, (std::vector<String>{"Low", "Medium", "High"}));
    EXPECT_EQ(dialog->SelectedRadioId(), 401);
    const auto heard = [&](unsigned Kind) { return std::count_if(navigator.Heard.begin(), navigator.Heard.end(),
                                                                 [Kind](auto& n) { return n.first == Kind; }); };
    EXPECT_EQ(heard(TDN_CREATED), 1);
    EXPECT_EQ(heard(TDN_NAVIGATED), 1);
  }
}

TEST(SDCCustomTaskDialog, TheEntryPointsAnswerTheResultsOrFailWithoutARecord) {
  EXPECT_EQ(EmulatedTaskDialogIndirect(nullptr, nullptr, nullptr, nullptr), E_FAIL);
  TAnsweredDialog seen;
  AnswerNextModal([&](TCustomForm* form) {
    seen.Caption = form->Caption();
    auto* dialog = static_cast<TSDCCustomTaskDialog*>(form);
    seen.Message = dialog->ContentLabel()->Caption();
    GuiTest::Click(dialog->CommonButtons().back());
  });
  int pressed = 0;
  EXPECT_EQ(EmulatedTaskDialog(nullptr, "Vornaxis", "Main", "Body", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON,
                               TD_ICON_QUESTION, &pressed),
            S_OK);
  EXPECT_EQ(pressed, IDNO);
  EXPECT_EQ(seen.Caption, "Vornaxis");
  EXPECT_EQ(seen.Message, "Body");
  TSDCTaskDialogConfig config;
  config.Flags = TDF_ALLOW_DIALOG_CANCELLATION;
  AnswerNextModal([](TCustomForm* form) {
    EXPECT_TRUE(form->BorderIcons().Contains(TBorderIcon::biSystemMenu));
    form->Close();
  });
  int radio = -1;
  bool verification = true;
  EXPECT_EQ(EmulatedTaskDialogIndirect(&config, &pressed, &radio, &verification), S_OK);
  EXPECT_EQ(pressed, IDCANCEL) << "closed without a button";
  EXPECT_EQ(radio, 0);
  EXPECT_FALSE(verification);
}


namespace {

// Frees the dialog's form, found through its window, on the first
// notification of one kind: through the form's own Release or a delete.
struct TFormFreeingCallback {
  unsigned Notification = 0;
  bool Release = false;
  static int Callback(HWND Window, unsigned Notification, WPARAM, LPARAM, std::intptr_t RefData) {
    auto* self = reinterpret_cast<TFormFreeingCallback*>(RefData);
    auto* form = dynamic_cast<TCustomForm*>(FindControl(Window));
    if (Notification != self->Notification || !form) return 0;
    self->Notification = 0;
    if (self->Release) form->Release();
    else delete form;
    return 0;
  }
};

}  // namespace

// A callback that frees the dialog while it is built or shown ends the run
// as a close without a button does.
TEST(SDCCustomTaskDialog, TheEntryPointAnswersCancelWhenTheCallbackFreesTheDialog) {
  const struct {
    const char* What;
    unsigned Notification;
    unsigned Flags;
    bool Release;
  } cases[] = {
      {"deleted while built", TDN_CREATED, 0, false},
      {"released from the clock", TDN_TIMER, TDF_CALLBACK_TIMER, true},
      {"deleted from a button's click", TDN_BUTTON_CLICKED, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TFormFreeingCallback callback{c.Notification, c.Release};
    TSDCTaskDialogConfig config;
    config.Flags = c.Flags;
    config.CommonButtons = TDCBF_OK_BUTTON;
    config.Callback = TFormFreeingCallback::Callback;
    config.CallbackData = reinterpret_cast<std::intptr_t>(&callback);
    if (c.Notification == TDN_BUTTON_CLICKED)
      AnswerNextModal([](TCustomForm* form) {
        GuiTest::Click(static_cast<TSDCCustomTaskDialog*>(form)->CommonButtons().at(0));
      });
    int pressed = -1, radio = -1;
    bool verification = true;
    EXPECT_EQ(EmulatedTaskDialogIndirect(&config, &pressed, &radio, &verification), S_OK);
    EXPECT_EQ(callback.Notification, 0u) << "the callback freed the dialog";
    EXPECT_EQ(pressed, IDCANCEL);
    EXPECT_EQ(radio, 0);
    EXPECT_FALSE(verification);
  }
}


TEST(SDCCustomTaskDialog, AShortExpandedTextStaysOnOneLineInTheTextColumn) {
  TSDCTaskDialogConfig config;
  config.CommonButtons = TDCBF_OK_BUTTON;
  config.Content = "The showroom folder already exists.";
  config.ExpandedInformation = "Details of the folder";
  config.Flags = TDF_EXPANDED_BY_DEFAULT;
  auto dialog = Built(config);
  EXPECT_EQ(dialog->ExpandedInformationLabel()->Height(), dialog->ContentLabel()->Height());
  EXPECT_EQ(dialog->ExpandedInformationLabel()->Left(), dialog->ContentLabel()->Left());
}

// Below the footer the expanded text takes the panel's width, so a line of
// it is as high as the footer's one line, and the panel fits it.
TEST(SDCCustomTaskDialog, AShortExpandedTextBelowTheFooterTakesOneLineOfThePanel) {
  TSDCTaskDialogConfig config;
  config.CommonButtons = TDCBF_OK_BUTTON;
  config.Content = "Your rFactor root path is either missing or invalid.";
  config.Footer = "See the settings page.";
  config.ExpandedInformation = "The root path is required to obtain various other file and directory locations.";
  config.Flags = TDF_EXPANDED_BY_DEFAULT | TDF_EXPAND_FOOTER_AREA;
  auto dialog = Built(config);
  TSDCTaskLinkLabel* expanded = dialog->ExpandedInformationLabel();
  EXPECT_EQ(expanded->Height(), dialog->FooterLabel()->Height());
  EXPECT_EQ(dialog->ExpandedAreaPanel()->Height(), expanded->Height() + 20);
  EXPECT_EQ(expanded->Left(), dialog->FooterLabel()->Left());
  EXPECT_LE(expanded->BoundsRect().Right, dialog->ExpandedAreaPanel()->ClientWidth() - expanded->Left());
}

// The keyboard user of a dialog with expandable text: the focus starts on
// OK, Tab takes it to the expand button, which shows it, and Space there
// shows and hides the text as a click does.
TEST(SDCCustomTaskDialogOnScreen, SpaceOnTheFocusedExpandButtonShowsAndHidesTheText) {
  TSDCTaskDialogConfig config;
  config.WindowTitle = "Expanding";
  config.CommonButtons = TDCBF_OK_BUTTON;
  config.Content = "Your rFactor root path is either missing or invalid.";
  config.ExpandedInformation = "The root path is required to obtain various other file and directory locations.";
  config.ExpandedControlText = "Less";
  config.CollapsedControlText = "More...";
  auto dialog = Built(config);
  TSDCCollapseButton* expand = dialog->ExpandButton();
  auto* text = dialog->ExpandedInformationLabel();
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(dialog.get()));
    TSDCButton* ok = dialog->CommonButtons().front();
    ASSERT_TRUE(User.WaitForGui([&] { return ok->Focused(); })) << "the first focus";
    const TXImage unfocused = OnScreen(User, expand);
    User.Key("Tab");
    ASSERT_TRUE(User.WaitForGui([&] { return expand->Focused(); }));
    EXPECT_TRUE(User.WaitFor([&] { return DifferentPixels(unfocused, OnScreen(User, expand)) > 0; }))
        << "the focus frame comes with the focus";
    const TXImage focused = OnScreen(User, expand);
    const int collapsedHeight = User.WindowTitled("Expanding")->Bounds.Height();

    const struct {
      bool Expanded;
      const char* Caption;
    } presses[] = {{true, "Less"}, {false, "More..."}};
    for (const auto& press : presses) {
      User.Key("space");
      EXPECT_TRUE(User.WaitForGui([&] { return expand->Caption() == press.Caption; }));
      EXPECT_TRUE(User.WaitForGui([&] { return text->Visible() == press.Expanded; })) << "the text follows";
      EXPECT_TRUE(User.WaitFor([&] {
        const int height = User.WindowTitled("Expanding")->Bounds.Height();
        return press.Expanded ? height > collapsedHeight : height == collapsedHeight;
      })) << "the window grows and shrinks with it";
    }

    User.Key("Tab");
    ASSERT_TRUE(User.WaitForGui([&] { return !expand->Focused(); }));
    EXPECT_TRUE(User.WaitFor([&] { return DifferentPixels(focused, OnScreen(User, expand)) > 0; }))
        << "the focus frame goes with the focus";
  });
}


// The keyboard user of a dialog that names a default button: Return, the
// first key pressed, presses it, be it a push button beside common buttons
// or a command link, with or without an expand button taking a place in
// the tab order.
TEST(SDCCustomTaskDialogOnScreen, ReturnPressesTheDefaultButtonTheDialogOpensWith) {
  const std::vector<TSDCTaskDialogButton> custom = Entries(200, {"&Save", "&Discard"});
  const struct {
    const char* Title;
    unsigned Flags;
    unsigned CommonButtons;
    int DefaultButton;
    const char* ExpandedInformation;
  } cases[] = {
      {"Push button beside Cancel", 0, TDCBF_CANCEL_BUTTON, 201, nullptr},
      {"Push button beside OK and Cancel", 0, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, 200, nullptr},
      {"Push button with expandable text", 0, TDCBF_CANCEL_BUTTON, 201, "Details"},
      {"Command link", TDF_USE_COMMAND_LINKS, TDCBF_CANCEL_BUTTON, 201, nullptr},
      {"Command link without arrow", TDF_USE_COMMAND_LINKS_NO_ICON, TDCBF_CLOSE_BUTTON, 200, nullptr},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, row.Flags, row.CommonButtons);
    config.ButtonCount = 2;
    config.Buttons = custom.data();
    config.DefaultButton = row.DefaultButton;
    config.ExpandedInformation = row.ExpandedInformation;
    EXPECT_EQ(PressedByUser(config, [](TXDriver& User, TCustomForm*) { User.Key("Return"); }), row.DefaultButton);
  }
}

// A custom button closes the dialog with its id whatever the id, 0 and
// negative ones too, be it a push button or a command link, clicked or
// chosen by its accelerator.
TEST(SDCCustomTaskDialogOnScreen, ACustomButtonClosesTheDialogWithItsIdWhateverTheId) {
  for (const int id : {0, -3, 200})
    for (const bool links : {false, true})
      for (const bool byKey : {false, true}) {
        const std::string title =
            "Id " + std::to_string(id) + (links ? " link" : " push button") + (byKey ? " by key" : " by click");
        SCOPED_TRACE(title);
        const TSDCTaskDialogButton save[] = {{id, "&Save"}};
        TSDCTaskDialogConfig config;
        config.WindowTitle = title.c_str();
        config.Flags = links ? TDF_USE_COMMAND_LINKS : 0;
        config.CommonButtons = TDCBF_CANCEL_BUTTON;
        config.ButtonCount = 1;
        config.Buttons = save;
        EXPECT_EQ(PressedByUser(config,
                                [byKey](TXDriver& User, TCustomForm* Form) {
                                  if (byKey) return User.Key("s");
                                  TControl* button = nullptr;
                                  User.Gui([&] {
                                    button = static_cast<TSDCCustomTaskDialog*>(Form)->CustomButtons().at(0);
                                  });
                                  User.Click(button);
                                }),
                  id);
      }
}

// A dialog with more push buttons than one row of the screen holds shows
// every one of them on the screen: the user clicks the first and the last.
TEST(SDCCustomTaskDialogOnScreen, EveryButtonOfADialogWithVeryManyIsOnTheScreenToClick) {
  std::vector<std::string> captions;
  for (int i = 0; i < 60; ++i) captions.push_back("Choice " + std::to_string(i));
  std::vector<TSDCTaskDialogButton> custom;
  for (int i = 0; i < 60; ++i) custom.push_back({200 + i, captions[i].c_str()});
  for (const bool last : {false, true}) {
    const std::string title = last ? "Many buttons, the last" : "Many buttons, the first";
    SCOPED_TRACE(title);
    TSDCTaskDialogConfig config = TitledConfig(title.c_str(), 0, TDCBF_CANCEL_BUTTON);
    config.ButtonCount = static_cast<unsigned>(custom.size());
    config.Buttons = custom.data();
    const int pressed = PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
      TControl* button = nullptr;
      User.Gui([&] {
        const std::vector<TWinControl*> buttons = static_cast<TSDCCustomTaskDialog*>(Form)->CustomButtons();
        button = last ? buttons.back() : buttons.front();
      });
      const std::optional<TXWindow> shown = User.WindowTitled(title);
      ASSERT_TRUE(shown.has_value());
      TRect within;
      EXPECT_TRUE(IntersectRect(within, shown->Bounds, User.ScreenRect()) && within == shown->Bounds)
          << "the dialog lies on the screen";
      User.Click(button);
      // A click that missed leaves the dialog open: Esc ends it.
      if (!User.WaitFor([&] { return !User.WindowTitled(title).has_value(); }, 5000)) User.Key("Escape");
    });
    EXPECT_EQ(pressed, last ? 259 : 200);
  }
}

namespace {

// Many lines of text.
std::string Lines(int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i) text += "Line " + std::to_string(i) + "\n";
  return text;
}

// The second page of the navigation row: many buttons and lines.
struct TWidePage {
  std::vector<std::string> Captions;
  std::vector<TSDCTaskDialogButton> Buttons;
  std::string Text = Lines(50);
  TSDCTaskDialogConfig Config = TitledConfig("Page two", 0, TDCBF_CANCEL_BUTTON);
  TWidePage() {
    for (int i = 0; i < 40; ++i) Captions.push_back("Choice " + std::to_string(i));
    for (int i = 0; i < 40; ++i) Buttons.push_back({300 + i, Captions[i].c_str()});
    Config.Buttons = Buttons.data();
    Config.ButtonCount = 40;
    Config.Content = Text.c_str();
  }
};

// The window with the window manager's frame round it.
TRect WithFrame(TXDriver& User, const TXWindow& Window) {
  const std::vector<unsigned long> frame = User.Numbers(Window.Id, "_NET_FRAME_EXTENTS");
  if (frame.size() != 4) return Window.Bounds;
  const TRect& bounds = Window.Bounds;
  return Rect(bounds.Left - static_cast<int>(frame[0]), bounds.Top - static_cast<int>(frame[2]),
              bounds.Right + static_cast<int>(frame[1]), bounds.Bottom + static_cast<int>(frame[3]));
}

int NavigateOnNext(HWND Window, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t Data) {
  if (Notification != TDN_BUTTON_CLICKED || WParam != 200) return 0;
  SendMessage(Window, TDM_NAVIGATE_PAGE, 0, Data);
  return 1;
}

}  // namespace

// However large a page, a text or the expanded information makes it, the
// dialog lies on the work area of its monitor, title bar and all, and the
// user clicks its buttons: the first page, or the page a navigation built.
TEST(SDCCustomTaskDialogOnScreen, TheDialogStaysOnTheScreenWithItsButtonsToClick) {
  const std::string tall = Lines(120);
  TWidePage wide;
  const TSDCTaskDialogButton next[] = {{200, "&Next"}};
  const struct {
    const char* Title;
    const char* Content;
    const char* ExpandedInformation;
    unsigned Flags;
    bool Navigates;
  } rows[] = {
      {"Tall content", tall.c_str(), nullptr, 0, false},
      {"Tall expanded information", "One", tall.c_str(), TDF_EXPANDED_BY_DEFAULT, false},
      {"Tall expanded footer", "One", tall.c_str(), TDF_EXPANDED_BY_DEFAULT | TDF_EXPAND_FOOTER_AREA, false},
      {"Navigating to a wide page", "One", nullptr, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, row.Flags, TDCBF_CANCEL_BUTTON);
    config.Content = row.Content;
    config.ExpandedInformation = row.ExpandedInformation;
    if (row.Navigates) {
      config.Buttons = next;
      config.ButtonCount = 1;
      config.Callback = NavigateOnNext;
      config.CallbackData = reinterpret_cast<std::intptr_t>(&wide.Config);
    }
    const std::string shownTitle = row.Navigates ? "Page two" : row.Title;
    const int pressed = PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
      auto* dialog = static_cast<TSDCCustomTaskDialog*>(Form);
      if (row.Navigates) {
        TControl* nextButton = nullptr;
        User.Gui([&] { nextButton = dialog->CustomButtons().at(0); });
        User.Click(nextButton);
        ASSERT_TRUE(User.WaitFor([&] { return User.WindowTitled(shownTitle).has_value(); }));
      }
      // The work area of the monitor the dialog stands on, as the program
      // finds it.
      const auto workArea = [&] {
        TRect area;
        User.Gui([&] {
          const TRect bounds = dialog->BoundsRect();
          area = Screen->MonitorFromPoint({(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2})
                     .WorkareaRect;
        });
        return area;
      };
      TRect within, shown;
      EXPECT_TRUE(User.WaitFor([&] {
        const std::optional<TXWindow> window = User.WindowTitled(shownTitle);
        shown = window ? WithFrame(User, *window) : TRect{};
        return window && IntersectRect(within, shown, workArea()) && within == shown &&
               IntersectRect(within, shown, User.ScreenRect()) && within == shown;
      })) << "the dialog and its title bar lie on its monitor's work area: " << shown.Left << "," << shown.Top << " "
          << shown.Width() << "x" << shown.Height();
      TControl* cancel = nullptr;
      User.Gui([&] { cancel = dialog->CommonButtons().at(0); });
      User.Click(cancel);
      // A click that missed leaves the dialog open: it ends answering Retry.
      if (!User.WaitFor([&] { return !User.WindowTitled(shownTitle).has_value(); }, 5000))
        User.Gui([&] { dialog->SetModalResult(IDRETRY); });
    });
    EXPECT_EQ(pressed, IDCANCEL);
  }
}

// The default button of a page a navigation builds takes the focus from
// the control that had it, whose exit handler may free the dialog: the
// build ends there, reading nothing freed, for push buttons and links.
TEST(SDCCustomTaskDialog, TheFocusLeavingForTheDefaultButtonMayFreeTheDialog) {
  const std::vector<TSDCTaskDialogButton> buttons = Entries(200, {"&Save", "&Discard", "&Later"});
  for (const unsigned flags : {0u, unsigned{TDF_USE_COMMAND_LINKS}}) {
    SCOPED_TRACE(flags);
    TSDCTaskDialogConfig first;
    first.CommonButtons = TDCBF_CANCEL_BUTTON;
    first.VerificationText = "Do not ask again";
    TSDCTaskDialogConfig next = first;
    next.Flags = flags;
    next.ButtonCount = 3;
    next.Buttons = buttons.data();
    next.DefaultButton = 201;
    TSDCCustomTaskDialog* dialog = Built(first).release();
    const TLiveGuard alive(dialog);
    dialog->Show();
    GuiTest::ProcessEvents();
    TSDCCheckBox* box = dialog->VerificationCheckBox();
    box->SetFocus();
    GuiTest::ProcessEvents();
    ASSERT_TRUE(box->Focused());
    box->OnExit = [&dialog](TObject*) { delete std::exchange(dialog, nullptr); };
    SendMessage(dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&next));
    EXPECT_FALSE(alive);
    delete dialog;
    GuiTest::ProcessEvents();
  }
}

namespace {

// What a window asks the window manager to let the user do, as the
// functions of its _MOTIF_WM_HINTS say (all without them).
struct TAllowedFunctions {
  bool Close = true, Minimise = true, Maximise = true;
};

TAllowedFunctions AllowedFunctions(TXServer& Server, unsigned long Window) {
  const std::vector<unsigned long> hints = Server.Numbers(Window, "_MOTIF_WM_HINTS");
  if (hints.size() < 2 || !(hints[0] & 1) || (hints[1] & 1)) return {};
  return {(hints[1] & 32) != 0, (hints[1] & 8) != 0, (hints[1] & 16) != 0};
}

}  // namespace

// The dialog asks the window manager for a close box only when it may be
// cancelled and for a minimise button only when it may be minimised, and
// never to be maximised. A window manager that shows them anyway (openbox
// shows both on every titled dialog) gets nowhere with them: its close
// (the box, or its close key) cancels only a dialog that may be cancelled,
// a Cancel button not counting, and a dialog that may not be minimised
// comes back at once, still waiting for its answer.
TEST(SDCCustomTaskDialogOnScreen, TheWindowManagersCloseAndMinimiseDoOnlyWhatTheDialogOffers) {
  if (!TXServer().ManagerRuns()) GTEST_SKIP() << "the requests go to a window manager";
  const struct {
    const char* Title;
    unsigned Flags;
    unsigned CommonButtons;
    bool Cancels, Minimises;
  } cases[] = {
      {"Neither cancelled nor minimised", 0, TDCBF_OK_BUTTON, false, false},
      {"With a Cancel button", 0, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, false, false},
      {"Cancelled", TDF_ALLOW_DIALOG_CANCELLATION, TDCBF_OK_BUTTON, true, false},
      {"Minimised", TDF_CAN_BE_MINIMIZED, TDCBF_OK_BUTTON, false, true},
      {"No button asked for", 0, 0, false, false},
      {"No button asked for, cancelled", TDF_ALLOW_DIALOG_CANCELLATION, 0, true, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, row.Flags, row.CommonButtons);
    // What reaches the dialog, to know when the window manager's requests
    // have been heard.
    int closes = 0, minimisings = 0;
    const int pressed = PressedByUser(config, [&](TXDriver& User, TCustomForm* Dialog) {
      const unsigned long window = User.WindowOf(Dialog);
      const TAllowedFunctions allowed = AllowedFunctions(User, window);
      EXPECT_EQ(allowed.Close, row.Cancels);
      EXPECT_EQ(allowed.Minimise, row.Minimises);
      EXPECT_FALSE(allowed.Maximise);
      User.Gui([&] {
        TWndMethod original = Dialog->WindowProc;
        Dialog->WindowProc = [&, original](TMessage& Message) {
          if (Message.Msg == WM_CLOSE) ++closes;
          if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MINIMIZED) ++minimisings;
          original(Message);
        };
      });

      User.RequestMinimise(window);
      ASSERT_TRUE(User.WaitForGui([&] { return minimisings == 1; })) << "the dialog heard it was minimised";
      const auto shown = [&] { return User.WindowTitled(row.Title).has_value(); };
      if (row.Minimises) {
        EXPECT_TRUE(User.WaitFor([&] { return !shown(); })) << "it stays minimised";
        User.RequestActivation(window);
      }
      ASSERT_TRUE(User.WaitFor(shown)) << "it is on the screen";
      // The window manager's answers to the minimising and the return (where
      // it put the frame, the sizes on the way, the activation) may reach the
      // program after the window shows: OK is clicked where it stands once
      // the dialog is active and the program agrees with the server on its
      // place.
      ASSERT_TRUE(User.ShowActive(Dialog));

      // Where OK is, read while the dialog is surely there.
      TControl* ok = nullptr;
      User.Gui([&] { ok = static_cast<TSDCCustomTaskDialog*>(Dialog)->CommonButtons().front(); });
      const TPoint okAt = User.ScreenPoint(ok);
      User.RequestClose(window);
      ASSERT_TRUE(User.WaitForGui([&] { return closes == 1; })) << "the dialog heard the close";
      if (!row.Cancels) User.Click(okAt);
    });
    EXPECT_EQ(pressed, row.Cancels ? IDCANCEL : IDOK);
  }
}
