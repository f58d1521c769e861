// A toolbar's OnResize fires from every layout that sizes it: its own size
// update, its dock panel's rows, its floating window, its page and pager.
// The walk below gives each such layout to two toolbars side by side whose
// OnResize frees, the first time it fires, one holder in turn: the toolbar
// resized, the one beside it, the dock panel or page that holds both, the
// pager, the form and the styler they share. Whatever goes, the layout ends
// without reading it and no exception leaves it (the sanitizer build reports
// any read).

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarRows.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/ImgList.h"
#include "tests/components/office/FreeingScene.h"

namespace {

enum class TFreed { TheToolBarResized, TheOtherToolBar, TheirHolder, ThePager, TheForm, TheStyler };

const char* FreedName(TFreed Freed) {
  switch (Freed) {
    case TFreed::TheToolBarResized: return "TheToolBarResized";
    case TFreed::TheOtherToolBar: return "TheOtherToolBar";
    case TFreed::TheirHolder: return "TheirHolder";
    case TFreed::ThePager: return "ThePager";
    case TFreed::TheForm: return "TheForm";
    case TFreed::TheStyler: return "TheStyler";
  }
  return "";
}

// Two toolbars of three buttons each, sharing a styler, in one holder; the
// buttons of a floating toolbar show their captions, so that it has room
// for several rows.
struct TToolBars {
  TScene& S;
  TOxToolBar* First = nullptr;
  TOxToolBar* Second = nullptr;
  TWinControl* Holder = nullptr;  // the dock panel or the page
  TOxToolBarPager* Pager = nullptr;
  TOxToolBarOfficeStyler* Styler = nullptr;
  bool Captioned = false;

  explicit TToolBars(TScene& Scene) : S(Scene), Styler(new TOxToolBarOfficeStyler(Scene.Form.get())) {}

  void Share(TOxToolBar* Bar) {
    Bar->SetToolBarStyler(Styler);
    for (const char* caption : {"Open", "Save", "Print"}) {
      TOxToolBarButton* button = S.Button(Bar);
      button->SetCaption(caption);
      button->SetShowCaption(Captioned);
    }
  }
  // Both in one row of a dock panel along the top, each as long as its
  // buttons.
  void Dock() {
    auto* panel = S.DockPanel();
    panel->SetToolBarStyler(Styler);
    Holder = panel;
    First = S.ToolBar(panel, "First");
    Second = S.ToolBar(panel, "Second");
    Share(First);
    Share(Second);
    panel->Rows()->MoveToolBarToRow(Second, First->RowIndex());
  }
  // The same with toolbars the row may shrink and grow.
  void DockSized() {
    Dock();
    for (TOxToolBar* bar : {First, Second}) {
      bar->SetAutoSize(false);
      bar->Constraints()->SetMinWidth(40);
      bar->Constraints()->SetMaxWidth(400);
      bar->SetWidth(150);
    }
  }
  // Both on the pager's first page.
  void OnPage() {
    Pager = S.Pager();
    TOxPage* page = Pager->GetPage(0);
    Pager->SetActivePage(page);
    Holder = page;
    First = S.PageToolBar(page);
    Second = S.PageToolBar(page);
    First->SetToolBarStyler(Styler);
    Second->SetToolBarStyler(Styler);
  }
  // The first floating, the second docked.
  void Float() {
    Captioned = true;
    Dock();
    First->FloatAt(S.Form->Left() + 300, S.Form->Top() + 150, true);
  }

  // The first toolbar's buttons made wider than they measure: measured
  // again (for a new look), they and the toolbar shrink back.
  void WidenFirstsButtons() {
    Unhooked([&] {
      for (int i = 0; i < First->ControlCount(); ++i) {
        TControl* button = First->Controls(i);
        button->SetWidth(button->Width() + 40);
      }
    });
  }
  // A second dock panel, along the form's left edge.
  TOxDockPanel* LeftPanel() {
    TOxDockPanel* panel = S.DockPanel();
    panel->SetAlign(TDockAlign::daLeft);
    return panel;
  }

