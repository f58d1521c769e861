/*
 * Maps the components' clipboard onto Qt's application clipboard. Each call fetches that clipboard
 * afresh after GuiApplicationNeeded. Text passes through the QString conversions, and the format
 * numbers are answered by Qt's text and image checks.
 */
#include "framework/controls/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/controls/internal/ControlsInternal.h"
#include "framework/core/internal/QtBridge.h"

namespace {

QClipboard* SystemClipboard() {
  GuiApplicationNeeded();
  return QGuiApplication::clipboard();
}

}  // namespace

bool TClipboard::HasFormat(unsigned Format) const {
  const QMimeData* data = SystemClipboard()->mimeData();
  // With no MIME data at all, every format answers false.
  if (!data) return false;
  switch (Format) {
    case CF_TEXT:
    case CF_OEMTEXT:
    case CF_UNICODETEXT: return data->hasText();
    case CF_BITMAP:
    case CF_DIB: return data->hasImage();
    default: return false;
  }
}

String TClipboard::AsText() const { return FromQString(SystemClipboard()->text()); }

void TClipboard::SetAsText(const String& Value) { SystemClipboard()->setText(ToQString(Value)); }

void TClipboard::Clear() { SystemClipboard()->clear(); }

// A single function-local instance, made on the first call; it holds no state of its own.
TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
