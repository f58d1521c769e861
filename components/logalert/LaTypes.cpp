/*
 * Batches change reports: only the outermost BeginUpdate fires the before-change event, and only
 * the EndUpdate that brings the depth back to zero fires the after-change event; named-property
 * reports fire at once.
 */
#include "components/logalert/LaTypes.h"

void TLaPersistentProperty::NotifyChanging() {
  if (FUpdateDepth == 0 && OnBeforeChange) Fire(OnBeforeChange, this);
}

void TLaPersistentProperty::NotifyChanged() {
  if (FUpdateDepth == 0 && OnAfterChange) Fire(OnAfterChange, this);
}

void TLaPersistentProperty::NotifyPropertyChanging(const String& Name) {
  Fire(OnBeforePropertyChange, this, Name);
}

void TLaPersistentProperty::NotifyPropertyChanged(const String& Name) {
  Fire(OnAfterPropertyChange, this, Name);
}

void TLaPersistentProperty::SetUpdateState(bool Updating) {
  if (Updating)
    NotifyChanging();
  else
    NotifyChanged();
}

void TLaPersistentProperty::BeginUpdate() {
  if (FUpdateDepth == 0) {
    // The before-change handler may free the object.
    const TLiveGuard alive(this);
    SetUpdateState(true);
    // If the object was freed, it returns without touching the depth.
    if (!alive) return;
  }
  ++FUpdateDepth;
}

void TLaPersistentProperty::EndUpdate() {
  --FUpdateDepth;
  if (FUpdateDepth == 0) SetUpdateState(false);
}
