#pragma once
// The message and input boxes behind the archiver's default answers. They go
// through replaceable answerers so that a test decides how the questions are
// put; without one they go to the program's standard message and input boxes,
// and while the program has none every question is declined, as closing the
// box would, so nothing ever waits for a user who is not there.

#include <functional>
#include <vector>

#include "framework/core/MessageDialogs.h"
#include "framework/core/SysUtils.h"

enum class TZAButton { Yes, No, OK, Cancel, Abort, Retry, Ignore, NoToAll, YesToAll };

// The answer is the pressed button; Cancel stands for a closed box.
using TZAMessageAnswerer = std::function<TZAButton(const String& Text, const std::vector<TZAButton>& Buttons)>;
// True with the edited value, false when cancelled.
using TZAInputAnswerer = std::function<bool(const String& Caption, const String& Prompt, String& Value)>;

void SetZAMessageAnswerer(TZAMessageAnswerer Answerer);
void SetZAInputAnswerer(TZAInputAnswerer Answerer);

// The engine's questions are confirmation boxes; a failure it reports is an
// error box.
TZAButton ZAMessageDlg(const String& Text, const std::vector<TZAButton>& Buttons, TMsgDlgType Type = mtConfirmation);
bool ZAInputQuery(const String& Caption, const String& Prompt, String& Value);
