#pragma once
// A form with a toolbar and its customizer, for the customizer's tests and
// its dialogs'.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/Forms.h"
#include "framework/core/IniFiles.h"

// A form with a toolbar holding the designed items Open, Sep1 and Save, and a
// customizer keeping its layouts in a file of a private folder.
struct CustomizerFixture : testing::Test {
  testing_support::TempDir dir;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());
  TOxToolBarCustomizer* customizer = new TOxToolBarCustomizer(form.get());
  TOxToolBarButton* open = AddButton("Open");
  TOxToolBarSeparator* separator = AddSeparator("Sep1");
  TOxToolBarButton* save = AddButton("Save");

  CustomizerFixture() {
    form->SetBounds(100, 100, 500, 120);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    toolBar->SetBounds(0, 0, 400, 26);
    toolBar->SetCaption("File");
    customizer->SetName("Custom");
    customizer->SetFileName(dir.File("layout.ini"));
    customizer->SetOxToolBar(toolBar);
  }

  TOxToolBarButton* AddButton(const String& Name) {
    auto* button = new TOxToolBarButton(form.get());
    button->SetName(Name);
    button->SetCaption(Name);
    static_cast<TControl*>(button)->SetParent(toolBar);
    return button;
  }
  TOxToolBarSeparator* AddSeparator(const String& Name) {
    auto* item = new TOxToolBarSeparator(form.get());
    item->SetName(Name);
    static_cast<TControl*>(item)->SetParent(toolBar);
    return item;
  }

  // The toolbar's items by name, in layout order.
  std::vector<String> ItemNames() const {
    std::vector<String> names;
    for (int i = 0; i < toolBar->GetItemCount(); ++i) names.push_back(toolBar->GetItem(i)->Name());
    return names;
  }
  // Replaces the customized section; the rest of the file stays.
  void WriteCustomized(const std::string& Keys) {
    File().EraseSection("Custom");
    dir.Write("layout.ini", dir.Read("layout.ini") + "\r\n[Custom]\r\n" + Keys);
  }
  TIniFile File() const { return TIniFile(dir.File("layout.ini")); }
};

using Names = std::vector<String>;
