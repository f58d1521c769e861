/*
 * Runs each writable setting of a control class past handlers that free the control or one of its
 * holders while the setter runs. A probe instance yields the setting paths, found by descending
 * into held persistent objects, and the holder names. A separate dry run per setting records which
 * message kinds the control and its owned controls receive from the setter. Each row then makes a
 * fresh TSettingTry, attaches one freeing handler, either an aligned child's OnResize or a
 * window-procedure hook on one message kind, and sets the value. The result counts the rows whose
 * handler fired.
 */
#include "support/SettingFreeingWalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/SysUtils.h"
#include "support/FreeingStage.h"
#include "support/WalkRows.h"

namespace testing_support {

namespace {

// A setting reached from the control through the held objects before it.
using TSettingPath = std::vector<const TPropInfo*>;

String NameOf(const TSettingPath& Path) {
  String name;
  // Joins names with dots and no leading dot, so a path through Font to Size gives "Font.Size".
  for (const TPropInfo* info : Path) name += (name.empty() ? "" : ".") + info->Name();
  return name;
}

void CollectSettings(TPersistent* Object, TSettingPath Prefix, std::vector<TSettingPath>& Settings) {
  for (const TPropInfo* info : Object->ClassType()->Properties()) {
    TSettingPath path = Prefix;
    path.push_back(info);
    // Only writable non-class properties become settings. A class property is descended into only
    // when it holds an object that is not a component reference, so a linked component's settings
    // are not walked as the control's own.
    if (info->Kind() != TTypeKind::tkClass) {
      if (info->IsWritable()) Settings.push_back(path);
    } else if (TPersistent* held = info->GetObject(Object); held && !info->IsComponentReference()) {
      CollectSettings(held, path, Settings);
    }
  }
}

// Sets the setting to another value than it has: Arm runs once the
// current value is read (a getter may send messages too), just before the
// setter.
void ChangeSetting(TControl* Control, const TSettingPath& Path, const std::function<void()>& Arm) {
  TPersistent* object = Control;
  // Every entry but the last is a class property, so this follows the held objects from the
  // control down to the one that has the setting.
  for (std::size_t i = 0; i + 1 < Path.size(); ++i) object = Path[i]->GetObject(object);
  const TPropInfo* info = Path.back();
  switch (info->Kind()) {
    case TTypeKind::tkFloat: {
      // Arm runs after the getter, so messages the read sends neither count as the setter's nor
      // fire a handler; 12.0 becomes 12.5.
      const double value = info->GetFloat(object) + 0.5;
      Arm();
      return info->SetFloat(object, value);
    }
    case TTypeKind::tkString: {
      const String value = info->GetStr(object) + "x";
      Arm();
      return info->SetStr(object, value);
    }
    case TTypeKind::tkClass:
      return;
    default: {
      const std::int64_t ordinal = info->GetOrd(object);
      const auto count = static_cast<std::int64_t>(info->EnumNames().size());
      // An enumeration steps to the next name and wraps, so ordinal 2 of 3 names gives 0. A set
      // toggles its lowest bit, so 0 gives 1. Any other ordinal kind adds 3, so 10 gives 13.
      const std::int64_t value = info->Kind() == TTypeKind::tkEnumeration ? (ordinal + 1) % count
                                 : info->Kind() == TTypeKind::tkSet       ? ordinal ^ 1
                                                                          : ordinal + 3;
      Arm();
      return info->SetOrd(object, value);
    }
  }
}

// One try: a fresh instance on a shown form (FreeingStage.h), in a panel (or
// placed by the set's Place); its handlers are armed only while the setter
// runs.
class TSettingTry : public TFreeingStage {
public:
  TSettingTry(const TMetaClass* Class, const TPlaceSetting& Place)
      : TFreeingStage(OwnForm(Class), [Class, &Place](TCustomForm* Form) {
          auto* instance = dynamic_cast<TControl*>(Class->Create(Form));
          PlaceInstance(instance, Form, Place);
          return instance;
        }) {
    Show();
  }

  std::vector<String> HolderNames() const {
    std::vector<String> names{"control"};
    // Holder 0 is the control; later holders are named "form" or by class name, for example
    // "control", "TPanel", "form".
    for (int i = 1; i < HolderCount(); ++i) names.push_back(IsForm(i) ? String("form") : String(Holder(i)->ClassName()));
    return names;
  }

  // The control and the controls it made and owns.
  std::vector<TControl*> Hookable() const {
    // Only direct components that are controls are hooked, with the instance at index 0.
    std::vector<TControl*> hookable{Instance()};
    for (int i = 0; i < Instance()->ComponentCount(); ++i)
      if (auto* part = dynamic_cast<TControl*>(Instance()->Components(i))) hookable.push_back(part);
    return hookable;
  }

  // Sets the setting with the handlers armed; answers whether one fired.
  bool Set(const TSettingPath& Path) {
    try {
      // The component's own refusal is caught so the row goes on. Arm(false) runs either way, and
      // the event passes and repaint then let deferred work run before Fired is read.
      ChangeSetting(Instance(), Path, [this] { Arm(true); });
    } catch (const Exception&) {
      // Refused with the component's own error: no fault.
    }
    Arm(false);
    GuiTest::ProcessEvents();
    if (Form()) Form()->Repaint();
    GuiTest::ProcessEvents();
    return Fired();
  }

private:
  static TCustomForm* OwnForm(const TMetaClass* Class) {
    if (!Class->InheritsFrom(TCustomForm::StaticClass())) return nullptr;
    return dynamic_cast<TCustomForm*>(Class->Create(nullptr));
  }

