#pragma once
// A shown form with office controls on it, for the tables of handlers that
// free what fires them or what holds it: each row builds its scene, hooks a
// handler that frees something and gives the input; nothing freed may be
// read afterwards (the sanitizer build reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "components/office/OxDockPanel.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarContainer.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/CallOutWalk.h"

// A shown form with the office controls' makers.
struct TScene : TFreeingForm {
  // A toolbar of the given width along the top of the form, or docked in a
  // dock panel of the form.
  TOxToolBar* ToolBar(TOxDockPanel* Panel = nullptr, const String& Name = "Bar") {
    auto* bar = new TOxToolBar(Form.get());
    bar->SetName(Name);
    static_cast<TControl*>(bar)->SetParent(Panel ? static_cast<TWinControl*>(Panel) : Form.get());
    if (!Panel) bar->SetBounds(0, 0, 300, 26);
    return bar;
  }
  // A toolbar container on the form below the toolbar row, holding Bar.
  TOxToolBarContainer* Container(TOxToolBar* Bar) {
    auto* container = new TOxToolBarContainer(Form.get());
    container->SetParent(Form.get());
    container->SetBounds(0, 40, 200, 40);
    container->SetToolBar(Bar);
    return container;
  }
  TOxDockPanel* DockPanel() {
    auto* panel = new TOxDockPanel(Form.get());
    panel->SetParent(Form.get());
    return panel;
  }
  template <class T = TOxToolBarButton>
  T* Button(TWinControl* Parent) {
    auto* button = new T(Form.get());
    static_cast<TControl*>(button)->SetParent(Parent);
    return button;
  }
  // A pager with four loaded pages.
  TOxToolBarPager* Pager() {
    auto* pager = new TOxToolBarPager(Form.get());
    pager->SetParent(Form.get());
    pager->BeginLoading();
    for (const char* caption : {"Home", "Insert", "Review", "View"}) {
      auto* page = new TOxPage(Form.get());
      page->SetCaption(caption);
      page->SetShortCutHint(String(1, caption[0]));
      page->SetPager(pager);
    }
    pager->EndLoading();
    return pager;
  }
  // A loaded toolbar of Buttons buttons on Page.
  TOxToolBar* PageToolBar(TOxPage* Page, int Buttons = 3) {
    auto* bar = new TOxToolBar(Form.get());
    bar->BeginLoading();
    bar->SetParent(Page);
    bar->EndLoading();
    for (int i = 0; i < Buttons; ++i) Button(bar);
    return bar;
  }
  // A compacted toolbar of three buttons on a pager's first page, its
  // compact window shown by a click on its button.
  TOxToolBar* ShownCompactWindow() {
    TOxToolBarPager* pager = Pager();
    pager->SetActivePage(pager->GetPage(0));
    TOxToolBar* bar = PageToolBar(pager->GetPage(0));
    Show();
    bar->SetCompacted(true);
    GuiTest::Click(bar->CompactButton());
    return bar;
  }
  TOxQuickAccessToolBar* Strip(TOxToolBarPager* Pager) {
    auto* strip = new TOxQuickAccessToolBar(Form.get());
    strip->SetParent(Pager);
    return strip;
  }
  // A glow button on the quick access toolbar, with the key tip Q.
  TOxGlowButton* StripButton(TOxQuickAccessToolBar* Strip) {
    auto* button = new TOxGlowButton(Form.get());
    button->SetBounds(0, 0, 22, 18);
    button->SetParent(Strip);
    button->SetShortCutHint("Q");
    return button;
  }
};

inline TPoint Centre(const TControl* Control) { return {Control->Width() / 2, Control->Height() / 2}; }
inline TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

struct TSceneCase {
  String Name;
  std::function<void(TScene&)> Run;  // builds the scene, hooks the handler and gives the input
};

inline std::string SceneCaseName(const testing::TestParamInfo<TSceneCase>& Info) { return Info.param.Name; }
inline void PrintTo(const TSceneCase& Case, std::ostream* Out) { *Out << Case.Name; }
