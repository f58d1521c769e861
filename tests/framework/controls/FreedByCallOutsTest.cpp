// The framework's call outs that are not a control's input handlers: a
// timer's, the pointer's coming and going, a list's items' update notice, a
// popup menu's, a drag's, the hint's, a focused control's exit as its
// parent's window goes, a tray icon's as the user clicks it in the
// notification area, and the application's own. Each handler frees what
// fires it, each holder up to the form or the form, and the program goes on
// without reading what was freed; or it sets its own event to another, or
// clears it, while it runs. So may a window procedure put in front of a
// control's as its window is made, or in front of its parent's as the
// parent paints its background under it, or as a child of the parent is
// freed. A window procedure in front of a control's, or its parent's, as it
// paints may take the control off its parent or move it to another window.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/MdiFrame.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/AppEvnts.h"
#include "framework/controls/Messages.h"
#include "framework/controls/ParentBackground.h"
#include "framework/controls/ProgressBar.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/TrayIcon.h"
#include "framework/core/Timers.h"
#include "framework/graphics/Bitmaps.h"
#include "support/CallOutWalk.h"
#include "support/MdiFrameForm.h"
#include "support/ProcessUntil.h"
#include "support/TrayManager.h"
#include "support/XDriver.h"

namespace {

using TCallOut = TCallOutOn<TFreeingForm>;

TPoint Centre(const TControl* Control) { return {Control->Width() / 2, Control->Height() / 2}; }

TControl* NestedButton(TFreeingForm& S) { return S.Nested<TButton>(); }

TButton* Button(TFreeingForm& S, TWinControl* Parent) {
  auto* button = new TButton(S.Form.get());
  button->SetParent(Parent);
  button->SetBounds(10, 10, 80, 24);
  return button;
}

TCallOut TimerCallOut() {
  return {"a timer owned by a nested button, its OnTimer", [](TFreeingForm& S) {
            TButton* button = S.Nested<TButton>();
            auto* timer = new TTimer(button);
            timer->SetInterval(10);
            S.Show();
            auto holders = ControlAndHolders(button);
            holders.insert(holders.begin(), {"the timer", timer});
            holders[1].first = "its owner control";
            return TCallOutSetUp{holders, [timer](TNotifyEvent Free) { timer->SetOnTimer(std::move(Free)); },
                                 [&S] { testing_support::ProcessUntil([&S] { return S.Freed; }, 2000); }};
          }};
}

// A nested list box's items told that a run of changes begins and ends.
TCallOut ItemsUpdateCallOut() {
  return {"a nested list box's items, their OnUpdateState", [](TFreeingForm& S) {
            auto* list = S.Nested<TListBox>();
            auto* items = dynamic_cast<TItemStrings*>(list->Items());
            S.Show();
            return TCallOutSetUp{ControlAndHolders(list),
                                 [items](TNotifyEvent Free) { Relay(items->OnUpdateState, std::move(Free)); },
                                 [list, items] {
                                   const TLiveGuard alive(list);
                                   items->BeginUpdate();
                                   if (alive) items->Add("Mods");
                                   if (alive) items->EndUpdate();
                                 }};
          }};
}

// A nested label sized to its caption grows as a step of a longer chain
// that goes on afterwards: its action's caption changes, or the form's load
// ends and sizes it to the caption it was loaded with.
TCallOut ActionCaptionCallOut() {
  return {"a nested auto-size label's OnResize, as its action's caption grows", [](TFreeingForm& S) {
            auto* label = S.Nested<TLabel>();
            label->SetAutoSize(true);
            auto* action = new TAction(S.Form.get());
            action->SetCaption("Go");
            label->SetAction(action);
            S.Show();
            auto holders = ControlAndHolders(label);
            holders.insert(holders.begin(), {"its action", action});
            return TCallOutSetUp{holders, [label](TNotifyEvent Free) { Relay(label->OnResize, std::move(Free)); },
                                 [action] { action->SetCaption("Go to the showrooms of every installed mod"); }};
          }};
}

TCallOut LoadedCallOut() {
  return {"a nested auto-size label's OnResize, as its load ends", [](TFreeingForm& S) {
            auto* label = S.Nested<TLabel>();
            S.Show();
            label->BeginLoading();
            label->SetAutoSize(true);
            label->SetCaption("Go to the showrooms of every installed mod");
            return TCallOutSetUp{ControlAndHolders(label),
                                 [label](TNotifyEvent Free) { Relay(label->OnResize, std::move(Free)); },
                                 [label] { label->EndLoading(); }};
          }};
}

// A nested auto-size image takes the size of a new picture.
TCallOut PictureCallOut() {
  return {"a nested auto-size image's OnResize, as its picture changes", [](TFreeingForm& S) {
            auto* image = S.Nested<TImage>();
            image->SetAutoSize(true);
            S.Show();
            return TCallOutSetUp{ControlAndHolders(image),
                                 [image](TNotifyEvent Free) { Relay(image->OnResize, std::move(Free)); },
                                 [image] {
                                   TBitmap picture(48, 32);
                                   image->Picture()->SetGraphic(&picture);
                                 }};
          }};
}

// A nested auto-size label takes the size of its new font, its own or its
// parent's, which it follows.
TCallOut LabelFontCallOut(const std::string& Whose, bool Parents) {
  return {"a nested auto-size label's OnResize, as " + Whose + " font grows", [Parents](TFreeingForm& S) {
            auto* label = S.Nested<TLabel>();
            label->SetCaption("Mods");
            label->SetParentFont(Parents);
            S.Show();
            return TCallOutSetUp{ControlAndHolders(label),
                                 [label](TNotifyEvent Free) { Relay(label->OnResize, std::move(Free)); },
                                 [label, Parents] { (Parents ? static_cast<TControl*>(label->Parent()) : label)->Font()->SetSize(20); }};
          }};
}

std::vector<TCallOut> SizingStepCallOuts() {
  return {ActionCaptionCallOut(), LoadedCallOut(), PictureCallOut(), LabelFontCallOut("its", false),
          LabelFontCallOut("its parent's", true)};
}

// A nested label's accelerator (Alt with the marked letter) takes the focus
// to the label's focus control, a button beside it.
TCallOut LabelAcceleratorCallOut() {
  return {"a label's focus control's OnEnter, as the label's accelerator is pressed", [](TFreeingForm& S) {
            auto* label = S.Nested<TLabel>();
            label->SetCaption("&Mods");
            TButton* target = Button(S, label->Parent());
            target->SetLeft(100);
            label->SetFocusControl(target);
            TButton* focused = Button(S, S.Form.get());
            focused->SetLeft(400);
            S.Show();
            focused->SetFocus();
            GuiTest::ProcessEvents();
            auto holders = ControlAndHolders(label);
            holders.insert(holders.begin() + 1, {"its focus control", target});
            return TCallOutSetUp{holders, [target](TNotifyEvent Free) { target->OnEnter = std::move(Free); },
                                 [focused] { GuiTest::PressKey('M', {TShiftStateFlag::ssAlt}, focused); }};
          }};
}

// A nested edit with the focus loses it as the window of its panel goes,
// or is made again: the edit's window going moves the focus on, to a button
// of the form.
TCallOut WindowGoingCallOut(const std::string& Name, void (*Act)(TWinControl* Panel)) {
  return {"a focused nested edit's OnExit, as its panel's window " + Name, [Act](TFreeingForm& S) {
            auto* edit = S.Nested<TEdit>();
            Button(S, S.Form.get())->SetLeft(400);
            S.Show();
            edit->SetFocus();
            GuiTest::ProcessEvents();
            return TCallOutSetUp{ControlAndHolders(edit),
                                 [edit](TNotifyEvent Free) { edit->OnExit = std::move(Free); },
                                 [panel = edit->Parent(), Act] { Act(panel); }};
          }};
}

std::vector<TCallOut> WindowGoingCallOuts() {
  return {WindowGoingCallOut("goes", [](TWinControl* Panel) { Panel->DestroyHandle(); }),
          WindowGoingCallOut("is made again", [](TWinControl* Panel) { Panel->RecreateWnd(); })};
}

// A popup menu of a nested button, opened by a right click on it; its Open
// item is chosen.
TCallOut PopupCallOut(const std::string& Name, void (*Hook)(TPopupMenu* Menu, TMenuItem* Open, TNotifyEvent Free)) {
  return {"a button's popup menu, " + Name, [Hook](TFreeingForm& S) {
            TButton* button = S.Nested<TButton>();
            auto* menu = new TPopupMenu(S.Form.get());
            auto* open = new TMenuItem(nullptr);
            open->SetCaption("&Open");
            menu->Items()->Add(open);
            button->SetPopupMenu(menu);
            S.Show();
            auto holders = ControlAndHolders(button);
            holders[0].first = "the control showing it";
            holders.insert(holders.begin(), {{"the item", open}, {"the menu", menu}});
            return TCallOutSetUp{holders, [=](TNotifyEvent Free) { Hook(menu, open, std::move(Free)); },
                                 [button] {
                                   SetMenuStartHook([](TMenuWindow* Window) {
                                     Window->Repaint();
                                     GuiTest::ProcessEvents();
                                     if (ActiveMenuWindow()) GuiTest::PressKey('O', {}, Window);
                                     EndMenu();
                                   });
                                   const TLiveGuard alive(button);
                                   GuiTest::MouseDown(button, Centre(button), TMouseButton::mbRight);
                                   if (alive) GuiTest::MouseUp(button, Centre(button), TMouseButton::mbRight);
                                   SetMenuStartHook(nullptr);
                                   EndMenu();
                                 }};
          }};
}

std::vector<TCallOut> MenuCallOuts() {
  return {
      PopupCallOut("OnPopup", [](TPopupMenu* Menu, TMenuItem*, TNotifyEvent Free) { Menu->OnPopup = std::move(Free); }),
      PopupCallOut("its item's OnClick",
                   [](TPopupMenu*, TMenuItem* Open, TNotifyEvent Free) { Open->OnClick = std::move(Free); }),
  };
}

// A drag from a button in one panel onto a button in another.
TCallOut DragCallOut(const std::string& Name, void (*Hook)(TButton* Source, TButton* Target, TNotifyEvent Free)) {
  return {"a drag between two panels' buttons, " + Name, [Hook](TFreeingForm& S) {
            TPanel* left = S.Panel(S.Form.get(), {0, 0, 200, 200});
            TPanel* right = S.Panel(S.Form.get(), {300, 0, 500, 200});
            TButton* source = Button(S, left);
            TButton* target = Button(S, right);
            source->SetDragMode(TDragMode::dmAutomatic);
            target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
            S.Show();
            return TCallOutSetUp{
                {{"the source", source}, {"its panel", left}, {"the target", target}, {"the target's panel", right}},
                [=](TNotifyEvent Free) { Hook(source, target, std::move(Free)); },
                [source, target] {
                  const TLiveGuard sourceAlive(source), targetAlive(target);
                  GuiTest::MouseMove(source, {10, 10});
                  GuiTest::MouseDown(source, {10, 10});
                  if (targetAlive) GuiTest::MouseMove(target, {20, 12});
                  if (targetAlive) GuiTest::MouseUp(target, {20, 12});
                  else if (sourceAlive) GuiTest::MouseUp(source, {320, 12});
                  GuiTest::ProcessEvents();
                }};
          }};
}

std::vector<TCallOut> DragCallOuts() {
  return {
      DragCallOut("OnStartDrag",
                  [](TButton* Source, TButton*, TNotifyEvent Free) {
                    Source->OnStartDrag = [Free](TObject* Sender) { Free(Sender); };
                  }),
      DragCallOut("OnDragOver",
                  [](TButton*, TButton* Target, TNotifyEvent Free) {
                    Target->OnDragOver = [Free](TObject* Sender, TObject*, int, int, TDragState, bool& Accept) {
                      Accept = true;
                      Free(Sender);
                    };
                  }),
      DragCallOut("OnDragDrop",
                  [](TButton*, TButton* Target, TNotifyEvent Free) {
                    Target->OnDragDrop = [Free](TObject* Sender, TObject*, int, int) { Free(Sender); };
                  }),
      DragCallOut("OnEndDrag",
                  [](TButton* Source, TButton*, TNotifyEvent Free) {
                    Source->OnEndDrag = [Free](TObject* Sender, TObject*, int, int) { Free(Sender); };
                  }),
  };
}

// A window procedure put in front of Control's that hands each Msg to the
// walk's handler instead of the control.
void HandAt(TControl* Control, unsigned Msg, TNotifyEvent Free) {
  const TWndMethod previous = Control->WindowProc;
  Control->WindowProc = [previous, Msg, Free = std::move(Free)](TMessage& Message) {
    if (Message.Msg != Msg) return previous(Message);
    Free(nullptr);
  };
}

// How a nested control's window comes to be made: with its parent's, made
// again on the shown form, or as the control asks for its window (or the
// window's handle) before the form has one, which makes each holder's
// first.
struct TWindowMaking {
  const char* Name;
  bool Shown;
  void (*Make)(TWinControl* Control);
};

const TWindowMaking kWindowMakings[] = {
    {"as its parent's window is made again", true, [](TWinControl* C) { C->Parent()->RecreateWnd(); }},
    {"as it asks for its window before the form has one", false, [](TWinControl* C) { C->HandleNeeded(); }},
    {"as its handle is asked for before the form has one", false, [](TWinControl* C) { C->Handle(); }},
};

// An edit told to copy wants its editor, and so its window, first.
const TWindowMaking kEditMakings[] = {
    {"as it is told to copy before the form has one", false, [](TWinControl* C) { C->Perform(WM_COPY); }},
};

// The first of the making's notices (the frame of the new window measured)
// and the last (the making told).
const std::pair<const char*, unsigned> kMakingNotices[] = {{"as its new window's frame is measured", WM_NCCALCSIZE},
                                                           {"as its window's making is told", WM_CREATE}};

template <class T>
std::vector<TCallOut> WindowMadeCallOuts(const std::string& Class, std::span<const TWindowMaking> More = {}) {
  std::vector<const TWindowMaking*> makings;
  for (std::span<const TWindowMaking> some : {std::span<const TWindowMaking>(kWindowMakings), More})
    for (const TWindowMaking& making : some) makings.push_back(&making);
  std::vector<TCallOut> callOuts;
  for (const TWindowMaking* each : makings)
    for (const auto& [notice, msg] : kMakingNotices)
      callOuts.push_back({"a nested " + Class + "'s window procedure " + notice + ", " + each->Name,
                          [&making = *each, msg](TFreeingForm& S) {
                            TWinControl* control = S.Nested<T>();
                            if (making.Shown) S.Show();
                            return TCallOutSetUp{
                                ControlAndHolders(control),
                                [control, msg](TNotifyEvent Free) { HandAt(control, msg, std::move(Free)); },
                                [control, &making] { making.Make(control); }};
                          }});
  return callOuts;
}

// A hint window of the form's, over the shown form, before it has a window:
// activated, its new caption, place and window are each told; shown
// alone, its window is made first.
TCallOut HintWindowCallOut(const std::pair<const char*, unsigned>& Notice, bool Activated) {
  return {std::string("a hint window's window procedure ") + Notice.first +
              (Activated ? ", as it is activated" : ", as it is shown"),
          [msg = Notice.second, Activated](TFreeingForm& S) {
            auto* hint = new THintWindow(S.Form.get());
            S.Show();
            return TCallOutSetUp{{{"the hint window", hint}},
                                 [hint, msg](TNotifyEvent Free) { HandAt(hint, msg, std::move(Free)); },
                                 [hint, Activated] {
                                   if (Activated) hint->ActivateHint(Rect(150, 150, 260, 170), "Launch the simulator");
                                   else hint->SetVisible(true);
                                 }};
          }};
}

std::vector<TCallOut> HintWindowCallOuts() {
  std::vector<TCallOut> callOuts;
  for (const auto& notice : {std::pair{"as its caption changes", CM_TEXTCHANGED},
                             std::pair{"as it is placed", WM_WINDOWPOSCHANGED}})
    callOuts.push_back(HintWindowCallOut(notice, true));
  for (const auto& notice : kMakingNotices)
    for (const bool activated : {true, false}) callOuts.push_back(HintWindowCallOut(notice, activated));
  return callOuts;
}

// A form of the shown form's, without a window yet, shown modally: its
// window is made first, then it is made modal.
std::vector<TCallOut> ModalWindowMadeCallOuts() {
  std::vector<TCallOut> callOuts;
  for (const auto& [notice, msg] : kMakingNotices)
    callOuts.push_back({std::string("a form's window procedure ") + notice + ", as it is shown modally",
                        [msg](TFreeingForm& S) {
                          auto* modal = new TForm(S.Form.get());
                          modal->SetBounds(150, 150, 200, 100);
                          S.Show();
                          return TCallOutSetUp{{{"the modal form", modal}},
                                               [modal, msg](TNotifyEvent Free) { HandAt(modal, msg, std::move(Free)); },
                                               [modal] {
                                                 // Should no handler free it, it ends at once.
                                                 SetModalStartHook([](TCustomForm* F) { F->SetModalResult(mrCancel); });
                                                 modal->ShowModal();
                                                 SetModalStartHook(nullptr);
                                               }};
                        }});
  return callOuts;
}

// An item leaves one menu of the form's for another, or moves within its
// menu; an action leaves one list of the form's for another, or is put in
// the other by the list. Leaving tells the old menu or list of its change
// before the item or action joins its new place. The menu's two items are
// radio items of one group, the first checked: checking the other unchecks
// it, which is a change of the menu too; so is each item cleared.
struct TMoveScene : TFreeingForm {
  TPopupMenu* From = new TPopupMenu(Form.get());
  TPopupMenu* To = new TPopupMenu(Form.get());
  TMenuItem* Item = new TMenuItem(Form.get());
  TActionList* FromList = new TActionList(Form.get());
  TActionList* ToList = new TActionList(Form.get());
  TAction* Action = new TAction(Form.get());

