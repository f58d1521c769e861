#include "app/Webupdate.h"

#include <algorithm>
#include <vector>

#include "app/BuiltinPictures.h"
#include "app/Datamodule.h"
#include "app/Main.h"
#include "components/controls/EcVersionInfo.h"
#include "components/simfiles/NxApplicationData.h"
#include "framework/core/FileSystem.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Shell.h"

namespace {

constexpr const char* VersionCheckPath = "chkupdates.php?a_id=7";
constexpr const char* InstallerPath = "getfile.php?f_id=7";
constexpr const char* ProductPagePath = "viewtool.php?t_id=7";
constexpr const char* InstallerFileName = "rFVornaxis-{#LATEST_VERSION#}.exe";
constexpr const char* LatestVersionPlaceholder = "{#LATEST_VERSION#}";
// An unreachable or silent server ends the check after this long.
constexpr int CheckTimeoutMs = 20000;
// The version check's reply is a version and a size, a few dozen bytes: a
// longer one is not understood and not read any further.
constexpr std::int64_t MaxReplySize = 64 * 1024;
// The check runs on this tick, once the window has been painted.
constexpr int CheckTick = 50;

// The pictures of ImgsStatus.
constexpr int FailedImage = 0;
constexpr int DoneImage = 1;
constexpr int NoImage = -1;
const TFontStyles Bold{fsBold};
const TFontStyles Plain{};

// Uses the control a link names while it exists: a handler may free any
// control of the window, whose part is then left out.
template <class T, class F>
void IfLiving(const TWeakRef<T>& Link, F Use) {
  if (T* control = Link) Use(*control);
}

[[noreturn]] void Malformed() { throw EWebUpdateError("The update server's reply is not understood."); }

bool IsDecimal(const String& Text) {
  const String digits = Text.starts_with("-") ? Text.substr(1) : Text;
  return !digits.empty() && digits.find_first_not_of("0123456789") == String::npos;
}

// The reply's fields, split at the commas outside double quotes, each
// trimmed and without the quotes it is enclosed in.
std::vector<String> ReplyFields(const String& Body) {
  std::vector<String> fields(1);
  bool quoted = false;
  for (const char c : Body) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  for (String& field : fields) {
    field = Trim(field);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  }
  return fields;
}

}  // namespace

TUpdateReply ParseUpdateReply(const String& Body) {
  const std::vector<String> fields = ReplyFields(Body);
  if (fields.size() < 2) Malformed();
  TUpdateReply reply;
  reply.Version = fields[0];
  const String& size = fields[1];
  int value = 0;
  if (!IsDecimal(size) || !TryStrToInt(size, value)) Malformed();
  reply.Size = value;
  if (!IsSafeVersion(reply.Version)) Malformed();
  return reply;
}