  // Runs Steps with neither toolbar's OnResize hooked: they set the scene.
  void Unhooked(const std::function<void()>& Steps) {
    const TNotifyEvent first = std::exchange(First->OnResize, nullptr);
    const TNotifyEvent second = std::exchange(Second->OnResize, nullptr);
    Steps();
    First->OnResize = first;
    Second->OnResize = second;
  }

  // Both toolbars' OnResize free Freed, once.
  void HookFreeing(TFreed Freed) {
    for (TOxToolBar* bar : {First, Second}) {
      TOxToolBar* other = bar == First ? Second : First;
      TComponent* target = nullptr;
      switch (Freed) {
        case TFreed::TheToolBarResized: target = bar; break;
        case TFreed::TheOtherToolBar: target = other; break;
        case TFreed::TheirHolder: target = Holder; break;
        case TFreed::ThePager: target = Pager; break;
        case TFreed::TheStyler: target = Styler; break;
        case TFreed::TheForm: bar->OnResize = S.FreesTheForm(); continue;
      }
      bar->OnResize = S.FreesOnce(target);
    }
  }
};

struct TLayoutInput {
  const char* Name;
  void (TToolBars::*Build)();
  std::function<void(TToolBars&)> Give;
};

// Mouse messages to a floating window, at its client point.
void PressDragOnWindow(TFloatingWindow* Window, const TPoint& From, const TPoint& To) {
  const TLiveGuard alive(Window);
  Window->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(From));
  if (alive) Window->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(To));
  if (alive) Window->Perform(WM_LBUTTONUP, 0, PointToLParam(To));
}

