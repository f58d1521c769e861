#pragma once
// The program's printer object: the printers the system offers, as Qt's
// print support lists them (the queues of the CUPS server the system uses);
// none where it lists none.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Strings.h"

class TPrinter : public TObject {
public:
  TPrinter();
  ~TPrinter() override;

  // The printers' names as the system lists them now: the object's own
  // list, refilled at every call.
  TStringList* Printers();

private:
  TSolePart<TStringList> FPrinters{[] { return new TStringList(); }};
};

TPrinter* Printer();
