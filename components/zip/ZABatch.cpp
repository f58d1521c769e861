#include "components/zip/ZABatch.h"

#include "components/zip/ZipArchiver.h"

TZABatch::TZABatch(TZABaseArchiver* Archiver, std::function<void()> Undo)
    : FArchiver(Archiver), FOuter(Archiver->FBatch), FUndo(std::move(Undo)) {
  Archiver->FBatch = this;
}

TZABatch::~TZABatch() {
  if (!FEnded) FArchiver->FBatch = FOuter;
}

void TZABatch::EndAll() {
  for (TZABatch* batch = this; batch; batch = batch->FOuter) {
    batch->FEnded = true;
    if (!batch->FUndo) continue;
    try {
      batch->FUndo();
    } catch (const std::exception&) {
      // The archive is closed all the same, as a failed commit leaves it.
    }
  }
}