const std::vector<TLayoutInput>& LayoutInputs() {
  static const std::vector<TLayoutInput> inputs = {
      {"TheFormNarrowed", &TToolBars::DockSized, [](TToolBars& T) { T.S.Form->SetClientWidth(150); }},
      {"TheFormWidenedAfterNarrowing", &TToolBars::DockSized,
       [](TToolBars& T) {
         T.Unhooked([&] { T.S.Form->SetClientWidth(150); });
         T.S.Form->SetClientWidth(600);
       }},
      {"AButtonAddedToTheFirst", &TToolBars::Dock, [](TToolBars& T) { T.S.Button(T.First); }},
      {"TheFirstHiddenAndShown", &TToolBars::DockSized,
       [](TToolBars& T) {
         const TLiveGuard alive(T.First);
         T.First->Hide();
         if (alive) T.First->Show();
       }},
      {"ThePanelTurned", &TToolBars::Dock,
       [](TToolBars& T) { static_cast<TOxDockPanel*>(T.Holder)->SetAlign(TDockAlign::daLeft); }},
      {"TheFirstMovedAlongItsRow", &TToolBars::DockSized, [](TToolBars& T) { T.First->SetLeft(T.First->Left() + 60); }},
      {"TheSecondMovedOntoTheFirst", &TToolBars::DockSized, [](TToolBars& T) { T.Second->SetLeft(T.First->Left()); }},
      {"TheFirstMovedToARowOfItsOwn", &TToolBars::DockSized,
       [](TToolBars& T) { T.First->SetTop(T.First->Top() + T.First->Height() + 10); }},
      {"TheFirstGivenAnotherStyler", &TToolBars::Dock,
       [](TToolBars& T) {
         T.Unhooked([&] { T.First->SetParentStyler(false); });
         T.WidenFirstsButtons();
         T.First->SetToolBarStyler(new TOxToolBarOfficeStyler(T.S.Form.get()));
       }},
      {"TheFirstGivenDisabledImages", &TToolBars::Dock,
       [](TToolBars& T) {
         T.WidenFirstsButtons();
         T.First->SetDisabledImages(new TImageList(T.S.Form.get()));
       }},
      {"ThePanelsStylerFreed", &TToolBars::Dock,
       [](TToolBars& T) {
         auto* styler = new TOxToolBarOfficeStyler(T.S.Form.get());
         T.Unhooked([&] { static_cast<TOxDockPanel*>(T.Holder)->SetToolBarStyler(styler); });
         T.WidenFirstsButtons();
         delete styler;
       }},
      {"TheFirstMadeFullSize", &TToolBars::Dock, [](TToolBars& T) { T.First->SetFullSize(true); }},
      {"TheFirstMadeFullSizeInAColumn", &TToolBars::Dock,
       [](TToolBars& T) {
         T.Unhooked([&] { static_cast<TOxDockPanel*>(T.Holder)->SetAlign(TDockAlign::daLeft); });
         T.First->SetFullSize(true);
       }},
      {"TheFirstDockedIntoALeftPanel", &TToolBars::Dock,
       [](TToolBars& T) { static_cast<TControl*>(T.First)->SetParent(T.LeftPanel()); }},
      {"TheFirstFloated", &TToolBars::Dock,
       [](TToolBars& T) { T.First->FloatAt(T.S.Form->Left() + 300, T.S.Form->Top() + 150, true); }},
      {"TheGripChanged", &TToolBars::Dock,
       [](TToolBars& T) { T.Styler->SetDragGripStyle(TDragGripStyle::dsNone); }},
      {"FloatingInMoreRows", &TToolBars::Float, [](TToolBars& T) { T.First->SetFloatingRows(3); }},
      {"AButtonAddedWhileFloating", &TToolBars::Float, [](TToolBars& T) { T.S.Button(T.First); }},
      {"TheFloatingWindowsBottomEdgeDragged", &TToolBars::Float,
       [](TToolBars& T) {
         TFloatingWindow* window = T.First->FloatingWindow();
         const int bottom = window->Height() - 2;
         PressDragOnWindow(window, {window->Width() / 2, bottom}, {window->Width() / 2, bottom + 60});
       }},
      {"TheFloatingWindowsRightEdgeDragged", &TToolBars::Float,
       [](TToolBars& T) {
         T.Unhooked([&] { T.First->SetFloatingRows(3); });
         TFloatingWindow* window = T.First->FloatingWindow();
         const int right = window->Width() - 2;
         PressDragOnWindow(window, {right, window->Height() / 2}, {right + 60, window->Height() / 2});
       }},
      {"DockedAgainOnClose", &TToolBars::Float,
       [](TToolBars& T) {
         T.First->SetAutoDockOnClose(true);
         T.First->CloseFloating();
       }},
      {"ThePagerNarrowed", &TToolBars::OnPage, [](TToolBars& T) { T.S.Form->SetClientWidth(90); }},
      {"TheFirstCompacted", &TToolBars::OnPage, [](TToolBars& T) { T.First->SetCompacted(true); }},
      {"TheFirstExpanded", &TToolBars::OnPage,
       [](TToolBars& T) {
         T.Unhooked([&] { T.First->SetCompacted(true); });
         T.First->SetCompacted(false);
       }},
      {"AButtonAddedOnThePage", &TToolBars::OnPage, [](TToolBars& T) { T.S.Button(T.First); }},
  };
  return inputs;
}

std::vector<TSceneCase> LayoutCases() {
  std::vector<TSceneCase> cases;
  for (const TLayoutInput& input : LayoutInputs()) {
    for (const TFreed freed : {TFreed::TheToolBarResized, TFreed::TheOtherToolBar, TFreed::TheirHolder,
                               TFreed::ThePager, TFreed::TheForm, TFreed::TheStyler}) {
      const bool onPage = input.Build == &TToolBars::OnPage;
      if (freed == TFreed::ThePager && !onPage) continue;
      cases.push_back({String(input.Name) + "_" + FreedName(freed), [&input, freed](TScene& S) {
                         TToolBars bars(S);
                         (bars.*input.Build)();
                         S.Show();
                         bars.HookFreeing(freed);
                         input.Give(bars);
                       }});
    }
  }
  return cases;
}

class AToolBarsOnResizeFreesAHolder : public testing::TestWithParam<TSceneCase> {};

TEST_P(AToolBarsOnResizeFreesAHolder, AsALayoutSizesIt) {
  TScene scene;
  GetParam().Run(scene);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(scene.Freed) << "the handler ran";
}

INSTANTIATE_TEST_SUITE_P(Layouts, AToolBarsOnResizeFreesAHolder, testing::ValuesIn(LayoutCases()), SceneCaseName);

}  // namespace
