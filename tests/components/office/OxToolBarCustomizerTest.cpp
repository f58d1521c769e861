/*
 * Tests the toolbar customizer, which keeps a toolbar's layout in an INI-style file. It writes the
 * designed layout to the CustomOrg section, applies a user's layout from the Custom section, and
 * resets to the designed one. Most tests use CustomizerFixture: a form whose toolbar holds Open,
 * Sep1 and Save, a customizer named Custom over it, a temporary folder holding layout.ini, and the
 * helpers WriteCustomized, File and ItemNames. Further tests cover made command buttons, damaged
 * or unreadable files, texts the file cannot hold, lookup by name, attaching and freeing, the
 * Customize entry, and the copying and streaming of settings.
 */
#include "components/office/OxToolBarCustomizer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "CustomizerFixture.h"
#include "components/office/CustomizerBtnU.h"
#include "components/office/CustomizerU.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOptionSelector.h"
#include "support/GuiTestSupport.h"
#include "support/SparseFile.h"
#include "framework/controls/ActnList.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Streams.h"
#include "framework/graphics/ImgList.h"
#include "tests/components/office/OxPublishedProbe.h"

namespace {

using OxToolBarCustomizerTest = CustomizerFixture;

// Name made a layout file holding the customized section Keys and then
// nothing, one byte past the bound of a text read; answers Name.
String UserLayoutPastTheReadBound(const String& Name, const std::string& Keys) {
  // The file gets its size set to ReadBound::Text + 1 bytes, with the "[Custom]" header and Keys
  // at offset 0. Its size is one byte past the text-read bound, while only its start holds
  // entries.
  return testing_support::SparseFile(Name, ReadBound::Text + 1, {{0, "[Custom]\r\n" + Keys}});
}

// SaveOriginalLayout writes the designed toolbar under CustomOrg. The caption goes in ATBCaption,
// the item count in ToolBarItemCount, and each item in NameN with its ClassName and properties.
// Changes made before the save, such as image 3 or ShowCaption written as "1", appear in the keys.
TEST_F(OxToolBarCustomizerTest, TheDesignedLayoutIsWrittenToTheResetSection) {
  open->SetImageIndex(3);
  open->SetHint("Opens a file");
  save->SetShowCaption(true);
  customizer->SaveOriginalLayout();
  const TIniFile file = File();
  EXPECT_EQ(file.ReadString("CustomOrg", "ATBCaption", ""), "File");
  EXPECT_EQ(file.ReadInteger("CustomOrg", "ToolBarItemCount", -1), 3);
  EXPECT_EQ(file.ReadString("CustomOrg", "Name0", ""), "Open");
  EXPECT_EQ(file.ReadString("CustomOrg", "Name0.ClassName", ""), "OXTOOLBARBUTTON");
  EXPECT_EQ(file.ReadInteger("CustomOrg", "Name0.ImageIndex", 0), 3);
  EXPECT_EQ(file.ReadString("CustomOrg", "Name0.Hint", ""), "Opens a file");
  EXPECT_EQ(file.ReadString("CustomOrg", "Name1.ClassName", ""), "OXTOOLBARSEPARATOR");
  EXPECT_FALSE(file.ValueExists("CustomOrg", "Name1.Caption")) << "a separator keeps only its name and kind";
  EXPECT_EQ(file.ReadString("CustomOrg", "Name2.ShowCaption", ""), "1");
  EXPECT_FALSE(file.SectionExists("Custom"));
}

// Loading the toolbar, BeginLoading then EndLoading, applies the Custom section. Only Save and
// Open are listed, so the separator is taken off and kept in RemovedItems for a reset.
TEST_F(OxToolBarCustomizerTest, LoadingTheToolBarAppliesTheCustomizedLayoutAndKeepsTheDesignedOne) {
  WriteCustomized("ATBCaption=Mine\r\nToolBarItemCount=2\r\nName0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
                  "Name1=Open\r\nName1.ClassName=OXTOOLBARBUTTON\r\n");
  toolBar->BeginLoading();
  toolBar->EndLoading();
  EXPECT_EQ(ItemNames(), (Names{"Save", "Open"}));
  EXPECT_EQ(toolBar->Caption(), "Mine");
  EXPECT_EQ(separator->Parent(), nullptr) << "taken off, kept for a reset";
  EXPECT_EQ(customizer->RemovedItems().IndexOf(separator), 0);
  EXPECT_EQ(File().ReadString("CustomOrg", "Name0", ""), "Open") << "the reset section holds the designed order";

  // A reset restores the designed order and caption, empties RemovedItems and erases the Custom
  // section.
  customizer->ResetLayout();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"}));
  EXPECT_EQ(toolBar->Caption(), "File");
  EXPECT_EQ(customizer->RemovedItems().Count(), 0);
  EXPECT_FALSE(File().SectionExists("Custom")) << "a reset erases the customized layout";
}

TEST_F(OxToolBarCustomizerTest, AButtonForACommandIsMadeNamedAfterItAndAResetFreesOnlyWhatTheCustomizerMade) {
  int runs = 0;
  TATBCommand* command = customizer->Commands()->Add();
  command->SetCaption("Save As");
  command->OnExecute = [&](TObject*) { ++runs; };
  // The blank in a command's caption becomes an underscore. The layout file names the made button
  // by that caption.
  EXPECT_EQ(command->Caption(), "Save_As");
  // Parented only after SaveOriginalLayout, so it is not part of the designed layout.
  auto* stranger = new TOxToolBarButton(form.get());  // put on the toolbar by the program, not designed
  stranger->SetName("Stranger");
  customizer->SaveOriginalLayout();
  static_cast<TControl*>(stranger)->SetParent(toolBar);
  // Name1.CommandID=0 points at command 0. Loading makes a new button named Save_As, owned by the
  // toolbar and flagged as customizer-made, and a click runs the command's OnExecute once.
  WriteCustomized("ToolBarItemCount=3\r\nName0=Open\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
                  "Name1=Save_As\r\nName1.ClassName=OXTOOLBARBUTTON\r\nName1.CommandID=0\r\n"
                  "Name2=Stranger\r\nName2.ClassName=OXTOOLBARBUTTON\r\n");
  customizer->LoadLayout();
  ASSERT_EQ(ItemNames(), (Names{"Open", "Save_As", "Stranger"}));
  auto* made = dynamic_cast<TOxToolBarButton*>(toolBar->GetItem(1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner(), toolBar);
  EXPECT_TRUE(made->CustomizerFlag());
  EXPECT_EQ(made->CommandId(), 0);
  made->Click();
  EXPECT_EQ(runs, 1);

  // On reset, what the customizer made is freed. Stranger is neither made nor designed, so it is
  // only taken off and kept in RemovedItems.
  customizer->ResetLayout();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"}));
  EXPECT_EQ(toolBar->FindComponent("Save_As"), nullptr) << "the made button is freed";
  EXPECT_EQ(stranger->Parent(), nullptr) << "a control the customizer did not make is only taken off";
  EXPECT_EQ(customizer->RemovedItems().IndexOf(stranger), 0);
}

// Each case lists two entries, one of which cannot become an item: a name with a blank and a
// leading digit, a repeat that differs only in case, a new name given twice, an unknown class, or
// no ClassName. Only the other entry is applied.
TEST_F(OxToolBarCustomizerTest, EntriesThatCannotBeItemsAreSkipped) {
  struct Case {
    const char* what;
    std::string entries;
    Names expected;
  } cases[] = {
      {"an invalid name", "Name0=1st Button\r\nName0.ClassName=OXTOOLBARBUTTON\r\nName1=Save\r\nName1.ClassName=OXTOOLBARBUTTON\r\n",
       {"Save"}},
      {"a name listed twice",
       "Name0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\nName1=save\r\nName1.ClassName=OXTOOLBARBUTTON\r\n", {"Save"}},
      {"a new name listed twice",
       "Name0=Extra\r\nName0.ClassName=OXTOOLBARBUTTON\r\nName1=Extra\r\nName1.ClassName=OXTOOLBARBUTTON\r\n",
       {"Extra"}},
      {"an unknown kind", "Name0=Grid\r\nName0.ClassName=TSTRINGGRID\r\nName1=Open\r\nName1.ClassName=OXTOOLBARBUTTON\r\n",
       {"Open"}},
      {"no kind", "Name0=Open\r\nName1=Save\r\nName1.ClassName=OXTOOLBARSEPARATOR\r\n", {"Save"}},
  };
  // The designed layout is saved once. Every case resets first, so it starts from Open, Sep1 and
  // Save.
  customizer->SaveOriginalLayout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    customizer->ResetLayout();
    WriteCustomized("ToolBarItemCount=2\r\n" + c.entries);
    customizer->LoadLayout();
    EXPECT_EQ(ItemNames(), c.expected);
  }
}

// The form read back as a program loads it, over a layout file the designed
// layout cannot be saved in or that cannot be read: the form loads whole, the
// user's layout applies when the file holds one it can read, and the reason
// is reported once, as any error the program meets.
TEST(OxToolBarCustomizerLoading, ALayoutThatCannotBeSavedNeverEndsTheFormsLoading) {
  // An empty TestBody makes the fixture a plain object that each case builds afresh inside a TEST.
  struct Fixture : CustomizerFixture {
    void TestBody() override {}
  };
  const std::string userLayout =
      "ToolBarItemCount=2\r\nName0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
      "Name1=Open\r\nName1.ClassName=OXTOOLBARBUTTON\r\n";
  struct Case {
    const char* what;
    std::function<void(Fixture&)> prepare;
    Names items;
    std::function<String(const String& File)> shown;  // the start of what is reported
  };
  // Each builds the start of the expected message for a file path: a failed write of the designed
  // layout, or a failed open.
  const auto unwritable = [](const String& Reason) {
    return [Reason](const String& File) { return "Unable to write to " + File + ". " + Reason; };
  };
  const auto unreadable = [](const String& Reason) {
    return [Reason](const String& File) { return "Cannot open file \"" + File + "\". " + Reason; };
  };
  // For the pipe, the folder, the link to /dev/null and the oversized file, the file cannot be
  // read, so the designed items stay. The read-only file is read, so the user's Save and Open
  // apply, and only the designed layout's write fails.
  const Case cases[] = {
      {"a pipe", [](Fixture& f) { ASSERT_EQ(mkfifo(f.dir.File("layout.ini").c_str(), 0600), 0); },
       {"Open", "Sep1", "Save"}, unreadable("It is not a regular file.")},
      {"a folder", [](Fixture& f) { ASSERT_EQ(mkdir(f.dir.File("layout.ini").c_str(), 0700), 0); },
       {"Open", "Sep1", "Save"}, unreadable("Is a directory")},
      {"a link to a device", [](Fixture& f) { ASSERT_EQ(symlink("/dev/null", f.dir.File("layout.ini").c_str()), 0); },
       {"Open", "Sep1", "Save"}, unreadable("It is not a regular file.")},
      {"a file past the bound of a text read holding the user's layout",
       [&](Fixture& f) { UserLayoutPastTheReadBound(f.dir.File("layout.ini"), userLayout); },
       {"Open", "Sep1", "Save"}, unreadable("File too large")},
      {"a read-only file holding the user's layout",
       [&](Fixture& f) {
         f.WriteCustomized(userLayout);
         ASSERT_EQ(chmod(f.dir.File("layout.ini").c_str(), 0444), 0);
       },
       {"Save", "Open"}, unwritable("Permission denied")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.form->SetName("Form1");
    f.toolBar->SetName("Bar");
    c.prepare(f);
    // The form is streamed out and read back into copy, as a program loads it from its resources.
    TMemoryStream stream;
    stream.WriteComponent(f.form.get());
    stream.SetPosition(0);
    std::vector<String> shown;
    // The handler collects what the event loop reports in place of a thrown error. The previous
    // handler is put back after the read.
    const auto previous = EventLoop::SetExceptionHandler([&](const std::exception& e) { shown.push_back(e.what()); });
    TForm copy(nullptr);
    EXPECT_NO_THROW(stream.ReadComponent(&copy));
    EventLoop::SetExceptionHandler(previous);
    // Each component must have left the loading state, which shows the read ran to its end.
    for (const char* name : {"Bar", "Open", "Save", "Custom"}) {
      const TComponent* component = copy.FindComponent(name);
      ASSERT_NE(component, nullptr) << name;
      EXPECT_FALSE(component->ComponentState().Contains(TComponentStateFlag::csLoading)) << name;
    }
    EXPECT_FALSE(copy.ComponentState().Contains(TComponentStateFlag::csLoading));
    const auto* bar = static_cast<TOxToolBar*>(copy.FindComponent("Bar"));
    Names items;
    for (int i = 0; i < bar->GetItemCount(); ++i) items.push_back(bar->GetItem(i)->Name());
    EXPECT_EQ(items, c.items);
    ASSERT_EQ(shown.size(), 1u);
    const String expected = c.shown(f.dir.File("layout.ini"));
    // rfind at position 0 tests that the report starts with the expected text. Anything after that
    // start is not checked.
    EXPECT_EQ(shown[0].rfind(expected, 0), 0u) << shown[0] << "\nexpected: " << expected;
  }
}

// Captions and hints the layout file cannot hold as they are: a line break,
// or blanks at either end, which reading drops. Every save works, the
// toolbar's load as the dialog's OK, and the text stays as designed through
// the load, the dialog and the next start. A text the user types with blanks
// at its ends is kept without them, and a reset brings the designed text
// back, even over a reset section an earlier design left.
TEST(OxToolBarCustomizerTexts, ATextTheFileCannotHoldLeavesEverySaveWorkingAndStaysAsDesigned) {
  struct Fixture : CustomizerFixture {
    void TestBody() override {}
  };
  // What Step reported, as the program reports any error, or threw.
  const auto reported = [](const std::function<void()>& Step) {
    std::vector<String> errors;
    const auto previous = EventLoop::SetExceptionHandler([&](const std::exception& e) { errors.push_back(e.what()); });
    try {
      Step();
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
    EventLoop::SetExceptionHandler(previous);
    return errors;
  };
  const auto load = [&](Fixture& f) {
    return reported([&f] {
      f.toolBar->BeginLoading();
      f.toolBar->EndLoading();
    });
  };
  // The user edits the entry at Index of the customize dialog.
  const auto editEntry = [](TCustomizerForm& Dialog, int Index, const std::function<void(TCusBtnForm&)>& Edit) {
    Dialog.LstBxToolBarItems->SetItemIndex(Index);
    Dialog.UpdateButtons();
    AnswerNextModal([&Edit](TCustomForm* Form) {
      auto* edit = static_cast<TCusBtnForm*>(Form);
      Edit(*edit);
      edit->SetModalResult(mrOk);
    });
    Dialog.BtnEditClick();
  };
  struct Text {
    const char* what;
    std::function<void(Fixture&, const String&)> set;
    std::function<String(Fixture&)> get;
    // Types the text in the customize dialog, with Open and Save listed.
    std::function<void(TCustomizerForm&, const String&)> type;
  };
  // Entries 0 and 1 are Open and Save, as the dialog lists them after the first step has moved
  // Open to the top.
  const Text texts[] = {
      {"the toolbar's caption", [](Fixture& f, const String& v) { f.toolBar->SetCaption(v); },
       [](Fixture& f) { return f.toolBar->Caption(); },
       [](TCustomizerForm& d, const String& v) { d.EdtCaption->SetText(v); }},
      {"a button's caption", [](Fixture& f, const String& v) { f.open->SetCaption(v); },
       [](Fixture& f) { return f.open->Caption(); },
       [&](TCustomizerForm& d, const String& v) {
         editEntry(d, 0, [&v](TCusBtnForm& e) { e.EdtBtnCaption->SetText(v); });
       }},
      {"a button's hint", [](Fixture& f, const String& v) { f.save->SetHint(v); },
       [](Fixture& f) { return f.save->Hint(); },
       [&](TCustomizerForm& d, const String& v) {
         editEntry(d, 1, [&v](TCusBtnForm& e) { e.EdtBtnHint->SetText(v); });
       }},
  };
  // A stale CustomOrg holding Old texts. The load must overwrite it, and the reset at the end must
  // bring back the design, not these texts.
  const std::string earlierDesign = "[CustomOrg]\r\nATBCaption=Old\r\nName0.Caption=Old\r\nName2.Hint=Old\r\n";
  const std::string userLayout = "[Custom]\r\nToolBarItemCount=2\r\nName0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
                                 "Name1=Open\r\nName1.ClassName=OXTOOLBARBUTTON\r\n";
  for (const Text& text : texts)
    for (const String designed : {"Tool\nbar", "Op\r\nen", "\r\n", "  Opens a file", "Saves all  "}) {
      SCOPED_TRACE(std::string(text.what) + ": \"" + designed + "\"");
      Fixture f;
      text.set(f, designed);
      f.dir.Write("layout.ini", earlierDesign + userLayout);
      // No error, and the designed count of 3 replaces the stale section's, while the user's Save
      // and Open apply.
      EXPECT_EQ(load(f), std::vector<String>()) << "the load saves the designed layout";
      EXPECT_EQ(f.File().ReadInteger("CustomOrg", "ToolBarItemCount", -1), 3);
      EXPECT_EQ(f.ItemNames(), (Names{"Save", "Open"}));
      EXPECT_EQ(text.get(f), designed);

      // The dialog selects entry 1 (Open), moves it to the top and confirms, giving Open then
      // Save.
      AnswerNextModal([](TCustomForm* Form) {
        auto* dialog = static_cast<TCustomizerForm*>(Form);
        dialog->LstBxToolBarItems->SetItemIndex(1);
        dialog->TopButtonClick();
        dialog->OkBitBtnClick();
      });
      EXPECT_EQ(reported([&f] { f.customizer->Execute(); }), std::vector<String>()) << "the dialog's OK saves";
      EXPECT_EQ(f.ItemNames(), (Names{"Open", "Save"}));
      EXPECT_EQ(text.get(f), designed);

      // A fresh fixture with the same designed text over the same file stands for the next start
      // of the program.
      Fixture next;  // the next start
      text.set(next, designed);
      next.customizer->SetFileName(f.dir.File("layout.ini"));
      EXPECT_EQ(load(next), std::vector<String>());
      EXPECT_EQ(next.ItemNames(), (Names{"Open", "Save"}));
      EXPECT_EQ(text.get(next), designed);

      // The user types a text of his own, with blanks at its ends.
      AnswerNextModal([&text](TCustomForm* Form) {
        auto* dialog = static_cast<TCustomizerForm*>(Form);
        text.type(*dialog, " Mine ");
        dialog->OkBitBtnClick();
      });
      f.customizer->Execute();
      EXPECT_EQ(text.get(f), "Mine") << "kept without the blanks, as the file holds it";
      Fixture third;  // and the start after
      text.set(third, designed);
      third.customizer->SetFileName(f.dir.File("layout.ini"));
      EXPECT_EQ(load(third), std::vector<String>());
      EXPECT_EQ(text.get(third), "Mine");

      // Reset through the dialog's BtnReset.
      AnswerNextModalWith("BtnReset");
      f.customizer->Execute();
      EXPECT_EQ(f.ItemNames(), (Names{"Open", "Sep1", "Save"}));
      EXPECT_EQ(text.get(f), designed) << "the design's, not the user's nor the earlier design's";
    }
}

// A layout file past the bound of a text read, as the customize dialog saves
// a toolbar of some 24,000 items: applying or resetting the layout raises why
// instead of taking the file for empty, the toolbar keeps its items, and no
// write puts the designed layout, or an emptied one, in the user's place.
TEST_F(OxToolBarCustomizerTest, ALayoutFilePastTheReadBoundIsReportedAndKept) {
  // Each operation must throw an Exception with the given message. Reaching ADD_FAILURE means the
  // call treated the oversized file as empty.
  const std::string userLayout = "ToolBarItemCount=1\r\nName0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\n";
  const String name = UserLayoutPastTheReadBound(dir.File("layout.ini"), userLayout);
  const String tooLarge = "Cannot open file \"" + name + "\". File too large";
  const struct {
    const char* what;
    std::function<void()> run;
    String shown;
  } operations[] = {{"apply", [&] { customizer->LoadLayout(); }, tooLarge},
                    {"reset", [&] { customizer->ResetLayout(); }, tooLarge},
                    {"save the designed", [&] { customizer->SaveOriginalLayout(); },
                     "Unable to write to " + name + ". File too large"}};
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.what);
    try {
      operation.run();
      ADD_FAILURE() << "a layout file past the read bound was taken for empty";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), operation.shown);
    }
  }
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"}));
  // Afterwards the file keeps its size of ReadBound::Text + 1, and its first bytes still hold the
  // user's layout, so no operation wrote over it.
  TFileStream file(name, fmOpenRead | fmShareDenyNone);
  EXPECT_EQ(file.Size(), ReadBound::Text + 1);
  std::string start(userLayout.size() + 10, '\0');
  // The buffer is cut to the number of bytes Read returned before it is compared.
  start.resize(size_t(file.Read(start.data(), std::int64_t(start.size()))));
  EXPECT_EQ(start, "[Custom]\r\n" + userLayout);
}

