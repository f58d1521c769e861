#pragma once
// Captions and images of data items, the image lists of item lists, and the
// painting and measuring of items, with the one-shot render objects that
// paint an item's text. Every change made here is reported to the provider.

#include "components/logalert/LaDataProviderItems.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImgList.h"

// ---------------------------------------------------------------------------
// Item extensions

class TLaBaseDataItemTextImpl : public TLaDataItemAggregatedObject, public ILaDataItemText {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
};

class TLaDataItemTextImpl : public TLaBaseDataItemTextImpl {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataItemTextImpl::TLaBaseDataItemTextImpl;
  String Caption() override { return FCaption; }
  void AssignCaption(const String& Value) override { StoreItemValue(FCaption, Value); }
  void SetCaption(const String& Value) { AssignCaption(Value); }
  bool IsEditable() override { return true; }

private:
  String FCaption;
};

class TLaBaseDataItemImageImpl : public TLaDataItemAggregatedObject, public ILaDataItemGlyph {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
};

class TLaDataItemImageImpl : public TLaBaseDataItemImageImpl {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataItemImageImpl::TLaBaseDataItemImageImpl;
  TAlignment Alignment() override { return FAlignment; }
  void SetAlignment(TAlignment Value) override { StoreItemValue(FAlignment, Value); }
  int ImageIndex() override { return FImageIndex; }
  void SetImageIndex(int Value) override { StoreItemValue(FImageIndex, Value); }
  int SelectedIndex() override { return FSelectedIndex; }
  void SetSelectedIndex(int Value) override { StoreItemValue(FSelectedIndex, Value); }

private:
  TAlignment FAlignment = TAlignment::taLeftJustify;
  int FImageIndex = 0;
  int FSelectedIndex = 0;
};

// ---------------------------------------------------------------------------
// List extensions

class TLaBaseDataItemsImagesImpl : public TLaDataItemsAggregatedObject, public ILaDataItemsImageLists {
public:
  using TLaDataItemsAggregatedObject::TLaDataItemsAggregatedObject;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
};

// The image lists an item list's items draw from, owned elsewhere: each
// reads null once its list is gone.
class TLaCustomDataItemsImages : public TLaBaseDataItemsImagesImpl {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataItemsImagesImpl::TLaBaseDataItemsImagesImpl;
  TCustomImageList* DisabledImages() override { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value) override { StoreListValue(FDisabledImages, Value); }
  TCustomImageList* HotImages() override { return FHotImages; }
  void SetHotImages(TCustomImageList* Value) override { StoreListValue(FHotImages, Value); }
  TCustomImageList* Images() override { return FImages; }
  void SetImages(TCustomImageList* Value) override { StoreListValue(FImages, Value); }

private:
  TWeakRef<TCustomImageList> FDisabledImages;
  TWeakRef<TCustomImageList> FHotImages;
  TWeakRef<TCustomImageList> FImages;
};

// Paints a list's items: an item that paints itself does, the others are
// painted by the renderer's default.
class TLaBaseDataItemsRenderer : public TLaDataItemsAggregatedObject, public ILaDataItemsPainter {
public:
  using TLaDataItemsAggregatedObject::TLaDataItemsAggregatedObject;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;

  virtual void PaintItemDefault(TCanvas* Canvas, const TRect& Rect, ILaDataItem* Item, std::uint8_t State) = 0;
  virtual TSize MeasureItemDefault(TCanvas* Canvas, ILaDataItem* Item) = 0;
  // ELACSDataItems "List index out of bounds (%d)" for an index outside the list.
  void PaintItemAt(TCanvas* Canvas, const TRect& Rect, int Index, std::uint8_t State) override;
  TSize MeasureItemAt(TCanvas* Canvas, int Index) override;
  void PaintItem(TCanvas* Canvas, const TRect& Rect, ILaDataItem* Item, std::uint8_t State) override;
  TSize MeasureOneItem(TCanvas* Canvas, ILaDataItem* Item) override;

private:
  TLaDataItemRef CheckedItemAt(int Index);
};

// Paints each item's caption.
class TLaCustomDataItemsTextRenderer : public TLaBaseDataItemsRenderer {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataItemsRenderer::TLaBaseDataItemsRenderer;
  void PaintItemDefault(TCanvas* Canvas, const TRect& Rect, ILaDataItem* Item, std::uint8_t State) override;
  TSize MeasureItemDefault(TCanvas* Canvas, ILaDataItem* Item) override;
  // The extent of "WyWyWyWyWyWyWyWyWyWy".
  TSize TypicalItemSize(TCanvas* Canvas) override;
};

// ---------------------------------------------------------------------------
// Render objects, made for one painting or measuring

class TLaDP_ProviderBaseRender : public TObject {
public:
  TLaDP_ProviderBaseRender(ILaDataItem* Item, TCanvas* Canvas, std::uint8_t State)
      : FItem(Item), FCanvas(Canvas), FState(State) {}
  void SetRect(const TRect& Value) { FRect = Value; }

  virtual void PrepareRender(bool ForMeasuring) = 0;
  virtual void DrawPrepared() = 0;
  virtual TSize MeasurePrepared() = 0;

  template <class TRenderClass>
  static void RenderDraw(ILaDataItem* Item, TCanvas* Canvas, const TRect& Rect, std::uint8_t State) {
    TRenderClass render(Item, Canvas, State);
    render.SetRect(Rect);
    render.PrepareRender(false);
    render.DrawPrepared();
  }
  template <class TRenderClass>
  static TSize RenderMeasure(ILaDataItem* Item, TCanvas* Canvas, std::uint8_t State) {
    TRenderClass render(Item, Canvas, State);
    render.PrepareRender(true);
    return render.MeasurePrepared();
  }

protected:
  TLaDataItemRef FItem;
  TCanvas* FCanvas;  // raw: one call
  std::uint8_t FState;
  TRect FRect;
};

// Paints the item's caption, or a note that the item has none.
class TLaDP_ProviderTextOnlyRender : public TLaDP_ProviderBaseRender {
public:
  using TLaDP_ProviderBaseRender::TLaDP_ProviderBaseRender;
  void PrepareRender(bool ForMeasuring) override;
  void DrawPrepared() override;
  TSize MeasurePrepared() override;
  bool NoText() const { return FNoText; }

private:
  bool FNoText = false;
  String FText;
};
