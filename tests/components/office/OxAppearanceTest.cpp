/*
 * Tests the change notices and the Assign rules of the appearance records, and when persistence is
 * in use. TCounted hooks a record's change event so that the tests can count notices. They show
 * that some setters notify on every write, some only when the value changes, and some never.
 * Assign copies only some fields, and the records either ignore or refuse a source of another
 * class.
 */
#include "components/office/OxAppearance.h"

#include <gtest/gtest.h>

namespace {

// Counts the notices of a record.
template <class R>
struct TCounted {
  R Record;
  int Notices = 0;
  TCounted() {
    Record.SetOnChange([this](TObject* Sender) {
      // Each notice must name the record itself as its sender.
      EXPECT_EQ(Sender, &Record);
      ++Notices;
    });
  }
};

}  // namespace

TEST(OxAppearance, AlwaysSettersNotifyOnEveryWriteAndCompareSettersOnChangeOnly) {
  TCounted<TGradientBackground> gradient;
  gradient.Record.SetColor(clWhite);
  gradient.Record.SetColor(clWhite);
  EXPECT_EQ(gradient.Notices, 2);

  TCounted<TButtonAppearance> button;
  button.Record.SetColorHot(clRed);
  button.Record.SetColorHot(clRed);
  // SetColorHot compares before it notifies, so the second, equal write sends nothing.
  EXPECT_EQ(button.Notices, 1);
  button.Record.SetBorderHotColor(clBlue);  // stored without a notice
  EXPECT_EQ(button.Record.BorderHotColor(), clBlue);
  EXPECT_EQ(button.Notices, 1);
  TFont font;
  // Setting the caption font counts as a change and sends a notice.
  button.Record.SetCaptionFont(&font);
  EXPECT_EQ(button.Notices, 2);
}

TEST(OxAppearance, ButtonAssignLeavesFontAndStateDirectionsAndSendsNothing) {
  TButtonAppearance source;
  source.SetColor(clRed);
  source.SetBorderDownColor(clLime);
  source.SetGradientDirection(TGradientDirection::gdHorizontal);
  source.SetGradientDirectionHot(TGradientDirection::gdHorizontal);
  source.CaptionFont()->SetName("Tahoma");
  TCounted<TButtonAppearance> target;
  target.Record.Assign(&source);
  EXPECT_EQ(target.Record.Color(), clRed);
  EXPECT_EQ(target.Record.BorderDownColor(), clLime);
  EXPECT_EQ(target.Record.GradientDirection(), TGradientDirection::gdHorizontal);
  // GradientDirectionHot is not copied: the target keeps gdVertical although the source holds
  // gdHorizontal.
  EXPECT_EQ(target.Record.GradientDirectionHot(), TGradientDirection::gdVertical);
  EXPECT_NE(target.Record.CaptionFont()->Name(), "Tahoma");
  EXPECT_EQ(target.Notices, 0);
}

TEST(OxAppearance, ForeignSourcesAreIgnoredOrRefusedAsEachRecordSays) {
  TFont font;
  TGradientBackground gradient;
  EXPECT_NO_THROW(gradient.Assign(&font));
  // The gradient ignores a font as its source and keeps clWhite; every record from the container
  // down raises EConvertError instead.
  EXPECT_EQ(gradient.Color(), clWhite);
  TPersistence persistence(nullptr);
  EXPECT_NO_THROW(persistence.Assign(&font));
  TContainerAppearance container;
  EXPECT_THROW(container.Assign(&font), EConvertError);
  TCaptionAppearance caption;
  EXPECT_THROW(caption.Assign(&font), EConvertError);
  TQATAppearance qat;
  EXPECT_THROW(qat.Assign(&font), EConvertError);
  TToolBarAppearance toolBar;
  EXPECT_THROW(toolBar.Assign(&font), EConvertError);
  TGlowButtonAppearance glow;
  EXPECT_THROW(glow.Assign(&font), EConvertError);
}

TEST(OxAppearance, CaptionAndQuickAccessAssignReportOnlyTheirSetterCopiedValues) {
  TCaptionAppearance captionSource;
  captionSource.SetCaptionColor(clRed);
  TCounted<TCaptionAppearance> caption;
  caption.Record.Assign(&captionSource);
  EXPECT_EQ(caption.Record.CaptionColor(), clRed);
  // Copying an equal caption colour sends nothing; only a changed CaptionTextColorHot sends the
  // one notice below.
  EXPECT_EQ(caption.Notices, 0);
  captionSource.SetCaptionTextColorHot(clYellow);
  caption.Record.Assign(&captionSource);
  EXPECT_EQ(caption.Notices, 1);

  TQATAppearance qatSource;
  qatSource.SetSteps(8);
  qatSource.SetColor(clRed);
  TCounted<TQATAppearance> qat;
  qat.Record.Assign(&qatSource);
  // Steps is not copied: the target keeps 64 although the source holds 8.
  EXPECT_EQ(qat.Record.Steps(), 64);
  EXPECT_EQ(qat.Record.Color(), clRed);
  EXPECT_EQ(qat.Notices, 0);
  qatSource.SetFullSizeColorTo(clBlue);
  qat.Record.Assign(&qatSource);
  EXPECT_EQ(qat.Notices, 1);
}

TEST(OxAppearance, ToolBarAppearanceDoesNotReportChangesInsideItsGradients) {
  TCounted<TToolBarAppearance> toolBar;
  EXPECT_EQ(toolBar.Record.ColorHot()->Color(), clNone);
  EXPECT_EQ(toolBar.Record.ColorHot()->ColorTo(), clNone);
  toolBar.Record.ColorHot()->SetColor(clRed);
  // The nested gradients have no path back to the record's notice.
  EXPECT_EQ(toolBar.Notices, 0);
}

TEST(OxAppearance, PersistenceIsInUseOnlyWhenEnabledWithKeyAndSectionAtRunTime) {
  struct TCase {
    bool Enabled;
    const char* Key;
    const char* Section;
    bool Designing;
    bool InUse;
  };
  // The first row is the only one in use; each row after it breaks one condition: no section, no
  // key, disabled, designing.
  const TCase cases[] = {{true, "k", "s", false, true},
                         {true, "k", "", false, false},
                         {true, "", "s", false, false},
                         {false, "k", "s", false, false},
                         {true, "k", "s", true, false}};
  for (const TCase& c : cases) {
    TPersistence persistence(nullptr);
    persistence.SetEnabled(c.Enabled);
    persistence.SetKey(c.Key);
    persistence.SetSection(c.Section);
    EXPECT_EQ(persistence.InUse(c.Designing), c.InUse) << c.Key << "/" << c.Section;
  }
}

TEST(OxAppearance, GlowButtonValuesStoreSilentlyAndCopyWhole) {
  TCounted<TGlowButtonAppearance> glow;
  EXPECT_EQ(glow.Record.ColorDown(), 0xF5D8CA);
  EXPECT_EQ(glow.Record.GradientMirrorChecked(), TGDIPGradient::ggVertical);
  glow.Record.SetColorDisabledTo(clRed);
  glow.Record.SetGradientHot(TGDIPGradient::ggDiagonalBackward);
  // These setters store without a notice; only an explicit Changed() sends one, and Assign still
  // copies the values.
  EXPECT_EQ(glow.Notices, 0);
  glow.Record.Changed();
  EXPECT_EQ(glow.Notices, 1);
  TGlowButtonAppearance copy;
  copy.Assign(&glow.Record);
  EXPECT_EQ(copy.ColorDisabledTo(), clRed);
  EXPECT_EQ(copy.GradientHot(), TGDIPGradient::ggDiagonalBackward);
}