// A file with no ToolBarItemCount changes nothing, while a count of 0 empties the toolbar.
TEST_F(OxToolBarCustomizerTest, ItemCountsAndValuesReadAsTheLayoutFileMeansThem) {
  WriteCustomized("ATBCaption=Ignored\r\n");
  customizer->LoadLayout();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"})) << "no item count leaves the items as they are";

  customizer->SaveOriginalLayout();
  WriteCustomized("ToolBarItemCount=0\r\n");
  customizer->LoadLayout();
  EXPECT_TRUE(ItemNames().empty());
  customizer->ResetLayout();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"})) << "a reset brings the designed items back";

  customizer->ButtonProperties()->SetVisible(true);
  open->SetShowCaption(true);
  open->SetVisible(false);
  // ShowCaption=2 does not show the caption, since only 1 does, while Visible=2 shows the item,
  // since only 0 hides it.
  WriteCustomized("ToolBarItemCount=1\r\nName0=Open\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
                  "Name0.ShowCaption=2\r\nName0.Visible=2\r\nName0.Caption=Open...\r\n");
  customizer->LoadLayout();
  EXPECT_FALSE(open->ShowCaption()) << "only 1 shows the caption";
  EXPECT_TRUE(open->Visible()) << "any number but 0 shows the item";
  EXPECT_EQ(open->Caption(), "Open...");
}

