#pragma once
// The check group: a group box showing one check box per line of its Items,
// laid out in up to 16 columns (each column filled top to bottom before the
// next), reporting every change of an item as one event with the item's
// index and new state. The items' states stream with the form as
// "CheckStates".

#include <memory>
#include <vector>

#include "components/controls/EcIntLst.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcRadChk.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Strings.h"
#include "framework/core/WeakList.h"

class TEcCustomCheckGroup;

using TEcCheckGroupChangeEvent = std::function<void(TObject* Sender, int Index, TCheckBoxState NewState)>;

// One item of a check group, created, placed and styled by the group.
class TEcGroupCheck : public TEcCheckBox {
public:
  explicit TEcGroupCheck(TEcCustomCheckGroup* AGroup);
  ~TEcGroupCheck() override;

protected:
  // Only while the group allows changes; an error goes to the application's
  // handler instead of out of the mouse message.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyPress(char32_t& Key) override;
  void KeyDown(int& Key, TShiftState Shift) override;

private:
  TWeakRef<TEcCustomCheckGroup> FGroup;  // the group that made this item and frees it
  bool FInMouseUp = false;
};

class TEcCustomCheckGroup : public TEcCustomGroupBox {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomCheckGroup(TComponent* AOwner);
  ~TEcCustomCheckGroup() override;

  // The item control at an index; raises EListError outside the items.
  virtual TEcGroupCheck* GetItemCheck(int Index) const;
  int ItemCount() const { return static_cast<int>(FChecks.Count()); }
  virtual bool GetItemChecked(int Index) const { return GetItemCheck(Index)->Checked(); }
  virtual void SetItemChecked(int Index, bool Value) { GetItemCheck(Index)->SetChecked(Value); }
  virtual bool GetItemEnabled(int Index) const { return GetItemCheck(Index)->Enabled(); }
  virtual void SetItemEnabled(int Index, bool Value) { GetItemCheck(Index)->SetEnabled(Value); }
  virtual TCheckBoxState GetItemState(int Index) const { return GetItemCheck(Index)->State(); }
  virtual void SetItemState(int Index, TCheckBoxState Value) { GetItemCheck(Index)->SetState(Value); }
  // Whether the user may change the items now.
  virtual bool CanModify() { return true; }

  bool AllowGrayed() const { return FAllowGrayed; }
  virtual void SetAllowGrayed(bool Value) { Rearranges(FAllowGrayed, Value); }
  int Columns() const { return FColumns; }
  // Clamped to 1..16.
  virtual void SetColumns(int Value);
  TBitmap* CustomGlyphs() const { return FCustomGlyphs.Get(); }
  virtual void SetCustomGlyphs(const TBitmap* Value) { FCustomGlyphs->Assign(Value); }
  TFont* ItemFont() const { return FItemFont.Get(); }
  virtual void SetItemFont(const TFont* Value);
  TColor ItemFrameColor() const { return FItemFrameColor; }
  virtual void SetItemFrameColor(TColor Value) { Rearranges(FItemFrameColor, Value); }
  int ItemHeight() const { return FItemHeight; }
  virtual void SetItemHeight(int Value) { Rearranges(FItemHeight, Value); }
  TColor ItemHighlightColor() const { return FItemHighlightColor; }
  virtual void SetItemHighlightColor(TColor Value) { Rearranges(FItemHighlightColor, Value); }
  bool ItemHotTrack() const { return FItemHotTrack; }
  virtual void SetItemHotTrack(bool Value) { Rearranges(FItemHotTrack, Value); }
  TColor ItemHotTrackColor() const { return FItemHotTrackColor; }
  virtual void SetItemHotTrackColor(TColor Value) { Rearranges(FItemHotTrackColor, Value); }
  TEcHotTrackColorType ItemHotTrackColorType() const { return FItemHotTrackColorType; }
  virtual void SetItemHotTrackColorType(TEcHotTrackColorType Value) { Rearranges(FItemHotTrackColorType, Value); }
  TStrings* Items() const { return FItems.Get(); }
  virtual void SetItems(const TStrings* Value) { FItems->Assign(Value); }
  bool LightTextStyle() const { return FLightTextStyle; }
  virtual void SetLightTextStyle(bool Value) { Rearranges(FLightTextStyle, Value); }
  bool SpaceEvenly() const { return FSpaceEvenly; }
  virtual void SetSpaceEvenly(bool Value) { Rearranges(FSpaceEvenly, Value); }
  int StartXPos() const { return FStartXPos; }
  void SetStartXPos(int Value) { SetStartPos(1, Value); }
  int StartYPos() const { return FStartYPos; }
  void SetStartYPos(int Value) { SetStartPos(2, Value); }
  // Which 1 is the x position, any other the y position.
  virtual void SetStartPos(int Which, int Value) { Rearranges(Which == 1 ? FStartXPos : FStartYPos, Value); }
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
  TColor TextHighlightColor() const { return FTextHighlightColor; }
  virtual void SetTextHighlightColor(TColor Value) { Rearranges(FTextHighlightColor, Value); }
  TColor TextShadowColor() const { return FTextShadowColor; }
  virtual void SetTextShadowColor(TColor Value) { Rearranges(FTextShadowColor, Value); }
  int TextShadowDepth() const { return FTextShadowDepth; }
  virtual void SetTextShadowDepth(int Value) { Rearranges(FTextShadowDepth, Value); }
  TTextStyle TextStyle() const { return FTextStyle; }
  virtual void SetTextStyle(TTextStyle Value) { Rearranges(FTextStyle, Value); }
  TColor TransparentColor() const { return FTransparentColor; }
  virtual void SetTransparentColor(TColor Value) { Rearranges(FTransparentColor, Value); }
  bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
  virtual void SetUseCustomGlyphs(bool Value);
  int VerticalSpacing() const { return FVerticalSpacing; }
  virtual void SetVerticalSpacing(int Value) { Rearranges(FVerticalSpacing, Value); }
  TColor WinMaskColor() const { return FWinMaskColor; }
  virtual void SetWinMaskColor(TColor Value) { Rearranges(FWinMaskColor, Value); }

