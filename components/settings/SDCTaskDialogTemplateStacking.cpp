// The task dialog's vertical layout stacks its parts from the top: the
// texts and choices, the bottom panel with the buttons, and the footers
// below it. Every part placed fires its move and resize, whose handler may
// free the dialog: each run stops there.

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/core/LiveSteps.h"

namespace {

// Puts Control at Top; answers its bottom, known before the move calls out.
int PlaceAt(TControl* Control, int Top) {
  const int bottom = Top + Control->Height();
  Control->SetTop(Top);
  return bottom;
}

}  // namespace

// Answers the y just under the last part placed, which the bottom panel starts from. If a step's
// handler frees the dialog, the later steps don't run and y is the bottom reached so far.
int TSDCCustomTaskDialog::StackTextsAndChoices() {
  int y = 0;
  // y starts from the main instruction, not the image: an instruction 20 high placed at 10 gives y
  // = 30, and the content goes at 30 + VerticalGap.
  StepsWhileAlive(ThisBuild(), {[this] { FMainImage->SetTop(10); }, [&] { y = PlaceAt(FMainInstruction, 10); },
                                [&] { y = PlaceAt(FContent, y + VerticalGap); },
                                [&] {
                                  // The expanded text stands here only when it does not go in the
                                  // footer area and the expand button is checked; otherwise
                                  // StackFooters places it.
                                  if (!HasFlag(TDF_EXPAND_FOOTER_AREA) && FExpandButton->Checked())
                                    y = PlaceAt(FExpandedLabel, y + VerticalGap);
                                },
                                [&] {
                                  // The progress bar gets a VerticalGap on both sides, so the
                                  // first radio button starts one gap below it.
                                  if (HasFlag(TDF_SHOW_PROGRESS_BAR | TDF_SHOW_MARQUEE_PROGRESS_BAR))
                                    y = PlaceAt(FProgressBar, y + VerticalGap) + VerticalGap;
                                },
                                [&] {
                                  // Each radio button stands 5 under the one before, and the
                                  // answered y keeps the 5 after the last one.
                                  ForEachLiving(
                                      LivingOf(FRadioButtons),
                                      [&y](TSDCRadioButton* radio) { y = PlaceAt(radio, y) + 5; }, ThisBuild());
                                }});
  return y;
}

// The push buttons keep the rows they were built on; the command links
// stack above their panel.
int TSDCCustomTaskDialog::StackBottomPanel(int Top) {
  // The panel's height is the two check controls, 20 of padding and the extra button rows
  // PlaceButtonRows counted; the verification box's height counts even when it is hidden.
  const int panelHeight = FExpandButton->Height() + FVerification->Height() + 20 + FExtraRowsHeight;
  int y = Top;
  StepsWhileAlive(ThisBuild(),
                  {[&] { FBottomPanel->SetHeight(panelHeight); },
                   [&] {
                     y += 20;
                     if (UsesCommandLinks())
                       ForEachLiving(
                           LivingOf(FCustomButtons), [&y](TWinControl* link) { y = PlaceAt(link, y); }, ThisBuild());
                   },
                   [&] {
                     // The 20 after the links comes only when there are links, so with none the
                     // panel stands at Top + 20 + VerticalGap.
                     if (UsesCommandLinks() && !LivingOf(FCustomButtons).empty()) y += 20;
                     FBottomPanel->SetTop(y + VerticalGap);
                   },
                   [&] {
                     const int checkRoom = FVerification->Visible() ? FVerification->Height() + 5 : 0;
                     // The expand button is centred in what the panel keeps above a shown
                     // verification box: panel 70, box 17 and button 23 give (70 - 22 - 23) / 2 =
                     // 12.
                     FExpandButton->SetTop((panelHeight - checkRoom - FExpandButton->Height()) / 2);
                   },
                   [&] {
                     FVerification->SetTop(FExpandButton->Visible() ? FExpandButton->BoundsRect().Bottom + 5
                                                                    : (panelHeight - FVerification->Height()) / 2);
                   },
                   [&] { y = FBottomPanel->BoundsRect().Bottom; }});
  return y;
}

// The footer first, then the expanded panel under it; y moves past each only when it is shown. The
// footer counts only with non-empty text, and each panel is 20 taller than its label, leaving 10
// above and below it.
int TSDCCustomTaskDialog::StackFooters(int Top) {
  const bool footer = FConfig.Footer && *FConfig.Footer;
  const bool expanded = HasFlag(TDF_EXPAND_FOOTER_AREA) && FExpandButton->Checked();
  int y = Top;
  StepsWhileAlive(ThisBuild(), {[&] {
                                  if (footer) FFooterPanel->SetTop(y);
                                },
                                [&] {
                                  if (footer) FFooterPanel->SetHeight(FFooterLabel->Height() + 20);
                                },
                                [&] {
                                  if (!footer) return;
                                  y = FFooterPanel->BoundsRect().Bottom;
                                  FFooterLabel->SetTop((FFooterPanel->Height() - FFooterLabel->Height()) / 2);
                                },
                                [&] {
                                  if (footer)
                                    FFooterImage->SetTop((FFooterPanel->Height() - FFooterImage->Height()) / 2);
                                },
                                [&] {
                                  if (expanded) FExpandedPanel->SetHeight(FExpandedLabel->Height() + 20);
                                },
                                [&] {
                                  if (expanded) FExpandedPanel->SetTop(y);
                                },
                                [&] {
                                  if (!expanded) return;
                                  y = FExpandedPanel->BoundsRect().Bottom;
                                  FExpandedLabel->SetTop((FExpandedPanel->Height() - FExpandedLabel->Height()) / 2);
                                }});
  return y;
}
