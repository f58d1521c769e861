/*
 * Tests how a frame controller passes its settings on to the controls attached to it. A control
 * that takes single settings gets them one at a time through TakeFrameSetting, filtered by the
 * mask it reports. A target control is asked once through ApplyFrameController. The three local
 * fixtures record or count what reaches each kind of control. Nested BeginUpdate/EndUpdate calls
 * hold back pushes until the outermost EndUpdate. The file also covers Assign, the link a control
 * keeps, the reg ini file reference and streaming, including property names older resources use.
 */
#include "components/controls/EcFrameController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/StreamedText.h"

namespace {

// A control taking single settings, as the edit family does.
class TPropertyControl : public TControl, public IEcFrameControlled, public IEcFrameControllerProperties {
public:
  using TControl::TControl;
  // Returns Mask, so a test can choose which settings the controller may push to this control.
  TEcFrameControllerNotifications FrameControllerNotifications() const override { return Mask; }
  // Records every setting in arrival order and copies three of the values, so tests check what was
  // pushed and not only that something was.
  void TakeFrameSetting(TEcFrameControllerProperty Setting, const TEcFrameController& C) override {
    Taken.push_back(Setting);
    if (Setting == fcpFrameColor) FrameColor = C.FrameColor();
    if (Setting == fcpFrameVisible) FrameVisible = C.FrameVisible();
    if (Setting == fcpColor) ColorTaken = C.Color();
  }
  // Defaults to every notification, so an untouched fixture takes all sixteen settings on attach.
  TEcFrameControllerNotifications Mask = AllFrameControllerNotifications;
  std::vector<TEcFrameControllerProperty> Taken;
  TColor FrameColor = clNone;
  TColor ColorTaken = clNone;
  // Starts true so the attach test can see the controller turn it off.
  bool FrameVisible = true;
};

// A control that reads the controller itself, as panels do.
class TTargetControl : public TControl, public IEcFrameControllerTarget {
public:
  using TControl::TControl;
  // Counts calls; the tests expect one per attach, per change and per Assign.
  void ApplyFrameController() override { ++Applied; }
  int Applied = 0;
};

// A control with a FrameController property: it keeps a link and passes its
// notifications on to it, as the link asks.
class TLinkedControl : public TTargetControl {
public:
  using TTargetControl::TTargetControl;
  // Passes the notification to the link after the base handling; without it the link would keep a
  // freed controller when the controller is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TTargetControl::Notification(AComponent, Operation);
    Link.Notification(AComponent, Operation);
  }
  TEcFrameControllerLink Link{this};
};

}  // namespace

TEST(EcFrameController, AttachingAppliesEverythingOnceInOrder) {
  TEcFrameController controller(nullptr);
  TPropertyControl edit(nullptr);
  controller.AttachControl(&edit);
  // Attaching the same control again keeps the count at one and, as the next check shows, pushes
  // nothing more.
  controller.AttachControl(&edit);
  EXPECT_EQ(controller.ControlCount(), 1);
  const std::vector<TEcFrameControllerProperty> expected = {
      fcpParentColor, fcpColor, fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpFocusColor,
      fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle,
      fcpFrameSides, fcpFrameStyle, fcpFrameVisible, fcpFramingPreference};
  EXPECT_EQ(edit.Taken, expected);
  EXPECT_FALSE(edit.FrameVisible);  // a default controller turns the edit's frame off
}

TEST(EcFrameController, NotificationsChooseWhatAControlTakes) {
  TEcFrameController controller(nullptr);
  TPropertyControl none(nullptr), frameOnly(nullptr);
  none.Mask = {};
  // frameOnly should take fcpFrameColor twice: once on attach and once for SetFrameColor, while
  // SetFrameStyle reaches neither fixture.
  frameOnly.Mask = {fcpFrameColor};
  controller.AttachControl(&none);
  controller.AttachControl(&frameOnly);
  controller.SetFrameColor(clRed);
  controller.SetFrameStyle(fsLowered);
  EXPECT_TRUE(none.Taken.empty());
  EXPECT_EQ(frameOnly.Taken, (std::vector<TEcFrameControllerProperty>{fcpFrameColor, fcpFrameColor}));
  EXPECT_EQ(frameOnly.FrameColor, clRed);
  // Asked about the controller itself rather than a controlled control, the answer is every
  // notification.
  EXPECT_EQ(TEcFrameController::GetNotificationsOf(&controller), AllFrameControllerNotifications);
}

