#include "app/About.h"

#include <memory>

#include "app/BuiltinPictures.h"
#include "app/Datamodule.h"
#include "app/FormControls.h"
#include "app/Main.h"
#include "components/controls/EcVersionInfo.h"
#include "components/settings/SDCSysInfo.h"

const char* const TAboutLinks::WebSite1 = "www.vornaxis.example";
const char* const TAboutLinks::WebSite2 = "rfactor.vornaxis.example";
const char* const TAboutLinks::MailAddress = "vornaxis@vornaxis.example";

namespace {

// The image of the toolbar list the OK button shows.
constexpr int kOKImage = 19;
// Where the upper panel's texts and the middle panel's values begin.
constexpr int kTextLeft = 96;
constexpr int kValueLeft = 140;

String WebSiteURL(const String& Host) { return "http://" + Host + "/"; }

}  // namespace

String AboutVersionText(const String& FileVersion) {
  TStringList parts;
  parts.SetStrictDelimiter(true);
  parts.SetDelimiter('.');
  parts.SetDelimitedText(FileVersion);
  return "Version: " + parts.Strings(0) + "." + parts.Strings(1) + "." + parts.Strings(2) +
         "     Build: " + parts.Strings(3);
}

// Integer division truncates: 2048000 KB gives "2000 Mb", and anything under 1024 KB gives "0 Mb".
String AboutMemoryText(std::int64_t MemoryKB) { return IntToStr(MemoryKB / 1024) + " Mb"; }

// ---------------------------------------------------------------------------
// Building the box

TFrmAbout::TFrmAbout(TComponent* AOwner) : TForm(AOwner) { InitializeComponents([this] { BuildComponents(); }); }

TFrmAbout::~TFrmAbout() { DoDestroy(); }

// Each panel fades vertically from the button face colour to white; NewSeparator restyles one of
// these.
TEcPanel* TFrmAbout::NewGradientPanel(const char* Name, const TRect& Bounds) {
  auto* panel = NewFormControl<TEcPanel>(this, this, Name, Bounds);
  panel->SetCaption("");
  panel->SetBorderOuter(fsNone);
  panel->SetVisualStyle(vsGradient);
  panel->SetGradientColorStyle(gcsCustom);
  panel->SetGradientColorStart(clBtnFace);
  panel->SetGradientColorStop(clWhite);
  panel->SetGradientDirection(gdVerticalEnd);
  return panel;
}

TEcPanel* TFrmAbout::NewSeparator(const char* Name, int Top) {
  // Two pixels high and the full client width of 469, so it fills the gap between two panels, e.g.
  // 214 to 216 between the upper and middle panel.
  TEcPanel* separator = NewGradientPanel(Name, Bounds(0, Top, 469, 2));
  separator->SetGradientColorStart(clBtnShadow);
  separator->SetGradientDirection(gdHorizontalCenter);
  return separator;
}

TNxLabel* TFrmAbout::NewLabel(TWinControl* Parent, const String& Name, int Left, int Top, const String& Caption) {
  // Labels are made 40 by 13 with an empty caption by default; the empty ones get their text only
  // when FormShow or ShowMachine runs.
  auto* label = NewFormControl<TNxLabel>(this, Parent, Name, Bounds(Left, Top, 40, 13));
  label->SetTransparent(true);
  label->SetCaption(Caption);
  return label;
}

TNxURLLabel* TFrmAbout::NewLink(const char* Name, int Top, const String& Caption, const String& URL,
                                const String& HintTitle, const String& HintNote) {
  auto* link = NewFormControl<TNxURLLabel>(this, PnlUpper, Name, Bounds(kTextLeft, Top, 40, 13));
  link->SetTransparent(true);
  link->SetCaption(Caption);
  link->SetURL(URL);
  // The same navy for visited and unvisited keeps a link's colour unchanged after it has been
  // opened.
  link->SetUnvisitedColor(clNavy);
  link->SetVisitedColor(clNavy);
  link->OfficeHint()->SetTitle(HintTitle);
  link->OfficeHint()->Notes()->Add(HintNote);
  link->SetShowHint(true);
  return link;
}

TNxLabel* TFrmAbout::NewValuePair(const String& Name, int Top, const String& Caption) {
  // The caption label sits at 16 under Name + "Caption"; the value label returned is the one
  // ShowMachine fills, e.g. LblCPU beside "CPU:".
  NewLabel(PnlMiddle, Name + "Caption", 16, Top, Caption);
  return NewLabel(PnlMiddle, Name, kValueLeft, Top);
}

