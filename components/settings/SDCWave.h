#pragma once
// One wave sound held in memory (the bytes of a RIFF wave file): loaded and
// saved from files and streams plain, with a size prefix or compressed, and
// streamed into form resources as the binary property "Data". Loaded bytes
// must be a wave.

#include <memory>

#include "components/settings/SDCClass.h"
#include "framework/core/Streams.h"

VORNAXIS_EXCEPTION(EInvalidWave, Exception)
VORNAXIS_EXCEPTION(EErrorCheckingWave, Exception)

class TSDCWave : public TSDCObject {
public:
  TSDCWave() = default;
  // Raises as LoadFromFile does.
  explicit TSDCWave(const String& FileName);
  ~TSDCWave() override;

  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCWave>(); }

  // True without data or with data of no bytes.
  bool IsEmpty() const;
  std::int64_t DataSize() const;
  // The held bytes ("" when there are none).
  String Data() const;
  void Clear() { SetStream(nullptr); }
  // Holds Stream (rewound) in place of the old data, stopping the sound
  // played from memory first.
  void SetStream(std::unique_ptr<TMemoryStream> Stream);

  // Count bytes of Source as the new sound; an empty Source clears it.
  // Raises EReadError when Source holds fewer bytes and EInvalidWave when
  // they are not a wave, found from the header before the rest is read; the
  // old sound stays then.
  void LoadBytes(std::int64_t Count, TStream* Source);
  // A file larger than a sound is held (ReadBound::Binary) raises EFOpenError
  // "... File too large" before it is read.
  void LoadFromFile(const String& FileName);
  // The bytes from Stream's position to its end.
  void LoadFromStream(TStream* Stream);
  // A 4-byte size, then that many bytes. These two raise ESDCDataError
  // "Data block is too large" for a sound larger than ReadBound::Binary.
  void ReadSized(TStream* Stream);
  void LoadCompressed(TStream* Stream);
  // Written through the safe writer: a failure keeps the old file.
  void SaveToFile(const String& FileName) const;
  void SaveToStream(TStream* Stream) const { WriteBytes(Stream, false); }
  void WriteSized(TStream* Stream) const { WriteBytes(Stream, true); }
  void SaveCompressed(TStream* Stream) const;

  // From another wave: a copy of its bytes; from none: Clear.
  void AssignFrom(const TPersistent* Source) override;
  // Asks the sound player to stop the sound it plays from memory.
  static void StopSound();

protected:
  void DefineProperties(TFiler* Filer) override;

private:
  // The held bytes, then a size prefix when WithSize; a wave without data
  // stream takes an empty one first.
  void WriteBytes(TStream* Stream, bool WithSize) const;
  void ReadData(TStream* Stream) { ReadSized(Stream); }

  mutable std::unique_ptr<TMemoryStream> FData;
};

namespace SDCWave {

// The bytes the header check reads: "RIFF", a size, "WAVE", "fmt ", the
// format chunk's size and the first 14 bytes of the format.
inline constexpr std::int64_t HeaderSize = 4 + 4 + 4 + 4 + 4 + 14;

// Whether the stream holds "RIFF", a size, "WAVE", "fmt ", the format
// chunk's size and the first 14 bytes of the format. Rewinds it. Raises
// EErrorCheckingWave when it ends before that.
bool CheckWaveHeader(TMemoryStream* Stream);

}  // namespace SDCWave
