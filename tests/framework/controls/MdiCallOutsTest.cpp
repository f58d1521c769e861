// The children of an MDI frame freed by the handlers they publish while the
// frame activates and arranges them: every child's OnActivate, OnDeactivate
// or OnResize frees a child or the frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreeingActionsWalk.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MdiFrame.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "support/GuiTestSupport.h"
#include "support/MdiFrameForm.h"

namespace {

// ---------------------------------------------------------------------------
// A frame with three children A, B and C at steps down the client; C, shown
// last, is active.

struct TMdiScene : TFreeingForm {
  // The frame's window menu, under which the frame lists its children.
  TMenuItem* WindowItem = nullptr;
  std::vector<TForm*> Children;

  // Children step 30 pixels right and down, from (10, 10) for A to (70, 70) for C; ProcessEvents
  // lets posted messages settle before any action runs.
  TMdiScene() {
    TForm* frame = MakeMainMdiFrame(Form);
    auto* menu = new TMainMenu(frame);
    WindowItem = new TMenuItem(frame);
    WindowItem->SetCaption("&Window");
    menu->Items()->Add(WindowItem);
    frame->SetMenu(menu);
    frame->SetWindowMenu(WindowItem);
    frame->Show();
    int step = 0;
    for (const char* caption : {"A", "B", "C"}) {
      auto* child = new TForm(frame);
      child->SetFormStyle(TFormStyle::fsMDIChild);
      child->SetCaption(caption);
      child->SetBounds(10 + 30 * step, 10 + 30 * step, 200, 150);
      child->Show();
      Children.push_back(child);
      ++step;
    }
    GuiTest::ProcessEvents();
  }

  TForm* A() const { return Children[0]; }
  TForm* C() const { return Children[2]; }
  // The maximised child's caption buttons at the right of the menu bar.
  TControl* MenuBarButtons() const {
    // Takes the first menu bar among Form's controls and returns its first control, or null when
    // there is no bar or the bar holds nothing.
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TMenuBar*>(Form->Controls(i))) return bar->ControlCount() ? bar->Controls(0) : nullptr;
    return nullptr;
  }
  void ClickMenuBarButton(int Index) {
    TControl* buttons = MenuBarButtons();
    ASSERT_NE(buttons, nullptr);
    // The buttons are taken as 16 pixels wide, so index 0 is clicked at x = 8 and index 1 at x =
    // 24, at mid-height.
    GuiTest::ClickAt(buttons, {16 * Index + 8, buttons->ClientHeight() / 2});
  }
  void ClickWindowListItem(const String& Caption) {
    GuiTest::ProcessEvents();  // the list is rebuilt by a posted message
    for (int i = 0; i < WindowItem->Count(); ++i)
      if (WindowItem->Items(i)->Caption().ends_with(" " + Caption)) return WindowItem->Items(i)->Click();
    ADD_FAILURE() << "no window-list item for " << Caption;
  }
};

// A negative y is above the child's client area, halfway up its caption bar.
constexpr int kCaptionY = -MDICaptionHeight / 2;

// The preparation for actions that need none.
void Nothing(TMdiScene&) {}

// ProcessEvents after each state change so the posted work it causes is done before the next step.
void Maximise(TForm* Child) {
  Child->SetWindowState(TWindowState::wsMaximized);
  GuiTest::ProcessEvents();
}

void Minimise(TForm* Child) {
  Child->SetWindowState(TWindowState::wsMinimized);
  GuiTest::ProcessEvents();
}

// Each entry gives a name, a preparation and an action that makes the frame activate, deactivate
// or resize its children.
std::vector<TActionOn<TMdiScene>> MdiActions() {
  return {
      {"a click on an inactive child", Nothing, [](TMdiScene& S) { GuiTest::ClickAt(S.A(), {5, 5}); }},
      {"next child", Nothing, [](TMdiScene& S) { S.Form->Next(); }},
      {"previous child", Nothing, [](TMdiScene& S) { S.Form->Previous(); }},
      {"next child with a maximised one", [](TMdiScene& S) { Maximise(S.C()); }, [](TMdiScene& S) { S.Form->Next(); }},
      {"a window-list item", Nothing, [](TMdiScene& S) { S.ClickWindowListItem("A"); }},
      {"tile", Nothing, [](TMdiScene& S) { S.Form->Tile(); }},
      {"cascade", Nothing, [](TMdiScene& S) { S.Form->Cascade(); }},
      {"arrange icons",
       [](TMdiScene& S) {
         // With A and B minimised, A is moved out of the icon row to (300, 20) so ArrangeIcons has
         // an icon to bring back.
         Minimise(S.A());
         Minimise(S.Children[1]);
         S.A()->SetBounds(300, 20, 60, 60);
         GuiTest::ProcessEvents();
       },
       [](TMdiScene& S) { S.Form->ArrangeIcons(); }},
      {"a double click on an inactive child's caption", Nothing,
       [](TMdiScene& S) { GuiTest::DoubleClickAt(S.A(), {20, kCaptionY}); }},
      {"a click on an inactive child's minimise button", Nothing,
       [](TMdiScene& S) {
         // From the right edge, past two borders, three 16-pixel buttons and a 6-pixel gap, then 8
         // more to reach the middle of the first button, the minimise one.
         const int minimizeX = S.A()->Width() - 2 * MDIBorderWidth - 3 * 16 - 6 + 8;
         GuiTest::ClickAt(S.A(), {minimizeX, kCaptionY});
       }},
      {"the menu bar's restore button", [](TMdiScene& S) { Maximise(S.C()); },
       [](TMdiScene& S) { S.ClickMenuBarButton(1); }},
      {"the menu bar's minimise button", [](TMdiScene& S) { Maximise(S.C()); },
       [](TMdiScene& S) { S.ClickMenuBarButton(0); }},
      {"restoring a minimised child", [](TMdiScene& S) { Minimise(S.A()); },
       [](TMdiScene& S) { S.A()->SetWindowState(TWindowState::wsNormal); }},
      {"the frame resized",
       [](TMdiScene& S) {
         Minimise(S.A());
         // A is minimised and C maximised, so resizing the frame moves both the icon row and the
         // maximised child.
         Maximise(S.C());
       },
       [](TMdiScene& S) { S.Form->SetBounds(100, 100, 700, 520); }},
  };
}

