#include "framework/controls/Printers.h"

#include <QPrinterInfo>

#include "framework/core/internal/QtBridge.h"

TPrinter::TPrinter() : FPrinters(std::make_unique<TStringList>()) {}

TPrinter::~TPrinter() = default;

TStringList* TPrinter::Printers() {
  FPrinters->BeginUpdate();
  FPrinters->Clear();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) FPrinters->Add(FromQString(name));
  FPrinters->EndUpdate();
  return FPrinters.get();
}

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}
