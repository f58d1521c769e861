// How a glow button paints itself: the colour set of its state, blended
// while a hover or press fade runs, the glyph source, automatic sizing, a
// transparent button's parent background and the corners its rounded border
// leaves open.

#include "components/office/OxGlowButton.h"
#include "components/office/OxPaintUtils.h"
#include "framework/controls/ParentBackground.h"

// Any kind not listed, Normal among them, gives the base colours.
TGlowColorSet GlowColorSet(const TGlowButtonAppearance& A, TGlowColorSetKind Kind) {
  switch (Kind) {
    case TGlowColorSetKind::Hot:
      return {A.ColorHot(), A.ColorHotTo(), A.ColorMirrorHot(), A.ColorMirrorHotTo(), A.BorderColorHot(),
              A.GradientHot(), A.GradientMirrorHot()};
    case TGlowColorSetKind::Down:
      return {A.ColorDown(), A.ColorDownTo(), A.ColorMirrorDown(), A.ColorMirrorDownTo(), A.BorderColorDown(),
              A.GradientDown(), A.GradientMirrorDown()};
    case TGlowColorSetKind::Checked:
      return {A.ColorChecked(), A.ColorCheckedTo(), A.ColorMirrorChecked(), A.ColorMirrorCheckedTo(),
              A.BorderColorChecked(), A.GradientChecked(), A.GradientMirrorChecked()};
    case TGlowColorSetKind::Disabled:
      return {A.ColorDisabled(), A.ColorDisabledTo(), A.ColorMirrorDisabled(), A.ColorMirrorDisabledTo(),
              A.BorderColorDisabled(), A.GradientDisabled(), A.GradientMirrorDisabled()};
    default:
      return {A.Color(), A.ColorTo(), A.ColorMirror(), A.ColorMirrorTo(), A.BorderColor(), A.Gradient(),
              A.GradientMirror()};
  }
}

void PutColorSet(TGlowButtonFace& Face, const TGlowColorSet& Set) {
  Face.Color = Set.Color;
  Face.ColorTo = Set.ColorTo;
  Face.ColorMirror = Set.ColorMirror;
  Face.ColorMirrorTo = Set.ColorMirrorTo;
  Face.BorderColor = Set.Border;
  Face.Gradient = Set.Gradient;
  Face.GradientMirror = Set.GradientMirror;
}

// The parent's painting may free the control (and its canvas with it): the
// corners left end there.
void PaintParentCorners(TControl* Control, TCanvas* Canvas, TButtonPosition Position) {
  // Standalone buttons refresh all four corner pixels, left buttons only the left pair and right
  // buttons only the right pair. Each pixel is redrawn from the parent's background. r and b are
  // the last column and row.
  if (!Control->Parent() || Position == TButtonPosition::bpMiddle) return;
  const int r = Control->Width() - 1, b = Control->Height() - 1;
  std::vector<TPoint> corners;
  if (Position != TButtonPosition::bpRight) corners.insert(corners.end(), {Point(0, 0), Point(0, b)});
  if (Position != TButtonPosition::bpLeft) corners.insert(corners.end(), {Point(r, 0), Point(r, b)});
  const TLiveGuard alive(Control);
  for (const TPoint& p : corners) {
    if (!alive) return;
    const TRect pixel = Rect(p.X, p.Y, p.X + 1, p.Y + 1);
    DrawParentBackground(Control, Canvas, &pixel);
  }
}

