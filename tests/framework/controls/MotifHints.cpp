/*
 * Reads the _MOTIF_WM_HINTS numbers of the window found by title and keeps its functions and
 * decorations.
 */
#include "MotifHints.h"

#include "support/XServer.h"

std::optional<TMotifHints> MotifHintsOfWindow(const std::string& Title) {
  const TXServer server;
  const std::optional<TXWindow> window = server.WindowTitled(Title);
  if (!window) return std::nullopt;
  // flags, functions, decorations, ...
  const std::vector<unsigned long> hints = server.Numbers(window->Id, "_MOTIF_WM_HINTS");
  // The decorations sit at index 2, so fewer numbers give nothing.
  if (hints.size() < 3) return std::nullopt;
  return TMotifHints{hints[1], hints[2]};
}