  TMoveScene() {
    auto* first = new TMenuItem(Form.get());
    first->SetCaption("&Open");
    From->Items()->Add(first);
    Item->SetCaption("&Save");
    From->Items()->Add(Item);
    for (TMenuItem* radio : {first, Item}) radio->SetRadioItem(true);
    first->SetChecked(true);
    Action->SetActionList(FromList);
    Show();
  }
};

TCallOutOn<TMoveScene> MoveCallOut(const std::string& Name, bool Menu, void (*Move)(TMoveScene& S)) {
  return {Name, [Menu, Move](TMoveScene& S) {
            std::vector<std::pair<std::string, TObject*>> holders =
                Menu ? std::vector<std::pair<std::string, TObject*>>{{"the item", S.Item}, {"its menu", S.From},
                                                                     {"the other menu", S.To}}
                     : std::vector<std::pair<std::string, TObject*>>{{"the action", S.Action}, {"its list", S.FromList},
                                                                     {"the other list", S.ToList}};
            return TCallOutSetUp{holders,
                                 [&S, Menu](TNotifyEvent Free) {
                                   if (Menu) Relay(S.From->OnChange, std::move(Free));
                                   else S.FromList->OnChange = std::move(Free);
                                 },
                                 [&S, Move] { Move(S); }};
          }};
}

std::vector<TCallOutOn<TMoveScene>> MoveCallOuts() {
  return {
      MoveCallOut("a menu's OnChange as its item moves into another menu", true,
                  [](TMoveScene& S) { S.To->Items()->Add(S.Item); }),
      MoveCallOut("a menu's OnChange as its item moves to the top", true, [](TMoveScene& S) { S.Item->SetMenuIndex(0); }),
      MoveCallOut("a menu's OnChange as its radio item is checked", true, [](TMoveScene& S) { S.Item->SetChecked(true); }),
      MoveCallOut("a menu's OnChange as its items are cleared", true, [](TMoveScene& S) { S.From->Items()->Clear(); }),
      MoveCallOut("an action list's OnChange as its action is set another list", false,
                  [](TMoveScene& S) { S.Action->SetActionList(S.ToList); }),
      MoveCallOut("an action list's OnChange as another list takes its action", false,
                  [](TMoveScene& S) { S.ToList->AddAction(S.Action); }),
  };
}

// The controls of the framework that go on with steps of their own once
// their window is made, and plain ones beside them.
std::vector<TCallOut> WindowMadeCallOuts() {
  std::vector<TCallOut> callOuts;
  for (std::vector<TCallOut> more :
       {WindowMadeCallOuts<TProgressBar>("progress bar"), WindowMadeCallOuts<TEdit>("edit", kEditMakings),
        WindowMadeCallOuts<TMemo>("memo", kEditMakings), WindowMadeCallOuts<TListBox>("list box"),
        WindowMadeCallOuts<TComboBox>("combo box"), WindowMadeCallOuts<TScrollBar>("scroll bar"),
        WindowMadeCallOuts<TPanel>("panel"), WindowMadeCallOuts<TButton>("button"),
        WindowMadeCallOuts<TCheckBox>("check box"), WindowMadeCallOuts<TGroupBox>("group box"),
        HintWindowCallOuts(), ModalWindowMadeCallOuts()})
    callOuts.insert(callOuts.end(), more.begin(), more.end());
  return callOuts;
}

// A button inside a nested T, which follows its parent's font: the parent's
// new font goes round its children before the parent goes on with its own
// steps.
template <class T>
TCallOut ParentFontCallOut(const std::string& Class) {
  return {"a button's window procedure in a nested " + Class + ", at its parent's new font", [](TFreeingForm& S) {
            TWinControl* parent = S.Nested<T>();
            parent->SetBounds(10, 10, 160, 80);
            TButton* button = Button(S, parent);
            button->SetParentFont(true);
            S.Show();
            auto holders = ControlAndHolders(parent);
            holders[0].first = "its parent";
            holders.insert(holders.begin(), {"the button", button});
            return TCallOutSetUp{
                holders,
                [button](TNotifyEvent Free) { HandAt(button, CM_PARENTFONTCHANGED, std::move(Free)); },
                [parent] { parent->Font()->SetSize(15); }};
          }};
}

std::vector<TCallOut> ParentFontCallOuts() {
  return {ParentFontCallOut<TGroupBox>("group box"), ParentFontCallOut<TEdit>("edit"),
          ParentFontCallOut<TListBox>("list box"), ParentFontCallOut<TComboBox>("combo box")};
}

// A nested panel asks, while it paints on its own canvas, for what its
// parent shows under it; a window procedure in front of the parent's frees
// at the parent's erase or at its paint.
std::vector<TCallOut> ParentBackgroundCallOuts() {
  std::vector<TCallOut> callOuts;
  for (const auto& [name, msg] : {std::pair{"erase", WM_ERASEBKGND}, std::pair{"paint", WM_PAINT}})
    callOuts.push_back({std::string("the parent's window procedure at its ") + name + " under a nested panel",
                        [msg](TFreeingForm& S) {
                          TPanel* panel = S.Nested<TPanel>();
                          S.Show();
                          return TCallOutSetUp{
                              ControlAndHolders(panel),
                              [panel, msg](TNotifyEvent Free) { HandAt(panel->Parent(), msg, std::move(Free)); },
                              [panel] { DrawParentBackground(panel, panel->Canvas()->Handle()); }};
                        }});
  return callOuts;
}

// A nested control freed tells its parent, which tells a window procedure
// in front of its own that its controls change: first that the control
// changes, then that the list of them did.
template <class T>
std::vector<TCallOut> ChildFreedCallOuts(const std::string& Class) {
  std::vector<TCallOut> callOuts;
  for (const auto& [notice, msg] : {std::pair{"as the control changes", CM_CONTROLCHANGE},
                                    std::pair{"as the list of its controls changes", CM_CONTROLLISTCHANGE}})
    callOuts.push_back({"a nested " + Class + " freed, its parent's window procedure " + notice,
                        [msg](TFreeingForm& S) {
                          TControl* control = S.Nested<T>();
                          S.Show();
                          auto holders = HoldersOf(control);
                          holders[0].first = "its parent";
                          return TCallOutSetUp{
                              holders,
                              [control, msg](TNotifyEvent Free) { HandAt(control->Parent(), msg, std::move(Free)); },
                              [control] { delete control; }};
                        }});
  return callOuts;
}

std::vector<TCallOut> ChildFreedCallOuts() {
  std::vector<TCallOut> callOuts;
  for (std::vector<TCallOut> more : {ChildFreedCallOuts<TLabel>("label"), ChildFreedCallOuts<TButton>("button")})
    callOuts.insert(callOuts.end(), more.begin(), more.end());
  return callOuts;
}

// A nested label needs its window before the form has one, which makes
// each holder's first: a window procedure in front of its parent's frees as
// the parent's window is made.
// The label asks for it itself, or input sent to it does (which finds no
// window left to take it).
const std::pair<const char*, void (*)(TControl* Label)> kGraphicWindowNeeds[] = {
    {"as the label asks for its window", [](TControl* Label) { Label->WindowHostNeeded(); }},
    {"as the pointer is sent onto the label", [](TControl* Label) {
       EXPECT_THROW(GuiTest::MouseMove(Label, {2, 2}), EInvalidOperation);
     }},
};

std::vector<TCallOut> GraphicWindowMadeCallOuts() {
  std::vector<TCallOut> callOuts;
  for (const auto& [notice, msg] : kMakingNotices)
    for (const auto& [need, act] : kGraphicWindowNeeds)
      callOuts.push_back({std::string("a nested label's parent's window procedure ") + notice + ", " + need +
                              " before the form has one",
                          [msg, act](TFreeingForm& S) {
                            TControl* label = S.Nested<TLabel>();
                            return TCallOutSetUp{
                                ControlAndHolders(label),
                                [label, msg](TNotifyEvent Free) { HandAt(label->Parent(), msg, std::move(Free)); },
                                [label, act] { act(label); }};
                          }});
  return callOuts;
}

// The program's main form made an MDI frame, with no window yet, and a
// child of it: the child's window, made first, moves into the frame's
// client window, which makes the client's and the frame's windows.
struct TMdiFrameScene : TFreeingForm {
  TForm* Child = nullptr;