// A count of 2000000000 with only two entries loads just Save and Open. The same count written
// into CustomOrg still resets to the three designed items.
TEST_F(OxToolBarCustomizerTest, ADamagedItemCountReadsNoFurtherThanTheEntriesTheFileHolds) {
  customizer->SaveOriginalLayout();
  WriteCustomized("ToolBarItemCount=2000000000\r\nName0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
                  "Name1=Open\r\nName1.ClassName=OXTOOLBARBUTTON\r\n");
  customizer->LoadLayout();
  EXPECT_EQ(ItemNames(), (Names{"Save", "Open"}));
  File().WriteInteger("CustomOrg", "ToolBarItemCount", 2000000000);
  customizer->ResetLayout();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"}));
}

// A damaged file: a huge count and thousands of keys that name no item,
// around the entries it lists. It loads what it lists.
TEST_F(OxToolBarCustomizerTest, AFileOfThousandsOfStrayKeysLoadsTheItemsItLists) {
  // The two entries sit between 8000 stray keys, K0 to K7999, and 8000 more, K8000 to K15999,
  // under a huge count.
  customizer->SaveOriginalLayout();
  std::string keys = "ToolBarItemCount=2000000000\r\n";
  for (int i = 0; i < 8000; ++i) keys += "K" + std::to_string(i) + "=1\r\n";
  keys += "Name0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\nName1=Open\r\nName1.ClassName=OXTOOLBARBUTTON\r\n";
  for (int i = 8000; i < 16000; ++i) keys += "K" + std::to_string(i) + "=1\r\n";
  WriteCustomized(keys);
  customizer->LoadLayout();
  EXPECT_EQ(ItemNames(), (Names{"Save", "Open"}));
}

