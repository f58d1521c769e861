#pragma once
// The batches of the archiver (opening, the search of AddFiles, a commit,
// the processing of selected entries) run handlers on their way, and a
// handler may close or free the archiver. Closing it then ends every batch in
// progress as an abort ends it, putting back what each changed (innermost
// first), before the archive goes; the batch, on its way out, touches nothing
// of the archiver, which may be gone.

#include <functional>

class TZABaseArchiver;

// Thrown out of a dispatcher whose handler closed or freed the archiver in
// the middle of a batch; the batch that was running takes it and ends as its
// abort does. Not an Exception: no failure handling of the archiver may take
// it for a failure of its own.
struct EZABatchEnded {};

class TZABatch {
public:
  // Enters a batch of Archiver. Undo puts back what the batch changed so far
  // when the archive is closed in the middle of it.
  explicit TZABatch(TZABaseArchiver* Archiver, std::function<void()> Undo = nullptr);
  // Leaves the batch, unless the closing ended it (the archiver may be gone).
  ~TZABatch();
  TZABatch(const TZABatch&) = delete;
  TZABatch& operator=(const TZABatch&) = delete;

  // The archive was closed in the middle of the batch.
  bool Ended() const { return FEnded; }

private:
  friend class TZABaseArchiver;
  // Ends this batch and those around it, undoing what each changed; the
  // closing goes on whatever an undo meets.
  void EndAll();

  TZABaseArchiver* FArchiver;  // raw: one call: a batch lasts one operation of its archiver
  TZABatch* FOuter;
  std::function<void()> FUndo;
  bool FEnded = false;
};
