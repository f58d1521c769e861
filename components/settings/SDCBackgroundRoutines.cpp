/*
 * Finds the background provider behind a control and answers for it: the provider's picture,
 * whether the control shows it, where a point falls in it, and which sibling controls must
 * refresh. Every query goes through ProviderOf, which applies one rule for form parents and
 * another for all other parents.
 */
#include "components/settings/SDCBackgroundRoutines.h"

namespace SDCBackgroundRoutines {

using SDCInterfaceRoutines::InterfaceOf;

namespace {

TCustomForm* ParentForm(TControl* Control) { return dynamic_cast<TCustomForm*>(Control->Parent()); }

// The provider behind the control: the form's, or the parent itself.
TBackgroundRef ProviderOf(TControl* Control) {
  if (!Control || !Control->Parent()) return {};
  // On a form parent, the answer is the form's first non-control provider, or an empty reference
  // when there is none.
  if (TCustomForm* form = ParentForm(Control)) {
    TBackgroundRef provider;
    FindFormBackgroundProvider(form, provider);
    return provider;
  }
  return InterfaceOf<ISDCBackground>(Control->Parent());
}

}  // namespace

bool FindFormBackgroundProvider(TCustomForm* Form, TBackgroundRef& Provider) {
  if (!Form) return false;
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    TComponent* component = Form->Components(i);
    // Controls are skipped even when they answer ISDCBackground; Provider is left as it was when
    // nothing is found.
    if (dynamic_cast<TControl*>(component)) continue;
    if (TBackgroundRef found = InterfaceOf<ISDCBackground>(component)) {
      Provider = found;
      return true;
    }
  }
  return false;
}

TBitmap* ParentBackgroundBitmap(TControl* Control) {
  const TBackgroundRef provider = ProviderOf(Control);
  return provider ? provider->BackgroundBitmap() : nullptr;
}

bool HasParentBackground(TControl* Control) {
  const TBackgroundRef own = InterfaceOf<ISDCBackground>(Control);
  if (!own || !Control->Parent()) return false;
  const TBackgroundRef provider = ProviderOf(Control);
  if (!provider) return false;
  if (!ParentForm(Control) && !own->BackgroundTransparent()) return false;
  return provider->HasBackgroundProvider();
}

void MapToParentBackground(TControl* Control, const TPoint& Point, TPoint& Mapped) {
  Mapped = Point;
  const TBackgroundRef provider = ProviderOf(Control);
  if (!provider) return;
  const TPoint position{Control->Left(), Control->Top()};
  // On a form the control's position is used as it is, and another provider translates it.
  // Example: on a form, a control at (10, 20) maps (3, 4) to (13, 24).
  const TPoint offset = ParentForm(Control) ? position : provider->BackgroundOffset(position);
  Mapped = {Point.X + offset.X, Point.Y + offset.Y};
}

TSDCPalette ParentBackgroundPalette(TControl* Control) {
  // Framework bitmaps carry no palette: the screen is always full colour.
  (void)Control;
  return nullptr;
}

void NotifyBackControls(TControl* Control, TControl* Source) {
  TBackgroundRef provider = InterfaceOf<ISDCBackground>(Source);
  if (!provider) provider = InterfaceOf<ISDCBackground>(Control);
  if (!provider) return;
  const int count = provider->ChildControlCount();
  for (int i = 0; i < count; ++i) {
    TControl* child = provider->ChildControlAt(i);
    const TBackgroundRef background = InterfaceOf<ISDCBackground>(child);
    // Children without the interface are passed over, and Control itself is left out so that the
    // control asking for the refresh is not refreshed again.
    if (background && provider->ChildControlAt(i) != Control) background->RefreshBackground();
  }
}

// Control serves both as the source and as the child to leave out.
void NotifyBackControlsOf(TControl* Control) { NotifyBackControls(Control, Control); }

}  // namespace SDCBackgroundRoutines
