// Every component class of the log, alert and download set streams its
// published properties and reads them back, and so do the property sets that
// are no components of their own; a form holding one of each component reads
// back whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaClasses.h"
#include "components/logalert/LaDataProviderViewList.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaExForms.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "components/logalert/LaLogFile.h"
#include "components/logalert/LaUrlGrabbers.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "framework/graphics/ImgList.h"
#include "tests/components/logalert/LaDataProviderFixture.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/ControlPlacement.h"
#include "tests/support/StreamedText.h"
#include "tests/support/TempDir.h"

// The property sets a form holds only inside a component, each published by
// a component of the test's own so that the round trip reaches them.
class TLaPropertySetHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaPropertySetHolder(TComponent* AOwner) : TComponent(AOwner), FConsumer(this, {LaConsumerShowsList}) {
    FConsumer.SetProvider(&FProvider);
  }
  ~TLaPropertySetHolder() override { FConsumer.SetProvider(nullptr); }

  TLaCustomUrlGrabberDefaultProperties* CustomDefaults() { return &FCustom; }
  TLaProxyingUrlGrabberDefaultProperties* ProxyingDefaults() { return &FProxying; }
  TLaFtpUrlGrabberDefaultProperties* FtpDefaults() { return &FFtp; }
  TLaHttpUrlGrabberDefaultProperties* HttpDefaults() { return &FHttp; }
  TLaLocalFileUrlGrabberProperties* LocalFileDefaults() { return &FLocalFile; }
  // The handle of a set of its own, so that it moves no other property.
  const TLaUrlGrabberDefPropEdTrick* EdTrick() { return FEdTrickOwner.EdTrick(); }
  TLaDataConsumerViewList* ViewList() {
    return dynamic_cast<TLaDataConsumerViewList*>(
        FConsumer.Extensions(FConsumer.IndexOfExtensionClass(ExtensionClassOf<TLaDataConsumerViewList>())));
  }

private:
  TLaCustomUrlGrabberDefaultProperties FCustom;
  TLaProxyingUrlGrabberDefaultProperties FProxying;
  TLaFtpUrlGrabberDefaultProperties FFtp;
  TLaHttpUrlGrabberDefaultProperties FHttp;
  TLaLocalFileUrlGrabberProperties FLocalFile;
  TLaHttpUrlGrabberDefaultProperties FEdTrickOwner;
  TTestProvider FProvider;
  TLaDataConsumer FConsumer;
};

const TMetaClass* TLaPropertySetHolder::StaticClass() {
  using C = TLaPropertySetHolder;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("CustomDefaults", &C::CustomDefaults),
      Published("ProxyingDefaults", &C::ProxyingDefaults),
      Published("FtpDefaults", &C::FtpDefaults),
      Published("HttpDefaults", &C::HttpDefaults),
      Published("LocalFileDefaults", &C::LocalFileDefaults),
      Published("EdTrick", &C::EdTrick),
      Published("ViewList", &C::ViewList),
  });
  return &Class;
}