// With persistence off, SaveOriginalLayout writes no CustomOrg, and a count of 0 in Custom leaves
// the items in place.
TEST_F(OxToolBarCustomizerTest, WithoutPersistenceNothingIsWrittenOrApplied) {
  customizer->SetEnablePersistence(false);
  WriteCustomized("ToolBarItemCount=0\r\n");
  customizer->SaveOriginalLayout();
  customizer->LoadLayout();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"}));
  EXPECT_FALSE(File().SectionExists("CustomOrg"));
}

// GlyphPosition=1 gives gpTop. LargeIcon=1 switches to the large list only once DialogSettings
// allow large icons.
TEST_F(OxToolBarCustomizerTest, TheGlyphPositionAndIconSizeFollowTheLayout) {
  auto* small = new TImageList(form.get());
  auto* large = new TImageList(form.get());
  large->SetWidth(32);
  large->SetHeight(32);
  customizer->SetSmallImages(small);
  customizer->SetLargeImages(large);
  WriteCustomized("GlyphPosition=1\r\nLargeIcon=1\r\nToolBarItemCount=1\r\nName0=Save\r\nName0.ClassName=OXTOOLBARBUTTON\r\n");
  customizer->LoadLayout();
  EXPECT_EQ(save->GlyphPosition(), TGlyphPosition::gpTop);
  EXPECT_EQ(toolBar->Images(), small) << "large icons are offered only when the dialog settings allow them";
  customizer->DialogSettings()->SetLargeIcon(true);
  customizer->LoadLayout();
  EXPECT_EQ(toolBar->Images(), large);
  // Freeing the large list clears the customizer's reference to it.
  delete large;
  EXPECT_EQ(customizer->LargeImages(), nullptr);
}

