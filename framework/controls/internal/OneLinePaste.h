#pragma once
// Internal to the framework: what a one-line edit takes of a pasted text.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

class QLineEdit;
class QString;

// The text up to its first line break (CR or LF), all of it without one.
QString FirstLineOf(const QString& Text);

// Pastes the clipboard's text into Edit as the platform's single-line edit
// control does: only its first line, over the selection. A text of several
// lines would otherwise ride along in the edit, its breaks unseen, into
// whatever the program makes of the edit's text (a line of a settings file
// cannot hold them).
void PasteFirstLine(QLineEdit* Edit);
