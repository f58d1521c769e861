// The program's main form made an MDI frame, held where the form of a test
// scene is held, so that freeing the holder frees the frame.
#pragma once

#include <memory>

#include "framework/controls/Forms.h"

inline TForm* MakeMainMdiFrame(std::unique_ptr<TForm>& Holder) {
  TForm* frame = nullptr;
  Holder.reset();
  Application->CreateForm(frame);
  Holder.reset(frame);
  frame->SetFormStyle(TFormStyle::fsMDIForm);
  frame->SetBounds(100, 100, 640, 480);
  return frame;
}