// The glow button is saved as Name3, after Open, Sep1 and Save, with class OXCUSTOMGLOWBUTTON.
// GlyphPosition=2 gives it blGlyphRight.
TEST_F(OxToolBarCustomizerTest, GlowButtonsAreKeptAndMadeLikeToolBarButtons) {
  auto* images = new TImageList(form.get());
  toolBar->SetImages(images);
  auto* designed = new TOxGlowButton(form.get());
  designed->SetName("Glow");
  designed->SetImageIndex(2);
  designed->SetParent(toolBar);
  customizer->SaveOriginalLayout();
  EXPECT_EQ(File().ReadString("CustomOrg", "Name3.ClassName", ""), "OXCUSTOMGLOWBUTTON");
  customizer->Commands()->Add()->SetCaption("Zoom");
  WriteCustomized("GlyphPosition=2\r\nToolBarItemCount=2\r\nName0=Glow\r\nName0.ClassName=OXCUSTOMGLOWBUTTON\r\n"
                  "Name0.ImageIndex=5\r\nName1=Zoom\r\nName1.ClassName=OXCUSTOMGLOWBUTTON\r\n"
                  "Name1.CommandID=0\r\nName1.ImageIndex=1\r\n");
  customizer->LoadLayout();
  ASSERT_EQ(ItemNames(), (Names{"Glow", "Zoom"}));
  // A designed glow button keeps image 2 against the file's 5. The made one takes image 1, the
  // toolbar's images and AutoSize.
  EXPECT_EQ(designed->ImageIndex(), 2) << "a designed glow button keeps its image";
  EXPECT_EQ(designed->Layout(), TButtonLayout::blGlyphRight);
  auto* made = dynamic_cast<TOxGlowButton*>(toolBar->GetItem(1));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->CustomizerFlag());
  EXPECT_EQ(made->CommandId(), 0);
  EXPECT_EQ(made->ImageIndex(), 1);
  EXPECT_EQ(made->Images(), images);
  EXPECT_TRUE(made->AutoSize());
}