namespace {

using testing_support::TClassStreamingCase;

std::vector<TClassStreamingCase> LogAlertCases() {
  const auto with = testing_support::PlacedWrites;
  return {
      // Saving needs a file name (the form test has one).
      {TLaLogFile::StaticClass(), {}, {}, {}, {"AutoSave"}},
      // The header's font starts bold: made plain, it reads back plain.
      {TLaDesktopAlert::StaticClass(),
       {"Buttons", "HeaderFont", "Font", "ShowHint", "ParentFont"},
       {{"Buttons", "<\r\n    item\r\n      ImageIndex = 3\r\n      Tag = 7\r\n    end>"},
        {"HeaderFont.Style", "[]"}},
       // A new style brings its handler with that style's settings.
       {{"AlertStyle", {"StyleOptions"}}, {"HeaderFont.Size", {"HeaderFont.Height"}}}},
      {TLaDesktopAlertStack::StaticClass(), {}},
      {TLaDesktopAlertButton::StaticClass(), {"Left", "Top", "ToolType"}},
      {TLaHttpUrlGrabber::StaticClass(), {"FileName", "Agent", "Port", "ProxyAddresses", "ProxyIgnoreList"}},
      {TLaFtpUrlGrabber::StaticClass(), {"FileName", "Agent", "ProxyAddresses", "ProxyIgnoreList"}},
      {TLaLocalFileUrlGrabber::StaticClass(), {"FileName", "Agent"}},
      {TLaInstallLabel::StaticClass(), with({})},
      // The first and last frame lie within the frames of the images (the
      // form test has them).
      {TLaBmpAnimator::StaticClass(), {"Color", "Height", "Left", "Top", "Width"}, {}, {}, {"Min", "Max"}},
      // A label sizes itself to its caption; Transparent follows the theme
      // and is not stored; the hot-track font follows the font; the set has
      // no data provider to name (the label's own tests bring one).
      {TLaLabel::StaticClass(),
       with({"HotTrackFont"}),
       {},
       {{"Font.Charset", {"HotTrackFont"}},
        {"Font.Height", {"HotTrackFont"}},
        {"Font.Name", {"HotTrackFont"}},
        {"Font.Pitch", {"HotTrackFont"}},
        {"Font.Size", {"HotTrackFont"}},
        {"HotTrackFont.Size", {"HotTrackFont.Height"}}},
       {"Width", "Height", "Transparent", "Provider.Provider", "Provider.Context"}},
      // The form base is no component a form holds, but a form resource's
      // root; an MDI child needs an MDI frame, the active control a child.
      {TLaExCustomForm::StaticClass(),
       {"Left", "Top", "ClientHeight", "ClientWidth"},
       {{"FormStyle", "fsStayOnTop"}},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       {"ActiveControl"}},
      {TLaPropertySetHolder::StaticClass(),
       {"CustomDefaults", "ProxyingDefaults", "FtpDefaults", "HttpDefaults", "LocalFileDefaults", "EdTrick"}},
  };
}

TEST(LaClassStreaming, EveryClassIsRegisteredAndHasARoundTrip) {
  testing_support::ExpectEveryClassHasACase(LogAlertClasses(), LogAlertCases());
}

TEST(LaClassStreaming, EveryClassWritesAndReadsBackItsPublishedProperties) {
  // A position given to an alert that uses the shared stack becomes the
  // shared stack's.
  const TLaDesktopAlertPosition shared = DesktopAlertStack()->Position();
  testing_support::TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(LogAlertCases(), std::ref(placement));
  DesktopAlertStack()->SetPosition(shared);
}

}  // namespace

namespace {

template <typename T>
T* Add(TForm* Form, const String& Name) {
  auto* component = new T(Form);
  component->SetName(Name);
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(Form);
  return component;
}

template <typename T>
T* Found(TForm& Form, const String& Name) {
  return dynamic_cast<T*>(Form.FindComponent(Name));
}

TBitmap* Strip(TBitmap& Bitmap, int Width, int Height, TColor Color) {
  Bitmap.SetSize(Width, Height);
  Bitmap.Canvas()->Brush()->SetColor(Color);
  Bitmap.Canvas()->FillRect(Rect(0, 0, Width, Height));
  return &Bitmap;
}

}  // namespace

