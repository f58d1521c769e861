#pragma once
// Parent backgrounds: how a transparent control finds the background
// picture of the control or form behind it, maps its coordinates into that
// picture, and passes a background refresh down to its children.
// A form's provider is the first of its components that is not a control
// and answers ISDCBackground; any other parent provides when it answers it.

#include "components/settings/SDCInterfaceRoutines.h"
#include "components/settings/SDCPaintRoutines.h"
#include "framework/controls/Forms.h"

class ISDCBackground : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{0068598D-C5C6-488F-8E00-D813525C9163}");

  // The provider's background picture, or null.
  virtual TBitmap* BackgroundBitmap() = 0;
  // Whether a picture is offered; when true, BackgroundBitmap gives one.
  virtual bool HasBackgroundProvider() = 0;
  virtual bool PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& Origin) = 0;
  // Whether the asking control is transparent.
  virtual bool BackgroundTransparent() = 0;
  // A child's position in the provider's background coordinates.
  virtual TPoint BackgroundOffset(const TPoint& Point) = 0;
  // The palette of the background picture.
  virtual TSDCPalette BackgroundQuery() = 0;
  // Repaints the background and passes the refresh on.
  virtual void RefreshBackground() = 0;
  virtual TControl* ChildControlAt(int Index) = 0;
  virtual int ChildControlCount() = 0;

protected:
  ~ISDCBackground() = default;
};

namespace SDCBackgroundRoutines {

using TBackgroundRef = TInterfaceRef<ISDCBackground>;

// The first of the form's components that is not a control and answers
// ISDCBackground.
bool FindFormBackgroundProvider(TCustomForm* Form, TBackgroundRef& Provider);
// The provider's picture (whether or not the control is transparent).
TBitmap* ParentBackgroundBitmap(TControl* Control);
// Whether a control that answers ISDCBackground shows a provider's picture:
// on a form, the provider's answer; on another parent, only when the
// control is transparent.
bool HasParentBackground(TControl* Control);
// Point in the control's coordinates mapped into the provider's picture.
void MapToParentBackground(TControl* Control, const TPoint& Point, TPoint& Mapped);
// The palette of the provider's picture; none without a background.
TSDCPalette ParentBackgroundPalette(TControl* Control);
// Refreshes the background of every child of the provider (Source's, or
// Control's when Source provides none) that answers ISDCBackground, except
// Control.
void NotifyBackControls(TControl* Control, TControl* Source);
void NotifyBackControlsOf(TControl* Control);

}  // namespace SDCBackgroundRoutines