TEST(EcFrameController, ColourRulesPushWhatTheyChange) {
  TEcFrameController controller(nullptr);
  TPropertyControl edit(nullptr);
  controller.AttachControl(&edit);
  controller.SetParentColor(true);
  edit.Taken.clear();
  // Leaving parent colour pushes both the flag and the colour, in that order.
  controller.SetParentColor(false);
  EXPECT_EQ(edit.Taken, (std::vector<TEcFrameControllerProperty>{fcpParentColor, fcpColor}));
  controller.SetParentColor(true);
  edit.Taken.clear();
  // SetColor turns ParentColor off yet pushes only fcpColor.
  controller.SetColor(clYellow);
  EXPECT_EQ(edit.Taken, (std::vector<TEcFrameControllerProperty>{fcpColor}));
  EXPECT_FALSE(controller.ParentColor());
  EXPECT_EQ(controller.FocusColor(), clYellow);  // followed the old colour
  // Once set on its own, the focus colour stops following Color: after SetColor(clLime) it stays
  // clAqua.
  controller.SetFocusColor(clAqua);
  controller.SetColor(clLime);
  EXPECT_EQ(controller.FocusColor(), clAqua);
  edit.Taken.clear();
  // Setting the colour it already has pushes nothing.
  controller.SetColor(clLime);
  EXPECT_TRUE(edit.Taken.empty());
}

TEST(EcFrameController, UpdatesNestAndHotTrackShowsTheFrame) {
  TEcFrameController controller(nullptr);
  TPropertyControl edit(nullptr);
  controller.AttachControl(&edit);
  controller.BeginUpdate();
  controller.BeginUpdate();
  edit.Taken.clear();
  controller.SetFrameStyle(fsRaised);
  // The inner EndUpdate still leaves one update open, so nothing is pushed yet.
  controller.EndUpdate();
  EXPECT_TRUE(edit.Taken.empty());
  controller.EndUpdate();
  // The outermost EndUpdate pushes all 16 settings, not just the frame style that changed.
  EXPECT_EQ(edit.Taken.size(), 16u);

  controller.SetFrameSides(TSides{sdTop});
  edit.Taken.clear();
  // Turning hot tracking on shows the frame and reports all sides, yet only these two settings are
  // pushed.
  controller.SetFrameHotTrack(true);
  EXPECT_TRUE(controller.FrameVisible());
  EXPECT_EQ(controller.FrameSides(), AllSides);
  EXPECT_EQ(edit.Taken, (std::vector<TEcFrameControllerProperty>{fcpFrameVisible, fcpFrameHotTrack}));
}

TEST(EcFrameController, InterfaceTargetsAreAskedWhateverChanged) {
  TEcFrameController controller(nullptr);
  TTargetControl panel(nullptr);
  controller.AttachControl(&panel);
  EXPECT_EQ(panel.Applied, 1);
  controller.SetDisabledColor(clRed);
  // A target is asked again on any change, whichever setting it was.
  EXPECT_EQ(panel.Applied, 2);
  TComponent notAControl(nullptr);
  controller.AttachControl(&notAControl);  // skipped silently
  controller.SetDisabledColor(clBlue);
  EXPECT_EQ(panel.Applied, 3);
}

TEST(EcFrameController, AssignCopiesEverySettingInOnePush) {
  TEcFrameController source(nullptr), target(nullptr);
  source.SetFrameStyle(fsGroove);
  source.SetFrameVisible(true);
  source.SetColor(clYellow);
  source.SetParentColor(true);
  source.SetFrameSides(TSides{sdBottom});
  TTargetControl panel(nullptr);
  target.AttachControl(&panel);
  panel.Applied = 0;
  // Assign copies many settings but the attached panel is asked only once.
  target.Assign(&source);
  EXPECT_EQ(panel.Applied, 1);
  EXPECT_EQ(target.FrameStyle(), fsGroove);
  EXPECT_TRUE(target.FrameVisible());
  EXPECT_EQ(target.Color(), clYellow);
  EXPECT_TRUE(target.ParentColor());
  EXPECT_EQ(target.FrameSides(), TSides{sdBottom});
  TEcRegIniFile other(nullptr);
  // Assign from a component of another type throws EConvertError.
  EXPECT_THROW(target.Assign(&other), EConvertError);
}

