#pragma once
// A component that hears the application's events: any number of them may
// exist (a form's, a hint component's), and each gets every event after the
// application's own handler, in the order they were made.

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Forms.h"

class TApplicationEvents : public TComponent {
public:
  explicit TApplicationEvents(TComponent* AOwner);
  ~TApplicationEvents() override;

  // The sender of each event is the application.
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnHint;
  TShowHintEvent OnShowHint;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;

protected:
  friend class TApplication;
  virtual void DoActivate(TObject* Sender);
  virtual void DoDeactivate(TObject* Sender);
  virtual void DoHint(TObject* Sender);
  virtual void DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);
  virtual void DoIdle(TObject* Sender, bool& Done);
  virtual void DoMessage(TMsg& Msg, bool& Handled);
};
