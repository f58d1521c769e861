#pragma once
// Deflating ahead: while a commit writes the archive entry by entry, worker
// threads read and compress the entries still to come, so that the writer
// finds their data ready. The data comes out as the writer would make it
// itself: the same blocks through the same deflate stream. An entry at a
// lazy-matching level (4-9) is split at its blocks, each deflated on its own
// from the 32 KiB before it, which is all such a stream carries over a sync
// flush; so one large file keeps every core busy as well. The writer fires
// every event itself, in entry order, as it writes the data: no handler runs
// on a worker, and a handler sees what the writer alone would have shown it.
//
// Memory stays bounded: the work taken ahead of the writer never holds more
// than the archiver's CompressionAheadLimit of output, nor more than a few
// pieces per worker. An entry one piece of which could exceed the limit alone
// (one that must be deflated in one piece: levels 1-3, or enciphered) is left
// to the writer, as are folders and entries added from a stream (the
// caller's stream is touched on the caller's thread only).
// Whatever the workers could not do as planned (a file that cannot be opened
// or read, or that changed meanwhile) the writer does itself in the entry's
// turn, so errors come where and as they always come.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "components/zip/ZACompression.h"

class TZABaseArchiver;
class TZAPackWorker;
class TZAPackAhead;

// One block of an entry's source and what goes into the archive for it.
struct TZAPackedBlock {
  std::int64_t SourceBytes = 0;
  String Output;
};

// The data of one entry deflated ahead, as the writer takes it.
class TZAPackedEntry {
public:
  TZAPackedEntry(TZAPackAhead& Ahead, int Plan) : FAhead(Ahead), FPlan(Plan) {}
  // Lets go of every piece the writer did not take.
  ~TZAPackedEntry();
  TZAPackedEntry(const TZAPackedEntry&) = delete;
  TZAPackedEntry& operator=(const TZAPackedEntry&) = delete;
  // Waits for the start of the data; false when the file could not be read
  // as planned (the writer then stores the entry itself).
  bool Begin();
  // The bytes of the source.
  std::int64_t Size() const;
  // Writes the data into Sink block by block, asking Next before each block,
  // as PackSource does with a source.
  TZAPackResult WriteTo(TStream* Sink, const TZABlockGate& Next);

private:
  TZAPackResult WriteWhole(TStream* Sink, const TZABlockGate& Next);
  TZAPackResult WritePieces(TStream* Sink, const TZABlockGate& Next);

  TZAPackAhead& FAhead;
  int FPlan;
};

class TZAPackAhead {
public:
  // Plans the work for the entries a commit is about to store (in the order
  // it stores them) and starts the workers; null when there is not enough
  // to do ahead, the archiver asks for one thread, or it has no compressor.
  static std::unique_ptr<TZAPackAhead> Start(TZABaseArchiver* Archiver, const std::vector<const TDirItem*>& Items);
  // Stops the workers and waits for them.
  ~TZAPackAhead();
  TZAPackAhead(const TZAPackAhead&) = delete;
  TZAPackAhead& operator=(const TZAPackAhead&) = delete;

  // The data for the Ordinal-th of the planned items, when it was planned and
  // the item still is what was planned; null otherwise. Every item before it
  // that was not taken is let go.
  std::unique_ptr<TZAPackedEntry> Take(int Ordinal, const TDirItem& Item);

private:
  friend class TZAPackedEntry;
  friend class TZAPackWorker;

  // An entry as it was planned: enough to read and store it without
  // touching the directory.
  struct TPlan {
    int Ordinal = 0;
    String SourceFile;
    unsigned FileMode = 0;
    std::int64_t Size = 0;
    TZAStoreParams Params;
    bool Pieces = false;  // one job per block, else one job for all
    int FirstJob = 0;
    int Jobs = 0;
  };
  enum class TJobState { Waiting, Running, Done, Failed };
  // One piece of work: a block of an entry, or all of it.
  struct TJob {
    int Plan = 0;
    int Block = 0;
    std::int64_t Reserve = 0;  // the most output it may hold
    TJobState State = TJobState::Waiting;
    bool Opened = false;    // the file was opened (and, from its start, had the planned size)
    std::uint32_t Crc = 0;
    String Prefix;          // the cipher's header, in front of the first block
    std::vector<TZAPackedBlock> Blocks;
    String Dictionary;      // the 32 KiB before the block, as the piece read them
    String Tail;            // the block's last 32 KiB
  };

  TZAPackAhead(int Workers, std::int64_t Limit);
  void Plan(const TDirItem& Item, int Ordinal, std::uint16_t Method, unsigned ShareFlags, std::int64_t Limit);
  void Work();
  bool MayStartNext() const;
  // Reads and stores one block of the plan's file, from the dictionary
  // given, else from the one it reads itself; false when the file could not
  // be read as planned.
  bool PackPiece(const TPlan& Plan, int Block, const String* Dictionary, TJob& Job) const;
  bool PackWhole(const TPlan& Plan, TJob& Job) const;
  TJob& WaitFor(int Job);
  void Release(std::size_t End);
  void Forget(TJob& Job);
  std::int64_t BlockBytes(const TPlan& Plan, int Block) const;

  std::vector<TPlan> FPlans;
  std::vector<TJob> FJobs;
  std::vector<std::unique_ptr<TZAPackWorker>> FWorkers;
  std::size_t FMaxJobsAhead;
  std::int64_t FLimit;
  std::size_t FNextPlan = 0;  // the first plan not yet taken or let go

  std::mutex FMutex;
  std::condition_variable FWake;   // a worker may start a job, or stop
  std::condition_variable FReady;  // a job has ended
  std::atomic<bool> FStop{false};
  std::size_t FNext = 0;       // the first job no worker has started
  std::size_t FFirstHeld = 0;  // the first job the writer has not released
  std::int64_t FHeld = 0;      // output reserved by started, unreleased jobs
};
