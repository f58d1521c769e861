/*
 * Asks the desktop for its programs for the type first and builds the dialog only when there is at
 * least one. The list is filled in the same order as programs, so the chosen row's index picks the
 * program.
 */
#include "framework/controls/OpenWithDialog.h"

#include "framework/controls/StdLists.h"
#include "framework/controls/internal/DialogForms.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"

bool ChooseProgramAndOpen(const String& FileName, const String& MimeType) {
  const std::vector<TDesktopProgram> programs = DesktopProgramsFor(MimeType);
  if (programs.empty()) return false;
  TForm form(nullptr);
  SetUpDialogForm(form, "OpenWithDialog", "Open With", {320, 260});
  const std::pair<const char*, String> lines[] = {
      {"Prompt", "Choose the program you want to use to open this file:"}, {"File", ExtractFileName(FileName)}};
  int top = kDialogMargin;
  // Each label goes 16 pixels below the one before it, starting at the dialog margin.
  for (const auto& [name, text] : lines) {
    auto* line = Place(&form, new TLabel(&form), name, Bounds(kDialogMargin, top, 304, 15));
    line->SetShowAccelChar(false);
    line->SetCaption(text);
    top += 16;
  }
  auto* list = Place(&form, new TListBox(&form), "Programs", Bounds(kDialogMargin, 44, 304, 172));
  for (const TDesktopProgram& program : programs) list->Items()->Add(program.Name);
  list->SetItemIndex(0);
  // A double click on a row closes the form as OK, the same as pressing the OK button.
  list->OnDblClick = [&form](TObject*) { form.SetModalResult(mrOk); };
  AddDialogButtons(&form, 158, 226, "OK", mrOk);
  form.SetActiveControl(list);
  // Any result other than OK, or a list with no row selected, counts as not opened.
  if (form.ShowModal() != mrOk || list->ItemIndex() < 0) return false;
  return OpenWithDesktopProgram(programs[static_cast<size_t>(list->ItemIndex())], FileName);
}
