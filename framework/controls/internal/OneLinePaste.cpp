#include "framework/controls/internal/OneLinePaste.h"

#include <algorithm>

#include <QLineEdit>
#include <QString>

#include "framework/controls/Clipbrd.h"
#include "framework/core/internal/QtBridge.h"

QString FirstLineOf(const QString& Text) {
  const qsizetype cr = Text.indexOf(QLatin1Char('\r')), lf = Text.indexOf(QLatin1Char('\n'));
  if (cr < 0) return Text.left(lf);
  return Text.left(lf < 0 ? cr : std::min(cr, lf));
}

// As the editor's own paste: an empty clipboard still takes the selection
// away, and with none selected changes nothing.
void PasteFirstLine(QLineEdit* Edit) {
  const QString text = ToQString(Clipboard()->AsText());
  if (text.isEmpty() && !Edit->hasSelectedText()) return;
  Edit->insert(FirstLineOf(text));
}
