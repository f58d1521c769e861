#include "components/settings/SDCWave.h"

#include <algorithm>

#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/Filer.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Sound.h"

namespace {

const char* const TooShortText = "GetWaveData: the data ends inside the wave header";

String ReadTag(TStream* Stream) {
  String tag(4, '\0');
  if (Stream->Read(tag.data(), 4) != 4)
    throw EErrorCheckingWave(TooShortText);
  return tag;
}

void SkipChecked(TStream* Stream, std::int64_t Count) {
  if (Stream->Size() - Stream->Position() < Count)
    throw EErrorCheckingWave(TooShortText);
  Stream->Seek(Count, TSeekOrigin::soCurrent);
}

bool HeaderMatches(TMemoryStream* Stream) {
  if (ReadTag(Stream) != "RIFF") return false;
  SkipChecked(Stream, 4);
  if (ReadTag(Stream) != "WAVE") return false;
  if (ReadTag(Stream) != "fmt ") return false;
  // The format chunk's size and the format's first fields are read; they do
  // not decide.
  SkipChecked(Stream, 4 + 14);
  return true;
}

}  // namespace

namespace SDCWave {

bool CheckWaveHeader(TMemoryStream* Stream) {
  if (!Stream || Stream->Size() == 0) return false;
  Stream->SetPosition(0);
  try {
    const bool matches = HeaderMatches(Stream);
    Stream->SetPosition(0);
    return matches;
  } catch (...) {
    Stream->SetPosition(0);
    throw;
  }
}

}  // namespace SDCWave

TSDCWave::TSDCWave(const String& FileName) { LoadFromFile(FileName); }

TSDCWave::~TSDCWave() {
  if (FData) StopSound();
}

bool TSDCWave::IsEmpty() const { return DataSize() == 0; }

std::int64_t TSDCWave::DataSize() const { return FData ? FData->Size() : 0; }

String TSDCWave::Data() const { return FData ? String(FData->Memory(), static_cast<size_t>(FData->Size())) : String(); }

void TSDCWave::SetStream(std::unique_ptr<TMemoryStream> Stream) {
  if (FData) StopSound();
  FData = std::move(Stream);
  if (FData) FData->SetPosition(0);
  Change();
}

void TSDCWave::LoadBytes(std::int64_t Count, TStream* Source) {
  if (Source->Size() == 0) {
    SetStream(nullptr);
    return;
  }
  auto bytes = std::make_unique<TMemoryStream>();
  // An empty data stream is what a wave with no bytes writes: it reads back
  // as such instead of failing the wave check (and a count of 0 would make
  // CopyFrom take the whole source).
  if (Count == 0) {
    SetStream(std::move(bytes));
    return;
  }
  // The header is read and checked first: bytes that are no wave are not
  // read on. A source shorter than Count raises the read error before more
  // than one buffer is taken.
  const std::int64_t header = std::min<std::int64_t>(Count, SDCWave::HeaderSize);
  bytes->CopyFrom(Source, header);
  if (!SDCWave::CheckWaveHeader(bytes.get()))
    throw EInvalidWave(ClassName() + ": the data is not a wave sound");
  bytes->Seek(0, TSeekOrigin::soEnd);
  if (Count > header) bytes->CopyFrom(Source, Count - header);
  SetStream(std::move(bytes));
}

void TSDCWave::LoadFromFile(const String& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyRead);
  CheckFileSize(file, ReadBound::Binary);
  ReadIntoMemory(FileName, [&] { LoadBytes(file.Size(), &file); });
}

void TSDCWave::LoadFromStream(TStream* Stream) { LoadBytes(Stream->Size() - Stream->Position(), Stream); }

// A size or an unpacked length past a sound's bound raises before the
// memory is taken, as a file of that size does.
void TSDCWave::ReadSized(TStream* Stream) {
  const std::uint32_t size = static_cast<std::uint32_t>(SDCStreamRoutines::ReadInt32(Stream));
  SDCStreamRoutines::CheckBlockSize(size, ReadBound::Binary);
  LoadBytes(size, Stream);
}

void TSDCWave::LoadCompressed(TStream* Stream) {
  TMemoryStream unpacked;
  // As for plain bytes, those that are no wave are not unpacked on: the
  // header is checked on the first chunk.
  SDCStreamRoutines::DecompressStream(Stream, &unpacked, ReadBound::Binary, [&] {
    if (!SDCWave::CheckWaveHeader(&unpacked)) throw EInvalidWave(ClassName() + ": the data is not a wave sound");
    unpacked.Seek(0, TSeekOrigin::soEnd);
  });
  unpacked.SetPosition(0);
  LoadFromStream(&unpacked);
}

void TSDCWave::SaveToFile(const String& FileName) const {
  TStringStream bytes;
  SaveToStream(&bytes);
  WriteFileAtomically(FileName, bytes.DataString());
}

void TSDCWave::SaveCompressed(TStream* Stream) const {
  TMemoryStream plain;
  SaveToStream(&plain);
  plain.SetPosition(0);
  SDCStreamRoutines::CompressStream(&plain, Stream, plain.Size());
}

void TSDCWave::WriteBytes(TStream* Stream, bool WithSize) const {
  if (!FData) FData = std::make_unique<TMemoryStream>();
  const std::int64_t size = FData->Size();
  if (WithSize) SDCStreamRoutines::WriteInt32(Stream, static_cast<std::int32_t>(size));
  if (size != 0) Stream->WriteBuffer(FData->Memory(), size);
}

void TSDCWave::AssignFrom(const TPersistent* Source) {
  if (auto wave = dynamic_cast<const TSDCWave*>(Source)) {
    auto copy = std::make_unique<TMemoryStream>();
    if (!wave->IsEmpty()) copy->WriteBuffer(wave->FData->Memory(), wave->DataSize());
    if (wave->FData) wave->FData->SetPosition(0);
    SetStream(std::move(copy));
  } else if (!Source) {
    Clear();
  } else {
    TSDCObject::AssignFrom(Source);
  }
}

void TSDCWave::StopSound() { StopWaveSound(); }

void TSDCWave::DefineProperties(TFiler* Filer) {
  TSDCObject::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteSized(Stream); },
      FData != nullptr);
}
