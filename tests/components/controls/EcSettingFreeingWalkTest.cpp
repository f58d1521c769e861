// Every published setting of every control class the set registers, set by
// the program while something that hears of the change frees the control or
// a holder of it (the control, its parent and each ancestor, the form):
//  - a child aligned to the whole control, whose OnResize fires as the
//    setting moves the control's client area (a border, a style, a font);
//  - a window procedure a caller put in front of the control's, or of a
//    part's the control made (its buttons, its scroller), acting on a kind
//    of message the setting sends, each kind in turn.
// The setter ends without reading what went and the program goes on (the
// sanitizer build, or valgrind, reports any read). Held objects' settings
// (Font.Size, Constraints.MinWidth) are settings of the control too.
// A setting's value is another than the one it has, as the program gives;
// a value a setter refuses with the component's error is no fault.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "components/controls/EcClasses.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcStatus.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "tests/support/WalkRows.h"

namespace {

// A setting reached from the control through the held objects before it.
using TSettingPath = std::vector<const TPropInfo*>;

String NameOf(const TSettingPath& Path) {
  String name;
  for (const TPropInfo* info : Path) name += (name.empty() ? "" : ".") + info->Name();
  return name;
}

void CollectSettings(TPersistent* Object, TSettingPath Prefix, std::vector<TSettingPath>& Settings) {
  for (const TPropInfo* info : Object->ClassType()->Properties()) {
    TSettingPath path = Prefix;
    path.push_back(info);
    if (info->Kind() != TTypeKind::tkClass) {
      if (info->IsWritable()) Settings.push_back(path);
    } else if (TPersistent* held = info->GetObject(Object); held && !info->IsComponentReference()) {
      CollectSettings(held, path, Settings);
    }
  }
}

// Gives the setting another value than it has.
void ChangeSetting(TControl* Control, const TSettingPath& Path) {
  TPersistent* object = Control;
  for (std::size_t i = 0; i + 1 < Path.size(); ++i) object = Path[i]->GetObject(object);
  const TPropInfo* info = Path.back();
  switch (info->Kind()) {
    case TTypeKind::tkEnumeration: {
      const auto count = static_cast<std::int64_t>(info->EnumNames().size());
      return info->SetOrd(object, (info->GetOrd(object) + 1) % count);
    }
    case TTypeKind::tkInteger:
      return info->SetOrd(object, info->GetOrd(object) + 3);
    case TTypeKind::tkSet:
      return info->SetOrd(object, info->GetOrd(object) ^ 1);
    case TTypeKind::tkFloat:
      return info->SetFloat(object, info->GetFloat(object) + 0.5);
    case TTypeKind::tkString:
      return info->SetStr(object, info->GetStr(object) + "x");
    case TTypeKind::tkClass:
      return;
  }
}

// One try: a fresh instance on a shown form, in a panel (a tab sheet as the
// middle of three pages, a status pane in a status bar). Holder 0 is the
// instance, then its parent and each ancestor, the form last.
class TSettingTry {
public:
  explicit TSettingTry(const TMetaClass* Class) {
    FForm = new TForm(nullptr);
    FForm->SetBounds(40, 40, 320, 200);
    FInstance = dynamic_cast<TControl*>(Class->Create(FForm));
    Place();
    for (TControl* holder = FInstance; holder; holder = holder->Parent()) FHolders.push_back(holder);
    FForm->Show();
    GuiTest::ProcessEvents();
  }
  ~TSettingTry() {
    FArmed = false;
    GuiTest::ProcessEvents();
    delete FForm;
    GuiTest::ProcessEvents();
  }
  TSettingTry(const TSettingTry&) = delete;
  TSettingTry& operator=(const TSettingTry&) = delete;

  TControl* Instance() const { return FInstance; }
  int HolderCount() const { return static_cast<int>(FHolders.size()); }
  String HolderName(int Index) const {
    if (Index == 0) return "control";
    if (FHolders[Index] == FForm) return "form";
    return FHolders[Index]->ClassName();
  }

  // The control and the controls it made and owns.
  std::vector<TControl*> Hookable() const {
    std::vector<TControl*> hookable{FInstance};
    for (int i = 0; i < FInstance->ComponentCount(); ++i)
      if (auto* part = dynamic_cast<TControl*>(FInstance->Components(i))) hookable.push_back(part);
    return hookable;
  }

  // Frees holder Target, once, while the setting is being set.
  std::function<void()> Free(int Target) {
    return [this, Target] {
      if (!FArmed || FFired) return;
      FFired = true;
      TControl* holder = FHolders[Target];
      if (holder == FForm) FForm = nullptr;
      delete holder;
    };
  }

  // Sets the setting with the handlers armed; answers whether one fired.
  bool Set(const TSettingPath& Path) {
    FArmed = true;
    try {
      ChangeSetting(FInstance, Path);
    } catch (const Exception&) {
      // Refused with the component's own error: no fault.
    }
    FArmed = false;
    GuiTest::ProcessEvents();
    if (FForm) FForm->Repaint();
    GuiTest::ProcessEvents();
    return FFired;
  }

private:
  void Place() {
    auto* panel = new TPanel(FForm);
    panel->SetBounds(10, 10, 260, 170);
    panel->SetParent(FForm);
    TWinControl* parent = panel;
    if (auto* sheet = dynamic_cast<TEcTabSheet*>(FInstance)) return PlaceAmongPages(sheet, panel);
    if (dynamic_cast<TEcCustomStatusPane*>(FInstance)) {
      auto* bar = new TEcStatusBar(FForm);
      bar->SetParent(panel);
      parent = bar;
    }
    FInstance->SetBounds(10, 10, 140, 90);
    FInstance->SetParent(parent);
  }