  TMdiFrameScene() {
    TForm* frame = MakeMainMdiFrame(Form);
    Child = new TForm(frame);
    Child->SetFormStyle(TFormStyle::fsMDIChild);
    Child->SetBounds(10, 10, 200, 150);
  }
};

// The two ways a child comes to need its window before its frame has one.
const std::pair<const char*, void (*)(TForm* Child)> kMdiChildWindowNeeds[] = {
    {"asks for its window", [](TForm* Child) { Child->HandleNeeded(); }},
    {"is shown", [](TForm* Child) { Child->Show(); }},
};

std::vector<TCallOutOn<TMdiFrameScene>> MdiChildWindowMadeCallOuts() {
  std::vector<TCallOutOn<TMdiFrameScene>> callOuts;
  for (const auto& [notice, msg] : kMakingNotices)
    for (const auto& [need, act] : kMdiChildWindowNeeds)
      callOuts.push_back({std::string("an MDI frame's window procedure ") + notice + ", as its child " + need +
                              " before the frame has one",
                          [msg, act](TMdiFrameScene& S) {
                            return TCallOutSetUp{
                                {{"the child", S.Child}},
                                [&S, msg](TNotifyEvent Free) { HandAt(S.Form.get(), msg, std::move(Free)); },
                                [&S, act] { act(S.Child); }};
                          }});
  return callOuts;
}

// The shown frame of the program, and a child of it: the frame hears, as of
// a changed frame of its own, whenever it comes to have a maximised child or
// stops having one.
struct TMdiMaximisedScene : TFreeingForm {
  TForm* Child = nullptr;

