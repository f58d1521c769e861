#pragma once
// The page control: the tab strip with a page (tab sheet) behind each tab.
// Exactly the active page is visible; the control keeps the pages in their
// tab order, rebuilds the strip's tabs from them whenever a page changes,
// moves the focus with the page, takes docked forms and controls as new
// pages, and can free the windows of hidden pages.

#include <vector>

#include "components/controls/EcTabCtrl.h"
#include "framework/controls/Docking.h"

class TEcPageControl;

class TEcTabSheet : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcTabSheet(TComponent* AOwner);
  ~TEcTabSheet() override;

  TEcPageControl* PageControl() const { return FPageControl; }
  virtual void SetPageControl(TEcPageControl* Value);
  TColor Color() const { return TCustomControl::Color(); }
  virtual void SetColor(TColor Value);
  int DisabledIndex() const { return FDisabledIndex; }
  virtual void SetDisabledIndex(int Value) { Changes(FDisabledIndex, Value); }
  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int Value) { Changes(FImageIndex, Value); }
  virtual int PageIndex() const;
  // Raises Exception when outside 0 .. page count - 1.
  virtual void SetPageIndex(int Value);
  bool TabEnabled() const { return FTabEnabled; }
  virtual void SetTabEnabled(bool Value) { Changes(FTabEnabled, Value); }
  bool TabVisible() const { return FTabVisible; }
  virtual void SetTabVisible(bool Value) { Changes(FTabVisible, Value); }
  // The tab's position among the visible tabs, -1 when hidden.
  virtual int TabIndex() const;
  bool Visible() const { return TCustomControl::Visible(); }
  // Pages are shown and hidden by their page control only.
  [[noreturn]] void SetVisible(bool Value);
  void SetVisibleInternal(bool Value) { TCustomControl::SetVisible(Value); }

  TEcPaintBackgroundEvent OnPaintBackground;

protected:
  void Changed();
  void AssignTo(TPersistent* Dest) const override;
  void ReadState(TReader* Reader) override;
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void CMTextChanged(TMessage& Message) override;

private:
  friend class TEcPageControl;
  template <typename T>
  void Changes(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) Changed();
  }
  // The page control listing this page: it reads null once the control
  // goes, and the control forgets the page when the page goes.
  TWeakRef<TEcPageControl> FPageControl;
  int FDisabledIndex = -1;
  int FImageIndex = -1;
  bool FTabEnabled = true;
  bool FTabVisible = true;
};

class TEcPageControl : public TEcCustomTabControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcPageControl(TComponent* AOwner);
  ~TEcPageControl() override;

  // The pages listed, in tab order, leaving out any that is going.
  std::vector<TEcTabSheet*> Pages() const;
  TEcTabSheet* GetPage(int Index) const { return Pages().at(static_cast<size_t>(Index)); }
  int GetPageCount() const { return static_cast<int>(Pages().size()); }
  TEcTabSheet* ActivePage() const { return FActivePage; }
  virtual void SetActivePage(TEcTabSheet* Page);
  int GetActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int Index);
  TEcTabSheet* ActivePageDefault() const { return FActivePageDefault; }
  void SetActivePageDefault(TEcTabSheet* Value);
  bool DblClickUndocks() const { return FDblClickUndocks; }
  void SetDblClickUndocks(bool Value) { FDblClickUndocks = Value; }
  bool SaveResources() const { return FSaveResources; }
  virtual void SetSaveResources(bool Value);

  // Raises Exception for no page, or one that belongs to a page control
  // already (it joins through SetPageControl, which leaves the old first).
  void InsertPage(TEcTabSheet* Page);
  void RemovePage(TEcTabSheet* Page);
  TEcTabSheet* PageForTabIndex(int Index) const;
  // Moves Page to position Index of the page list; raises Exception for a
  // page not in the list or an index outside 0 .. page count - 1.
  void MovePage(TEcTabSheet* Page, int Index);
  // Raises the PageIndex error for an index outside 0 .. page count - 1.
  void CheckPageIndex(int Index) const;
  // The next (or previous) page with a visible tab becomes active.
  void SelectNextPage(bool GoForward);

  void RequestLayout() override;
  void SetUseColoredTabs(bool Value) override;
  void ShowControl(TControl* AControl) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
  void DoChanging(int NewIndex, bool& AllowChange) override;
  // The active page's: the change switched to the page approved.
  int ApprovedTabIndex(int Index) const override;
  // By the page shown: its tab's number moves as other pages come and go.
  bool TakeSelectionChange(int OldIndex) override;
  void DoChange() override;
  void DoPageChange() override;
  void DoPaintCardBackground(TCanvas* ACanvas, int Row, const TRect& R, bool& Handled) override;
  void CloseActiveTab() override;
  void MoveActiveTab(int NewIndex) override;
  void HideAllTabs() override;
  void ShowAllTabs() override;
  void CreateParams(TCreateParams& Params) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void DoAddDockClient(TControl* Client, const TRect& ARect) override;
  void DoRemoveDockClient(TControl* Client) override;
  void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) override;
  void CMDockClient(TMessage& Message) override;
  void CMUnDockClient(TMessage& Message) override;
  void CMDockNotification(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message) override;
  void WMLButtonDblClk(TMessage& Message) override;

private:
  // Takes the page out of the list; false when it was not listed.
  bool Unlist(const TComponent* Page);
  bool ChangeActivePage(TEcTabSheet* Page);
  void SetAllTabsVisible(bool Value);
  // The control docked in the page under a client point, else null.
  TControl* DockClientAt(int X, int Y);

  // The pages, each of which names this control until it is removed. A page
  // freed any way reads gone here as soon as it starts to go, and its free
  // notice takes it out of the list.
  std::vector<TWeakRef<TEcTabSheet>> FPages;
  TWeakRef<TEcTabSheet> FActivePage;
  // The page the change handlers last heard of.
  TWeakRef<TEcTabSheet> FReportedPage;
  TWeakRef<TEcTabSheet> FActivePageDefault;
  bool FDblClickUndocks = true;
  bool FSaveResources = false;
  bool FInternalUpdate = false;
  TWeakRef<TEcTabSheet> FUndockingPage;
  TWeakRef<TEcTabSheet> FNewDockSheet;
};