namespace {

using K = TGlowColorSetKind;

// The four face colours of From over To by Percent; border and gradients
// stay those of Keep.
TGlowColorSet BlendFace(const TGlowColorSet& From, const TGlowColorSet& To, int Percent, const TGlowColorSet& Keep) {
  // Starting from Keep carries its border and gradients over. Percent goes unchanged to BlendColor
  // for each face colour.
  TGlowColorSet result = Keep;
  result.Color = BlendColor(From.Color, To.Color, Percent);
  result.ColorTo = BlendColor(From.ColorTo, To.ColorTo, Percent);
  result.ColorMirror = BlendColor(From.ColorMirror, To.ColorMirror, Percent);
  result.ColorMirrorTo = BlendColor(From.ColorMirrorTo, To.ColorMirrorTo, Percent);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fades

void TOxCustomGlowButton::EnsureFadeTimer() {
  // The timer is created on the first fade and deleted when the fade ends, so at most one exists.
  if (FFadeTimer) return;
  FFadeTimer = new TTimer(this);
  FFadeTimer->SetInterval(GlowFadeInterval);
  FFadeTimer->SetOnTimer([this](TObject*) { FadeTimerTick(); });
}

// A new fade replaces the running kind and step but keeps the current level, so a reversed fade
// continues from where the last one stopped.
void TOxCustomGlowButton::StartFade(TGlowFadeKind Kind, int Step) {
  EnsureFadeTimer();
  FFadeKind = Kind;
  FFadeStep = Step;
}

void TOxCustomGlowButton::FadeTimerTick() {
  if (FFadeKind == TGlowFadeKind::fkNone) return;
  int& level = FFadeKind == TGlowFadeKind::fkDown ? FDownLevel : FHotLevel;
  level += FFadeStep;
  // Inside 0 to 100 a tick only repaints. A level of 90 with step 20 becomes 110, is clamped to
  // 100 and ends the fade.
  if (level >= 0 && level <= 100) {
    Invalidate();
    return;
  }
  level = std::clamp(level, 0, 100);
  // A down fade that has run back to zero also ends the press and the re-press on entering.
  if (FFadeKind == TGlowFadeKind::fkDown && FFadeStep < 0) {
    FPressed = false;
    FRepressOnEnter = false;
  }
  FFadeKind = TGlowFadeKind::fkNone;
  delete FFadeTimer;
  FFadeTimer = nullptr;
}

// ---------------------------------------------------------------------------
// Painting

void TOxCustomGlowButton::ChooseColors(TGlowButtonFace& Face) const {
  // Each later step overrides the earlier ones. The order is: state set, fade blends, the border
  // of held or checked buttons, disabled, then the focus hot look. Active marks a pressed or hot
  // face, which PaintFace needs before it splits it.
  const TGlowButtonAppearance& a = *FAppearance;
  const bool check = FStyle == TOxButtonStyle::bsCheck;
  const bool checkPressed = check && FState == TGlowButtonDrawState::dsPressed;
  const bool latched = FState == TGlowButtonDrawState::dsLatched;
  TGlowColorSet set = GlowColorSet(a, K::Normal);
  Face.Active = false;
  // State colours are chosen when the button is enabled, or whenever disabled colours are not
  // shown.
  if ((FState != TGlowButtonDrawState::dsDisabled && Enabled()) || !FShowDisabled) {
    if (FState == TGlowButtonDrawState::dsPressed && !check) {
      set = GlowColorSet(a, K::Down);
      Face.Active = true;
    } else if (latched || checkPressed) {
      set = GlowColorSet(a, K::Checked);
      // A latched or checked face fades from checked toward down while tracked. It does the same
      // for a non-check button that has no group or is pressed.
      if (Fading() && (FTracked || (!check && (FGroupIndex < 1 || FState == TGlowButtonDrawState::dsPressed))))
        set = BlendFace(GlowColorSet(a, K::Checked), GlowColorSet(a, K::Down), FDownLevel, set);
    } else if (FHot) {
      set = GlowColorSet(a, K::Hot);
      Face.Active = true;
    }
  } else {
    set = GlowColorSet(a, K::Disabled);
  }
  if (Fading()) {
    // These blends keep the gradients chosen above but replace the face colours and the border. An
    // idle button fades hot against normal. A pressed check button fades down against checked, and
    // any other unlatched press fades down against hot.
    if (!FPressed && !FTransparent && !latched && !checkPressed) {
      set = BlendFace(GlowColorSet(a, K::Hot), GlowColorSet(a, K::Normal), FHotLevel, set);
      set.Border = BlendColor(a.BorderColorHot(), a.BorderColor(), FHotLevel);
    } else if (check && FPressed) {
      set = BlendFace(GlowColorSet(a, K::Down), GlowColorSet(a, K::Checked), FDownLevel, set);
      set.Border = BlendColor(a.BorderColorDown(), a.BorderColorHot(), FDownLevel);
    } else if (FPressed && !latched) {
      set = BlendFace(GlowColorSet(a, K::Down), GlowColorSet(a, K::Hot), FDownLevel, set);
      set.Border = BlendColor(a.BorderColorDown(), a.BorderColorHot(), FDownLevel);
    }
  }
  if ((FPosition != TButtonPosition::bpStandalone && FMouseHeld) || checkPressed) set.Border = a.BorderColor();
  if ((FState == TGlowButtonDrawState::dsDisabled || !Enabled()) && FShowDisabled) set = GlowColorSet(a, K::Disabled);
  // A focused button with a hot focus type shows the hot set unless pressed, even after the
  // disabled step.
  const bool focusHot = Focused() && (FFocusType == TFocusType::ftHot || FFocusType == TFocusType::ftHotBorder);
  if (focusHot && !FPressed) {
    set = GlowColorSet(a, K::Hot);
    Face.Active = true;
  }
  PutColorSet(Face, set);
}

TCustomImageList* TOxCustomGlowButton::ChooseImages(bool& ImageEnabled) const {
  if (auto* action = dynamic_cast<TCustomAction*>(Action());
      action && action->ImageIndex() >= 0 && action->ActionList() && action->ActionList()->Images()) {
    ImageEnabled = Enabled();
    return action->ActionList()->Images();
  }
  // When disabled images exist, a disabled button uses that list enabled as it is. Otherwise the
  // hot list while hot, then the normal list, are used, with ImageEnabled letting the list grey
  // the item. The internal list is the last resort.
  if (Enabled() || !FDisabledImages) {
    ImageEnabled = Enabled();
    if (FHot && FHotImages) return FHotImages;
    if (FImages) return FImages;
  } else {
    ImageEnabled = true;
    return FDisabledImages;
  }
  ImageEnabled = true;
  return FInternalImages.get();
}

TGDIPPicture* TOxCustomGlowButton::ChoosePicture() const {
  // The disabled and hot pictures count only when not empty; the normal picture is returned even
  // when empty.
  if (!Enabled() && !FDisabledPicture->Empty()) return FDisabledPicture.Get();
  if (FHot && !FHotPicture->Empty()) return FHotPicture.Get();
  return FPicture.Get();
}

void TOxCustomGlowButton::ApplyAutoSize(TGlowButtonFace Face) {
  // Face is a copy, so MeasureOnly never reaches Paint's face. This runs for a measure UpdateSize
  // asked for, or for the first paint of an auto-sized button, and clears both triggers.
  if (!FMeasurePending && !(FFirstPaint && AutoSize())) return;
  FMeasurePending = false;
  FFirstPaint = false;
  Face.MeasureOnly = true;
  TBitmap scratch(Width(), Height());
  const TSize content = DrawGlowButtonFace(scratch.Canvas(), ClientRect(), Face);
  // Only a different width resizes; with a matching width the height stays as it is.
  if (content.cx == Width() || !AutoSize()) return;
  // With content 80 by 18, spacing 2, margins 4 and 3 and no drop-down, the width is 80 + 6 + 8 +
  // 2 = 96 and the height is 18 + 4 + 6 = 28.
  const int width = content.cx + 3 * FSpacing + 2 * FMarginHorz + (FDropDownButton ? 15 : 2);
  const int height = content.cy + 2 * FSpacing + 2 * FMarginVert;
  SetBounds(Left(), Top(), width, height);
}

// The parent's painting under a transparent button, a subclass's
// PrepareGlyph and PaintOverlay, the automatic sizing (OnResize) and
// OnDrawButton each may free the button or its form: the
// painting ends there.
void TOxCustomGlowButton::Paint() {
  TCanvas* canvas = Canvas();
  const TLiveGuard alive(this);
  if (FTransparent && !FMouseInside) DrawParentBackground(this, canvas);
  if (!alive) return;
  // A disabled control drops any pending press. Once it is enabled again, it returns to latched if
  // it is down in a group, otherwise to up.
  if (!Enabled()) {
    FState = TGlowButtonDrawState::dsDisabled;
    FPressPending = false;
  } else if (FState == TGlowButtonDrawState::dsDisabled) {
    FState = FDown && FGroupIndex != 0 ? TGlowButtonDrawState::dsLatched : TGlowButtonDrawState::dsUp;
  }
  if (FStyle == TOxButtonStyle::bsCheck && FDown) FState = TGlowButtonDrawState::dsPressed;

  TGlowButtonFace face;
  ChooseColors(face);
  face.Images = ChooseImages(face.ImageEnabled);
  face.ImageIndex = FImageIndex;
  face.Picture = ChoosePicture();
  // A hidden caption is empty; an empty Caption falls back to FWideCaption.
  face.Caption = !FShowCaption ? String() : Caption().empty() ? FWideCaption : Caption();
  // The state is 2 over the drop-down part and 1 over the main part, but only while tracking or
  // while the mouse is held; otherwise it is 0.
  face.DropDownState = FDropDownButton && (FTracked || FMouseHeld) ? (FOverDropDown ? 2 : 1) : 0;
  const bool focused = Focused();
  const bool focusHot = focused && (FFocusType == TFocusType::ftHot || FFocusType == TFocusType::ftHotBorder);
  face.FocusBorder = focused && (FFocusType == TFocusType::ftBorder || FFocusType == TFocusType::ftHotBorder);
  // Owned here and only lent to the face for this paint. Unless PrepareGlyph enlarges it past 1 by
  // 1, it is ignored.
  auto workBitmap = std::make_unique<TBitmap>(1, 1);
  PrepareGlyph(workBitmap.get());
  if (!alive) return;
  face.WorkBitmap = workBitmap.get();
  face.Rounded = FRounded;
  face.SingleBorder = FBorderStyle == TBorderStyle::bsSingle;
  face.Position = FPosition;
  face.DropDownSplit = FDropDownSplit;
  face.Hot = FMouseInside;
  // A transparent button paints no face or border unless it is hovered, focused with a hot focus
  // type, or pressed.
  face.TransparentIdle = FTransparent && !(FMouseInside || focusHot) && FState != TGlowButtonDrawState::dsPressed;
  face.Enabled = Enabled();
  face.Layout = FLayout;
  face.DropDownButton = FDropDownButton;
  face.DropDownPosition = FDropDownPosition;
  face.ArrowDown = FDropDownDirection == TDropDownDirection::ddDown;
  face.Spacing = FSpacing;
  face.Trimming = FTrimming;
  face.WordWrap = FWordWrap;
  face.AntiAlias = FAntiAlias;
  face.Font = Font();
  // Sizing happens before drawing, and the client rectangle is read after it, so a resize is
  // painted at the new size.
  ApplyAutoSize(face);
  if (!alive) return;

  const TRect client = ClientRect();
  DrawGlowButtonFace(canvas, client, face);
  PaintOverlay();
  if (!alive) return;
  const TGlowButtonState state = FState == TGlowButtonDrawState::dsPressed ? TGlowButtonState::gsDown
                                 : FMouseInside                           ? TGlowButtonState::gsHot
                                                                          : TGlowButtonState::gsNormal;
  DoDrawButton(canvas, client, state);
  // The corners are skipped when the parent background was already painted under the whole button.
  if (alive && !(FTransparent && !FMouseInside)) PaintParentCorners(this, canvas, FPosition);
}

void TOxCustomGlowButton::UpdateSize() {
  // With AutoSize, the pending flag makes the immediate repaint measure and resize through
  // ApplyAutoSize before drawing.
  if (!AutoSize()) {
    Invalidate();
    return;
  }
  FMeasurePending = true;
  RepaintNow();
}

void TOxCustomGlowButton::DoDrawButton(TCanvas* ACanvas, const TRect& R, TGlowButtonState State) {
  // The handler gets the canvas after the face and overlay are painted, and before the parent's
  // corners are redrawn.
  Fire(OnDrawButton, this, ACanvas, R, State);
}