// The components refer to each other and to the form's image list and menu
// by name; the log names a file before it saves to it.
TEST(LaClassStreaming, AFormHoldingOneOfEachComponentReadsBackWhole) {
  testing_support::TempDir dir;
  TForm form(nullptr);
  form.SetName("Main");
  auto* images = Add<TImageList>(&form, "Images");
  TBitmap strip;
  images->AddMasked(Strip(strip, 96, 16, clNavy), clFuchsia);
  auto* menu = Add<TPopupMenu>(&form, "Menu");
  auto* log = Add<TLaLogFile>(&form, "Log");
  log->SetFileName(dir.File("debug.log"));
  log->SetActive(false);
  log->SetAutoSave(true);
  log->SetSizeLimit(500);
  auto* stack = Add<TLaDesktopAlertStack>(&form, "Stack");
  stack->SetPosition(TLaDesktopAlertPosition::dapTopLeft);
  auto* alert = Add<TLaDesktopAlert>(&form, "Alert");
  alert->SetAlertStack(stack);
  alert->SetImages(images);
  alert->Buttons()->Add()->SetImageIndex(2);
  alert->Colors()->SetFrame(clRed);
  alert->Location()->SetWidth(400);
  alert->SetOptions({TLaDesktopAlertOption::daoCanClose});
  alert->SetAlertStyle(TLaAlertStyle::asCenterGrow);
  alert->StyleOptions()->SetDisplayDuration(2800);
  alert->SetHeaderText("Notes Saved");
  alert->SetMessageText("Your notes for this mod have been saved.");
  alert->HeaderFont()->SetName("Tahoma");
  TBitmap picture;
  alert->Image()->Assign(Strip(picture, 16, 16, clGreen));
  alert->SetDropDownMenu(menu);
  alert->SetShowHint(true);
  alert->SetBiDiMode(TBiDiMode::bdRightToLeft);
  auto* http = Add<TLaHttpUrlGrabber>(&form, "Http");
  http->SetUrl("http://updates.invalid:8080/latest.txt");
  http->SetProxyMode(TLaProxyMode::pmManual);
  auto* ftp = Add<TLaFtpUrlGrabber>(&form, "Ftp");
  ftp->SetPassive(false);
  ftp->SetMode(TLaFtpDownloadMode::hmAscii);
  ftp->SetUrl("ftp://racer:pit@files.invalid/pub/file.bin");
  Add<TLaLocalFileUrlGrabber>(&form, "Local")->SetPreserveAttributes(false);
  auto* steps = Add<TLaInstallLabel>(&form, "Steps");
  steps->Lines()->Add("Connecting to updates server...");
  steps->SetImages(images);
  auto* animator = Add<TLaBmpAnimator>(&form, "Animator");
  animator->SetImages(images);
  animator->SetMin(1);
  animator->SetSpeed(2);
  auto* button = Add<TLaDesktopAlertButton>(&form, "UserButton");
  button->SetToolType(TLaDesktopAlertButtonType::abtImage);
  button->SetImages(images);
  auto* label = Add<TLaLabel>(&form, "Label");
  label->SetCaption("Visit us");
  label->SetURL("http://example.invalid/");
  label->SetImages(images);
  label->SetBiDiMode(TBiDiMode::bdRightToLeft);
  const String bytes = testing_support::WrittenBytes(&form);
  const String text = testing_support::BytesAsText(bytes);

  TForm copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(testing_support::WrittenText(&copy), text);
  auto* alertCopy = Found<TLaDesktopAlert>(copy, "Alert");
  ASSERT_NE(alertCopy, nullptr);
  EXPECT_EQ(alertCopy->AlertStack(), copy.FindComponent("Stack"));
  EXPECT_EQ(alertCopy->Location()->Position(), TLaDesktopAlertPosition::dapTopLeft);
  EXPECT_EQ(alertCopy->Images(), copy.FindComponent("Images"));
  ASSERT_EQ(alertCopy->Buttons()->Count(), 1);
  EXPECT_EQ(alertCopy->Buttons()->Items(0)->ImageIndex(), 2);
  EXPECT_EQ(alertCopy->StyleOptions()->ClassName(), "TLaCenterGrowAlertStyleHandler");
  EXPECT_EQ(alertCopy->StyleOptions()->DisplayDuration(), 2800u);
  EXPECT_EQ(alertCopy->MessageText(), "Your notes for this mod have been saved.");
  EXPECT_EQ(alertCopy->Image()->Graphic()->Width(), 16);
  EXPECT_EQ(alertCopy->DropDownMenu(), copy.FindComponent("Menu"));
  auto* logCopy = Found<TLaLogFile>(copy, "Log");
  EXPECT_FALSE(logCopy->Active());
  EXPECT_TRUE(logCopy->AutoSave());
  EXPECT_EQ(Found<TLaFtpUrlGrabber>(copy, "Ftp")->Password(), "pit");
  EXPECT_EQ(Found<TLaHttpUrlGrabber>(copy, "Http")->Port(), 8080u);
  EXPECT_EQ(Found<TLaBmpAnimator>(copy, "Animator")->NumFrames(), 6);
  EXPECT_EQ(Found<TLaBmpAnimator>(copy, "Animator")->Min(), 1);
  EXPECT_EQ(Found<TLaInstallLabel>(copy, "Steps")->Lines()->Count(), 1);
  EXPECT_EQ(Found<TLaLabel>(copy, "Label")->BiDiMode(), TBiDiMode::bdRightToLeft);
  EXPECT_EQ(Found<TLaLogFile>(copy, "Log")->SizeLimit(), 500u);
  EXPECT_EQ(alertCopy->Colors()->Frame(), clRed);
  EXPECT_EQ(alertCopy->Location()->Width(), 400);
  EXPECT_EQ(alertCopy->Options(), TLaDesktopAlertOptions{TLaDesktopAlertOption::daoCanClose});
  EXPECT_TRUE(alertCopy->ShowHint());
  EXPECT_EQ(alertCopy->BiDiMode(), TBiDiMode::bdRightToLeft);
  EXPECT_EQ(Found<TLaHttpUrlGrabber>(copy, "Http")->ProxyMode(), TLaProxyMode::pmManual);
  EXPECT_FALSE(Found<TLaFtpUrlGrabber>(copy, "Ftp")->Passive());
  EXPECT_EQ(Found<TLaFtpUrlGrabber>(copy, "Ftp")->Mode(), TLaFtpDownloadMode::hmAscii);
  EXPECT_FALSE(Found<TLaLocalFileUrlGrabber>(copy, "Local")->PreserveAttributes());
}

