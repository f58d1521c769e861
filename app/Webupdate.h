#pragma once
// The "Web Update" window: it asks the update server for the latest release,
// compares it with the program's own file version and, when they differ,
// downloads the new installer into a folder the user picks, checking the
// size that arrived against the size the server announced.
//
// The server is the one named in the main settings ([WebUpdate]
// UpdateServer, a host with an optional port); without one the window checks
// nothing. The check is one request on the GUI thread, bounded by a timeout;
// the download runs on the grabber's worker thread.

#include <cstdint>
#include <memory>

#include "components/controls/EcButton.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcPrgres.h"
#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaUrlGrabbers.h"
#include "components/settings/SDCBrowseDlg.h"
#include "framework/controls/Forms.h"
#include "framework/core/HttpClient.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

// The server's version reply could not be understood.
VORNAXIS_EXCEPTION(EWebUpdateError, Exception)

// What the server's version reply says: the latest version text and the
// installer's size in bytes.
struct TUpdateReply {
  String Version;
  std::int32_t Size = 0;
};

// Splits the reply at commas (a field may be enclosed in double quotes) and
// trims the first two fields. Raises EWebUpdateError when there is no second
// field, when the size is no decimal 32-bit number, or when the version may
// not become part of a file name (IsSafeVersion).
TUpdateReply ParseUpdateReply(const String& Body);
// No path separator ("/", "\") and no control character: a text that, in
// the installer's file name, names a file in the folder chosen and nowhere
// else.
bool IsSafeVersion(const String& Version);
// "http://" + the server + "/" + PathAndQuery; the server may be given with
// its "http://" and a trailing "/".
String UpdateServerAddress(const String& Server, const String& PathAndQuery);

class TFrmWebUpdate : public TForm {
public:
  explicit TFrmWebUpdate(TComponent* AOwner);
  // Stops a download that still runs, without its events.
  ~TFrmWebUpdate() override;

  TWeakRef<TImageList> ImgsStatus;
  TWeakRef<TImageList> ImgsAnimDownload;
  TWeakRef<TEcPanel> PnlAnim;
  TWeakRef<TLaBmpAnimator> BmpAnim;
  TWeakRef<TLaInstallLabel> LblInstall;
  TWeakRef<TEcProgressBar> PBar;
  TWeakRef<TEcButton> BtnDownload;
  TWeakRef<TEcBitBtn> BtnCancel;
  TWeakRef<THTTPClient> HTTP;
  TWeakRef<TTimer> Timer;
  TWeakRef<TLaHttpUrlGrabber> HTTPDownload;
  TWeakRef<TSDCBrowseDlg> DlgBrowse;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void TimerTimer(TObject* Sender);
  void HTTPWorkBegin(TObject* Sender, TWorkMode AWorkMode, std::int64_t AWorkCountMax);
  void HTTPWorkEnd(TObject* Sender, TWorkMode AWorkMode);
  void BtnDownloadClick(TObject* Sender);
  void BtnCancelClick(TObject* Sender);
  void HTTPDownloadProgress(TObject* Sender, std::int64_t Position, std::int64_t TotalSize, const String& Url,
                            bool& Continue);
  void HTTPDownloadDoneStream(TObject* Sender, TStream* Stream, std::int64_t StreamSize, const String& Url);
  void HTTPDownloadError(TObject* Sender, const String& ErrorMsg);
  void HTTPDownloadConnectionClosed(TObject* Sender);
  void DlgBrowseSelectionChanged(TObject* Sender, HWND DialogHandle, const String& Path, const TItemIdList* Item);

  // The version and size of the last reply understood.
  const String& LatestVersion() const { return FLatestVersion; }
  std::int32_t AnnouncedSize() const { return FAnnouncedSize; }
  // False while a download runs: the window refuses to close; Cancel ends
  // the download and closes it.
  bool MayClose() const { return FMayClose; }
  // The largest installer a download may bring, whatever size the server
  // announced: the body is held in memory until it is whole (256 MiB).
  std::int64_t MaxInstallerSize() const { return FMaxInstallerSize; }
  void SetMaxInstallerSize(std::int64_t Value) { FMaxInstallerSize = Value; }
  // How long the check's last step stays on show, in milliseconds (2000).
  int CheckPause() const { return FCheckPause; }
  void SetCheckPause(int Value) { FCheckPause = Value; }

private:
  void BuildComponents();
  template <class T>
  T* NewControl(TWinControl* Parent, const char* Name, const TRect& Bounds);

  String OwnFileVersion() const;
  String Agent() const;
  // The lists of lines are released as the window closes, which a handler
  // may do from any call out: these read the list at use, and do nothing
  // once it is gone.
  // Shows Lines, line 0 bold without picture and the others plain with the
  // label's default picture.
  void ShowLines(const std::unique_ptr<TStringList>& Lines);
  // Adds a line to Lines (which the label shows) with its picture and style.
  void AddLine(const std::unique_ptr<TStringList>& Lines, const String& Text, int ImageIndex, TFontStyles Style);
  void CheckVersion();
  // Leaves the downloading state: animation and progress bar hidden, the
  // buttons usable, the window closable; answers whether the window still
  // exists after the call outs this makes.
  bool EndDownload();
  void DownloadFailed();
  // The completed run: Download hidden, Cancel made the OK button; answers
  // whether the window still exists.
  bool FinishDownload();
  void SaveInstaller(TStream& Body, std::int64_t Size, const String& FileName);

  int FTicks = 0;
  std::unique_ptr<TStringList> FCheckLines;
  std::unique_ptr<TStringList> FDownloadLines;
  bool FMayClose = true;
  String FLatestVersion;
  std::int32_t FAnnouncedSize = 0;
  bool FDownloading = false;
  // Where the running download is saved, as it was started.
  String FInstallerFileName;
  // What the grabber reported when the running download failed.
  String FDownloadError;
  int FCheckPause = 2000;
  std::int64_t FMaxInstallerSize = std::int64_t{256} << 20;
};