TEST(EcFrameController, LinksFollowTheControllersLife) {
  TLinkedControl panel(nullptr);
  TEcFrameControllerLink& link = panel.Link;
  auto controller = std::make_unique<TEcFrameController>(nullptr);
  link.SetController(controller.get());
  EXPECT_EQ(controller->ControlCount(), 1);
  // A default controller leaves the frame hidden, so the link does not take the frame style.
  EXPECT_FALSE(link.Takes(fcpFrameStyle));
  controller->SetFrameVisible(true);
  EXPECT_TRUE(link.Takes(fcpFrameStyle));
  // Narrowing the link's notifications to the colour alone stops it taking the frame style again.
  link.Notifications = {fcpColor};
  EXPECT_FALSE(link.Takes(fcpFrameStyle));
  // Clearing the link detaches its control; setting it again re-attaches the control.
  link.SetController(nullptr);
  EXPECT_EQ(controller->ControlCount(), 0);
  link.SetController(controller.get());
  EXPECT_EQ(controller->ControlCount(), 1);
  controller.reset();  // the control hears of it and lets the controller go
  EXPECT_EQ(link.Controller(), nullptr);
  EXPECT_FALSE(link.Takes(fcpColor));
}

TEST(EcRegIniFile, ChangesAskForAFreshStorage) {
  TEcRegIniFile file(nullptr);
  EXPECT_EQ(file.PathType(), ptIniFile);
  EXPECT_EQ(file.RegKey(), hkeyCurrentUser);
  EXPECT_EQ(file.RegAccess(), TEcRegAccess{keyAllAccess});
  file.SetPath("layout.ini");
  EXPECT_EQ(file.Path(), "layout.ini");
  // Refresh returns true here, after the path changed.
  EXPECT_TRUE(file.Refresh());
  TEcFrameController controller(nullptr);
  {
    TEcRegIniFile owned(nullptr);
    controller.SetRegIniFile(&owned);
    EXPECT_EQ(controller.RegIniFile(), &owned);
  }
  // The controller drops its reference once the ini file it was given is destroyed.
  EXPECT_EQ(controller.RegIniFile(), nullptr);
}

TEST(EcFrameControllerStreaming, WritesWhatDiffersFromItsDefaultsAndReadsItBack) {
  TEcFrameController controller(nullptr);
  controller.SetName("Frames");
  controller.SetFrameStyle(fsRaised);
  controller.SetFrameSides(TSides{sdLeft, sdTop});
  // Only the settings that differ from the defaults are written.
  EXPECT_EQ(testing_support::WrittenText(&controller),
            testing_support::TextLines({"object Frames: TEcFrameController", "  FrameSides = [sdLeft, sdTop]",
                                        "  FrameStyle = fsRaised", "end"}));
  TEcFrameController copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&controller), &copy);
  EXPECT_EQ(copy.FrameStyle(), fsRaised);
  EXPECT_EQ(copy.FrameSides(), (TSides{sdLeft, sdTop}));
}

TEST(EcFrameControllerStreaming, ReadsTheSettingsOlderResourcesHoldUnderOtherNames) {
  struct Case {
    std::vector<const char*> Lines;
    bool HotTrack;
    TFrameStyle Style, HotStyle;
  };
  // Each case lists the lines it reads and the hot track, frame style and hot style they should
  // give.
  const Case cases[] = {
      {{"  FrameFlat = True"}, true, fsStatus, fsLowered},
      {{"  FrameFlat = False"}, false, fsFlat, fsFlatBold},
      {{"  FrameFocusStyle = fsRaised", "  FrameFlatStyle = fsWhatever"}, false, fsFlat, fsRaised},
  };
  for (const Case& c : cases) {
    String text = "object Frames: TEcFrameController\r\n";
    for (const char* line : c.Lines) text += String(line) + "\r\n";
    TEcFrameController controller(nullptr);
    testing_support::ReadInto(testing_support::TextAsBytes(text + "end\r\n"), &controller);
    // Each failure is labelled with the case's first line.
    EXPECT_EQ(controller.FrameHotTrack(), c.HotTrack) << c.Lines[0];
    EXPECT_EQ(controller.FrameStyle(), c.Style) << c.Lines[0];
    EXPECT_EQ(controller.FrameHotStyle(), c.HotStyle) << c.Lines[0];
  }
  TEcFrameController controller(nullptr);
  // An unknown value under an older name still fails the read with EReadError, even though
  // fsWhatever under FrameFlatStyle does not.
  EXPECT_THROW(testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines(
                                             {"object Frames: TEcFrameController", "  FrameFocusStyle = fsNoSuch", "end"})),
                                         &controller),
               EReadError);
}