// sAVE finds Save. The empty name makes nothing, and the unnamed separator is listed by no entry,
// so it goes. Custom names the customizer, which is not a toolbar item, so a new separator owned
// by the toolbar is made instead.
TEST_F(OxToolBarCustomizerTest, ALayoutFindsTheToolBarItemsByNameWithoutCase) {
  auto* unnamed = new TOxToolBarSeparator(form.get());
  static_cast<TControl*>(unnamed)->SetParent(toolBar);
  WriteCustomized("ToolBarItemCount=3\r\nName0=sAVE\r\nName0.ClassName=OXTOOLBARBUTTON\r\n"
                  "Name1=\r\nName1.ClassName=OXTOOLBARSEPARATOR\r\n"
                  "Name2=Custom\r\nName2.ClassName=OXTOOLBARSEPARATOR\r\n");
  customizer->LoadLayout();
  ASSERT_EQ(toolBar->GetItemCount(), 2) << "an empty name finds no item, and names none to make";
  EXPECT_EQ(toolBar->GetItem(0), save);
  EXPECT_EQ(toolBar->GetItem(1)->Owner(), toolBar) << "a component that is no toolbar item is not taken";
}

// An item of another owner may carry a name the toolbar already has: the
// first one on the toolbar is the one found.
TEST_F(OxToolBarCustomizerTest, FindItemAnswersTheFirstToolBarItemOfANameWithoutCase) {
  // The twin is also named Open but enters the toolbar after the designed Open. FindItem answers
  // the first match, with no regard to case.
  TForm elsewhere(nullptr);
  auto* twin = new TOxToolBarButton(&elsewhere);
  twin->SetName("Open");
  static_cast<TControl*>(twin)->SetParent(toolBar);
  auto* unnamed = new TOxToolBarSeparator(form.get());
  static_cast<TControl*>(unnamed)->SetParent(toolBar);
  const struct {
    const char* Name;
    TControl* Found;
  } cases[] = {{"Save", save}, {"sAVE", save}, {"OPEN", open}, {"Sep1", separator}, {"", nullptr}, {"Missing", nullptr}};
  for (const auto& c : cases) EXPECT_EQ(customizer->FindItem(c.Name), c.Found) << "\"" << c.Name << "\"";
  customizer->SetOxToolBar(nullptr);
  EXPECT_EQ(customizer->FindItem("Save"), nullptr) << "without a toolbar";
}

