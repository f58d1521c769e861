#include "components/zip/ZAPackAhead.h"

#include <zlib.h>

#include <algorithm>

#include "components/zip/ZACrypt.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAFormat.h"
#include "components/zip/ZAStreams.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/SystemInfo.h"
#include "framework/core/Threads.h"

namespace {

// The most history a deflate stream matches against.
constexpr std::int64_t kWindow = 32768;
// From this level on zlib hashes every position it passes, so a stream
// restarted from the window's bytes finds the same matches.
constexpr int kFirstLazyMode = 4;
// Jobs a worker may have taken ahead of the writer.
constexpr std::size_t kJobsPerWorker = 4;

// The most deflate makes of Count bytes ending in a flush (zlib's own bound,
// with room to spare); a copy is as long as its source.
std::int64_t OutputBound(std::int64_t Count, bool Deflate) {
  return Deflate ? Count + (Count >> 10) + 64 : Count;
}

// Collects what is written in memory: a prefix, then the output of one block
// after another. A write that would take it past Limit is refused.
class TZABlockSink : public TStream {
public:
  explicit TZABlockSink(std::int64_t Limit) : FLimit(Limit) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    if (Count > FLimit - FHeld) return 0;
    (FBlocks.empty() ? FPrefix : FBlocks.back().Output).append(static_cast<const char*>(Buffer), Count);
    FHeld += Count;
    return Count;
  }
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FHeld; }
  // What is written from now on is the output of a block of Count source bytes.
  void StartBlock(std::int64_t Count) { FBlocks.push_back({Count, String()}); }
  String& Prefix() { return FPrefix; }
  std::vector<TZAPackedBlock>& Blocks() { return FBlocks; }

private:
  std::int64_t FLimit;
  std::int64_t FHeld = 0;
  String FPrefix;
  std::vector<TZAPackedBlock> FBlocks;
};

}  // namespace

class TZAPackWorker : public TThread {
public:
  explicit TZAPackWorker(TZAPackAhead& Ahead) : TThread(true), FAhead(Ahead) {}

protected:
  void Execute() override { FAhead.Work(); }

private:
  TZAPackAhead& FAhead;
};

// ---------------------------------------------------------------------------
// Planning

TZAPackAhead::TZAPackAhead(int Workers, std::int64_t Limit)
    : FMaxJobsAhead(kJobsPerWorker * static_cast<std::size_t>(Workers)), FLimit(Limit) {}

std::unique_ptr<TZAPackAhead> TZAPackAhead::Start(TZABaseArchiver* Archiver, const std::vector<const TDirItem*>& Items) {
  const int threads = Archiver->CompressionThreads() > 0 ? Archiver->CompressionThreads() : ProcessorCount();
  if (threads <= 1 || Archiver->Signatures().Alternative) return nullptr;
  Archiver->InitCompressionMethod();
  std::unique_ptr<TZAPackAhead> ahead(new TZAPackAhead(threads, Archiver->CompressionAheadLimit()));
  for (std::size_t i = 0; i < Items.size(); ++i)
    ahead->Plan(*Items[i], static_cast<int>(i), Archiver->CompressionMethod(), Archiver->Options()->ShareFlags(),
                Archiver->CompressionAheadLimit());
  if (ahead->FJobs.size() < 2) return nullptr;
  const std::size_t workers = std::min(static_cast<std::size_t>(threads), ahead->FJobs.size());
  ahead->FMaxJobsAhead = kJobsPerWorker * workers;
  for (std::size_t i = 0; i < workers; ++i) {
    try {
      auto worker = std::make_unique<TZAPackWorker>(*ahead);
      worker->Start();
      ahead->FWorkers.push_back(std::move(worker));
    } catch (const EThread&) {
      break;  // as many as the system gives
    }
  }
  if (ahead->FWorkers.empty()) return nullptr;
  return ahead;
}

