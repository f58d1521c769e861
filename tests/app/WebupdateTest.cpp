#include "app/Webupdate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "LauncherFixture.h"
#include "ShownWindows.h"
#include "components/controls/EcVersionInfo.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "framework/core/EventLoop.h"
#include "framework/controls/StdLists.h"
#include "support/GuiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessUntil.h"

using testing_support::CannedResponse;
using testing_support::LoopbackHttpServer;
using testing_support::ProcessUntil;

namespace {

// A line of the status label: its text, picture and whether it is bold.
struct TShownLine {
  String Text;
  int Image;
  bool Bold;
  bool operator==(const TShownLine&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TShownLine& Line) {
  return Out << '"' << Line.Text << "\" image " << Line.Image << (Line.Bold ? " bold" : "");
}

std::vector<TShownLine> ShownLines(TFrmWebUpdate& Window) {
  std::vector<TShownLine> lines;
  TLaInstallLabel* label = Window.LblInstall;
  for (int i = 0; i < label->Lines()->Count(); ++i)
    lines.push_back({label->Lines()->Strings(i), label->LineImage(i), label->LineFontStyle(i).Contains(fsBold)});
  return lines;
}

constexpr int NoImage = -1, FailedImage = 0, DoneImage = 1;

// The launcher with an update server on the loopback interface; the web
// update window is opened through its action and driven from inside its
// modal loop.
class WebUpdate : public LauncherFixture {
protected:
  std::optional<LoopbackHttpServer> Server{std::in_place};

  void StartWithServer(const String& Address) {
    WriteSettings("[WebUpdate]\nUpdateServer=" + Address + "\n");
    StartLauncher();
  }
  String ServerAddress() const { return "127.0.0.1:" + std::to_string(Server->Port()); }
  void AnswerVersion(const String& Body) { Server->Answer("/chkupdates.php?a_id=7", CannedResponse(200, "OK", Body)); }
  static String OwnVersion() { return DMod->VerInfo->GetInfoString(2); }

  // Opens the window and runs Test in it (the check's pause shortened);
  // then leaves it, through its Cancel / OK button when that can close it.
  void InWindow(const std::function<void(TFrmWebUpdate&)>& Test) {
    bool ran = false;
    AnswerNextModal([&](TCustomForm* Form) {
      auto& window = dynamic_cast<TFrmWebUpdate&>(*Form);
      window.SetCheckPause(0);
      Test(window);
      ran = true;
      if (!window.MayClose()) {
        // A test that failed half-way leaves a download running.
        AnswerNextModal([](TCustomForm* Dialog) { SendMessage(Dialog->Handle(), TDM_CLICK_BUTTON, IDOK); });
        if (window.HTTPDownload) window.HTTPDownload->Stop();
        // Still refusing: a fault this test reports, not a reason to hang.
        if (!window.MayClose()) window.OnClose = nullptr;
      }
      window.SetModalResult(mrCancel);
    });
    DMod->ActHelpChkUpdates->Execute();
    EXPECT_TRUE(ran);
  }

  static void RunCheck(TFrmWebUpdate& Window) {
    ASSERT_TRUE(ProcessUntil([&] { return !Window.Timer->Enabled(); }));
  }

  // Runs the check; answers the message of the exception that escaped it
  // to the loop (which the program shows in its standard box), if any.
  static String RunCheckCatchingError(TFrmWebUpdate& Window) {
    String message;
    const EventLoop::TExceptionHandler previous =
        EventLoop::SetExceptionHandler([&](const std::exception& E) { message = E.what(); });
    RunCheck(Window);
    EventLoop::SetExceptionHandler(previous);
    return message;
  }

  // Clicks Download and chooses Folder in the folder browser as a user
  // does: up to the top, then into each folder on the way. OK starts off
  // and comes on with the folder.
  static void DownloadInto(TFrmWebUpdate& Window, const String& Folder) {
    AnswerNextModal([Folder](TCustomForm* Browser) { ChooseFolder(Browser, Folder); });
    ClickControl(&Window, "BtnDownload");
  }
  // The user's part in the folder browser.
  static void ChooseFolder(TCustomForm* Browser, const String& Folder) {
    EXPECT_FALSE(Find<TButton>(Browser, "OK")->Enabled());
    auto* list = Find<TListBox>(Browser, "Folders");
    const auto open = [list](const String& Entry) {
      list->SetItemIndex(list->Items()->IndexOf(Entry));
      list->OnDblClick(list);
    };
    while (list->Items()->IndexOf("../") >= 0) open("../");
    for (std::size_t start = 0, end; start < Folder.size(); start = end + 1) {
      end = std::min(Folder.find('/', start), Folder.size());
      if (end > start) open(Folder.substr(start, end - start) + "/");
    }
    PressOk(Browser);
  }

  // A server whose installer of 5000 bytes stops after 2000 until released.
  void StartWithStallingServer() {
    StartWithServer(ServerAddress());
    AnswerVersion("9.9.9,5000");
    CannedResponse stalling(200, "OK", String(5000, 'i'));
    stalling.stallAfter = 2000;
    Server->Answer("/getfile.php?f_id=7", stalling);
  }
  // Checks, downloads and waits until the download has stalled.
  void StartStalledDownload(TFrmWebUpdate& Window) {
    RunCheck(Window);
    DownloadInto(Window, Dir.File(""));
    ASSERT_TRUE(ProcessUntil([&] { return Window.HTTPDownload->BytesRead() >= 2000; }));
  }

