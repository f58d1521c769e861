#pragma once
// The framework control properties the set's controls publish, each set on a
// control, written as a form resource and read into a fresh control: a table
// shared by the controls that publish them.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/controls/ActnList.h"
#include "framework/controls/Menus.h"
#include "support/StreamedText.h"

namespace la_testing {

struct TControlPropertyCase {
  const char* Name;
  const char* Line;  // the line the text form holds for it
  std::function<void(TControl*)> Set;
  std::function<bool(const TControl*)> ReadBack;
};

// The components a control refers to by name: the stream's root owns them.
inline void AddReferencedComponents(TControl* Root) {
  (new TAction(Root))->SetName("CloseAction");
  (new TPopupMenu(Root))->SetName("Menu");
}

inline const std::vector<TControlPropertyCase>& ControlPropertyCases() {
  static const std::vector<TControlPropertyCase> cases{
      {"Action", "Action = CloseAction",
       [](TControl* C) { C->SetAction(static_cast<TBasicAction*>(C->FindComponent("CloseAction"))); },
       [](const TControl* C) { return C->Action() && C->Action() == C->FindComponent("CloseAction"); }},
      {"DragCursor", "DragCursor = -7", [](TControl* C) { C->SetDragCursor(-7); },
       [](const TControl* C) { return C->DragCursor() == -7; }},
      {"DragKind", "DragKind = dkDock", [](TControl* C) { C->SetDragKind(TDragKind::dkDock); },
       [](const TControl* C) { return C->DragKind() == TDragKind::dkDock; }},
      {"DragMode", "DragMode = dmAutomatic", [](TControl* C) { C->SetDragMode(TDragMode::dmAutomatic); },
       [](const TControl* C) { return C->DragMode() == TDragMode::dmAutomatic; }},
      {"Constraints", "Constraints.MaxHeight = 90",
       [](TControl* C) {
         C->Constraints()->SetMaxHeight(90);
         C->Constraints()->SetMinWidth(30);
       },
       [](const TControl* C) { return C->Constraints()->MaxHeight() == 90 && C->Constraints()->MinWidth() == 30; }},
      {"PopupMenu", "PopupMenu = Menu",
       [](TControl* C) { C->SetPopupMenu(static_cast<TPopupMenu*>(C->FindComponent("Menu"))); },
       [](const TControl* C) { return C->PopupMenu() && C->PopupMenu() == C->FindComponent("Menu"); }},
  };
  return cases;
}

// Each named property of T set alone, written and read back.
template <class T>
void ExpectControlPropertiesReadBack(std::initializer_list<const char*> Names) {
  for (const char* name : Names) {
    SCOPED_TRACE(name);
    const TControlPropertyCase* found = nullptr;
    for (const TControlPropertyCase& c : ControlPropertyCases())
      if (String(c.Name) == name) found = &c;
    ASSERT_NE(found, nullptr);
    T control(nullptr);
    control.SetName("Subject");
    AddReferencedComponents(&control);
    found->Set(&control);
    const String bytes = testing_support::WrittenBytes(&control);
    const String text = testing_support::BytesAsText(bytes);
    EXPECT_NE(text.find(String("  ") + found->Line + "\r\n"), String::npos) << text;
    T copy(nullptr);
    AddReferencedComponents(&copy);
    testing_support::ReadInto(bytes, &copy);
    EXPECT_TRUE(found->ReadBack(&copy));
  }
}

}  // namespace la_testing