void TZAPackAhead::Plan(const TDirItem& Item, int Ordinal, std::uint16_t Method, unsigned ShareFlags,
                        std::int64_t Limit) {
  if (Item.IsFolder() || Item.SourceStream || Item.SourceStart != 0 || Item.UncompressedSize() == 0) return;
  TPlan plan;
  plan.Ordinal = Ordinal;
  plan.SourceFile = Item.SourceFile;
  plan.FileMode = fmOpenRead | ShareFlags;
  plan.Size = static_cast<std::int64_t>(std::min<std::uint64_t>(Item.UncompressedSize(), INT64_MAX));
  plan.Params = {Item.CompressionMode, Item.CompressionMode != 0 && Method != 0, Item.Password};
  const std::int64_t blockSize = ZABlockSizeFor(plan.Params.Mode);
  const std::int64_t blocks = (plan.Size + blockSize - 1) / blockSize;
  plan.Pieces = plan.Params.Password.empty() &&
                (blocks == 1 || !plan.Params.Deflate || plan.Params.Mode >= kFirstLazyMode);
  std::vector<std::int64_t> reserves;
  if (plan.Pieces) {
    // A piece keeps the bytes before its block and the end of its block, to
    // check that the next piece started from what this one read.
    const std::int64_t window = plan.Params.Deflate && blocks > 1 ? 2 * kWindow : 0;
    for (std::int64_t b = 0; b < blocks; ++b)
      reserves.push_back(OutputBound(std::min(blockSize, plan.Size - b * blockSize), plan.Params.Deflate) + window);
  } else {
    std::int64_t reserve = plan.Params.Password.empty() ? 0 : kZAEncryptionHeaderSize;
    for (std::int64_t b = 0; b < blocks; ++b)
      reserve += OutputBound(std::min(blockSize, plan.Size - b * blockSize), plan.Params.Deflate);
    reserves.push_back(reserve);
  }
  if (*std::max_element(reserves.begin(), reserves.end()) > Limit) return;  // left to the writer
  plan.FirstJob = static_cast<int>(FJobs.size());
  plan.Jobs = static_cast<int>(reserves.size());
  for (std::size_t b = 0; b < reserves.size(); ++b) {
    TJob job;
    job.Plan = static_cast<int>(FPlans.size());
    job.Block = static_cast<int>(b);
    job.Reserve = reserves[b];
    FJobs.push_back(std::move(job));
  }
  FPlans.push_back(std::move(plan));
}

std::int64_t TZAPackAhead::BlockBytes(const TPlan& Plan, int Block) const {
  const std::int64_t blockSize = ZABlockSizeFor(Plan.Params.Mode);
  return std::min(blockSize, Plan.Size - Block * blockSize);
}

TZAPackAhead::~TZAPackAhead() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  FWorkers.clear();  // each waits for its thread
}

// ---------------------------------------------------------------------------
// The workers

void TZAPackAhead::Work() {
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FStop || FNext >= FJobs.size() || MayStartNext(); });
    if (FStop || FNext >= FJobs.size()) return;
    const std::size_t index = FNext++;
    TJob& job = FJobs[index];
    job.State = TJobState::Running;
    FHeld += job.Reserve;
    lock.unlock();
    bool done = false;
    try {
      const TPlan& plan = FPlans[job.Plan];
      done = plan.Pieces ? PackPiece(plan, job.Block, nullptr, job) : PackWhole(plan, job);
    } catch (...) {
      // Whatever went wrong, the writer meets it again in the entry's turn.
    }
    lock.lock();
    job.State = done ? TJobState::Done : TJobState::Failed;
    if (index < FFirstHeld) {
      Forget(job);
      FWake.notify_all();
    }
    FReady.notify_all();
  }
}

// Jobs are started in order, so the writer's next job is always the first to
// go: nothing held ahead of it can keep it waiting.
bool TZAPackAhead::MayStartNext() const {
  return FNext - FFirstHeld < FMaxJobsAhead && (FHeld == 0 || FHeld + FJobs[FNext].Reserve <= FLimit);
}