  // Waits until the download has ended; the task dialog it shows, if any, is
  // answered and recorded.
  TShownTaskDialog WaitForDownloadEnd(TFrmWebUpdate& Window) {
    return AnswerTaskDialog(FrmMain->DlgTaskGenOK,
                            [&] { EXPECT_TRUE(ProcessUntil([&] { return Window.MayClose(); })); });
  }
};

}  // namespace

// A version is taken as the server gives it (trimmed); only one that would
// lead the installer's file name out of the folder chosen, or hold a
// control character, is refused.
TEST(WebUpdateReply, FieldsAreTrimmedQuotesRemovedAndUnsafeVersionsRefused) {
  struct Case {
    String body;
    bool understood;
    String version;
    int size;
  } cases[] = {
      {"1.2.0,3000", true, "1.2.0", 3000},
      {" \"1.2.0\" , 3000 \r\n", true, "1.2.0", 3000},
      {"\"1.0.4 beta\",3000,ignored", true, "1.0.4 beta", 3000},
      {"1.2.0,0", true, "1.2.0", 0},
      {",100", true, "", 100},
      {"1.2.0", false, "", 0},
      {"", false, "", 0},
      {"1.2.0,abc", false, "", 0},
      {"1.2.0,$FF", false, "", 0},
      {"1.2.0,4294967296", false, "", 0},
      {"../../bin/evil,100", false, "", 0},
      {"1.2.0/x,100", false, "", 0},
      {"..\\..\\evil,100", false, "", 0},
      {"1.2\n.0,100", false, "", 0},
      {String("1.2\0x,100", 9), false, "", 0},
      {"1..2,100", true, "1..2", 100},
      {".hidden,100", true, ".hidden", 100},
      {String(33, '7') + ",100", true, String(33, '7'), 100},
  };
  for (const Case& c : cases) {
    if (!c.understood) {
      EXPECT_THROW(ParseUpdateReply(c.body), EWebUpdateError) << c.body;
      continue;
    }
    const TUpdateReply reply = ParseUpdateReply(c.body);
    EXPECT_EQ(reply.Version, c.version) << c.body;
    EXPECT_EQ(reply.Size, c.size) << c.body;
  }
  EXPECT_EQ(UpdateServerAddress("updates.example.org", "getfile.php?f_id=7"),
            "http://updates.example.org/getfile.php?f_id=7");
  EXPECT_EQ(UpdateServerAddress(" http://updates.example.org:8080/ ", "x"), "http://updates.example.org:8080/x");
}

TEST_F(WebUpdate, TheSettingIsKeptAndWithoutAServerNothingIsAsked) {
  StartLauncher();
  EXPECT_EQ(DMod->UpdateServer, "");
  InWindow([&](TFrmWebUpdate& window) {
    RunCheck(window);
    EXPECT_EQ(ShownLines(window), (std::vector<TShownLine>{{"No update server is set.", FailedImage, false}}));
    EXPECT_FALSE(window.BtnDownload->Enabled());
  });
  EXPECT_TRUE(Server->Requests().empty());

  DMod->UpdateServer = "updates.example.org";
  CloseLauncher();
  StartLauncher();
  EXPECT_EQ(DMod->UpdateServer, "updates.example.org");
}

TEST_F(WebUpdate, TheReplyDecidesWhetherADownloadIsOffered) {
  StartWithServer(ServerAddress());
  const String own = OwnVersion();
  struct Case {
    String reply;
    bool offered;
  } cases[] = {
      {own + ",3000", false},
      {"0.1.0,3000", true},  // only inequality counts, not order
      {" \"9.9.9\" , 4096\r\n", true},
      {"9.9.9,0", false},
      {",3000", false},
      {"9.9.9,3000" + String(64 * 1024 - 10, ' '), true},  // 64 KiB exactly: read whole
  };
  for (const Case& c : cases) {
    AnswerVersion(c.reply);
    InWindow([&](TFrmWebUpdate& window) {
      RunCheck(window);
      const std::vector<TShownLine> first = {{"Connecting to updates server...", DoneImage, false},
                                             {"Checking application versions...", DoneImage, false}};
      std::vector<TShownLine> expected = first;
      expected.push_back(c.offered ? TShownLine{"Newer components available.", DoneImage, true}
                                   : TShownLine{"There are no updates available.", NoImage, false});
      EXPECT_EQ(ShownLines(window), expected) << c.reply;
      EXPECT_EQ(window.BtnDownload->Enabled(), c.offered) << c.reply;
    });
  }
  const String head = Server->Requests().at(0);
  EXPECT_EQ(head.substr(0, head.find(' ', 4)), "GET /chkupdates.php?a_id=7");
  EXPECT_NE(head.find("User-Agent: rFactor Vornaxis/" + own + "\r\n"), String::npos) << head;
  EXPECT_NE(head.find("\r\nAccept: text/html, */*"), String::npos) << head;
}

TEST_F(WebUpdate, AFailedOrMalformedCheckIsReportedAndOffersNothing) {
  StartWithServer(ServerAddress());
  struct Case {
    String server;
    CannedResponse reply;
    String message;
  } cases[] = {
      {ServerAddress(), CannedResponse(200, "OK", "9.9.9"), "reply is not understood"},
      {ServerAddress(), CannedResponse(200, "OK", "9.9.9,lots"), "reply is not understood"},
      {ServerAddress(), CannedResponse(200, "OK", "../9.9.9,3000"), "reply is not understood"},
      // A reply past 64 KiB is not read on, whatever it holds.
      {ServerAddress(), CannedResponse(200, "OK", "9.9.9,3000" + String(64 * 1024, ',')), "reply is not understood"},
      {ServerAddress(), CannedResponse(404, "Not Found", ""), "404 Not Found"},
      {"127.0.0.1:1", CannedResponse(), ""},  // connection refused: the client's own words
  };
  for (const Case& c : cases) {
    DMod->UpdateServer = c.server;
    Server->Answer("/chkupdates.php?a_id=7", c.reply);
    InWindow([&](TFrmWebUpdate& window) {
      const String message = RunCheckCatchingError(window);
      EXPECT_NE(message, "") << c.server << " " << c.reply.body;
      EXPECT_NE(message.find(c.message), String::npos) << message;
      EXPECT_FALSE(window.BtnDownload->Enabled()) << message;
      EXPECT_EQ(window.LatestVersion(), "") << message;
      EXPECT_TRUE(window.MayClose());
    });
  }
}

TEST_F(WebUpdate, ADownloadOfTheAnnouncedSizeIsSavedUnderTheVersionAndNeverExecutable) {
  StartWithServer(ServerAddress());
  AnswerVersion("9.9.9-rc_1 , 3000\n");
  const String installer(3000, 'i');
  Server->Answer("/getfile.php?f_id=7", CannedResponse(200, "OK", installer));
  // An earlier file of that name that could be run.
  const String saved = Dir.Write("downloads/rFVornaxis-9.9.9-rc_1.exe", "old");
  ASSERT_EQ(::chmod(saved.c_str(), 0755), 0);
  InWindow([&](TFrmWebUpdate& window) {
    RunCheck(window);
    DownloadInto(window, Dir.File("downloads"));
    const TShownTaskDialog error = WaitForDownloadEnd(window);
    EXPECT_FALSE(error.Shown) << error.MainInstruction;
    EXPECT_EQ(ShownLines(window), (std::vector<TShownLine>{{"Downloading file...", DoneImage, false},
                                                           {"Download complete.", DoneImage, true}}));
    EXPECT_EQ(DMod->DTAGen->HeaderText(), "Download");
    EXPECT_EQ(DMod->DTAGen->MessageText(), "Your Web Update has finished downloading.");
    EXPECT_FALSE(window.BtnDownload->Visible());
    EXPECT_FALSE(window.BmpAnim->Visible());
    EXPECT_FALSE(window.PBar->Visible());
    EXPECT_EQ(window.BtnCancel->Kind(), bkOK);
    EXPECT_EQ(window.BtnCancel->Caption(), "OK");
    EXPECT_TRUE(window.BtnCancel->Enabled());
    ClickControl(&window, "BtnCancel");
    EXPECT_EQ(window.ModalResult(), mrOk);
  });
  EXPECT_EQ(Dir.Read("downloads/rFVornaxis-9.9.9-rc_1.exe"), installer);
  struct stat info {};
  ASSERT_EQ(::stat(saved.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0111, 0u);
  const std::vector<String> requests = Server->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET /getfile.php?f_id=7 HTTP/1.0");
  EXPECT_NE(requests[1].find("User-Agent: rFactor Vornaxis/" + OwnVersion() + "\r\n"), String::npos);
}

// A download of another size than the server announced is not saved: an
// earlier complete installer of that name stays as it was.
TEST_F(WebUpdate, ADownloadOfAnotherSizeIsReportedInvalidAndNotSaved) {
  StartWithServer(ServerAddress());
  AnswerVersion("9.9.9,5000");
  Server->Answer("/getfile.php?f_id=7", CannedResponse(200, "OK", String(3000, 'i')));
  Dir.Write("earlier/rFVornaxis-9.9.9.exe", String(5000, 'e'));
  InWindow([&](TFrmWebUpdate& window) {
    RunCheck(window);
    DownloadInto(window, Dir.File("earlier"));
    EXPECT_EQ(WaitForDownloadEnd(window).MainInstruction, "Invalid Download");
  });
  EXPECT_EQ(Dir.Read("earlier/rFVornaxis-9.9.9.exe"), String(5000, 'e'));
  InWindow([&](TFrmWebUpdate& window) {
    RunCheck(window);
    DownloadInto(window, Dir.File(""));
    const TShownTaskDialog error = WaitForDownloadEnd(window);
    EXPECT_EQ(error.MainInstruction, "Invalid Download");
    EXPECT_EQ(error.Content, "The downloaded file was invalid.\nPlease see http://" + ServerAddress() +
                                 "/viewtool.php?t_id=7 for more info.");
    EXPECT_EQ(error.MainIcon, tdiError);
    EXPECT_EQ(FrmMain->DlgTaskGenOK->MainIcon(), tdiInformation);
    EXPECT_EQ(window.BtnCancel->Kind(), bkOK);
  });
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
}

// The installer's name comes from the server: a symbolic link standing at it
// in the folder chosen is replaced by the installer, and the file it points
// at keeps its bytes.
TEST_F(WebUpdate, ADownloadReplacesALinkAtItsNameAndNeverWritesThroughIt) {
  StartWithServer(ServerAddress());
  AnswerVersion("1.0.4 beta,3000");
  Server->Answer("/getfile.php?f_id=7", CannedResponse(200, "OK", String(3000, 'i')));
  const String victim = Dir.Write("victim.txt", "victim");
  const String link = Dir.File("dl/rFVornaxis-1.0.4 beta.exe");
  ForceDirectories(Dir.File("dl"));
  ASSERT_EQ(::symlink("../victim.txt", link.c_str()), 0);
  InWindow([&](TFrmWebUpdate& window) {
    RunCheck(window);
    DownloadInto(window, Dir.File("dl"));
    const TShownTaskDialog error = WaitForDownloadEnd(window);
    EXPECT_FALSE(error.Shown) << error.MainInstruction << ": " << error.Content;
  });
  EXPECT_EQ(Dir.Read("victim.txt"), "victim");
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(Dir.Read("dl/rFVornaxis-1.0.4 beta.exe"), String(3000, 'i'));
}

TEST_F(WebUpdate, ADownloadThatBreaksOffLeavesTheWindowUsableAndNoFile) {
  StartWithStallingServer();
  InWindow([&](TFrmWebUpdate& window) {
    StartStalledDownload(window);
    EXPECT_FALSE(window.MayClose());
    EXPECT_FALSE(window.BtnDownload->Enabled());
    EXPECT_TRUE(window.BtnCancel->Enabled());
    EXPECT_TRUE(window.BmpAnim->Active());
    EXPECT_TRUE(window.PBar->Visible());
    TCloseAction action = TCloseAction::caHide;
    window.OnClose(&window, action);
    EXPECT_EQ(action, TCloseAction::caNone);

    Server.reset();  // the server goes away in the middle of the body
    const TShownTaskDialog error = WaitForDownloadEnd(window);
    EXPECT_EQ(error.MainInstruction, "Download Failed");
    EXPECT_EQ(ShownLines(window), (std::vector<TShownLine>{{"Downloading file...", FailedImage, false},
                                                           {"Download failed.", NoImage, true}}));
    EXPECT_TRUE(window.BtnDownload->Enabled());
    EXPECT_TRUE(window.BtnCancel->Enabled());
    EXPECT_EQ(window.BtnCancel->Caption(), "Cancel");
    EXPECT_FALSE(window.BmpAnim->Visible());
    EXPECT_FALSE(window.PBar->Visible());
    action = TCloseAction::caHide;
    window.OnClose(&window, action);
    EXPECT_EQ(action, TCloseAction::caHide);
  });
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
}

// A download whose file cannot be saved (a folder in its place) is reported
// with the reason the save failed, and the window is usable again.
TEST_F(WebUpdate, ADownloadThatCannotBeSavedSaysWhy) {
  StartWithServer(ServerAddress());
  AnswerVersion("9.9.9,3000");
  Server->Answer("/getfile.php?f_id=7", CannedResponse(200, "OK", String(3000, 'i')));
  ForceDirectories(Dir.File("rFVornaxis-9.9.9.exe"));
  InWindow([&](TFrmWebUpdate& window) {
    RunCheck(window);
    DownloadInto(window, Dir.File(""));
    const TShownTaskDialog error = WaitForDownloadEnd(window);
    EXPECT_EQ(error.MainInstruction, "Download Failed");
    EXPECT_EQ(error.Content, "The update could not be downloaded.\nCannot create file \"" +
                                 Dir.File("rFVornaxis-9.9.9.exe") + "\". Is a directory");
    EXPECT_TRUE(window.BtnDownload->Enabled());
  });
  EXPECT_TRUE(DirectoryExists(Dir.File("rFVornaxis-9.9.9.exe")));
}

// A server that sends more than the installer size it announced, with a
// longer length or with none and no end, is stopped as soon as the download
// passes that size, and the window says why. A server that announces more
// than an installer may be is stopped there.
TEST_F(WebUpdate, ADownloadPastTheAnnouncedSizeIsStoppedAndReported) {
  StartWithServer(ServerAddress());
  CannedResponse longer(200, "OK", String(100000, 'i'));
  CannedResponse endless(200, "OK", String(100000, 'i'));
  endless.sendContentLength = false;
  endless.stallAfter = 50000;  // then nothing more while the connection stands
  struct Case {
    const char* what;
    String announced;
    CannedResponse reply;
    std::int64_t bound;
  } cases[] = {
      {"a longer length", "3000", longer, 3000},
      {"no length and no end", "3000", endless, 3000},
      {"a lying size, no length and no end", "2147483647", endless, 4096},
      {"a lying size and length", "2147483647", longer, 4096},
  };
  for (const Case& c : cases) {
    AnswerVersion("9.9.9," + c.announced);
    Server->Answer("/getfile.php?f_id=7", c.reply);
    InWindow([&](TFrmWebUpdate& window) {
      EXPECT_EQ(window.MaxInstallerSize(), std::int64_t{256} << 20);
      window.SetMaxInstallerSize(4096);
      RunCheck(window);
      DownloadInto(window, Dir.File(""));
      const TShownTaskDialog error = WaitForDownloadEnd(window);
      EXPECT_EQ(error.MainInstruction, "Download Failed") << c.what;
      EXPECT_EQ(error.Content, "The update could not be downloaded.\nThe download is larger than the " +
                                   IntToStr(c.bound) + " bytes it may take.")
          << c.what;
      EXPECT_LE(window.HTTPDownload->BytesRead(), c.bound) << c.what;
      EXPECT_EQ(ShownLines(window), (std::vector<TShownLine>{{"Downloading file...", FailedImage, false},
                                                             {"Download failed.", NoImage, true}}))
          << c.what;
      EXPECT_TRUE(window.BtnDownload->Enabled()) << c.what;
    });
    Server->Release();
  }
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
}

namespace {

// Frees the window's component of that name, as a hostile handler may.
void FreeComponent(TFrmWebUpdate& Window, const char* Name) {
  TComponent* component = Window.FindComponent(Name);
  ASSERT_NE(component, nullptr) << Name;
  delete component;
}

}  // namespace

// A handler may free the check's HTTP client, from its own work events or
// before the check runs: the check then ends without a word and offers
// nothing, and the window closes.
TEST_F(WebUpdate, ACheckWhoseClientAHandlerFreedOffersNothing) {
  StartWithServer(ServerAddress());
  AnswerVersion("9.9.9,3000");
  const std::function<void(TFrmWebUpdate&)> frees[] = {
      [](TFrmWebUpdate& Window) {
        Window.HTTP->OnWorkBegin = [&Window](TObject*, TWorkMode, std::int64_t) { FreeComponent(Window, "HTTP"); };
      },
      [](TFrmWebUpdate& Window) {
        Window.HTTP->OnWorkEnd = [&Window](TObject*, TWorkMode) { FreeComponent(Window, "HTTP"); };
      },
      [](TFrmWebUpdate& Window) { FreeComponent(Window, "HTTP"); },
  };
  for (std::size_t i = 0; i < std::size(frees); ++i) {
    SCOPED_TRACE("way " + std::to_string(i));
    InWindow([&](TFrmWebUpdate& window) {
      frees[i](window);
      EXPECT_EQ(RunCheckCatchingError(window), "");
      EXPECT_EQ(window.HTTP.Get(), nullptr);
      EXPECT_EQ(window.LatestVersion(), "");
      EXPECT_FALSE(window.BtnDownload->Enabled());
      EXPECT_TRUE(window.MayClose());
    });
  }
}

// A handler may free the download grabber or the folder browser, from the
// check's work events, from the browser's own event as a folder is chosen,
// or between the user's clicks: Download then starts nothing, asks for no
// folder once it cannot save in one, and the window stays as it was.
TEST_F(WebUpdate, DownloadWithAHelperAHandlerFreedStartsNothing) {
  StartWithServer(ServerAddress());
  AnswerVersion("9.9.9,3000");
  Server->Answer("/getfile.php?f_id=7", CannedResponse(200, "OK", String(3000, 'i')));
  const auto freeGrabber = [](TFrmWebUpdate& Window) { FreeComponent(Window, "HTTPDownload"); };
  struct Case {
    const char* what;
    std::function<void(TFrmWebUpdate&)> beforeCheck;
    std::function<void(TFrmWebUpdate&)> beforeClick;
    bool asksForFolder;
  } cases[] = {
      {"the grabber, by the check's work begin",
       [&](TFrmWebUpdate& Window) {
         Window.HTTP->OnWorkBegin = [&Window, freeGrabber](TObject*, TWorkMode, std::int64_t) { freeGrabber(Window); };
       },
       nullptr, false},
      {"the grabber, by the check's work end",
       [&](TFrmWebUpdate& Window) {
         Window.HTTP->OnWorkEnd = [&Window, freeGrabber](TObject*, TWorkMode) { freeGrabber(Window); };
       },
       nullptr, false},
      {"the grabber, between clicks", nullptr, freeGrabber, false},
      {"the browser, between clicks", nullptr, [](TFrmWebUpdate& Window) { FreeComponent(Window, "DlgBrowse"); },
       false},
      {"the grabber, by the browser as a folder is chosen", nullptr,
       [freeGrabber](TFrmWebUpdate& Window) {
         Window.DlgBrowse->OnSelectionChanged = [&Window, freeGrabber](TObject*, HWND, const String&,
                                                                       const TItemIdList*) {
           if (Window.HTTPDownload) freeGrabber(Window);
         };
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InWindow([&](TFrmWebUpdate& window) {
      if (c.beforeCheck) c.beforeCheck(window);
      RunCheck(window);
      ASSERT_TRUE(window.BtnDownload->Enabled());
      if (c.beforeClick) c.beforeClick(window);
      const std::vector<TShownLine> checked = ShownLines(window);
      bool asked = false;
      AnswerNextModal([&](TCustomForm* Browser) {
        asked = true;
        ChooseFolder(Browser, Dir.File(""));
      });
      ClickControl(&window, "BtnDownload");
      AnswerNextModal(nullptr);
      EXPECT_EQ(asked, c.asksForFolder);
      EXPECT_EQ(ShownLines(window), checked);
      EXPECT_TRUE(window.BtnDownload->Enabled());
      EXPECT_FALSE(window.PBar->Visible());
      EXPECT_TRUE(window.MayClose());
    });
  }
  EXPECT_EQ(Server->Requests().size(), std::size(cases));
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
}

// A handler may free the grabber of a running download from one of its own
// events, which then brings nothing more: Cancel still ends the download,
// saves nothing and closes the window.
TEST_F(WebUpdate, CancelEndsADownloadWhoseGrabberAHandlerFreed) {
  StartWithStallingServer();
  const auto freeGrabber = [](TFrmWebUpdate& Window) { FreeComponent(Window, "HTTPDownload"); };
  const std::function<void(TFrmWebUpdate&)> arms[] = {
      [freeGrabber](TFrmWebUpdate& Window) {
        Window.HTTPDownload->OnProgress = [&Window, freeGrabber](TObject*, std::int64_t, std::int64_t, const String&,
                                                                 bool&) { freeGrabber(Window); };
      },
      [freeGrabber](TFrmWebUpdate& Window) {
        Window.HTTPDownload->OnStatusChange = [&Window, freeGrabber](TObject*) { freeGrabber(Window); };
      },
  };
  for (std::size_t i = 0; i < std::size(arms); ++i) {
    SCOPED_TRACE(i == 0 ? "by its progress event" : "by its status event");
    InWindow([&](TFrmWebUpdate& window) {
      RunCheck(window);
      arms[i](window);
      const TLiveGuard grabber(window.HTTPDownload);
      DownloadInto(window, Dir.File(""));
      ASSERT_TRUE(ProcessUntil([&] { return !grabber; }));
      ASSERT_FALSE(window.MayClose());
      const TShownTaskDialog error = AnswerTaskDialog(FrmMain->DlgTaskGenOK, [&] {
        ClickControl(&window, "BtnCancel");
        EXPECT_EQ(window.ModalResult(), mrCancel);
      });
      EXPECT_FALSE(error.Shown) << error.MainInstruction;
      EXPECT_TRUE(window.MayClose());
      EXPECT_FALSE(window.PBar->Visible());
    });
    Server->Release();
  }
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
}

namespace {

// Runs Handle once, right after Control has handled its first message of
// that kind, as a hostile handler of that change may (which may free the
// control and this copy of Handle with it).
void OnFirstMessage(TControl* Control, unsigned Kind, const std::function<void()>& Handle) {
  auto done = std::make_shared<bool>(false);
  Control->WindowProc = [original = Control->WindowProc, Kind, Handle, done](TMessage& Message) {
    original(Message);
    if (Message.Msg != Kind || *done) return;
    *done = true;
    const std::function<void()> handleNow = Handle;
    handleNow();
  };
}

// Runs Handle once, on the progress bar's first change, as a hostile handler
// of it may.
void OnFirstChange(TEcProgressBar* Bar, const std::function<void()>& Handle) {
  Bar->OnChange = [Handle, done = std::make_shared<bool>(false)](TObject*, int) {
    if (std::exchange(*done, true)) return;
    const std::function<void()> handleNow = Handle;
    handleNow();
  };
}

}  // namespace

// A handler of any change the window makes to itself as it shows, checks,
// starts, follows, cancels or ends a download (the lines painted, the
// animation, the progress bar or Download shown, hidden or enabled, the
// bar's count), or of the folder browser as a folder is chosen, may free the
// grabber, the window or any of its controls, or close the window: what is
// freed is never reached, and a window closed meanwhile (its lines released)
// runs no check once closed as it shows, starts no download once closed in
// the browser or as the try shows itself, and adds no line. A download whose
// grabber went before it could start is reported failed; one that started
// without a control runs and is cancelled or ends as ever; a cancel or an
// end leaves the window closable.
TEST_F(WebUpdate, AHandlerFreeingAPartOrClosingTheWindowAsItWorksIsSurvived) {
  StartWithStallingServer();
  enum class TAt { Show, WorkEnd, Check, Browse, Start, Progress, Cancel, End };
  struct Trigger {
    const char* what;
    TAt at;
    const char* control;  // whose change runs the handler; none: the browser's selection event
    unsigned message;     // that change; none: the progress bar's OnChange
  } triggers[] = {
      {"hiding the animation on show", TAt::Show, "BmpAnim", CM_VISIBLECHANGED},
      {"painting the lines as the check's reply came", TAt::WorkEnd, "LblInstall", WM_PAINT},
      {"enabling Download as the check offers it", TAt::Check, "BtnDownload", CM_ENABLEDCHANGED},
      {"choosing a folder", TAt::Browse, nullptr, 0},
      {"showing the animation", TAt::Start, "BmpAnim", CM_VISIBLECHANGED},
      {"showing the progress bar", TAt::Start, "PBar", CM_VISIBLECHANGED},
      {"disabling Download", TAt::Start, "BtnDownload", CM_ENABLEDCHANGED},
      {"a new total on the progress bar", TAt::Progress, "PBar", 0},
      {"hiding the animation on cancel", TAt::Cancel, "BmpAnim", CM_VISIBLECHANGED},
      {"hiding the progress bar on cancel", TAt::Cancel, "PBar", CM_VISIBLECHANGED},
      {"hiding the progress bar as the download ends", TAt::End, "PBar", CM_VISIBLECHANGED},
  };
  // Null names the window itself; Close closes it.
  const char* const Close = "Close";
  const char* const acts[] = {"HTTPDownload", "BmpAnim", "PBar", "LblInstall", "BtnDownload", nullptr, Close};
  // An ended download is saved apart.
  ForceDirectories(Dir.File("ended"));
  for (const Trigger& t : triggers) {
    for (const char* act : acts) {
      SCOPED_TRACE(std::string(t.what) + (act == Close ? " closes the window" : " frees ") +
                   (act == Close ? "" : act ? act : "the window"));
      auto* window = new TFrmWebUpdate(FrmMain);
      const TLiveGuard alive(window);
      window->SetCheckPause(0);
      const TLiveGuard target(act == Close ? nullptr : act ? window->FindComponent(act) : window);
      bool acted = false;
      const std::function<void()> handle = [window, act, Close, &acted] {
        acted = true;
        if (act == Close) window->Close();
        else if (act) delete window->FindComponent(act);
        else delete window;
      };
      const auto arm = [&](TAt At) {
        if (t.at != At) return;
        if (t.message) OnFirstMessage(dynamic_cast<TControl*>(window->FindComponent(t.control)), t.message, handle);
        else if (t.control) OnFirstChange(window->PBar, handle);
        else window->DlgBrowse->OnSelectionChanged = [handle](TObject*, HWND, const String&, const TItemIdList*) {
          handle();
        };
      };
      arm(TAt::Show);
      // The lines are painted only on a window on show.
      if (t.at == TAt::WorkEnd) window->Show();
      else window->FormShow(window);
      // A window closed as it showed runs no check.
      if (alive && window->Timer && t.at == TAt::Show && act == Close) EXPECT_FALSE(window->Timer->Enabled());
      if (alive && t.at == TAt::WorkEnd)
        window->HTTP->OnWorkEnd = [window, arm](TObject* Sender, TWorkMode Mode) {
          arm(TAt::WorkEnd);
          window->HTTPWorkEnd(Sender, Mode);
        };
      if (alive) arm(TAt::Check);
      if (alive) ASSERT_TRUE(ProcessUntil([&] { return !alive || !window->Timer->Enabled(); }));
      bool failureShown = false;
      const auto answerFailure = [&] {
        AnswerNextModal([&](TCustomForm* Dialog) {
          failureShown = FrmMain->DlgTaskGenOK->MainInstruction() == "Download Failed";
          SendMessage(Dialog->Handle(), TDM_CLICK_BUTTON, IDOK);
        });
      };
      bool started = false;
      if (t.at >= TAt::Browse) {
        ASSERT_TRUE(alive);
        AnswerNextModal([&](TCustomForm* Browser) {
          answerFailure();
          arm(TAt::Browse);
          ChooseFolder(Browser, Dir.File(t.at == TAt::End ? "ended" : ""));
        });
        arm(TAt::Start);
        window->BtnDownloadClick(nullptr);
        AnswerNextModal(nullptr);
        started = alive && !window->MayClose();
      }
      if (started) {
        ASSERT_TRUE(ProcessUntil([&] { return window->HTTPDownload->BytesRead() >= 2000; }));
        // A grabber freed from outside its events closes its run: the
        // download failed.
        answerFailure();
        if (t.at == TAt::Progress) {
          // The bar stands at 40 %; a report of another total starts it again.
          bool go = true;
          window->HTTPDownloadProgress(nullptr, 2000, 5000, "", go);
          arm(TAt::Progress);
          window->HTTPDownloadProgress(nullptr, 1000, 4000, "", go);
        }
        arm(TAt::Cancel);
        arm(TAt::End);
        if (t.at == TAt::End) {
          Server->Release();
          EXPECT_TRUE(ProcessUntil([&] { return !alive || window->MayClose(); }));
        } else if (alive) {
          window->BtnCancelClick(nullptr);
        }
        AnswerNextModal(nullptr);
      }
      if (alive) {
        // A window closed as it showed checks nothing.
        if (t.at == TAt::Show && act == Close) EXPECT_EQ(window->LatestVersion(), "");
        EXPECT_TRUE(window->MayClose());
        // A try that started nothing leaves no progress shown.
        if (!started && window->PBar) EXPECT_FALSE(window->PBar->Visible());
        if (window->HTTPDownload) {
          EXPECT_EQ(window->HTTPDownload->Status(), TLaGrabberStatus::Stopped);
        }
        delete window;
      }
      const bool grabberFreed = act && act != Close && String(act) == "HTTPDownload";
      EXPECT_EQ(failureShown, (t.at == TAt::Start || t.at == TAt::Progress) && grabberFreed);
      const bool startFailed = t.at == TAt::Start && (!act || grabberFreed);
      const bool browseStopped = t.at == TAt::Browse && (!act || act == Close || grabberFreed);
      // A window closed after the browser, as the try shows itself, starts
      // nothing either.
      const bool closedAtStart = t.at == TAt::Start && act == Close;
      EXPECT_EQ(started, t.at >= TAt::Browse && !startFailed && !browseStopped && !closedAtStart);
      EXPECT_TRUE(acted) << "the change never came";
      if (act != Close) EXPECT_FALSE(target);
      // Only a started download holds the server: a release nobody waits
      // for would let the next download run through unstalled.
      if (started && t.at != TAt::End) Server->Release();
    }
  }
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
}

// A download whose last bytes come while Cancel ends it (here a handler of
// hiding the progress bar runs the loop until the run is over) was
// cancelled: nothing is saved, nothing announces a finished download, and
// their progress reports neither restart the hidden animation nor move the
// bar.
TEST_F(WebUpdate, ADownloadCompletingAsItIsCancelledSavesNothing) {
  StartWithStallingServer();
  InWindow([&](TFrmWebUpdate& window) {
    StartStalledDownload(window);
    TLaHttpUrlGrabber* grabber = window.HTTPDownload;
    // The progress reports of the last bytes come too: they show nothing.
    bool cancelling = false;
    int lateReports = 0;
    grabber->OnProgress = [&, shown = grabber->OnProgress](TObject* Sender, std::int64_t Position,
                                                          std::int64_t TotalSize, const String& Url, bool& Go) {
      if (cancelling) ++lateReports;
      shown(Sender, Position, TotalSize, Url, Go);
    };
    const std::uint32_t stalledAt = window.PBar->PartsComplete();
    OnFirstMessage(window.PBar, CM_VISIBLECHANGED, [&] {
      cancelling = true;
      Server->Release();
      EXPECT_TRUE(ProcessUntil([&] { return grabber->Status() == TLaGrabberStatus::Stopped; }));
    });
    const TShownTaskDialog error = AnswerTaskDialog(FrmMain->DlgTaskGenOK, [&] {
      ClickControl(&window, "BtnCancel");
      EXPECT_EQ(window.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(error.Shown) << error.MainInstruction;
    EXPECT_EQ(grabber->BytesRead(), 5000);
    EXPECT_TRUE(window.MayClose());
    EXPECT_GT(lateReports, 0);
    EXPECT_FALSE(window.BmpAnim->Active());
    EXPECT_EQ(window.PBar->PartsComplete(), stalledAt);
  });
  EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
  EXPECT_NE(DMod->DTAGen->MessageText(), "Your Web Update has finished downloading.");
}

namespace {

class WebUpdateOnScreen : public WebUpdate {
protected:
  const std::shared_ptr<void> WindowSystem = HoldWindowSystem();
};

// The window's id as the window system shows it.
std::optional<unsigned long> ShownWebUpdate() {
  std::optional<unsigned long> id;
  ProcessUntil([&] {
    for (const TShownWindow& window : ShownWindows())
      if (window.Title == "Web Update") id = window.Id;
    return id.has_value();
  });
  return id;
}

}  // namespace

// Cancel, clicked or pressed through its key, ends a running download,
// saves nothing and closes the window.
TEST_F(WebUpdateOnScreen, CancelEndsARunningDownloadAndClosesTheWindow) {
  StartWithStallingServer();
  const std::function<bool(TFrmWebUpdate&)> cancels[] = {
      [](TFrmWebUpdate& Window) {
        const TPoint centre = Window.BtnCancel->ClientToScreen(
            {Window.BtnCancel->Width() / 2, Window.BtnCancel->Height() / 2});
        return ClickAtScreen(centre.X, centre.Y);
      },
      [](TFrmWebUpdate&) {
        const std::optional<unsigned long> id = ShownWebUpdate();
        return id && PressKeyIn(*id, "Escape");
      },
  };
  for (const auto& cancel : cancels) {
    InWindow([&](TFrmWebUpdate& window) {
      ASSERT_TRUE(ShownWebUpdate().has_value());
      StartStalledDownload(window);
      const TShownTaskDialog error = AnswerTaskDialog(FrmMain->DlgTaskGenOK, [&] {
        ASSERT_TRUE(cancel(window));
        EXPECT_TRUE(ProcessUntil([&] { return window.ModalResult() == mrCancel; }));
      });
      EXPECT_FALSE(error.Shown) << error.MainInstruction;
      EXPECT_TRUE(window.MayClose());
      EXPECT_EQ(window.HTTPDownload->Status(), TLaGrabberStatus::Stopped);
    });
    Server->Release();
    EXPECT_FALSE(Dir.Exists("rFVornaxis-9.9.9.exe"));
  }
}

// A handler may free a component of the window while it is open (here the
// check's own tick frees the check timer or the download grabber): closing
// the window then, with its key, still closes and frees it, and the
// window opens again.
TEST_F(WebUpdateOnScreen, AComponentAHandlerFreedIsLeftAloneWhenTheWindowCloses) {
  StartWithServer("");
  for (const char* freed : {"Timer", "HTTPDownload"}) {
    InWindow([&](TFrmWebUpdate& window) {
      const TLiveGuard component(window.FindComponent(freed));
      window.Timer->SetOnTimer([&window, freed](TObject*) { delete window.FindComponent(freed); });
      ASSERT_TRUE(ProcessUntil([&] { return !component; })) << freed;
      const std::optional<unsigned long> id = ShownWebUpdate();
      ASSERT_TRUE(id && PressKeyIn(*id, "Escape")) << freed;
      EXPECT_TRUE(ProcessUntil([&] { return window.ModalResult() == mrCancel; })) << freed;
    });
  }
}
