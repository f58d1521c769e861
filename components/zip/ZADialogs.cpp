#include "components/zip/ZADialogs.h"

namespace {

TZAMessageAnswerer& MessageAnswerer() {
  static TZAMessageAnswerer answerer;
  return answerer;
}

TZAInputAnswerer& InputAnswerer() {
  static TZAInputAnswerer answerer;
  return answerer;
}

}  // namespace

void SetZAMessageAnswerer(TZAMessageAnswerer Answerer) { MessageAnswerer() = std::move(Answerer); }
void SetZAInputAnswerer(TZAInputAnswerer Answerer) { InputAnswerer() = std::move(Answerer); }

TZAButton ZAMessageDlg(const String& Text, const std::vector<TZAButton>& Buttons) {
  return MessageAnswerer() ? MessageAnswerer()(Text, Buttons) : TZAButton::Cancel;
}

bool ZAInputQuery(const String& Caption, const String& Prompt, String& Value) {
  return InputAnswerer() ? InputAnswerer()(Caption, Prompt, Value) : false;
}
