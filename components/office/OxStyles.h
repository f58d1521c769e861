#pragma once
// The colour-scheme vocabulary of the Office-style components and the style
// interface through which a toolbar passes its scheme to the controls on it.

#include <optional>

#include "framework/controls/Controls.h"

// The toolbar styler's schemes; also the value the style interface carries.
enum class TToolBarStyle {
  bsOffice2003Blue,
  bsOffice2003Silver,
  bsOffice2003Olive,
  bsOffice2003Classic,
  bsOffice2007Luna,
  bsOffice2007Obsidian,
  bsWindowsXP,
  bsWhidbeyStyle,
  bsCustom,
  bsOffice2007Silver,
  bsOfficeXP
};

// The menu styler's schemes.
enum class TOfficeStyle {
  osOffice2003Blue,
  osOffice2003Silver,
  osOffice2003Olive,
  osOfficeXP,
  osOffice2007Luna,
  osOffice2007Obsidian,
  osCustom,
  osOffice2007Silver
};

// The direction of the toolbar records' gradients. The menus order theirs
// the other way round, so they have a type of their own.
enum class TGradientDirection { gdHorizontal, gdVertical };
enum class TMenuGradientDirection { gdVertical, gdHorizontal };

// The gradient kinds of glow buttons, tabs, pages and groups.
enum class TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };

// The menu scheme that stands for a toolbar scheme; none for bsCustom and
// bsOfficeXP, which leave a menu styler as it is.
std::optional<TOfficeStyle> MenuStyleOf(TToolBarStyle Style);

// Implemented by the controls that dress themselves in a toolbar's scheme.
class IStyleTarget {
public:
  virtual void SetStyleIndex(TToolBarStyle Style) = 0;

protected:
  ~IStyleTarget() = default;
};

// The Windows XP colour scheme in use: 0 none (themes off), 1 "NormalColor",
// 2 "HomeStead", 3 "Metallic". The names are compared exactly.
int DetectThemeColorScheme();

// A window that tells its owner when the visual theme changes.
class TNotifierWindow : public TWinControl {
public:
  using TWinControl::TWinControl;
  const TNotifyEvent& OnThemeChange() const { return FOnThemeChange; }
  void SetOnThemeChange(TNotifyEvent Value) { FOnThemeChange = std::move(Value); }

protected:
  void WndProc(TMessage& Message) override;
  virtual void DoThemeChange();

private:
  TNotifyEvent FOnThemeChange;
};
