#pragma once
// A shown form with a pager whose active page receives loaded toolbars
// holding glow buttons.

#include <gtest/gtest.h>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "tests/components/office/PagerFixture.h"

struct OxToolBarOnPage : PagerFixture {
  TOxPage* Page = nullptr;

  OxToolBarOnPage() {
    Page = AddPage("Home");
    Pager->SetActivePage(Page);
    Form->Show();
  }
  template <class TBar = TOxToolBar>
  TBar* Bar(const String& Name) {
    auto* bar = new TBar(Form.get());
    bar->SetName(Name);
    bar->BeginLoading();
    bar->SetParent(Page);
    bar->EndLoading();
    return bar;
  }
  TOxGlowButton* Button(TOxToolBar* Bar, const String& Hint) {
    auto* button = new TOxGlowButton(Form.get());
    button->SetParent(Bar);
    button->SetShortCutHint(Hint);
    button->SetTabStop(true);
    return button;
  }
  // A key-down as a focused glow button reports it to its toolbar.
  void Press(TOxGlowButton* Button, int Key) {
    Button->SetFocus();
    Button->OnToolBarKeyDown(Button, Key, {});
  }
};
