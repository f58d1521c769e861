#pragma once
// A message that names the control it comes from, sent to every child of a
// parent: a button of a group telling its siblings it went down is the
// common one. A child's handling of it may free the sender (a sibling that
// comes up repaints or calls out to a handler that frees it), and the
// children after that one would read the freed sender through the message,
// so the walk stops as soon as the sender is gone.

#include <vector>

#include "framework/controls/ControlsLayer.h"

class TObject;
class TWinControl;
struct TMessage;

// Sends Message to the children of each of Parents in turn, as
// TWinControl::Broadcast does: a child that answers (a non-zero Result) ends
// that parent's round, and a child, a parent or the rest of Parents that a
// handler frees are skipped. A null parent is skipped too. With a Sender,
// nothing more is sent once it is gone. Answers whether Sender still lives
// (false for no Sender), so that the sender's own code can stop as well.
bool BroadcastFrom(const TObject* Sender, const std::vector<TWinControl*>& Parents, TMessage& Message);
bool BroadcastFrom(const TObject* Sender, TWinControl* Parent, TMessage& Message);
