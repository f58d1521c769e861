/*
 * Implements the settings object's change event and the end of its update switch.
 */
#include "components/settings/SDCClass.h"

void TSDCObject::Change() {
  if (!FUpdating && OnChange) Fire(OnChange, this);
}

void TSDCObject::ForwardChange(TObject*) { Change(); }

void TSDCObject::EndUpdate(bool DoChange) {
  FUpdating = false;
  if (DoChange) Change();
}
