/*
 * Asks a framework object for an interface through IInterface; null or non-interface objects
 * simply fail.
 */
#include "components/settings/SDCInterfaceRoutines.h"

namespace SDCInterfaceRoutines {

bool QueryInterfaceOf(TObject* Component, const TGUID& IID, void** Obj) {
  auto intf = dynamic_cast<IInterface*>(Component);
  return intf && intf->QueryInterface(IID, Obj) == S_OK;
}

}  // namespace SDCInterfaceRoutines