// One kind of handler, hooked on every child.
THandlerOn<TMdiScene> OnEveryChild(const std::string& Name, TNotifyEvent TCustomForm::*Event) {
  // One handler is stored into the same event of every child through the member pointer, so the
  // walk hooks A, B and C at once.
  return {"a child's " + Name, [Event](TMdiScene& S, const TNotifyEvent& Handler) {
            for (TForm* child : S.Children) child->*Event = Handler;
          }};
}

TEST(MdiCallOuts, AChildsHandlerMayFreeAnyChildOrTheFrame) {
  // The frame is named by a null victim, not by a pointer to it.
  WalkFreeing<TMdiScene>(MdiActions(),
                         {OnEveryChild("OnActivate", &TCustomForm::OnActivate),
                          OnEveryChild("OnDeactivate", &TCustomForm::OnDeactivate),
                          OnEveryChild("OnResize", &TCustomForm::OnResize)},
                         {{"child A", [](TMdiScene& S) -> TObject* { return S.Children[0]; }},
                          {"child B", [](TMdiScene& S) -> TObject* { return S.Children[1]; }},
                          {"child C", [](TMdiScene& S) -> TObject* { return S.Children[2]; }},
                          {"the frame", [](TMdiScene&) -> TObject* { return nullptr; }}});
}

// A child going away hands activation on (and a maximised one its state):
// the handlers that fire meanwhile, the going child's own OnDestroy among
// them, may free another child or the frame.
std::vector<TActionOn<TMdiScene>> ChildGoingActions(int Going) {
  // Going indexes Children: 0 is A, 2 is C.
  const auto free = [Going](TMdiScene& S) { delete S.Children[Going]; };
  return {{"freeing the child", Nothing, free},
          {"freeing the maximised child", [Going](TMdiScene& S) { Maximise(S.Children[Going]); }, free},
          {"closing the child to free it",
           [Going](TMdiScene& S) {
             // caFree makes Close free the child; the ProcessEvents that follows lets the posted
             // work of the close run inside the action.
             S.Children[Going]->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
           },
           [Going](TMdiScene& S) {
             S.Children[Going]->Close();
             GuiTest::ProcessEvents();
           }}};
}

// The going child is left out of the victims; for Going 0 the list is child B, child C and the
// frame.
std::vector<TVictimOf<TMdiScene>> OtherThan(int Going) {
  std::vector<TVictimOf<TMdiScene>> victims;
  for (int i = 0; i < 3; ++i)
    if (i != Going)
      victims.push_back({"child " + std::string(1, static_cast<char>('A' + i)),
                         [i](TMdiScene& S) -> TObject* { return S.Children[i]; }});
  victims.push_back({"the frame", [](TMdiScene&) -> TObject* { return nullptr; }});
  return victims;
}

TEST(MdiCallOuts, AChildOrTheFrameFreedWhileOneOfThemGoes) {
  const std::vector<THandlerOn<TMdiScene>> handlers{OnEveryChild("OnDestroy", &TCustomForm::OnDestroy),
                                                    OnEveryChild("OnActivate", &TCustomForm::OnActivate),
                                                    OnEveryChild("OnDeactivate", &TCustomForm::OnDeactivate),
                                                    OnEveryChild("OnResize", &TCustomForm::OnResize)};
  // C is active after the scene is built and A is not, so these two cover both kinds of going
  // child.
  for (const int going : {0, 2}) {
    SCOPED_TRACE(going == 2 ? "the active child goes" : "an inactive child goes");
    WalkFreeing<TMdiScene>(ChildGoingActions(going), handlers, OtherThan(going));
  }
}

}  // namespace