void TFrmAbout::BuildComponents() {
  SetName("FrmAbout");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetBorderIcons({TBorderIcon::biSystemMenu});
  SetClientSize({469, 378});
  SetPosition(TPosition::poScreenCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  // Binding the show handler makes the texts be worked out at every show rather than once at
  // construction.
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  // Panels are built in layout order; the separators' tops, 214 and 322, are exactly where the
  // upper and middle panels end.
  BuildUpperPanel();
  SepUpper = NewSeparator("SepUpper", 214);
  BuildMiddlePanel();
  SepLower = NewSeparator("SepLower", 322);
  BuildBottomPanel();
}

void TFrmAbout::BuildUpperPanel() {
  PnlUpper = NewGradientPanel("PnlUpper", Bounds(0, 0, 469, 214));
  // The icon sits 16 pixels in; the texts start at kTextLeft, 16 + 64 + 16 = 96, one 16-pixel gap
  // past it.
  ImgIcon = NewFormControl<TImage>(this, PnlUpper, "ImgIcon", Bounds(16, 16, 64, 64));
  // Drawn at its full size, the icon shows its own 64-pixel picture.
  ImgIcon->SetStretch(true);
  ImgIcon->SetTransparent(true);
  TIcon icon;
  // When the icon file cannot be read the image stays empty and the box shows no icon.
  if (LoadProgramIcon(icon)) ImgIcon->Picture()->SetGraphic(&icon);
  LblAppName = NewLabel(PnlUpper, "LblAppName", kTextLeft, 16);
  LblAppName->Font()->SetSize(16);
  LblAppName->Font()->SetStyle({fsBold});
  LblFileVersion = NewLabel(PnlUpper, "LblFileVersion", kTextLeft, 48);
  LblDescription = NewLabel(PnlUpper, "LblDescription", kTextLeft, 72,
                            "A launcher for the rFactor racing simulator that keeps the settings, "
                            "showrooms and profiles of every mod.");
  // Without auto size and with word wrap, the description breaks inside a fixed box 357 wide,
  // ending at 96 + 357 = 453, 16 pixels short of the 469-pixel edge like the icon's margin on the
  // left.
  LblDescription->SetAutoSize(false);
  LblDescription->SetWordWrap(true);
  LblDescription->SetBounds(kTextLeft, 72, 357, 28);
  LblLicense = NewLabel(PnlUpper, "LblLicense", kTextLeft, 108, "This program is freeware.");
  LblCopyright = NewLabel(PnlUpper, "LblCopyright", kTextLeft, 126);
  URLLblWeb1 = NewLink("URLLblWeb1", 152, TAboutLinks::WebSite1, WebSiteURL(TAboutLinks::WebSite1),
                       "Visit Web Site", "Launch web site with your default web browser.");
  URLLblWeb2 = NewLink("URLLblWeb2", 170, TAboutLinks::WebSite2, WebSiteURL(TAboutLinks::WebSite2),
                       "Visit Web Site", "Launch web site with your default web browser.");
  URLLblMailto = NewLink("URLLblMailto", 188, TAboutLinks::MailAddress,
                         String("mailto:") + TAboutLinks::MailAddress, "Send e-mail", "Send e-mail to developer.");
}

void TFrmAbout::BuildMiddlePanel() {
  PnlMiddle = NewGradientPanel("PnlMiddle", Bounds(0, 216, 469, 106));
  LblPlatform = NewValuePair("LblPlatform", 12, "Platform:");
  LblAvailMem = NewValuePair("LblAvailMem", 34, "Available Memory:");
  LblProcType = NewValuePair("LblProcType", 56, "Processor Type:");
  LblCPU = NewValuePair("LblCPU", 78, "CPU:");
}

void TFrmAbout::BuildBottomPanel() {
  PnlBottom = NewGradientPanel("PnlBottom", Bounds(0, 324, 469, 54));
  // At 378 and 75 wide the button ends at 453, in line with the description's right edge; its
  // modal result closes the box.
  BtnOK = NewFormControl<TSDCButton>(this, PnlBottom, "BtnOK", Bounds(378, 15, 75, 25));
  BtnOK->SetCaption("OK");
  BtnOK->SetDefault(true);
  BtnOK->SetModalResult(mrOk);
  TBitmap glyph;
  // Index 19 is the last of the 20 toolbar images; when GetBitmap answers false the button simply
  // keeps no glyph.
  if (DMod->ImgsTB_N->GetBitmap(kOKImage, &glyph)) BtnOK->SetGlyph(&glyph);
}

// ---------------------------------------------------------------------------
// Showing and closing

void TFrmAbout::FormShow(TObject*) {
  // The pane stays off and cleared while the box is open; FormClose switches it back on.
  FrmMain->SBarPaneAutoHint->SetAutoHint(false);
  FrmMain->SBarPaneAutoHint->SetCaption("");
  SetCaption("About " + Application->Title());
  LblAppName->SetCaption(Application->Title());
  LblFileVersion->SetCaption(AboutVersionText(DMod->VerInfo->GetInfoString(2)));
  LblCopyright->SetCaption(DMod->VerInfo->GetInfoString(4));
  ShowMachine();
}

void TFrmAbout::ShowMachine() {
  const TSDCSysInfo* info = DMod->SysInfo;
  // SysInfo gives the total physical memory in KB, which AboutMemoryText turns into whole
  // megabytes.
  LblAvailMem->SetCaption(AboutMemoryText(info->MemPhysTotal()));
  // Joins three SysInfo values: a platform P, version V and build 7601 give "P V.7601".
  LblPlatform->SetCaption(info->Platform() + " " + info->VersionWIN() + "." + IntToStr(info->BuildNumber()));
  LblProcType->SetCaption(info->ProcessorType());
  LblCPU->SetCaption(info->ProcessorInfo()->IDString());
}

void TFrmAbout::FormClose(TObject*, TCloseAction&) { FrmMain->SBarPaneAutoHint->SetAutoHint(true); }

// ---------------------------------------------------------------------------
// The data module's action

void TDMod::ActHelpAboutExecute(TObject*) {
  // The dialog is destroyed when this action returns, right after the modal loop ends.
  const std::unique_ptr<TFrmAbout> dialog(new TFrmAbout(FrmMain));
  dialog->ShowModal();
}