bool TZAPackAhead::PackPiece(const TPlan& Plan, int Block, const String* Dictionary, TJob& Job) const {
  Job.Opened = false;
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(Plan.SourceFile, Plan.FileMode);
  } catch (const EStreamError&) {
    return false;
  }
  if (Block == 0 && file->Size() != Plan.Size) return false;
  Job.Opened = true;
  const std::int64_t offset = Block * ZABlockSizeFor(Plan.Params.Mode);
  const std::int64_t count = BlockBytes(Plan, Block);
  const bool last = Block + 1 == Plan.Jobs;
  const bool chained = Plan.Params.Deflate && Block > 0;
  String before;
  if (chained && !Dictionary) {
    before = ReadAt(file.get(), offset - kWindow, kWindow);
    if (static_cast<std::int64_t>(before.size()) != kWindow) return false;
  }
  String data = ReadAt(file.get(), offset, count);
  if (static_cast<std::int64_t>(data.size()) != count) return false;
  Job.Crc = Crc32Of(data.data(), count);
  TZABlockSink sink(Job.Reserve);
  sink.StartBlock(count);
  if (Plan.Params.Deflate) {
    TZADeflateStream deflate(&sink, Plan.Params.Mode, chained ? (Dictionary ? *Dictionary : before) : String());
    if (!deflate.WriteBlock(data.data(), count, last)) return false;
    if (!last) Job.Tail = data.substr(static_cast<std::size_t>(count - kWindow));
  } else {
    sink.Blocks().back().Output = std::move(data);
  }
  Job.Dictionary = std::move(before);
  Job.Blocks = std::move(sink.Blocks());
  return true;
}

bool TZAPackAhead::PackWhole(const TPlan& Plan, TJob& Job) const {
  TFileStream file(Plan.SourceFile, Plan.FileMode);
  if (file.Size() != Plan.Size) return false;
  Job.Opened = true;
  TZABlockSink sink(Job.Reserve);
  const TZAPackResult result = PackSource(&file, 0, Plan.Size, &sink, Plan.Params, [&](std::int64_t, std::int64_t count) {
    if (FStop) return false;
    sink.StartBlock(count);
    return true;
  });
  if (result.SinkFull || result.Done != Plan.Size) return false;
  Job.Crc = result.Crc;
  Job.Prefix = std::move(sink.Prefix());
  Job.Blocks = std::move(sink.Blocks());
  return true;
}

// ---------------------------------------------------------------------------
// The writer's side

TZAPackAhead::TJob& TZAPackAhead::WaitFor(int Job) {
  std::unique_lock<std::mutex> lock(FMutex);
  TJob& job = FJobs[Job];
  FReady.wait(lock, [&] { return job.State == TJobState::Done || job.State == TJobState::Failed; });
  return job;
}

// The writer lets go of jobs in order: those before End are done with.
void TZAPackAhead::Release(std::size_t End) {
  std::lock_guard<std::mutex> lock(FMutex);
  for (; FFirstHeld < End; ++FFirstHeld) {
    TJob& job = FJobs[FFirstHeld];
    if (job.State == TJobState::Done || job.State == TJobState::Failed) Forget(job);
  }
  FNext = std::max(FNext, FFirstHeld);
  FWake.notify_all();
}

void TZAPackAhead::Forget(TJob& Job) {
  FHeld -= Job.Reserve;
  Job.Prefix = String();
  Job.Blocks = {};
  Job.Dictionary = String();
  Job.Tail = String();
}

