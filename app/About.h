#pragma once
// The about box: the program's name, version and build, a description, the
// licence line, the copyright text of the version resource, links to the
// makers' web sites and mail address, and a short description of the
// machine (platform, memory, processor). The texts are worked out anew at
// every show.

#include <cstdint>

#include "components/controls/EcPanel.h"
#include "components/settings/SDCButton.h"
#include "components/simfiles/NxLabel.h"
#include "components/simfiles/NxURLLabel.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"

// "Version: a.b.c     Build: d" from a file version "a.b.c.d". Raises
// EStringListError for a version with fewer than four parts.
String AboutVersionText(const String& FileVersion);
// Physical memory given in KB, shown in whole MB: "2047 Mb".
String AboutMemoryText(std::int64_t MemoryKB);

// Where the about box's links lead.
struct TAboutLinks {
  static const char* const WebSite1;
  static const char* const WebSite2;
  static const char* const MailAddress;
};

class TFrmAbout : public TForm {
public:
  explicit TFrmAbout(TComponent* AOwner);
  ~TFrmAbout() override;

  TWeakRef<TEcPanel> PnlUpper;
  TWeakRef<TImage> ImgIcon;
  TWeakRef<TNxLabel> LblAppName;
  TWeakRef<TNxLabel> LblFileVersion;
  TWeakRef<TNxLabel> LblDescription;
  TWeakRef<TNxLabel> LblLicense;
  TWeakRef<TNxLabel> LblCopyright;
  TWeakRef<TNxURLLabel> URLLblWeb1;
  TWeakRef<TNxURLLabel> URLLblWeb2;
  TWeakRef<TNxURLLabel> URLLblMailto;
  TWeakRef<TEcPanel> SepUpper;
  TWeakRef<TEcPanel> PnlMiddle;
  TWeakRef<TNxLabel> LblPlatform;
  TWeakRef<TNxLabel> LblAvailMem;
  TWeakRef<TNxLabel> LblProcType;
  TWeakRef<TNxLabel> LblCPU;
  TWeakRef<TEcPanel> SepLower;
  TWeakRef<TEcPanel> PnlBottom;
  TWeakRef<TSDCButton> BtnOK;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

private:
  void BuildComponents();
  void BuildUpperPanel();
  void BuildMiddlePanel();
  void BuildBottomPanel();
  TEcPanel* NewGradientPanel(const char* Name, const TRect& Bounds);
  TEcPanel* NewSeparator(const char* Name, int Top);
  TNxLabel* NewLabel(TWinControl* Parent, const String& Name, int Left, int Top, const String& Caption = "");
  // A link showing Caption that opens URL, with its Office hint.
  TNxURLLabel* NewLink(const char* Name, int Top, const String& Caption, const String& URL, const String& HintTitle,
                       const String& HintNote);
  // "Platform:" and the like, with the label that shows the value.
  TNxLabel* NewValuePair(const String& Name, int Top, const String& Caption);

  void ShowMachine();
};
