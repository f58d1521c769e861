#pragma once
// The dock manager of panels that are dock sites: the framework's dock
// tree with 14-pixel grabbers that show each client's caption in the
// caption colours (active for the focused client) and a close glyph; the
// panel repaints after commands and mouse activation.

#include <memory>

#include "framework/controls/Docking.h"
#include "framework/graphics/Graphics.h"

class TEcCustomPanel;

class TEcPanelDockManager : public TDockTree {
public:
  explicit TEcPanelDockManager(TEcCustomPanel* APanel);
  ~TEcPanelDockManager() override;

  TEcCustomPanel* Panel() const { return FPanel; }
  TRect CloseButtonRect(const TRect& Zone) const override;

protected:
  void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override;

private:
  void PanelWindowProc(const TWndMethod& Previous, TMessage& Message);
  void PaintCaptionBar(TCanvas* Canvas, TControl* Control, const TRect& ARect);

  TEcCustomPanel* FPanel;  // raw: owner: the panel whose dock manager this is, which frees it
  std::unique_ptr<TFont> FCaptionFont;
  std::unique_ptr<TFont> FGlyphFont;
  TWindowProcHook FPanelHook;
};
