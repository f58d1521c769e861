#pragma once
// A form with a pager along its top and pages made on demand.

#include <gtest/gtest.h>

#include <memory>

#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"

// A loaded toolbar of Owner, of fixed width, on Page.
inline TOxToolBar* FixedWidthToolBar(TComponent* Owner, TOxPage* Page, const String& Name, int Width, int Left = 0) {
  auto* bar = new TOxToolBar(Owner);
  bar->SetName(Name);
  bar->BeginLoading();
  bar->SetParent(Page);
  bar->EndLoading();
  bar->SetAutoSize(false);
  bar->Constraints()->SetMinWidth(0);
  bar->Constraints()->SetMaxWidth(0);
  bar->SetBounds(Left, 0, Width, 60);
  Page->ArrangeToolBars();
  return bar;
}

// A pager whose design state a test can switch.
class TDesignedPager : public TOxToolBarPager {
public:
  using TOxToolBarPager::TOxToolBarPager;
  using TComponent::SetDesigning;
};

struct PagerFixture : testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TDesignedPager* Pager = nullptr;

  PagerFixture() {
    Form->SetBounds(100, 100, 700, 300);
    Form->SetClientWidth(700);
    Pager = new TDesignedPager(Form.get());
    Pager->SetParent(Form.get());
  }

  // A page joined to the pager.
  TOxPage* AddPage(const String& Caption) {
    auto* page = new TOxPage(Form.get());
    page->SetCaption(Caption);
    page->SetPager(Pager);
    return page;
  }

  // Pages made as a form resource makes them: the pager arranges its tabs
  // once they are all there.
  void LoadPages(std::initializer_list<String> Captions) {
    Pager->BeginLoading();
    for (const String& caption : Captions) AddPage(caption);
    Pager->EndLoading();
  }

  TPoint TabCentre(int Index) const {
    const TRect r = Pager->GetTabRect(Index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};
