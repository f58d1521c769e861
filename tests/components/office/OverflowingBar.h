// A toolbar whose second group does not fit: the scene the option
// selector's walks start from.
#pragma once

#include "components/office/OxDockPanel.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/GuiTest.h"
#include "tests/components/office/FreeingScene.h"

// A toolbar of two groups, Alpha Beta | Gamma, in a dock panel, made too
// short for the second: Gamma and the separator overflow. With Options, a
// customizer offers the customize entry in the selector.
struct TOverflowingBar {
  TOxDockPanel* Panel;
  TOxToolBar* Bar;
  TOxToolBarSeparator* Separator = nullptr;
  TOxToolBarButton* Gamma = nullptr;

  TOverflowingBar(TScene& S, bool Options) : Panel(S.DockPanel()), Bar(S.ToolBar(Panel, "Bar")) {
    Bar->SetCaption("File");
    for (const char* caption : {"Alpha", "Beta", "Gamma"}) {
      if (String(caption) == "Gamma") Separator = S.Button<TOxToolBarSeparator>(Bar);
      Gamma = S.Button(Bar);
      Gamma->SetCaption(caption);
      Gamma->SetShowCaption(true);
    }
    Bar->SetAutoSize(false);
    Bar->SetAutoOptionMenu(true);
    if (Options) (new TOxToolBarCustomizer(S.Form.get()))->SetOxToolBar(Bar);
    S.Show();
    Bar->Constraints()->SetMinWidth(40);
    S.Form->SetClientWidth(Bar->Width() - 30);
    GuiTest::ProcessEvents();
  }
  void ShowSelector(TScene& S) const { Bar->ShowOptionSelector(S.Form->Left() + 50, S.Form->Top() + 50, true); }
  TControlSelectorPanel* Selector() const {
    return dynamic_cast<TControlSelectorPanel*>(Bar->OptionSelectorWindow()->OptionsPanel());
  }
};