  void SetTransparent(bool Value) override;
  void SetGroupStyle(TEcGroupBoxStyle Value) override;
  void ApplyFrameController() override;

  TEcCheckGroupChangeEvent OnChange;

protected:
  friend class TEcGroupCheck;

  virtual void DoChange(int Index, TCheckBoxState NewState);
  // Creates items at the end or frees the last ones.
  virtual void SetCheckCount(int Count);
  virtual void ArrangeChecks();
  void RearrangeChecks();
  virtual void ItemsChanged();

  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;
  // The check boxes are made from the items: none streams.
  void GetChildren(const TGetChildProc&, TComponent*) override {}
  void Loaded() override;
  void ChangeScale(int M, int D) override;
  void KeyPress(char32_t& Key) override;
  void WMSize(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

  template <typename T>
  void Rearranges(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) ArrangeChecks();
  }

private:
  void ItemClicked(TObject* Sender);
  void ItemFontChange(TObject* Sender);
  void ApplyGlyphSize();
  // The widths of the columns when they are not spaced evenly.
  std::vector<int> MeasureColumns(int Rows) const;
  void StyleItem(TEcGroupCheck* Item);

  // The item check boxes, made and owned by the group.
  // The items in order; one freed by a caller drops out by itself.
  TWeakList<TEcGroupCheck> FChecks;
  TSolePart<TFont> FItemFont;
  TSolePart<TStringList> FItems;
  TEcIntegerList FPendingStates;
  TSolePart<TBitmap> FCustomGlyphs;
  bool FReading = false;
  bool FItemFontSet = false;
  int FGlyphWidth = 13;
  bool FAllowGrayed = false;
  int FColumns = 1;
  TColor FItemFrameColor = clBtnShadow;
  int FItemHeight = 17;
  TColor FItemHighlightColor = clHighlight;
  bool FItemHotTrack = false;
  TColor FItemHotTrackColor = static_cast<TColor>(RGB(240, 155, 20));
  TEcHotTrackColorType FItemHotTrackColorType = htctActual;
  bool FLightTextStyle = false;
  bool FSpaceEvenly = false;
  int FStartXPos = 8;
  int FStartYPos = 2;
  bool FTabOnEnter = false;
  TColor FTextHighlightColor = clBtnHighlight;
  TColor FTextShadowColor = clBtnShadow;
  int FTextShadowDepth = 2;
  TTextStyle FTextStyle = tsNormal;
  TColor FTransparentColor = clOlive;
  bool FUseCustomGlyphs = false;
  int FVerticalSpacing = 3;
  TColor FWinMaskColor = clTeal;
};

class TEcCheckGroup : public TEcCustomCheckGroup {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomCheckGroup::TEcCustomCheckGroup;
};