// Attaching to another toolbar detaches the first. Freeing the toolbar clears the customizer's
// pointer, and freeing the customizer clears the toolbar's.
TEST_F(OxToolBarCustomizerTest, AttachingMovesTheCustomizerBetweenToolBarsAndFreeingEitherSideIsSafe) {
  EXPECT_EQ(toolBar->Customizer(), customizer);
  auto* other = new TOxToolBar(form.get());
  customizer->SetOxToolBar(other);
  EXPECT_EQ(toolBar->Customizer(), nullptr);
  EXPECT_EQ(other->Customizer(), customizer);
  delete other;
  EXPECT_EQ(customizer->OxToolBar(), nullptr);
  customizer->SetOxToolBar(toolBar);
  delete customizer;
  EXPECT_EQ(toolBar->Customizer(), nullptr);
}

TEST_F(OxToolBarCustomizerTest, ACommandLetsGoOfItsActionWhenTheActionIsFreed) {
  auto* action = new TAction(form.get());
  TATBCommand* command = customizer->Commands()->Add();
  command->SetAction(action);
  delete action;
  EXPECT_EQ(command->Action(), nullptr);
}

// Reads "Customize " plus the toolbar's caption while a customizer is attached, and the caption
// alone once it is detached.
TEST_F(OxToolBarCustomizerTest, TheCustomizeEntryHighlightsAndOpensTheDialog) {
  EXPECT_EQ(CustomizeOptionText(toolBar), "Customize File");
  auto* window = new TOptionSelectorWindow(form.get());
  auto* option = new TCustomizeOption(window);
  option->SetParent(window);
  option->SetOxToolBar(toolBar);
  option->SetText(CustomizeOptionText(toolBar));
  option->UpdateSize();
  // The entry is 25 high, and as wide as its text plus 3 on each side plus 12.
  EXPECT_EQ(option->Height(), 25);
  EXPECT_EQ(option->Width(), option->Canvas()->TextWidth("Customize File") + 2 * 3 + 12);
  window->SetOptionsPanel(option);
  window->Show();
  GuiTest::MouseMove(option, {10, 10});
  EXPECT_TRUE(option->Highlighted());
  bool opened = false;
  // The click opens the customize dialog modally, and this answer closes it again. The entry then
  // loses its highlight and the window hides.
  AnswerNextModal([&](TCustomForm* Form) {
    opened = dynamic_cast<TCustomizerForm*>(Form) != nullptr;
    Form->Close();
  });
  GuiTest::ClickAt(option, {10, 10});
  EXPECT_TRUE(opened);
  EXPECT_FALSE(option->Highlighted());
  EXPECT_FALSE(window->Visible());
  customizer->SetOxToolBar(nullptr);
  EXPECT_EQ(CustomizeOptionText(toolBar), "File");
}

// Assign copies a command's caption and handler but resets its ItemIndex to -1.
TEST(OxToolBarCustomizerSettings, CopiesTakeWhatTheirClassesSay) {
  TATBCommands source(nullptr), target(nullptr);
  TATBCommand* command = source.Add();
  command->SetCaption("Print Now");
  command->SetItemIndex(4);
  command->OnExecute = [](TObject*) {};
  target.Assign(&source);
  EXPECT_EQ(target.GetItem(0)->Caption(), "Print_Now");
  EXPECT_TRUE(static_cast<bool>(target.GetItem(0)->OnExecute));
  EXPECT_EQ(target.GetItem(0)->ItemIndex(), -1) << "the image index is not copied";

  TDialogSettings settings, copy;
  settings.SetUpHint("Up!");
  settings.SetCustomize("Adapt");
  settings.SetEditGlyph(false);
  settings.SetLargeIcon(true);
  // Assign carries UpHint and LargeIcon. Customize and EditGlyph come back at their defaults of
  // "Customize" and true.
  copy.Assign(&settings);
  EXPECT_EQ(copy.UpHint(), "Up!");
  EXPECT_TRUE(copy.LargeIcon());
  EXPECT_EQ(copy.Customize(), "Customize");
  EXPECT_TRUE(copy.EditGlyph());

  TCustomizedOptions options, optionsCopy;
  options.SetDeleteAll(true);
  options.SetReOrder(false);
  optionsCopy.Assign(&options);
  EXPECT_TRUE(optionsCopy.DeleteAll());
  EXPECT_FALSE(optionsCopy.ReOrder());
}

TEST(OxToolBarCustomizerSettings, EverySettingRoundTrips) {
  office_testing::ExpectEverySettingRoundTrips([] { return new TOxToolBarCustomizer(nullptr); }, {}, {"Name"});
}