  TMdiMaximisedScene() {
    TForm* frame = MakeMainMdiFrame(Form);
    frame->Show();
    Child = new TForm(frame);
    Child->SetFormStyle(TFormStyle::fsMDIChild);
    Child->SetBounds(10, 10, 200, 150);
    GuiTest::ProcessEvents();
  }
};

std::vector<TCallOutOn<TMdiMaximisedScene>> MdiMaximisedChildCallOuts() {
  return {
      {"an MDI frame's window procedure as it hears of its maximised child, as the child is shown maximised",
       [](TMdiMaximisedScene& S) {
         S.Child->SetWindowState(TWindowState::wsMaximized);
         return TCallOutSetUp{{{"the child", S.Child}},
                              [&S](TNotifyEvent Free) { HandAt(S.Form.get(), WM_WINDOWPOSCHANGED, std::move(Free)); },
                              [&S] { S.Child->Show(); }};
       }},
  };
}

// The frame lists its children under its window menu as they come: each
// item it adds is a change of the frame's menu.
TCallOutOn<TMdiMaximisedScene> MdiWindowListCallOut() {
  return {"an MDI frame's menu's OnChange as the frame lists a new child", [](TMdiMaximisedScene& S) {
            auto* menu = new TMainMenu(S.Form.get());
            auto* windows = new TMenuItem(S.Form.get());
            windows->SetCaption("&Window");
            menu->Items()->Add(windows);
            S.Form->SetMenu(menu);
            S.Form->SetWindowMenu(windows);
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the child", S.Child}, {"the window menu", windows}, {"the menu", menu}},
                                 [menu](TNotifyEvent Free) { Relay(menu->OnChange, std::move(Free)); },
                                 [&S] {
                                   S.Child->Show();
                                   GuiTest::ProcessEvents();
                                 }};
          }};
}

