/*
 * Declares the published, streamed properties of the caption, image and image-list extensions and
 * gives each extension's interface lookup. Each lookup answers its own interface first and hands
 * any other IID to its base class. The list renderer turns an index into an item, then lets the
 * item paint or measure itself, or falls back to the renderer's default. The text renderer's
 * default makes a render object for one call only. That object reads the caption in PrepareRender,
 * then draws or measures it.
 */
#include "components/logalert/LaDataProviderRender.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TLaDataItemTextImpl::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaDataItemTextImpl, TAggregatedPersistentEx>({
      Published("Caption", &TLaDataItemTextImpl::Caption, &TLaDataItemTextImpl::SetCaption),
  });
  return &Class;
}

const TMetaClass* TLaDataItemImageImpl::StaticClass() {
  using C = TLaDataItemImageImpl;
  // These defaults equal the fields' initial values in the class: taLeftJustify, 0 and 0.
  static const TMetaClass Class = DeclareClass<C, TAggregatedPersistentEx>({
      Published("Alignment", &C::Alignment, &C::SetAlignment)
          .Names({"taLeftJustify", "taRightJustify", "taCenter"})
          .Default(TAlignment::taLeftJustify),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(0),
      Published("SelectedIndex", &C::SelectedIndex, &C::SetSelectedIndex).Default(0),
  });
  return &Class;
}

const TMetaClass* TLaCustomDataItemsImages::StaticClass() {
  using C = TLaCustomDataItemsImages;
  static const TMetaClass Class = DeclareClass<C, TAggregatedPersistentEx>({
      Published("DisabledImages", &C::DisabledImages, &C::SetDisabledImages),
      Published("HotImages", &C::HotImages, &C::SetHotImages),
      Published("Images", &C::Images, &C::SetImages),
  });
  return &Class;
}

const TMetaClass* TLaCustomDataItemsTextRenderer::StaticClass() {
  // Publishes no properties of its own.
  static const TMetaClass Class = DeclareClass<TLaCustomDataItemsTextRenderer, TAggregatedPersistentEx>();
  return &Class;
}

bool TLaBaseDataItemTextImpl::FindOwnInterface(const TGUID& IID, void** Obj) {
  // ILaDataItemText is answered by this extension itself; every other IID goes to the
  // item-extension base.
  return AnswerInterface<ILaDataItemText>(this, IID, Obj) || TLaDataItemAggregatedObject::FindOwnInterface(IID, Obj);
}

bool TLaBaseDataItemImageImpl::FindOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataItemGlyph>(this, IID, Obj) || TLaDataItemAggregatedObject::FindOwnInterface(IID, Obj);
}

bool TLaBaseDataItemsImagesImpl::FindOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataItemsImageLists>(this, IID, Obj) ||
         TLaDataItemsAggregatedObject::FindOwnInterface(IID, Obj);
}

// ---------------------------------------------------------------------------
// TLaBaseDataItemsRenderer

bool TLaBaseDataItemsRenderer::FindOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataItemsPainter>(this, IID, Obj) ||
         TLaDataItemsAggregatedObject::FindOwnInterface(IID, Obj);
}

// A renderer kept after its list went has no items to paint.
TLaDataItemRef TLaBaseDataItemsRenderer::CheckedItemAt(int Index) {
  TLaDataItemsRef list = ItemsIntf();
  // The list is checked before ItemCount is read, so a list that is gone is never touched. With 3
  // items, indices 0 to 2 pass, while 3 or -1 throw "List index out of bounds (3)" or "(-1)".
  if (Index < 0 || !list || Index >= list->ItemCount()) throw ELACSDataItems(Format("List index out of bounds (%d)", {Index}));
  return list->ItemAt(Index);
}

void TLaBaseDataItemsRenderer::PaintItemAt(TCanvas* Canvas, const TRect& Rect, int Index, std::uint8_t State) {
  PaintItem(Canvas, Rect, CheckedItemAt(Index).Get(), State);
}

TSize TLaBaseDataItemsRenderer::MeasureItemAt(TCanvas* Canvas, int Index) {
  // Index -1 asks for a typical size without naming an item. It skips CheckedItemAt, so it works
  // even when the list is gone.
  if (Index == -1) return TypicalItemSize(Canvas);
  return MeasureOneItem(Canvas, CheckedItemAt(Index).Get());
}

// An item that paints or measures itself may delete itself as it does.
void TLaBaseDataItemsRenderer::PaintItem(TCanvas* Canvas, const TRect& Rect, ILaDataItem* Item, std::uint8_t State) {
  // The item's own ILaDataItemPainter takes precedence; only an item without one reaches
  // PaintItemDefault.
  if (auto painter = LiveSupports<ILaDataItemPainter>(Item))
    painter->PaintSelf(Canvas, Rect, State);
  else
    PaintItemDefault(Canvas, Rect, Item, State);
}

TSize TLaBaseDataItemsRenderer::MeasureOneItem(TCanvas* Canvas, ILaDataItem* Item) {
  if (auto painter = LiveSupports<ILaDataItemPainter>(Item)) return painter->MeasureSelf(Canvas);
  return MeasureItemDefault(Canvas, Item);
}

// ---------------------------------------------------------------------------
// TLaCustomDataItemsTextRenderer

void TLaCustomDataItemsTextRenderer::PaintItemDefault(TCanvas* Canvas, const TRect& Rect, ILaDataItem* Item,
                                                      std::uint8_t State) {
  // The render object lives only for this call; RenderDraw sets its Rect before PrepareRender.
  TLaDP_ProviderBaseRender::RenderDraw<TLaDP_ProviderTextOnlyRender>(Item, Canvas, Rect, State);
}

TSize TLaCustomDataItemsTextRenderer::MeasureItemDefault(TCanvas* Canvas, ILaDataItem* Item) {
  // Measuring passes state 0 and sets no rectangle.
  return TLaDP_ProviderBaseRender::RenderMeasure<TLaDP_ProviderTextOnlyRender>(Item, Canvas, 0);
}

TSize TLaCustomDataItemsTextRenderer::TypicalItemSize(TCanvas* Canvas) {
  // A fixed sample string gives a typical row size that is the same for every item.
  return Canvas->TextExtent("WyWyWyWyWyWyWyWyWyWy");
}

// ---------------------------------------------------------------------------
// TLaDP_ProviderTextOnlyRender

void TLaDP_ProviderTextOnlyRender::PrepareRender(bool) {
  // The text is read once here, so DrawPrepared and MeasurePrepared use the same string. An item
  // without ILaDataItemText gets a note instead, and NoText then answers true.
  auto text = LiveSupports<ILaDataItemText>(FItem);
  FNoText = !text;
  FText = text ? text->Caption() : String("(item does not support the ILaDataItemText interface)");
}

// The text is drawn from the rectangle's top-left corner and clipped to FRect.
void TLaDP_ProviderTextOnlyRender::DrawPrepared() { FCanvas->TextRect(FRect, FRect.Left, FRect.Top, FText); }

TSize TLaDP_ProviderTextOnlyRender::MeasurePrepared() { return FCanvas->TextExtent(FText); }