// A fresh customizer writes only Commands, even when the list is empty. After every property is
// changed, seven top-level names appear, with 5, 5 and 26 nested settings.
TEST(OxToolBarCustomizerSettings, DefaultsAreLeftOutAndEveryChangedSettingIsWritten) {
  using office_testing::WrittenNames;
  TOxToolBarCustomizer customizer(nullptr);
  customizer.SetName("Custom");
  String text = testing_support::WrittenText(&customizer);
  EXPECT_EQ(WrittenNames(text, ""), (std::set<String>{"Commands"})) << "an empty list is written as such\n" << text;

  office_testing::ChangeEveryProperty(&customizer);
  text = testing_support::WrittenText(&customizer);
  EXPECT_EQ(WrittenNames(text, ""), (std::set<String>{"Commands", "EnablePersistence", "FileName", "ButtonProperties",
                                                      "DialogSettings", "Options", "Tag"}));
  EXPECT_EQ(WrittenNames(text, "ButtonProperties.").size(), 5u);
  EXPECT_EQ(WrittenNames(text, "Options.").size(), 5u);
  EXPECT_EQ(WrittenNames(text, "DialogSettings.").size(), 26u) << "22 texts and 4 switches";
}

// A module holding the toolbar, image lists and action a customizer names;
// only the customizer is streamed.
class TCustomizerModule : public TComponent {
  // The module builds its toolbar, image lists and action itself, so a reading module already has
  // them under the same names for the customizer's references.
  VORNAXIS_CLASS_INFO

public:
  explicit TCustomizerModule(TComponent* AOwner) : TComponent(AOwner) {
    SetName("Module");
    (new TOxToolBar(this))->SetName("Bar");
    for (const char* name : {"Large", "Small"}) (new TImageList(this))->SetName(name);
    (new TAction(this))->SetName("SaveAsAction");
  }
  template <class T>
  T* Find(const String& Name) {
    return dynamic_cast<T*>(FindComponent(Name));
  }

protected:
  // Only customizers are handed to Proc, so streaming writes just the customizer. Root is not
  // used.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    (void)Root;
    for (int i = 0; i < ComponentCount(); ++i)
      if (dynamic_cast<TOxToolBarCustomizer*>(Components(i))) Proc(Components(i));
  }
};

// The written customizer refers to Bar, Large, Small and SaveAsAction. Reading into a second
// module must resolve each reference to that module's component of the same name.
TEST(OxToolBarCustomizerSettings, TheCustomizerNamesItsToolBarImagesAndTheCommandsActions) {
  testing_support::TempDir dir;
  TCustomizerModule written(nullptr);
  auto* customizer = new TOxToolBarCustomizer(&written);
  customizer->SetName("Custom");
  customizer->SetFileName(dir.File("layout.ini"));
  customizer->SetOxToolBar(written.Find<TOxToolBar>("Bar"));
  customizer->SetLargeImages(written.Find<TImageList>("Large"));
  customizer->SetSmallImages(written.Find<TImageList>("Small"));
  TATBCommand* saveAs = customizer->Commands()->Add();
  saveAs->SetCaption("Save As");
  saveAs->SetItemIndex(2);
  saveAs->SetAction(written.Find<TBasicAction>("SaveAsAction"));
  customizer->Commands()->Add()->SetCaption("Print");

  TCustomizerModule read(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&written), &read);
  auto* readCustomizer = read.Find<TOxToolBarCustomizer>("Custom");
  ASSERT_TRUE(readCustomizer);
  EXPECT_EQ(readCustomizer->OxToolBar(), read.Find<TOxToolBar>("Bar"));
  // Reading also attaches the toolbar back to the customizer.
  EXPECT_EQ(read.Find<TOxToolBar>("Bar")->Customizer(), readCustomizer) << "the toolbar is attached as well";
  EXPECT_EQ(readCustomizer->LargeImages(), read.FindComponent("Large"));
  EXPECT_EQ(readCustomizer->SmallImages(), read.FindComponent("Small"));
  ASSERT_EQ(readCustomizer->Commands()->Count(), 2);
  const TATBCommand* readSaveAs = readCustomizer->Commands()->GetItem(0);
  EXPECT_EQ(readSaveAs->Caption(), "Save_As");
  // Unlike Assign, streaming keeps ItemIndex 2. A command with no index set reads -1 and no
  // action.
  EXPECT_EQ(readSaveAs->ItemIndex(), 2);
  EXPECT_EQ(readSaveAs->Action(), read.FindComponent("SaveAsAction"));
  const TATBCommand* readPrint = readCustomizer->Commands()->GetItem(1);
  EXPECT_EQ(readPrint->Caption(), "Print");
  EXPECT_EQ(readPrint->ItemIndex(), -1);
  EXPECT_EQ(readPrint->Action(), nullptr);
}

}  // namespace

// The function-local static builds the class record once, declaring TComponent as its parent
// class.
const TMetaClass* TCustomizerModule::StaticClass() {
  static const TMetaClass Class = DeclareClass<TCustomizerModule, TComponent>();
  return &Class;
}
