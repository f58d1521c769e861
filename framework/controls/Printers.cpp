/*
 * Printer returns one function-static TPrinter, so every caller shares its list. Each Printers
 * call clears that list and refills it from Qt's current printer names.
 */
#include "framework/controls/Printers.h"

#include <QPrinterInfo>

#include "framework/core/internal/QtBridge.h"

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() = default;

TStringList* TPrinter::Printers() {
  TStringList* printers = FPrinters;
  printers->BeginUpdate();
  printers->Clear();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printers->Add(FromQString(name));
  printers->EndUpdate();
  return printers;
}

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}