// A notification area on the virtual display beside the shown form.
// The form is on screen, where the window manager put it, before anything
// is clicked: a click meant for it that found no window would not be heard.
struct TTrayScene : TFreeingForm {
  testing_support::TrayManager Area;
  TXDriver Screen;

  TTrayScene() { EXPECT_TRUE(Screen.ShowActive(Form.get())); }
};

// Left clicks on the icon (Times of them) that follow a click on the form,
// or the first would be the second half of a double click with the click of
// the row before, at the same place.
void ClickTheIcon(TTrayScene& S, const testing_support::TDockedIcon& Icon, int Times) {
  using testing_support::TrayManager;
  const TPoint onTheForm = S.Screen.ScreenPoint(S.Form.get());
  S.Area.Click(TrayManager::kLeft, onTheForm.X, onTheForm.Y);
  GuiTest::ProcessEvents();
  for (int click = 0; click < Times; ++click) S.Area.Click(TrayManager::kLeft, Icon.CentreX(), Icon.CentreY());
}

void ClickOnce(TTrayScene& S, const testing_support::TDockedIcon& Icon) { ClickTheIcon(S, Icon, 1); }

void ClickTwice(TTrayScene& S, const testing_support::TDockedIcon& Icon) { ClickTheIcon(S, Icon, 2); }

