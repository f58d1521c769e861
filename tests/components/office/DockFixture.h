#pragma once
// A form with a dock panel along its top (or another edge) and toolbars
// whose length limits the test sets itself.

#include <memory>

#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"

// Gives a control a parent, whichever class it is (the toolbar's own
// SetParent is not public).
inline void PutInto(TControl* Control, TWinControl* Parent) { Control->SetParent(Parent); }

// A panel whose design state a test can switch.
class TDesignedDockPanel : public TOxDockPanel {
public:
  using TOxDockPanel::TOxDockPanel;
  using TComponent::SetDesigning;
};

struct DockFixture : testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TDesignedDockPanel* Panel = nullptr;

  explicit DockFixture(TDockAlign Align = TDockAlign::daTop) {
    Form->SetBounds(100, 100, 760, 400);
    Form->SetClientWidth(699);
    Form->SetClientHeight(400);
    Panel = new TDesignedDockPanel(Form.get());
    Panel->SetName("Dock");
    Panel->SetAlign(Align);
    Panel->SetParent(Form.get());
  }

  // A toolbar of fixed height whose width may vary from MinWidth to MaxWidth.
  TOxToolBar* Bar(const String& Name, int Width, int MinWidth, int MaxWidth, int Height = 26) {
    auto* bar = new TOxToolBar(Form.get());
    bar->SetName(Name);
    bar->SetAutoSize(false);
    bar->SetBounds(0, 0, Width, Height);
    bar->Constraints()->SetMinWidth(MinWidth);
    bar->Constraints()->SetMaxWidth(MaxWidth);
    PutInto(bar, Panel);
    return bar;
  }
  TRowCollection* Rows() const { return Panel->Rows(); }
  TRect RowRect(int Index) const { return Rows()->GetRow(Index)->GetRowRect(); }

  // Toolbars One and Two in the first row, Other in the second, on a panel
  // loaded with its height locked.
  struct TLockedBars {
    TOxToolBar* One;
    TOxToolBar* Two;
    TOxToolBar* Other;
  };
  TLockedBars LockedTwoRows() {
    TOxToolBar* one = Bar("One", 100, 60, 100);
    TOxToolBar* two = Bar("Two", 100, 60, 100);
    Rows()->MoveToolBarToRow(two, 0);
    TOxToolBar* other = Bar("Other", 100, 60, 100);
    Panel->SetLockHeight(true);
    Panel->BeginLoading();
    Panel->EndLoading();
    return {one, two, other};
  }
};