  static void PlaceInstance(TControl* Instance, TCustomForm* Form, const TPlaceSetting& Place) {
    auto* panel = new TPanel(Form);
    panel->SetBounds(10, 10, 260, 170);
    panel->SetParent(Form);
    // When Place answers true, the instance stays where Place put it; otherwise it becomes a 140 x
    // 90 child of the 260 x 170 panel.
    if (Place && Place(Instance, panel, Form)) return;
    Instance->SetBounds(10, 10, 140, 90);
    Instance->SetParent(panel);
  }
};

// Hooks a window procedure in front of Control's that hands each message
// on, then calls Heard with it; the hook reads nothing of its own after.
void HookWindowProcedure(TControl* Control, std::function<void(unsigned Msg)> Heard) {
  // The closure lives in the control's WindowProc, which handOn may free along with the control,
  // so everything used after handOn is first copied to a local.
  Control->WindowProc = [previous = Control->WindowProc, heard = std::move(Heard)](TMessage& Message) {
    const TWndMethod handOn = previous;
    const std::function<void(unsigned)> tell = heard;
    const unsigned kind = Message.Msg;
    handOn(Message);
    tell(kind);
  };
}

// The kinds of message each hookable control gets as the setting is set.
std::vector<std::set<unsigned>> MessagesOf(const TMetaClass* Class, const TPlaceSetting& Place,
                                           const TSettingPath& Path) {
  TSettingTry run(Class, Place);
  const std::vector<TControl*> hookable = run.Hookable();
  std::vector<std::set<unsigned>> heard(hookable.size());
  // Nothing is freed in this dry run, and a message is kept only while armed, so heard[i] lists
  // only the kinds that control i received from the setter.
  for (std::size_t i = 0; i < hookable.size(); ++i)
    HookWindowProcedure(hookable[i], [&heard, &run, i](unsigned Msg) {
      if (run.Armed()) heard[i].insert(Msg);
    });
  run.Set(Path);
  return heard;
}

}  // namespace

std::vector<const TMetaClass*> ControlClassesAmong(const std::vector<const TMetaClass*>& Classes) {
  std::vector<const TMetaClass*> classes;
  for (const TMetaClass* Class : Classes) {
    const std::unique_ptr<TPersistent> probe(Class->Create(nullptr));
    if (dynamic_cast<TControl*>(probe.get())) classes.push_back(Class);
  }
  return classes;
}

int WalkFreeingSettings(const TMetaClass* Class, const std::set<String>& Skipped, const TPlaceSetting& Place) {
  TWalkRows rows;
  std::vector<TSettingPath> settings;
  std::vector<String> holders;
  bool windowed = false;
  {
    // The probe is freed when this block ends, before any row runs; each later try resolves the
    // paths again from its own instance.
    const TSettingTry probe(Class, Place);
    CollectSettings(probe.Instance(), {}, settings);
    holders = probe.HolderNames();
    windowed = dynamic_cast<TWinControl*>(probe.Instance()) != nullptr;
  }
  const int holderCount = static_cast<int>(holders.size());
  int fired = 0;
  for (const TSettingPath& path : settings) {
    const String setting = String(Class->ClassName()) + "." + NameOf(path);
    if (Skipped.count(setting)) continue;
    // The aligned child needs a windowed parent, so a non-windowed class gets only the
    // window-procedure rows.
    for (int holder = 0; windowed && holder < holderCount; ++holder) {
      const String name = setting + ", an aligned child's OnResize frees the " + holders[holder];
      if (!rows.Take(name)) continue;
      SCOPED_TRACE(name);
      TSettingTry run(Class, Place);
      auto* child = new TPanel(run.Instance());
      child->SetAlign(TAlign::alClient);
      child->SetParent(static_cast<TWinControl*>(run.Instance()));
      // Pending events run before OnResize is set, so the child's first alignment resize happens
      // without the freeing handler.
      GuiTest::ProcessEvents();
      child->OnResize = [free = run.Free(holder)](TObject*) { free(); };
      fired += run.Set(path);
    }
    const std::vector<std::set<unsigned>> messages = MessagesOf(Class, Place, path);
    // Part indexes come from the dry run's Hookable list and are used on each fresh try's list, so
    // they match only while every instance makes its owned controls in the same order.
    for (std::size_t part = 0; part < messages.size(); ++part)
      for (const unsigned msg : messages[part])
        for (int holder = 0; holder < holderCount; ++holder) {
          const String name = setting + ", the window procedure of " + (part ? "part " + std::to_string(part) : "it") +
                              " frees the " + holders[holder] + " on message " + std::to_string(msg);
          if (!rows.Take(name)) continue;
          SCOPED_TRACE(name);
          TSettingTry run(Class, Place);
          HookWindowProcedure(run.Hookable()[part], [msg, free = run.Free(holder)](unsigned Msg) {
            if (Msg == msg) free();
          });
          fired += run.Set(path);
        }
  }
  return fired;
}

}  // namespace testing_support