// A tray icon owned by the form and docked in the notification area, which
// Click clicks as the user does.
TCallOutOn<TTrayScene> TrayCallOut(const std::string& Name, void (*Hook)(TTrayIcon& Tray, TNotifyEvent Free),
                                   void (*Click)(TTrayScene& S, const testing_support::TDockedIcon& Icon)) {
  return {"a tray icon's " + Name, [Hook, Click](TTrayScene& S) {
            EXPECT_TRUE(S.Area.Ready());
            auto* tray = new TTrayIcon(S.Form.get());
            tray->SetVisible(true);
            const std::optional<testing_support::TDockedIcon> icon = S.Area.WaitForIcon();
            EXPECT_TRUE(icon.has_value()) << "the icon did not dock";
            return TCallOutSetUp{{{"the tray icon", tray}},
                                 [tray, Hook](TNotifyEvent Free) { Hook(*tray, std::move(Free)); },
                                 [&S, Click, icon = icon.value_or(testing_support::TDockedIcon{})] {
                                   Click(S, icon);
                                   testing_support::ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

std::vector<TCallOutOn<TTrayScene>> TrayCallOuts() {
  return {
      TrayCallOut("OnClick", [](TTrayIcon& T, TNotifyEvent Free) { T.OnClick = std::move(Free); }, ClickOnce),
      TrayCallOut("OnMouseUp", [](TTrayIcon& T, TNotifyEvent Free) { Relay(T.OnMouseUp, std::move(Free)); },
                  ClickOnce),
      TrayCallOut("OnDblClick", [](TTrayIcon& T, TNotifyEvent Free) { T.OnDblClick = std::move(Free); }, ClickTwice),
  };
}

// The application and an application-events component owned by the shown
// form hear the same events; the application's handler is taken off when
// the scene goes.
struct TApplicationScene : TFreeingForm {
  TApplicationEvents* Events = new TApplicationEvents(Form.get());
  TTimer* Wake = nullptr;

  TApplicationScene() { Show(); }

  ~TApplicationScene() {
    for (TNotifyEvent* event : {&Application->OnMinimize, &Application->OnRestore, &Application->OnHint,
                                &Application->OnActivate, &Application->OnDeactivate})
      *event = nullptr;
    Application->OnException = nullptr;
    Application->OnIdle = nullptr;
    Application->OnMessage = nullptr;
    Application->OnShowHint = nullptr;
    Application->Restore();
    Application->SetHint("");
    delete Wake;
  }
};

template <class TEvent>
using TApplicationEvent = TEvent TApplication::*;
template <class TEvent>
using TComponentEvent = TEvent TApplicationEvents::*;

// The program, active since the form showed, is deactivated, activated and
// deactivated again.
void Activate(TApplicationScene& S) {
  for (const auto state : {WA_INACTIVE, WA_ACTIVE, WA_INACTIVE}) {
    if (S.Form) S.Form->Perform(WM_ACTIVATE, state);
    GuiTest::ProcessEvents();
  }
}

void Idle(TApplicationScene& S) {
  // Something to wake the wait that follows the idle handlers.
  S.Wake = new TTimer(nullptr);
  S.Wake->SetInterval(20);
  S.Wake->SetOnTimer([](TObject*) {});
  // Events waiting are handled first, without the idle handlers.
  for (int turn = 0; turn < 50 && !S.Freed; ++turn) Application->HandleMessage();
}

void Minimize(TApplicationScene&) {
  Application->Minimize();
  Application->Restore();
}

void Hint(TApplicationScene&) { Application->SetHint("Launch the simulator"); }

void Message(TApplicationScene&) {
  TMsg msg{nullptr, WM_USER, 0, 0, {}};
  Application->DoMessage(msg);
}

void Fail(TApplicationScene& S) {
  try {
    throw Exception("The simulator could not start");
  } catch (...) {
    Application->HandleException(S.Form.get());
  }
}

// One event of the application (On the application itself, else the
// component's of the same name), which Act makes fire.
template <class TEvent>
TCallOutOn<TApplicationScene> ApplicationCallOut(const std::string& Name, TApplicationEvent<TEvent> Own,
                                                 TComponentEvent<TEvent> Component, bool On,
                                                 void (*Act)(TApplicationScene& S)) {
  return {(On ? "the application's " : "an application-events component's ") + Name,
          [Own, Component, On, Act](TApplicationScene& S) {
            std::vector<std::pair<std::string, TObject*>> holders;
            if (!On) holders.push_back({"the component", S.Events});
            return TCallOutSetUp{holders,
                                 [&S, Own, Component, On](TNotifyEvent Free) {
                                   Relay(On ? Application->*Own : S.Events->*Component, std::move(Free));
                                 },
                                 [&S, Act] { Act(S); }};
          }};
}

std::vector<TCallOutOn<TApplicationScene>> ApplicationCallOuts() {
  std::vector<TCallOutOn<TApplicationScene>> callOuts;
  for (const bool on : {true, false}) {
    callOuts.push_back(ApplicationCallOut<TNotifyEvent>("OnActivate", &TApplication::OnActivate,
                                                        &TApplicationEvents::OnActivate, on, Activate));
    callOuts.push_back(ApplicationCallOut<TNotifyEvent>("OnDeactivate", &TApplication::OnDeactivate,
                                                        &TApplicationEvents::OnDeactivate, on, Activate));
    callOuts.push_back(
        ApplicationCallOut<TNotifyEvent>("OnHint", &TApplication::OnHint, &TApplicationEvents::OnHint, on, Hint));
    callOuts.push_back(
        ApplicationCallOut<TIdleEvent>("OnIdle", &TApplication::OnIdle, &TApplicationEvents::OnIdle, on, Idle));
    callOuts.push_back(ApplicationCallOut<TMessageEvent>("OnMessage", &TApplication::OnMessage,
                                                         &TApplicationEvents::OnMessage, on, Message));
  }
  // Only the application tells of these.
  callOuts.push_back(ApplicationCallOut<TNotifyEvent>("OnMinimize", &TApplication::OnMinimize, {}, true, Minimize));
  callOuts.push_back(ApplicationCallOut<TNotifyEvent>("OnRestore", &TApplication::OnRestore, {}, true, Minimize));
  callOuts.push_back(ApplicationCallOut<TExceptionEvent>("OnException", &TApplication::OnException, {}, true, Fail));
  return callOuts;
}

// The walk's form and another, shown beside it, onto which a control may
// move.
struct TMovingScene : TFreeingForm {
  std::unique_ptr<TForm> Other = std::make_unique<TForm>(nullptr);

  TMovingScene() {
    Other->SetBounds(100, 420, 300, 200);
    Other->Show();
  }
};

// A window procedure in front of Control's that hands its paint to the
// walk's handler first, then paints.
void HandBeforePaint(TControl* Control, TNotifyEvent Handler) {
  const TWndMethod previous = Control->WindowProc;
  Control->WindowProc = [previous, Handler = std::move(Handler), Control](TMessage& Message) {
    if (Message.Msg != WM_PAINT) return previous(Message);
    const TLiveGuard alive(Control);
    Handler(nullptr);
    if (alive) previous(Message);
  };
}

// A nested control painted, whose own window procedure, or its parent's,
// moves it as it paints: the window system is midway through painting the
// form then.
template <class T>
TCallOutOn<TMovingScene> PaintMovingCallOut(const std::string& Class, bool ParentPaints) {
  return {"a nested " + Class + ", " + (ParentPaints ? "its parent's" : "its own") + " window procedure as it paints",
          [ParentPaints](TMovingScene& S) {
            TControl* control = S.Nested<T>();
            S.Show();
            TControl* painted = ParentPaints ? static_cast<TControl*>(control->Parent()) : control;
            return TCallOutSetUp{{{"the control", control}},
                                 [painted](TNotifyEvent Move) { HandBeforePaint(painted, std::move(Move)); },
                                 [&S, painted] {
                                   painted->Invalidate();
                                   testing_support::ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

// A form of its own, shown, whose window procedure docks it as it paints.
TCallOutOn<TMovingScene> TopLevelPaintMovingCallOut() {
  return {"a form of its own, its window procedure as it paints", [](TMovingScene& S) {
            auto* form = new TForm(S.Form.get());
            form->SetBounds(420, 100, 200, 150);
            S.Show();
            form->Show();
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the control", form}},
                                 [form](TNotifyEvent Move) { HandBeforePaint(form, std::move(Move)); },
                                 [&S, form] {
                                   form->Invalidate();
                                   testing_support::ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

std::vector<TCallOutOn<TMovingScene>> PaintMovingCallOuts() {
  std::vector<TCallOutOn<TMovingScene>> callOuts{TopLevelPaintMovingCallOut()};
  for (const bool parentPaints : {false, true}) {
    callOuts.push_back(PaintMovingCallOut<TPanel>("panel", parentPaints));
    callOuts.push_back(PaintMovingCallOut<TButton>("button", parentPaints));
    callOuts.push_back(PaintMovingCallOut<TLabel>("label", parentPaints));
  }
  return callOuts;
}

// The handler takes the control off its parent (when it has one), or moves
// it onto the form or onto the other form, once.
struct TMove {
  const char* Name;
  TWinControl* (*To)(TMovingScene& S);
};

const TMove kMoves[] = {
    {"taking it off its parent", [](TMovingScene&) -> TWinControl* { return nullptr; }},
    {"moving it onto the form", [](TMovingScene& S) -> TWinControl* { return S.Form.get(); }},
    {"moving it onto another form", [](TMovingScene& S) -> TWinControl* { return S.Other.get(); }},
};

std::vector<const TMove*> MovesOf(const TCallOutSetUp& SetUp) {
  const bool hasParent = dynamic_cast<TControl*>(SetUp.Holders[0].second)->Parent();
  std::vector<const TMove*> moves;
  for (const TMove& move : kMoves)
    if (hasParent || &move != &kMoves[0]) moves.push_back(&move);
  return moves;
}

const TCallOutVariant<TMovingScene> kMovingTheControl{
    [](const TCallOutSetUp& Probe) {
      std::vector<std::string> rows;
      for (const TMove* move : MovesOf(Probe)) rows.push_back(move->Name);
      return rows;
    },
    [](TMovingScene& S, const TCallOutSetUp& SetUp, std::size_t Row) -> TNotifyEvent {
      auto* control = dynamic_cast<TControl*>(SetUp.Holders[0].second);
      return [&S, control, move = MovesOf(SetUp)[Row]](TObject*) {
        if (S.Freed) return;
        S.Freed = true;
        control->SetParent(move->To(S));
      };
    }};

}  // namespace

TEST(FreedByCallOuts, AControlMayBeTakenOffItsParentOrMovedToAnotherAsItOrItsParentPaints) {
  WalkCallOuts(PaintMovingCallOuts(), kMovingTheControl);
}

TEST(FreedByCallOuts, APointerComingOrLeavingMayFreeTheControlOrAnyHolder) { WalkCallOuts(HoverCallOuts<TFreeingForm>("a nested button's", NestedButton)); }

TEST(FreedByCallOuts, ATimerMayFreeItselfItsOwnerAnyHolderOrTheForm) { WalkCallOuts(std::vector{TimerCallOut()}); }

TEST(FreedByCallOuts, APopupMenuMayFreeItsItemItselfTheControlShowingItAnyHolderOrTheForm) {
  WalkCallOuts(MenuCallOuts());
}

TEST(FreedByCallOuts, ADragsHandlersMayFreeEitherEndAnyHolderOrTheForm) { WalkCallOuts(DragCallOuts()); }

TEST(FreedByCallOuts, TheHintsHandlerMayFreeTheHintedControlAnyHolderOrTheForm) {
  WalkCallOuts(std::vector{ShowHintCallOut<TFreeingForm>("a nested button", NestedButton)});
}

TEST(FreedByCallOuts, AListsItemsUpdateNoticeMayFreeTheListAnyHolderOrTheForm) {
  WalkCallOuts(std::vector{ItemsUpdateCallOut()});
}

TEST(FreedByCallOuts, AResizeThatIsOneStepOfAnActionsChangeALoadOrANewPictureMayFreeTheControlAnyHolderOrTheForm) {
  WalkCallOuts(SizingStepCallOuts());
}

TEST(FreedByCallOuts, ALabelsFocusControlMayFreeItTheLabelAnyHolderOrTheFormAsTheLabelsAcceleratorTakesTheFocus) {
  WalkCallOuts(std::vector{LabelAcceleratorCallOut()});
}

TEST(FreedByCallOuts, AMenusOrActionListsChangeMayFreeWhatMovesEitherPlaceOrTheFormAsAnItemOrActionMoves) {
  WalkCallOuts(MoveCallOuts());
}

TEST(FreedByCallOuts, AFocusedControlsExitAsItsParentsWindowGoesMayFreeItAnyHolderOrTheForm) {
  WalkCallOuts(WindowGoingCallOuts());
}

TEST(FreedByCallOuts, AWindowProcedureMayFreeTheControlAnyHolderOrTheFormAsTheControlsWindowIsMade) {
  WalkCallOuts(WindowMadeCallOuts());
}

TEST(FreedByCallOuts, AParentsWindowProcedureMayFreeTheControlAnyHolderOrTheFormAsAControlWithoutAWindowOfItsOwnAsksForOne) {
  WalkCallOuts(GraphicWindowMadeCallOuts());
}

TEST(FreedByCallOuts, AFramesWindowProcedureMayFreeTheChildOrTheFrameAsTheFrameIsMadeForAChildsWindow) {
  WalkCallOuts(MdiChildWindowMadeCallOuts());
}

TEST(FreedByCallOuts, AFramesWindowProcedureMayFreeTheChildOrTheFrameAsTheFrameHearsOfItsMaximisedChild) {
  WalkCallOuts(MdiMaximisedChildCallOuts());
}

TEST(FreedByCallOuts, AFramesMenuMayFreeTheChildTheMenuOrTheFrameAsTheFrameListsItsChildren) {
  WalkCallOuts(std::vector{MdiWindowListCallOut()});
}

TEST(FreedByCallOuts, AChildsWindowProcedureMayFreeItsParentAnyHolderOrTheFormAsTheParentsFontGoesRound) {
  WalkCallOuts(ParentFontCallOuts());
}

TEST(FreedByCallOuts, AParentsWindowProcedureMayFreeTheControlAnyHolderOrTheFormAsItPaintsUnderTheControl) {
  WalkCallOuts(ParentBackgroundCallOuts());
}

TEST(FreedByCallOuts, AParentsWindowProcedureMayFreeTheParentAnyHolderOrTheFormAsAChildOfItsIsFreed) {
  WalkCallOuts(ChildFreedCallOuts());
}

TEST(FreedByCallOuts, EachOfTheseHandlersMayReplaceItselfWhileItRuns) {
  std::vector<TCallOut> callOuts = HoverCallOuts<TFreeingForm>("a nested button's", NestedButton);
  for (std::vector<TCallOut> more : {std::vector{TimerCallOut()}, std::vector{ItemsUpdateCallOut()}, SizingStepCallOuts(), MenuCallOuts(),
                                     DragCallOuts(), WindowGoingCallOuts(),
                                     std::vector{ShowHintCallOut<TFreeingForm>("a nested button", NestedButton)}})
    callOuts.insert(callOuts.end(), more.begin(), more.end());
  WalkReplacingCallOuts(callOuts);
}

TEST(FreedByCallOutsOnScreen, ATrayIconsHandlerMayFreeItOrTheForm) { WalkCallOuts(TrayCallOuts()); }

TEST(FreedByCallOutsOnScreen, ATrayIconsHandlerMayReplaceOrClearItselfWhileItRuns) {
  WalkReplacingCallOuts(TrayCallOuts());
  WalkClearingCallOuts(TrayCallOuts());
}

TEST(FreedByCallOuts, TheApplicationsHandlerMayFreeTheComponentHearingItOrTheForm) {
  WalkCallOuts(ApplicationCallOuts());
}

TEST(FreedByCallOuts, TheApplicationsHandlerMayReplaceOrClearItselfWhileItRuns) {
  WalkReplacingCallOuts(ApplicationCallOuts());
  WalkClearingCallOuts(ApplicationCallOuts());
}
