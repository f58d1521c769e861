#pragma once
// Shared types of the log, alert and download components: the exception
// base, the notifying property group, output modes and event signatures.

#include <cstdint>
#include <functional>

#include "framework/core/Classes.h"
#include "framework/core/EnumSet.h"

class TStream;

// The components' exception base; the data-provider classes derive from it.
VORNAXIS_EXCEPTION(ELACSException, Exception)

// Where a download goes.
enum class TLaOutputMode { omFile, omStream };

using TLaDoneFileEvent =
    std::function<void(TObject* Sender, const String& FileName, std::int64_t FileSize, const String& Url)>;
using TLaDoneStreamEvent =
    std::function<void(TObject* Sender, TStream* Stream, std::int64_t StreamSize, const String& Url)>;
using TLaErrorEvent = std::function<void(TObject* Sender, const String& ErrorMsg)>;
using TLaPropertyEvent = std::function<void(TObject* Sender, const String& PropertyName)>;

enum class TLaTrackFontOption {
  hoFollowFont,
  hoPreserveCharSet,
  hoPreserveColor,
  hoPreserveHeight,
  hoPreserveName,
  hoPreservePitch,
  hoPreserveStyle
};

// A set of font-tracking options (bit n = option n).
using TLaTrackFontOptions = TEnumSet<TLaTrackFontOption>;

// A group of related properties of a component that reports its changes:
// before and after any change (held back while an update batch is open), and
// per named property (always at once).
class TLaPersistentProperty : public TPersistent {
public:
  TNotifyEvent OnBeforeChange;
  TNotifyEvent OnAfterChange;
  TLaPropertyEvent OnBeforePropertyChange;
  TLaPropertyEvent OnAfterPropertyChange;

  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateDepth() const { return FUpdateDepth; }

protected:
  virtual void NotifyChanged();
  virtual void NotifyChanging();
  virtual void NotifyPropertyChanged(const String& Name);
  virtual void NotifyPropertyChanging(const String& Name);
  virtual void SetUpdateState(bool Updating);

private:
  int FUpdateDepth = 0;
};
