// The about box opened through its action: the texts it works out from the
// version resource and the system information, and its links.

#include "app/About.h"

#include <gtest/gtest.h>

#include "LauncherFixture.h"
#include "components/controls/EcVersionInfo.h"
#include "components/settings/SDCSysInfo.h"
#include "support/GuiTestSupport.h"

namespace {

// Saves the application title in FTitle, which is initialised before the constructor body runs,
// then sets the title the checks expect. The destructor puts the saved title back.
class About : public LauncherFixture {
protected:
  About() { Application->SetTitle("rFactor Vornaxis"); }
  ~About() override { Application->SetTitle(FTitle); }

  // Opens the box through its action and hands it to Use while it is shown.
  void WithAbout(const std::function<void(TFrmAbout&)>& Use) {
    // Records whether the modal that opened was the about box, so the check after Execute can fail
    // when it was not.
    bool shown = false;
    AnswerNextModal([&](TCustomForm* Form) {
      auto* about = dynamic_cast<TFrmAbout*>(Form);
      shown = about != nullptr;
      if (about) Use(*about);
      // The OK button is clicked whatever form opened, so Execute always returns.
      ClickControl(Form, "BtnOK");
    });
    DMod->ActHelpAbout->Execute();
    EXPECT_TRUE(shown) << "the about box was not shown";
  }

private:
  String FTitle = Application->Title();
};

}  // namespace

TEST_F(About, ShowsTheProgramTheMachineAndTheLinks) {
  StartLauncher();
  WithAbout([](TFrmAbout& about) {
    EXPECT_EQ(about.Caption(), "About rFactor Vornaxis");
    EXPECT_EQ(about.LblAppName->Caption(), "rFactor Vornaxis");
    // The version label is compared with the function's result on the file version string, not
    // with fixed text.
    EXPECT_EQ(about.LblFileVersion->Caption(), AboutVersionText(DMod->VerInfo->GetInfoString(2)));
    EXPECT_EQ(about.LblCopyright->Caption(), "Copyright (C) 2026 the Vornaxis authors");
    EXPECT_EQ(DMod->VerInfo->GetInfoString(4), about.LblCopyright->Caption()) << "from the version information";
    EXPECT_EQ(DMod->VerInfo->GetInfoString(0), "The Vornaxis authors");
    const TSDCSysInfo& info = *DMod->SysInfo;
    // The memory label is built from the total physical memory with the same formatting function
    // the next test checks.
    EXPECT_EQ(about.LblAvailMem->Caption(), AboutMemoryText(info.MemPhysTotal()));
    EXPECT_EQ(about.LblPlatform->Caption(),
              info.Platform() + " " + info.VersionWIN() + "." + IntToStr(info.BuildNumber()));
    EXPECT_EQ(about.LblProcType->Caption(), info.ProcessorType());
    EXPECT_EQ(about.LblCPU->Caption(), info.ProcessorInfo()->IDString());
    // The auto-hint pane is checked from inside the callback, while the modal is still showing.
    EXPECT_FALSE(FrmMain->SBarPaneAutoHint->AutoHint()) << "off while the box is open";

    struct {
      TNxURLLabel* Link;
      String Caption, URL, HintTitle;
    } const links[] = {
        {about.URLLblWeb1, TAboutLinks::WebSite1, String("http://") + TAboutLinks::WebSite1 + "/", "Visit Web Site"},
        {about.URLLblWeb2, TAboutLinks::WebSite2, String("http://") + TAboutLinks::WebSite2 + "/", "Visit Web Site"},
        {about.URLLblMailto, TAboutLinks::MailAddress, String("mailto:") + TAboutLinks::MailAddress, "Send e-mail"},
    };
    // Each link must show its caption, open its URL, title its hint, and use navy whether visited
    // or not.
    for (const auto& l : links) {
      EXPECT_EQ(l.Link->Caption(), l.Caption);
      EXPECT_EQ(l.Link->URL(), l.URL);
      EXPECT_EQ(l.Link->OfficeHint()->Title(), l.HintTitle);
      EXPECT_EQ(l.Link->VisitedColor(), clNavy);
      EXPECT_EQ(l.Link->UnvisitedColor(), clNavy);
    }
  });
  EXPECT_TRUE(FrmMain->SBarPaneAutoHint->AutoHint()) << "back on after closing";
}

TEST(AboutTexts, TheVersionShowsItsFourPartsAndTheMemoryWholeMegabytes) {
  // The first three dotted parts become the version and the fourth the build number.
  EXPECT_EQ(AboutVersionText("1.0.3.42"), "Version: 1.0.3     Build: 42");
  EXPECT_EQ(AboutVersionText("2.10.0.7"), "Version: 2.10.0     Build: 7");
  // A version string with only three parts throws EStringListError.
  EXPECT_THROW(AboutVersionText("1.0.3"), EStringListError);
  // The input is in kilobytes and whole megabytes are kept: 2096628 / 1024 is 2047.48, so 2047.
  EXPECT_EQ(AboutMemoryText(2096628), "2047 Mb");
  EXPECT_EQ(AboutMemoryText(1023), "0 Mb");
  // 64 GiB plus 1023 KB still shows 65536, so large values neither truncate nor overflow.
  EXPECT_EQ(AboutMemoryText(int64_t{64} * 1024 * 1024 + 1023), "65536 Mb");
}
