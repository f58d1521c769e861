#pragma once
// Internal to the framework: what the wrapped list view and the combo box's
// list show. The model asks the control for the number of items and their
// texts; the delegate lets the control measure and paint every item itself.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QPainter>

#include <functional>

#include "framework/controls/StdLists.h"
#include "framework/core/internal/QtBridge.h"

class TItemModel : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;
  std::function<int()> CountOf;
  std::function<QString(int Row)> TextOf;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override {
    return Parent.isValid() || !CountOf ? 0 : CountOf();
  }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid() || !TextOf || (Role != Qt::DisplayRole && Role != Qt::EditRole)) return {};
    return TextOf(Index.row());
  }
  // Around a change of the items: an insertion, a deletion, or anything else.
  void BeginInsert(int Row) { beginInsertRows(QModelIndex(), Row, Row); }
  void EndInsert() { endInsertRows(); }
  void BeginRemove(int Row) { beginRemoveRows(QModelIndex(), Row, Row); }
  void EndRemove() { endRemoveRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
};

class TItemDelegate : public QAbstractItemDelegate {
public:
  using QAbstractItemDelegate::QAbstractItemDelegate;
  std::function<void(QPainter* Painter, const QStyleOptionViewItem& Option, int Row)> Paint;
  std::function<QSize(const QStyleOptionViewItem& Option, int Row)> Size;

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (Paint) Paint(Painter, Option, Index.row());
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return Size ? Size(Option, Index.row()) : QSize();
  }
  // Item sizes changed: the view lays the items out again.
  void SizesChanged() { emit sizeHintChanged(QModelIndex()); }
};

// Paints one item through a control's canvas: the painter is moved so that
// the canvas works in the control's client coordinates (ClientOffset being
// where the painter's device lies in them) and clipped to the item; the
// draw-item record goes to the control as CN_DRAWITEM.
void PaintOwnerItem(TWinControl* Control, TCanvas* Canvas, QPainter* Painter, const QPoint& ClientOffset,
                    TDrawItemStruct& Item);

// The default handling of CN_DRAWITEM: the canvas takes the control's font
// and colour (the highlight colours for a selected item), Draw paints the
// item (without an item the rectangle is filled), and a focused item gets a
// focus rectangle.
using TDrawItemMethod = std::function<void(int Index, const TRect& Rect, TOwnerDrawState State)>;
void DrawOwnerItem(TWinControl* Control, TCanvas* Canvas, const TDrawItemStruct& Item, const TDrawItemMethod& Draw);

// Asks the control (CN_MEASUREITEM) for the height of an item of a variable
// owner-draw list and keeps it with the item.
void MeasureOwnerItem(TWinControl* Control, unsigned CtlType, TListItems& Items, int Index);
