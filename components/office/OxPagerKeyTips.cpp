// The pager driven from the keyboard, the way ribbons are: Alt or F10 (or
// Alt held) shows a key tip at every tab and quick access button, typing a
// key tip's letters selects its tab or clicks its button, the arrows move
// between tabs and into the page, Esc leaves. The parent form's size, move,
// click, minimize and maximize take the key tips away.

#include <algorithm>
#include <utility>
#include <vector>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Strings.h"
#include "framework/core/TypInfo.h"

namespace {

constexpr unsigned AltInterval = 50;
constexpr int AltHoldTime = 700;
constexpr char ShapeButtonClass[] = "TOXSHAPEBUTTON";

bool IsShapeButton(const TControl* Control) { return UpperCase(Control->ClassName()) == ShapeButtonClass; }

bool IsKeyDown(int VirtualKey) { return (GetKeyState(VirtualKey) & 0x8000) != 0; }

// The key tip a foreign shape button publishes, empty when none.
String ShapeButtonHint(TControl* Control) {
  const TPropInfo* prop = GetPropInfo(Control, "ShortCutHint");
  return prop && prop->Kind() == TTypeKind::tkString ? prop->GetStr(Control) : String();
}

// Whether Text begins with Prefix, letters compared upper-cased.
bool StartsWithUpper(const String& Text, const String& Prefix) {
  return UpperCase(Text).rfind(UpperCase(Prefix), 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Key-tip windows

TShortCutHintWindow* TOxToolBarPager::CreateShortCutHintWindow() {
  // A window of its own, placed in screen coordinates over the tab's edge.
  auto* window = new TShortCutHintWindow(this);
  window->SetVisible(false);
  FHintWindows.Add(window);
  return window;
}

// The link is cleared before the window goes: its going may free the page
// that holds the link.
void TOxToolBarPager::FreeShortCutHintWindow(TWeakRef<TShortCutHintWindow>& Window) {
  const int index = FHintWindows.IndexOf(Window);
  if (index < 0) return;
  TShortCutHintWindow* window = std::exchange(Window, nullptr);
  FHintWindows.Delete(index);
  delete window;
}

// ---------------------------------------------------------------------------
// Key-tip mode

// A button told of its tip repaints, which may free it, another button or
// the pager.
void TOxToolBarPager::ForEachShapeButton(const std::function<void(TControl*)>& Action) {
  std::vector<TControl*> buttons;
  for (int i = 0; i < ControlCount(); ++i)
    if (IsShapeButton(Controls(i))) buttons.push_back(Controls(i));
  ForEachLiving(buttons, Action, this);
}

// Taking the mouse tells the control that had it, whose handlers may free
// the pager.
void TOxToolBarPager::ShowShortCutHints() {
  const TLiveGuard alive(this);
  if (!FKeyTipMode) SetCaptureControl(this);
  if (!alive) return;
  ForEachLiving(FPages.Snapshot(), [](TOxPage* Page) { Page->ShowTabShortCutHint(); }, this);
  if (!alive) return;
  if (IPagerQuickAccessBar* strip = QuickAccessToolBar()) strip->ShowShortCutHints();
  if (!alive) return;
  FKeyTipMode = true;
  FTypedText.clear();
  ForEachShapeButton([](TControl* Button) { Button->Perform(CM_HINTSHOW, 1, 1); });
}

// Each tip that goes repaints a page or a button, whose handlers and window
// procedure may free it, another page or the pager.
void TOxToolBarPager::HideShortCutHints(bool AlsoPages) {
  const TLiveGuard alive(this);
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  if (!alive) return;
  ForEachLiving(
      FPages.Snapshot(),
      [AlsoPages](TOxPage* Page) {
        const TLiveGuard pageAlive(Page);
        Page->HideTabShortCutHint();
        if (AlsoPages && pageAlive) Page->HideShortCutHints();
      },
      this);
  if (!alive) return;
  if (IPagerQuickAccessBar* strip = QuickAccessToolBar()) strip->HideShortCutHints();
  if (!alive) return;
  const bool wasKeyTipMode = FKeyTipMode;
  FKeyTipMode = false;
  if (wasKeyTipMode) ForEachShapeButton([](TControl* Button) { Button->Perform(CM_HINTSHOW, 1, 0); });
}

// The focus leaving another control, and each tip shown, may free the pager.
void TOxToolBarPager::EnterKeyTipMode() {
  const TCustomForm* form = ParentForm();
  const bool formActive = form && form->Active();
  StepsWhileAlive(this, {[this, formActive] {
                           if (formActive && !Focused() && CanFocus()) SetFocus();
                         },
                         [this, formActive] {
                           if (formActive) ShowShortCutHints();
                         },
                         [this] {
                           if (TOxPage* page = ActivePage(); page && page->KeyTipMode()) page->HideShortCutHints();
                         }});
}

void TOxToolBarPager::AltTimerTick() {
  if (!FAltPending) {
    FAltTimer->SetEnabled(false);
    FAltElapsed = 0;
    return;
  }
  if (!IsKeyDown(VK_MENU) && !IsKeyDown(VK_F10)) {
    FAltElapsed = 0;
    FAltTimer->SetEnabled(false);
    FAltPending = FAltStillDown = false;
    return EnterKeyTipMode();
  }
  FAltElapsed += AltInterval;
  if (FAltElapsed < AltHoldTime || !IsKeyDown(VK_MENU)) return;
  FAltElapsed = 0;
  FAltTimer->SetEnabled(false);
  FAltPending = false;
  EnterKeyTipMode();
}

// ---------------------------------------------------------------------------
// Keys

void TOxToolBarPager::CMDialogKey(TMessage& Message) {
  const int key = static_cast<int>(Message.WParam);
  if (!TabStop() || !ActivePage() || (key != VK_MENU && key != VK_F10)) {
    FAltPending = false;
    return TCustomControl::CMDialogKey(Message);
  }
  if (!FKeyTipMode && CanFocus()) {
    Message.Result = 1;
    FAltStillDown = FAltPending = true;
    FAltTimer->SetEnabled(true);
    return TCustomControl::CMDialogKey(Message);
  }
  if (FKeyTipMode && !FAltStillDown) {
    HideShortCutHints(false);
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(Message);
}

void TOxToolBarPager::KeyUp(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TCustomControl::KeyUp(Key, Shift);
  if (alive) FAltStillDown = Shift.Contains(TShiftStateFlag::ssAlt);
}

void TOxToolBarPager::CMDialogChar(TMessage& Message) {
  FAltPending = false;
  for (int i = 0; i < FPages.Count(); ++i) {
    const TOxPage* page = FPages.Items(i);
    if (!page->TabVisible() || !IsAccel(Message.WParam, page->Caption())) continue;
    if (CanFocus()) {
      SelectPage(i);
      Message.Result = 1;
    }
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TOxToolBarPager::WMKeyDown(TMessage& Message) {
  const int key = static_cast<int>(Message.WParam);
  // A page change, a key tip's click and the focus moving may free the pager.
  const TLiveGuard alive(this);
  switch (key) {
    case VK_ESCAPE: LeaveToPreviousControl(); break;
    case VK_LEFT:
    case VK_RIGHT:
      StepsWhileAlive(this, {[this] { HideShortCutHints(false); }, [this, key] { SelectNextPage(key == VK_RIGHT); }});
      break;
    case VK_DOWN: EnterActivePage(); break;
    default:
      if (FKeyTipMode) TypeKeyTip(static_cast<char>(key));
  }
  if (alive) TCustomControl::WMKeyDown(Message);
}

void TOxToolBarPager::LeaveToPreviousControl() {
  // The tips hidden may free the pager.
  const TLiveGuard alive(this);
  HideShortCutHints(false);
  if (!alive) return;
  TWinControl* parent = Parent();
  if (!parent) return;
  // Among the parent's own children: its nested controls (this pager's own
  // page among them) are not before the pager.
  TWinControl* previous = parent->FindNextControl(this, false, false, true);
  if (previous && previous != this && previous->CanFocus()) previous->SetFocus();
}

void TOxToolBarPager::EnterActivePage() {
  TOxPage* page = ActivePage();
  if (!page || !Focused()) return;
  TOxCustomToolBar* first = page->GetFirstToolBar(false);
  if (!first || !first->CanFocus()) return;
  const TLiveGuard alive(this), pageAlive(page);
  if (TOxCustomToolBar* visible = page->GetFirstToolBar(true)) visible->SetFocus();
  if (!alive || !pageAlive) return;
  StepsWhileAlive({this, page}, {[this] { HideShortCutHints(false); }, [page] { page->ShowShortCutHints(); }});
}

// Every tip hidden, tab selected and button clicked reaches handlers and
// window procedures that may free a page, a button, the quick access
// toolbar, the pager or the form: the pages and the shape buttons are walked
// as they stand now, and the typing ends once the pager goes.
void TOxToolBarPager::TypeKeyTip(char Key) {
  FTypedText += Key;
  const String typed = UpperCase(FTypedText);
  const TLiveGuard alive(this);
  bool matched = false, done = false;
  int candidates = 0;
  ForEachLiving(
      FPages.Snapshot(),
      [&](TOxPage* Page) {
        if (done) return;
        const String hint = UpperCase(Page->ShortCutHint());
        if (!hint.empty() && hint == typed) {
          done = true;
          return OpenTypedPage(Page);
        }
        const TLiveGuard pageAlive(Page);
        if (!hint.empty() && !StartsWithUpper(hint, typed)) Page->HideTabShortCutHint();
        else if (!hint.empty()) matched = true;
        if (pageAlive && Page->TabKeyTipShown()) ++candidates;
      },
      this);
  if (done || !alive) return;
  IPagerQuickAccessBar* strip = QuickAccessToolBar();
  if (!matched && strip && strip->MatchShortCutHint(typed, candidates)) {
    if (alive) HideShortCutHints(false);
    return;
  }
  if (!alive) return;
  ForEachShapeButton([&](TControl* Button) {
    const String hint = UpperCase(ShapeButtonHint(Button));
    if (done || hint.empty()) return;
    if (hint == typed) {
      done = true;
      return ClickTypedShapeButton(Button);
    }
    if (StartsWithUpper(hint, typed))
      matched = true;
    else
      Button->Perform(CM_HINTSHOW, 1, 0);
  });
  if (done || !alive) return;
  if (candidates == 0) HideShortCutHints(false);
  if (!matched) MessageBeep(0);
}

// The page whose key tip was typed: key-tip mode ends; an enabled tab is
// selected, its first toolbar takes the focus and shows its tips. Each step
// may free the page or the pager.
void TOxToolBarPager::OpenTypedPage(TOxPage* Page) {
  bool opens = false;
  StepsWhileAlive({this, Page}, {[this, Page, &opens] {
                                   HideShortCutHints(false);
                                   opens = Page->TabEnabled() && Page->TabVisible();
                                 },
                                 [this, Page, &opens] {
                                   if (opens) SelectPage(IndexOfPage(Page));
                                 },
                                 [Page, &opens] {
                                   TOxCustomToolBar* bar = opens ? Page->GetFirstToolBar(true) : nullptr;
                                   if (bar && bar->CanFocus()) bar->SetFocus();
                                 },
                                 [Page, &opens] {
                                   if (opens) Page->ShowShortCutHints();
                                 }});
}

// Its paint and click handlers may free the button or the pager.
void TOxToolBarPager::ClickTypedShapeButton(TControl* Button) {
  const TLiveGuard alive(this);
  StepsWhileAlive(Button, {[Button] { Button->Repaint(); },
                           [Button] {
                             if (Button->Enabled()) Button->Click();
                           }});
  if (alive) HideShortCutHints(false);
}

// ---------------------------------------------------------------------------
// Focus and the parent form

// The notice goes on to the pages first, whose handlers and window
// procedures may free the pager.
void TOxToolBarPager::CMFocusChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMFocusChanged(Message);
  if (!alive) return;
  if (!FocusLiesIn(this)) {
    HideShortCutHints(false);
    if (!alive) return;
    if (TOxPage* page = ActivePage()) page->HideShortCutHints();
    if (!alive) return;
  }
  InvalidateTab(-1);
}

// One hook per pager, on its own form: every message goes on to the
// procedure it replaced first, then the pager looks at it. The pager lets
// go when it goes or moves to another form; other hooks of the form may
// come and go before or after it.
void TOxToolBarPager::HookForm() {
  TCustomForm* form = ParentForm();
  if (Designing() || !form || FFormHook.Hooked()) return;
  FHookedForm = form;
  form->FreeNotification(this);
  FFormHook.Hook(form->WindowProc, this, [this](const TWndMethod& Previous, TMessage& Message) {
    // The form's handling may free the pager.
    const TLiveGuard alive(this);
    Previous(Message);
    if (alive) FormMessage(Message);
  });
}

// A form on its way out takes its procedures with it.
void TOxToolBarPager::UnhookForm() {
  if (FHookedForm) FHookedForm->RemoveFreeNotification(this);
  FFormHook.Unhook(FHookedForm ? &FHookedForm->WindowProc : nullptr);
  FHookedForm = nullptr;
}

void TOxToolBarPager::HookParentForm() {
  if (FFormHook.Hooked() && ParentForm() == FHookedForm) return;
  UnhookForm();
  if (HandleAllocated()) HookForm();
}

void TOxToolBarPager::FormMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
      if (FAutoMDIButtons) Invalidate();
      break;
    case WM_SIZE:
    case WM_LBUTTONDOWN:
    case WM_MOVING: HideShortCutHints(true); break;
    case WM_SYSCOMMAND: {
      const unsigned command = static_cast<unsigned>(Message.WParam) & 0xFFF0;
      if (command == SC_MINIMIZE || command == SC_MAXIMIZE) HideShortCutHints(true);
      break;
    }
    default: break;
  }
}