bool IsSafeVersion(const String& Version) {
  return std::none_of(Version.begin(), Version.end(), [](const char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

String UpdateServerAddress(const String& Server, const String& PathAndQuery) {
  String host = Trim(Server);
  if (StartsText("http://", host)) host = host.substr(7);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return "http://" + host + "/" + PathAndQuery;
}

// ---------------------------------------------------------------------------
// The window

TFrmWebUpdate::TFrmWebUpdate(TComponent* AOwner) : TForm(AOwner) {
  InitializeComponents([this] { BuildComponents(); });
}

TFrmWebUpdate::~TFrmWebUpdate() {
  // A download still running when the window goes (the program ends) must
  // not reach controls that are being destroyed; a grabber a handler freed
  // runs nothing any more.
  if (TLaHttpUrlGrabber* grabber = HTTPDownload) {
    grabber->OnProgress = nullptr;
    grabber->OnDoneStream = nullptr;
    grabber->OnError = nullptr;
    grabber->OnConnectionClosed = nullptr;
    grabber->Stop();
  }
  DoDestroy();
}

template <class T>
T* TFrmWebUpdate::NewControl(TWinControl* Parent, const char* Name, const TRect& Bounds) {
  auto* control = new T(this);
  control->SetName(Name);
  control->SetParent(Parent);
  control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  return control;
}

void TFrmWebUpdate::BuildComponents() {
  SetName("FrmWebUpdate");
  SetCaption("Web Update");
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetClientSize({373, 240});
  SetPosition(TPosition::poScreenCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  ImgsStatus = new TImageList(this);
  ImgsStatus->SetName("ImgsStatus");
  ImgsAnimDownload = new TImageList(this);
  ImgsAnimDownload->SetName("ImgsAnimDownload");
  // Without the picture files the window works on without its pictures.
  LoadWebUpdateImages(*ImgsStatus, *ImgsAnimDownload);

  PnlAnim = NewControl<TEcPanel>(this, "PnlAnim", Bounds(0, 0, 48, 240));
  PnlAnim->SetAlign(TAlign::alLeft);
  BmpAnim = NewControl<TLaBmpAnimator>(PnlAnim, "BmpAnim", Bounds(9, 14, 30, 169));
  BmpAnim->SetImages(ImgsAnimDownload);
  BmpAnim->SetAutoSize(true);
  BmpAnim->SetCentered(true);
  BmpAnim->SetDirection(TLaAnimateDirection::tdForward);
  BmpAnim->SetNumFrames(UpdateAnimationFrameCount);
  BmpAnim->SetSpeed(2);
  BmpAnim->SetMax(UpdateAnimationFrameCount - 1);
  BmpAnim->SetTransparent(true);

  LblInstall = NewControl<TLaInstallLabel>(this, "LblInstall", Bounds(48, 0, 325, 240));
  LblInstall->SetAlign(TAlign::alClient);
  LblInstall->SetImages(ImgsStatus);
  LblInstall->SetLineSpacing(30);
  LblInstall->SetTextOffset(64);
  LblInstall->SetImageOffset(20);

  PBar = NewControl<TEcProgressBar>(this, "PBar", Bounds(112, 164, 241, 17));
  PBar->SetBarStyle(bsLED);
  PBar->SetShowPercent(false);
  PBar->SetVisible(false);

  BtnDownload = NewControl<TEcButton>(this, "BtnDownload", Bounds(206, 205, 75, 25));
  BtnDownload->SetCaption("Download");
  BtnDownload->SetEnabled(false);
  BtnDownload->OnClick = [this](TObject* Sender) { BtnDownloadClick(Sender); };
  BtnCancel = NewControl<TEcBitBtn>(this, "BtnCancel", Bounds(287, 205, 75, 25));
  BtnCancel->SetCaption("Cancel");
  BtnCancel->SetCancel(true);
  BtnCancel->SetModalResult(mrCancel);
  BtnCancel->OnClick = [this](TObject* Sender) { BtnCancelClick(Sender); };

  HTTP = new THTTPClient(this);
  HTTP->SetName("HTTP");
  HTTP->SetHandleRedirects(true);
  HTTP->Request().Accept = "text/html, */*";
  HTTP->OnWorkBegin = [this](TObject* Sender, TWorkMode Mode, std::int64_t Max) { HTTPWorkBegin(Sender, Mode, Max); };
  HTTP->OnWorkEnd = [this](TObject* Sender, TWorkMode Mode) { HTTPWorkEnd(Sender, Mode); };

  Timer = new TTimer(this);
  Timer->SetName("Timer");
  Timer->SetEnabled(false);
  Timer->SetInterval(1);
  Timer->SetOnTimer([this](TObject* Sender) { TimerTimer(Sender); });

  HTTPDownload = new TLaHttpUrlGrabber(this);
  HTTPDownload->SetName("HTTPDownload");
  HTTPDownload->SetUrl("http://");
  // The body comes whole in memory: its size is checked before it is saved,
  // so that a wrong one never replaces an earlier installer of that name.
  HTTPDownload->SetOutputMode(TLaOutputMode::omStream);
  HTTPDownload->OnDoneStream = [this](TObject* Sender, TStream* Stream, std::int64_t StreamSize, const String& Url) {
    HTTPDownloadDoneStream(Sender, Stream, StreamSize, Url);
  };
  HTTPDownload->OnProgress = [this](TObject* Sender, std::int64_t Position, std::int64_t TotalSize,
                                    const String& Url, bool& Continue) {
    HTTPDownloadProgress(Sender, Position, TotalSize, Url, Continue);
  };
  HTTPDownload->OnError = [this](TObject* Sender, const String& ErrorMsg) { HTTPDownloadError(Sender, ErrorMsg); };
  HTTPDownload->OnConnectionClosed = [this](TObject* Sender) { HTTPDownloadConnectionClosed(Sender); };

  DlgBrowse = new TSDCBrowseDlg(this);
  DlgBrowse->SetName("DlgBrowse");
  DlgBrowse->SetCaption("Browse for directory...");
  DlgBrowse->SetCaptionTitle("Save update in...");
  DlgBrowse->SetOptions({doReturnFileSysDirs, doStatusText, doShowPath, doNewGUI});
  DlgBrowse->OnSelectionChanged = [this](TObject* Sender, HWND Dialog, const String& Path,
                                         const TItemIdList* Item) {
    DlgBrowseSelectionChanged(Sender, Dialog, Path, Item);
  };
}

String TFrmWebUpdate::OwnFileVersion() const { return DMod->VerInfo->GetInfoString(2); }

String TFrmWebUpdate::Agent() const { return "rFactor Vornaxis/" + OwnFileVersion(); }

void TFrmWebUpdate::ShowLines(const std::unique_ptr<TStringList>& Lines) {
  if (!Lines) return;
  IfLiving(LblInstall, [&Lines](auto& L) {
    L.SetLines(Lines.get());
    L.SetLineStyleExclusive(0, NoImage, Bold);
    L.Repaint();
  });
}

void TFrmWebUpdate::AddLine(const std::unique_ptr<TStringList>& Lines, const String& Text, int ImageIndex,
                            TFontStyles Style) {
  if (!Lines) return;
  Lines->Add(Text);
  IfLiving(LblInstall, [&](auto& L) {
    L.SetLines(Lines.get());
    L.SetLineStyle(Lines->Count() - 1, ImageIndex, Style);
  });
}

// ---------------------------------------------------------------------------
// Start and close

void TFrmWebUpdate::FormShow(TObject*) {
  FTicks = 0;
  FMayClose = true;
  FCheckLines = std::make_unique<TStringList>();
  FCheckLines->Add("Connecting to updates server...");
  FCheckLines->Add("Checking application versions...");
  FDownloadLines = std::make_unique<TStringList>();
  FDownloadLines->Add("Downloading file...");
  // Each step calls out (paint, visibility, enabling), whose handler may
  // free this window or a part of it. A helper a handler freed leaves its
  // step undone: without the client or the timer, nothing is checked.
  StepsWhileAlive(this, {[this] { ShowLines(FCheckLines); },
                         [this] { IfLiving(BtnDownload, [](auto& B) { B.SetVisible(true); }); },
                         [this] { IfLiving(BtnDownload, [](auto& B) { B.SetEnabled(false); }); },
                         [this] { IfLiving(BmpAnim, [](auto& A) { A.SetVisible(false); }); },
                         [this] {
                           if (THTTPClient* client = HTTP) client->Request().UserAgent = Agent();
                           // A window a handler closed as it showed (its
                           // lines released) has no check to run.
                           if (Timer && FCheckLines) Timer->SetEnabled(true);
                         }});
}

void TFrmWebUpdate::FormClose(TObject*, TCloseAction& Action) {
  if (!FMayClose) {
    Action = TCloseAction::caNone;
    return;
  }
  // A window closed before its check ran checks nothing any more (nor
  // does one whose timer a handler freed).
  if (Timer) Timer->SetEnabled(false);
  FCheckLines.reset();
  FDownloadLines.reset();
}

// ---------------------------------------------------------------------------
// The version check

void TFrmWebUpdate::TimerTimer(TObject*) {
  if (++FTicks != CheckTick) return;
  if (Timer) Timer->SetEnabled(false);
  CheckVersion();
}

void TFrmWebUpdate::CheckVersion() {
  // A window closed since it was shown (a handler may close it as it shows,
  // before its timer starts) has nothing to show a check in.
  if (!FCheckLines) return;
  const String server = DMod->UpdateServer;
  if (server.empty()) {
    FCheckLines->Clear();
    FCheckLines->Add("No update server is set.");
    IfLiving(LblInstall, [this](auto& L) {
      L.SetLines(FCheckLines.get());
      L.SetLineStyleExclusive(0, FailedImage, Plain);
      L.Repaint();
    });
    return;
  }
  THTTPClient* client = HTTP;
  if (!client) return;
  client->SetReadTimeout(CheckTimeoutMs);
  client->SetMaxResponseSize(MaxReplySize);
  // A handler of the request's work events that frees this window frees
  // the client with it, which then ends the request silently.
  String body;
  try {
    body = client->Get(UpdateServerAddress(server, VersionCheckPath));
  } catch (const EHTTPResponseTooLarge&) {
    Malformed();
  }
  const TUpdateReply reply = ParseUpdateReply(body);
  FLatestVersion = reply.Version;
  FAnnouncedSize = reply.Size;
  const bool offered = !FLatestVersion.empty() && FAnnouncedSize >= 1 && FLatestVersion != OwnFileVersion();
  // Adding the line, enabling Download and the repaint call out: a handler
  // may free this window or a part of it, or close the window.
  StepsWhileAlive(this, {[this, offered] {
                           if (offered)
                             AddLine(FCheckLines, "Newer components available.", DoneImage, Bold);
                           else
                             AddLine(FCheckLines, "There are no updates available.", NoImage, Plain);
                         },
                         [this, offered] {
                           if (offered) IfLiving(BtnDownload, [](auto& B) { B.SetEnabled(true); });
                         },
                         [this] { IfLiving(LblInstall, [](auto& L) { L.Repaint(); }); }});
}

void TFrmWebUpdate::HTTPWorkBegin(TObject*, TWorkMode, std::int64_t) {
  IfLiving(LblInstall, [](auto& L) { L.SetLineStyleExclusive(0, NoImage, Bold); });
}

void TFrmWebUpdate::HTTPWorkEnd(TObject*, TWorkMode) {
  // A repaint's handler may free this window or its label.
  StepsWhileAlive(this, {[this] {
                           IfLiving(LblInstall, [](auto& L) {
                             L.SetLineStyle(0, DoneImage, Plain);
                             L.SetLineStyle(1, NoImage, Bold);
                           });
                         },
                         [this] { IfLiving(LblInstall, [](auto& L) { L.Repaint(); }); },
                         [this] { Sleep(static_cast<unsigned>(FCheckPause)); },
                         [this] { IfLiving(LblInstall, [](auto& L) { L.SetLineStyle(1, DoneImage, Plain); }); },
                         [this] { IfLiving(LblInstall, [](auto& L) { L.Repaint(); }); }});
}

// ---------------------------------------------------------------------------
// The download

// Without the grabber or the folder browser (a handler freed them) there is
// nothing to download with: the click, or the folder chosen, does nothing.
void TFrmWebUpdate::BtnDownloadClick(TObject*) {
  const String fileName = StringReplace(InstallerFileName, LatestVersionPlaceholder, FLatestVersion,
                                        TReplaceFlags{TReplaceFlag::rfReplaceAll});
  if (!DlgBrowse || !HTTPDownload) return;
  // A handler of the browser may free it, the grabber or this window.
  const TLiveGuard alive(this);
  if (!DlgBrowse->Execute() || !alive || !DlgBrowse) return;
  const String folder = DlgBrowse->SelectedFolder();
  // An item outside the file system has no folder to save in; a window a
  // handler closed meanwhile (its lines released) starts nothing.
  if (!HTTPDownload || folder.empty() || !FDownloadLines) return;
  // A new try after a failed one starts from the first line again.
  while (FDownloadLines->Count() > 1) FDownloadLines->Delete(FDownloadLines->Count() - 1);
  // Each step calls out (paint, layout, focus), whose handler may free
  // this window, a control or the grabber.
  const bool shown = StepsWhileAlive(
      this, {[this] { ShowLines(FDownloadLines); }, [this] { IfLiving(BmpAnim, [](auto& A) { A.SetVisible(true); }); },
             [this] { IfLiving(PBar, [](auto& P) { P.SetPartsComplete(0); }); },
             [this] { IfLiving(PBar, [](auto& P) { P.SetVisible(true); }); },
             [this] { IfLiving(BtnDownload, [](auto& B) { B.SetEnabled(false); }); }});
  if (!shown) return;
  // A handler of those steps may have closed the window (its lines
  // released): the try ends there, and a hidden window downloads nothing.
  if (!FDownloadLines) {
    EndDownload();
    return;
  }
  FDownloadError.clear();
  TLaHttpUrlGrabber* grabber = HTTPDownload;
  // A grabber freed by one of those handlers brings nothing: the try ends
  // as a failed one.
  if (!grabber) return DownloadFailed();
  FMayClose = false;
  FDownloading = true;
  // The body is held in memory until it is whole: no more than the server
  // announced, and no more than an installer may be whatever it announced.
  grabber->SetMaxDataSize(std::min<std::int64_t>(FAnnouncedSize, FMaxInstallerSize));
  grabber->SetAgent(Agent());
  grabber->SetUrl(UpdateServerAddress(DMod->UpdateServer, InstallerPath));
  FInstallerFileName = TNxApplicationData::AppendTrailingSlash(folder) + fileName;
  grabber->SetFileName(FInstallerFileName);
  grabber->Start();
}

void TFrmWebUpdate::HTTPDownloadProgress(TObject*, std::int64_t Position, std::int64_t TotalSize, const String&,
                                         bool&) {
  // A report the grabber queued before Cancel ended the download (handed
  // over while Cancel calls out or waits for the run to end) shows nothing.
  if (!FDownloading) return;
  // Each step calls out (the bar's OnChange among them), whose handler may
  // free this window or a part of it.
  const auto total = static_cast<std::uint32_t>(TotalSize);
  const auto position = static_cast<std::uint32_t>(Position);
  StepsWhileAlive(this, {[this] { IfLiving(BmpAnim, [](auto& A) { A.SetActive(true); }); },
                         [this, total] { IfLiving(PBar, [total](auto& P) { P.SetTotalParts(total); }); },
                         [this, position] { IfLiving(PBar, [position](auto& P) { P.SetPartsComplete(position); }); }});
}

bool TFrmWebUpdate::EndDownload() {
  FDownloading = false;
  FMayClose = true;
  return StepsWhileAlive(this, {[this] { IfLiving(BmpAnim, [](auto& A) { A.SetActive(false); }); },
                                [this] { IfLiving(BmpAnim, [](auto& A) { A.SetVisible(false); }); },
                                [this] { IfLiving(PBar, [](auto& P) { P.SetVisible(false); }); }});
}

// Cancel ends a running download (nothing is saved) and closes the window,
// also one whose grabber a handler freed, which can bring nothing more.
void TFrmWebUpdate::BtnCancelClick(TObject*) {
  if (!FDownloading) return;
  // Ending it calls out; a handler freeing this window frees the grabber,
  // which stops it.
  if (!EndDownload()) return;
  if (TLaHttpUrlGrabber* grabber = HTTPDownload) grabber->Stop();
}

void TFrmWebUpdate::HTTPDownloadDoneStream(TObject*, TStream* Stream, std::int64_t StreamSize, const String&) {
  // A completion that comes after Cancel ended the download (while Cancel
  // calls out or waits for the run to end) saves nothing.
  if (!FDownloading) return;
  if (StreamSize != FAnnouncedSize) {
    FinishDownload();
    DMod->ShowErrorDialog("Invalid Download", "The downloaded file was invalid.\nPlease see " +
                                                  UpdateServerAddress(DMod->UpdateServer, ProductPagePath) +
                                                  " for more info.");
    return;
  }
  try {
    SaveInstaller(*Stream, StreamSize, FInstallerFileName);
  } catch (const Exception& E) {
    FDownloadError = E.Message();
    DownloadFailed();
    return;
  }
  // The installer is saved: the alert tells so also when a handler freed
  // the window as the run finished.
  if (FinishDownload())
    StepsWhileAlive(this, {[this] { AddLine(FDownloadLines, "Download complete.", DoneImage, Bold); },
                           [this] { IfLiving(LblInstall, [](auto& L) { L.Repaint(); }); }});
  DMod->ShowAlert("Download", "Your Web Update has finished downloading.", NoImage);
}

// The installer named by the server is a new file in the folder chosen: a
// link standing there is replaced, never written through. What came from
// outside is a file to look at, never a program to start.
void TFrmWebUpdate::SaveInstaller(TStream& Body, std::int64_t Size, const String& FileName) {
  String bytes(static_cast<std::size_t>(Size), '\0');
  Body.SetPosition(0);
  Body.ReadBuffer(bytes.data(), Size);
  WriteFileAtomically(FileName, bytes, TLinkWrite::ReplaceLink);
  FileClearExecute(FileName);
}

// The run has completed: the Download button goes, Cancel becomes OK.
bool TFrmWebUpdate::FinishDownload() {
  return EndDownload() &&
         StepsWhileAlive(this, {[this] { IfLiving(LblInstall, [](auto& L) { L.SetLineStyle(0, DoneImage, Plain); }); },
                                [this] { IfLiving(BtnCancel, [](auto& B) { B.SetKind(bkOK); }); },
                                [this] { IfLiving(BtnCancel, [](auto& B) { B.Repaint(); }); },
                                [this] { IfLiving(BtnDownload, [](auto& B) { B.SetVisible(false); }); }});
}

void TFrmWebUpdate::HTTPDownloadError(TObject*, const String& ErrorMsg) { FDownloadError = ErrorMsg; }

void TFrmWebUpdate::HTTPDownloadConnectionClosed(TObject*) {
  if (FDownloading) DownloadFailed();
}

// The run ended without its completion: the connection failed or broke off,
// the file could not be saved, or the server sent too much. The user may try
// again or close.
void TFrmWebUpdate::DownloadFailed() {
  const String reason = Trim(FDownloadError).empty() ? String("The download did not complete.") : Trim(FDownloadError);
  const bool shown =
      EndDownload() &&
      StepsWhileAlive(this, {[this] { IfLiving(LblInstall, [](auto& L) { L.SetLineStyle(0, FailedImage, Plain); }); },
                             [this] { AddLine(FDownloadLines, "Download failed.", NoImage, Bold); },
                             [this] { IfLiving(BtnDownload, [](auto& B) { B.SetEnabled(true); }); },
                             [this] { IfLiving(LblInstall, [](auto& L) { L.Repaint(); }); }});
  if (!shown) return;
  DMod->ShowErrorDialog("Download Failed", "The update could not be downloaded.\n" + reason);
}

void TFrmWebUpdate::DlgBrowseSelectionChanged(TObject*, HWND, const String& Path, const TItemIdList*) {
  if (DlgBrowse) DlgBrowse->SetStatusText(Path);
}

// ---------------------------------------------------------------------------
// The action

void TDMod::ActHelpChkUpdatesExecute(TObject*) {
  TFrmWebUpdate dialog(FrmMain);
  dialog.ShowModal();
}