std::unique_ptr<TZAPackedEntry> TZAPackAhead::Take(int Ordinal, const TDirItem& Item) {
  if (Ordinal < 0) return nullptr;
  while (FNextPlan < FPlans.size() && FPlans[FNextPlan].Ordinal < Ordinal) ++FNextPlan;
  const bool planned = FNextPlan < FPlans.size() && FPlans[FNextPlan].Ordinal == Ordinal;
  if (!planned) {
    Release(FNextPlan < FPlans.size() ? FPlans[FNextPlan].FirstJob : FJobs.size());
    return nullptr;
  }
  const int index = static_cast<int>(FNextPlan++);
  const TPlan& plan = FPlans[index];
  Release(plan.FirstJob);
  // A handler may have changed the entry or the archiver's method since.
  const bool same = plan.SourceFile == Item.SourceFile && !Item.SourceStream && Item.SourceStart == 0 &&
                    static_cast<std::uint64_t>(plan.Size) == Item.UncompressedSize() &&
                    plan.Params.Mode == Item.CompressionMode && plan.Params.Password == Item.Password &&
                    plan.Params.Deflate == (Item.Header.Method != 0);
  auto entry = std::make_unique<TZAPackedEntry>(*this, index);
  if (!same || !entry->Begin()) return nullptr;
  return entry;
}

TZAPackedEntry::~TZAPackedEntry() {
  const TZAPackAhead::TPlan& plan = FAhead.FPlans[FPlan];
  FAhead.Release(static_cast<std::size_t>(plan.FirstJob + plan.Jobs));
}

bool TZAPackedEntry::Begin() {
  const TZAPackAhead::TPlan& plan = FAhead.FPlans[FPlan];
  const TZAPackAhead::TJob& first = FAhead.WaitFor(plan.FirstJob);
  return plan.Pieces ? first.Opened : first.State == TZAPackAhead::TJobState::Done;
}

std::int64_t TZAPackedEntry::Size() const { return FAhead.FPlans[FPlan].Size; }

TZAPackResult TZAPackedEntry::WriteTo(TStream* Sink, const TZABlockGate& Next) {
  return FAhead.FPlans[FPlan].Pieces ? WritePieces(Sink, Next) : WriteWhole(Sink, Next);
}

TZAPackResult TZAPackedEntry::WriteWhole(TStream* Sink, const TZABlockGate& Next) {
  const TZAPackAhead::TJob& job = FAhead.FJobs[FAhead.FPlans[FPlan].FirstJob];
  TZAPackResult result;
  result.Crc = job.Crc;
  const auto size = static_cast<std::int64_t>(job.Prefix.size());
  if (Sink->Write(job.Prefix.data(), size) != size) throw EZAException(zaerr::WriteError);
  for (const TZAPackedBlock& block : job.Blocks) {
    if (!Next(result.Done, block.SourceBytes)) break;
    const auto length = static_cast<std::int64_t>(block.Output.size());
    if (Sink->Write(block.Output.data(), length) != length) {
      result.SinkFull = true;
      break;
    }
    result.Done += block.SourceBytes;
  }
  return result;
}

// A piece the workers could not make, or made from bytes before its block
// that are no longer what the piece before it read (the file changed), is
// made again here from that piece's end, so that the entry stays one
// consistent deflate stream.
TZAPackResult TZAPackedEntry::WritePieces(TStream* Sink, const TZABlockGate& Next) {
  const TZAPackAhead::TPlan& plan = FAhead.FPlans[FPlan];
  TZAPackResult result;
  String previousTail;
  for (int b = 0; b < plan.Jobs; ++b) {
    const std::int64_t count = FAhead.BlockBytes(plan, b);
    if (!Next(result.Done, count)) break;
    const int index = plan.FirstJob + b;
    TZAPackAhead::TJob& job = FAhead.WaitFor(index);
    const bool chained = plan.Params.Deflate && b > 0;
    const bool usable = job.State == TZAPackAhead::TJobState::Done && (!chained || job.Dictionary == previousTail);
    if (!usable && !FAhead.PackPiece(plan, b, chained ? &previousTail : nullptr, job)) break;
    const String& output = job.Blocks.front().Output;
    const auto length = static_cast<std::int64_t>(output.size());
    if (Sink->Write(output.data(), length) != length) {
      result.SinkFull = true;
      break;
    }
    result.Crc = b == 0 ? job.Crc : static_cast<std::uint32_t>(crc32_combine64(result.Crc, job.Crc, count));
    result.Done += count;
    previousTail = std::move(job.Tail);
    FAhead.Release(static_cast<std::size_t>(index) + 1);
  }
  return result;
}