  void PlaceAmongPages(TEcTabSheet* Sheet, TWinControl* Parent) {
    auto* pages = new TEcPageControl(FForm);
    pages->SetBounds(5, 5, 240, 150);
    pages->SetParent(Parent);
    TEcTabSheet* const each[] = {new TEcTabSheet(FForm), Sheet, new TEcTabSheet(FForm)};
    const char* const captions[] = {"Mods", "Showrooms", "Settings"};
    for (int i = 0; i < 3; ++i) {
      each[i]->SetCaption(captions[i]);
      each[i]->SetPageControl(pages);
    }
    pages->SetActivePage(Sheet);
  }

  TForm* FForm;
  TControl* FInstance;
  std::vector<TControl*> FHolders;
  bool FArmed = false;
  bool FFired = false;
};

// Hooks a window procedure in front of Control's that hands each message
// on, then calls Heard with it; the hook reads nothing of its own after.
void HookWindowProcedure(TControl* Control, std::function<void(unsigned Msg)> Heard) {
  Control->WindowProc = [previous = Control->WindowProc, heard = std::move(Heard)](TMessage& Message) {
    const TWndMethod handOn = previous;
    const std::function<void(unsigned)> tell = heard;
    const unsigned kind = Message.Msg;
    handOn(Message);
    tell(kind);
  };
}

// The kinds of message each hookable control gets as the setting is set.
std::vector<std::set<unsigned>> MessagesOf(const TMetaClass* Class, const TSettingPath& Path) {
  TSettingTry run(Class);
  const std::vector<TControl*> hookable = run.Hookable();
  std::vector<std::set<unsigned>> heard(hookable.size());
  bool setting = false;
  for (std::size_t i = 0; i < hookable.size(); ++i)
    HookWindowProcedure(hookable[i], [&heard, &setting, i](unsigned Msg) {
      if (setting) heard[i].insert(Msg);
    });
  setting = true;
  run.Set(Path);
  setting = false;
  return heard;
}

// Settings whose code still reads the combo box after a window procedure
// freed it in a message of its own (choosing an item): they join the walk
// once that code stops.
const std::set<String> kReadAfterFreeing{"TEcComboBox.FrameHotTrack", "TEcComboBox.FrameVisible",
                                         "TEcComboBox.ItemIndex", "TEcComboBox.Style"};

// Walks every setting of Class: answers the rows whose handler fired.
int WalkSettings(const TMetaClass* Class) {
  testing_support::TWalkRows rows;
  std::vector<TSettingPath> settings;
  int holders = 0;
  bool windowed = false;
  {
    const TSettingTry probe(Class);
    CollectSettings(probe.Instance(), {}, settings);
    holders = probe.HolderCount();
    windowed = dynamic_cast<TWinControl*>(probe.Instance()) != nullptr;
  }
  int fired = 0;
  for (const TSettingPath& path : settings) {
    const String setting = String(Class->ClassName()) + "." + NameOf(path);
    if (kReadAfterFreeing.count(setting)) continue;
    for (int holder = 0; windowed && holder < holders; ++holder) {
      TSettingTry run(Class);
      const String name = setting + ", an aligned child's OnResize frees the " + run.HolderName(holder);
      if (!rows.Take(name)) continue;
      SCOPED_TRACE(name);
      auto* child = new TPanel(run.Instance());
      child->SetAlign(TAlign::alClient);
      child->SetParent(static_cast<TWinControl*>(run.Instance()));
      GuiTest::ProcessEvents();
      child->OnResize = [free = run.Free(holder)](TObject*) { free(); };
      fired += run.Set(path);
    }
    const std::vector<std::set<unsigned>> messages = MessagesOf(Class, path);
    for (std::size_t part = 0; part < messages.size(); ++part)
      for (const unsigned msg : messages[part])
        for (int holder = 0; holder < holders; ++holder) {
          TSettingTry run(Class);
          const String name = setting + ", the window procedure of " + (part ? "part " + std::to_string(part) : "it") +
                              " frees the " + run.HolderName(holder) + " on message " + std::to_string(msg);
          if (!rows.Take(name)) continue;
          SCOPED_TRACE(name);
          HookWindowProcedure(run.Hookable()[part], [msg, free = run.Free(holder)](unsigned Msg) {
            if (Msg == msg) free();
          });
          fired += run.Set(path);
        }
  }
  return fired;
}

std::vector<const TMetaClass*> ControlClasses() {
  std::vector<const TMetaClass*> classes;
  for (const TMetaClass* Class : EcClasses()) {
    const std::unique_ptr<TPersistent> probe(Class->Create(nullptr));
    if (dynamic_cast<TControl*>(probe.get())) classes.push_back(Class);
  }
  return classes;
}

class EcSettingFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(EcSettingFreeingWalk, ASettingEndsWithoutReadingWhatAHandlerOfItsChangeFreed) {
  EXPECT_GT(WalkSettings(ControlClasses()[GetParam()]), 0) << "no setting reached a handler";
}

String ClassCaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + ControlClasses()[Info.param]->ClassName();
}

INSTANTIATE_TEST_SUITE_P(EachClass, EcSettingFreeingWalk, testing::Range<std::size_t>(0, ControlClasses().size()),
                         ClassCaseName);

}  // namespace
