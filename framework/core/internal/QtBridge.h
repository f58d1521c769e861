#pragma once
// The one place where the framework's text, points, sizes and rectangles meet
// Qt's (colours meet Qt's in the graphics layer). Only framework sources
// include this header.

#include "framework/core/CoreLayer.h"
#include "framework/core/internal/Internals.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "framework/core/SysUtils.h"
#include "framework/core/Types.h"

inline QString ToQString(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline String FromQString(const QString& s) { return s.toUtf8().toStdString(); }

// TRect's Right and Bottom are exclusive; QRect's right() and bottom() are not.
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }
inline QPoint ToQPoint(const TPoint& p) { return QPoint(p.X, p.Y); }
inline TPoint FromQPoint(const QPoint& p) { return {p.x(), p.y()}; }
inline QSize ToQSize(const TSize& s) { return QSize(s.cx, s.cy); }
inline TSize FromQSize(const QSize& s) { return {s.width(), s.height()}; }
