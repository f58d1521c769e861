#pragma once
// The client window of an MDI frame: the area of a form with FormStyle
// fsMDIForm in which its children (forms with fsMDIChild) live. Each child is
// drawn with a frame of its own (caption, minimise, maximise or restore and
// close buttons) and can be dragged by its caption; the child in front is the
// active one. A maximised child fills the client area, and its three caption
// buttons move to the right end of the frame's menu bar. The frame lists its
// children under its WindowMenu item.
//
// The client answers WM_MDIACTIVATE (WParam: the child's window) by
// activating that child, and posts itself WM_MDIREFRESHMENU whenever the list
// of children, the active one or a caption changed (posted, so that a click on
// a list item is over before the list changes); its own handling of that
// message rebuilds the window list. A component that puts a handler in front
// of the client's WindowProc may answer it with a list of its own instead. The frame gets
// WM_WINDOWPOSCHANGED with SWP_FRAMECHANGED whenever a child is maximised or
// stops being so, for whoever draws those buttons elsewhere.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventChain.h"
#include "framework/core/WeakList.h"

// To the client: activate the child whose window WParam is (answers 0). To a
// child: WParam is the child losing activation, LParam the one gaining it.
constexpr unsigned WM_MDIACTIVATE = 0x0222;
constexpr unsigned WM_MDIREFRESHMENU = 0x0234;

// Sizes of a child's own frame.
constexpr int MDIBorderWidth = 4;
constexpr int MDICaptionHeight = 18;
// The width of a minimised child, which shows its caption only.
constexpr int MDIIconWidth = 160;

class TMDIButtons;

class TMDIClient : public TCustomControl {
public:
  explicit TMDIClient(TCustomForm* AFrame);
  ~TMDIClient() override;

  TCustomForm* Frame() const { return FFrame; }
  int ChildCount() const { return static_cast<int>(FZOrder.Count()); }
  // Front to back.
  TCustomForm* Children(int Index) const;
  TCustomForm* ActiveChild() const { return FActive; }
  // Brings the child to the front; a maximised active child hands its state on.
  void Activate(TCustomForm* Child);
  // The child behind the active one moves to the front and the active one to
  // the back; backwards, the child at the back moves to the front.
  void ActivateNext(bool Forward);
  // Places the children that are not minimised overlapping, each one caption
  // lower and to the right; the active one ends in front.
  void Cascade();
  // Shares the client area among the children that are not minimised: in
  // rows (tbHorizontal) or columns (tbVertical), the active one first.
  void Tile(TTileMode Mode);
  // Lines the minimised children up along the bottom edge.
  void ArrangeIcons();

  // --- what the forms call ---
  // Before a form's FormStyle changes: a frame gets its client window (and
  // loses it); a child needs the main form to be a frame.
  static void FormStyleChanging(TCustomForm* Form, TFormStyle Value);
  // A child's window was made: it moves into its frame's client window.
  static void HostChild(TCustomForm* Child);
  static void SetChildState(TCustomForm* Child, TWindowState Value);
  // A child is to become the active form: answers the form that does (its
  // frame, with the child activated inside it).
  static TCustomForm* ActivateChild(TCustomForm* Child);
  // A child is being freed: the next one in line becomes active.
  static void ChildDestroying(TCustomForm* Child);
  static TMDIClient* ClientOf(const TCustomForm* Frame) { return Frame ? Frame->FMDIClient : nullptr; }

protected:
  void Dispatch(TMessage& Message) override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TCustomForm;
  friend class TMDIButtons;
  // Each child leaves as its freeing begins; a link that reads null is one
  // freed some other way, passed over by every walk.
  struct TChild {
    TWeakRef<TCustomForm> Form;
    // The client's link in front of the child's window procedure: other
    // holders may hook the child before or after it and go in any order.
    std::unique_ptr<TEventChain<TMessage&>> Hook;
    TRect NormalBounds;
  };
  // What a click on the caption hits.
  enum class TCaptionPart { cpNone, cpCaption, cpMinimize, cpMaximize, cpClose };

  void AddChild(TCustomForm* Child);
  void RemoveChild(TCustomForm* Child);
  void ReleaseChild(TEventChain<TMessage&>& Hook, TCustomForm* Child);
  void TakeOutChildWindows();
  TChild* Find(const TCustomForm* Child);
  // The living children in the order they came.
  std::vector<TCustomForm*> Arrivals() const;
  void SetState(TCustomForm* Child, TWindowState Value);
  void PlaceChild(TCustomForm* Child);
  std::vector<TCustomForm*> ChildrenIn(TWindowState State) const;
  void Arrange(const std::vector<TCustomForm*>& Shown, const std::function<TRect(int Turn)>& Place);
  TCustomForm* MaximizedChild() const;
  void ChildWndProc(TCustomForm* Child, const TWndMethod& Previous, TMessage& Message);
  bool ChildMouse(TCustomForm* Child, TMessage& Message);
  void PaintChildFrame(TCustomForm* Child, TCanvas* Canvas);
  void CaptionButtonClick(TCustomForm* Child, TCaptionPart Part);
  void ChildrenChanged();
  void RebuildWindowList();
  void ClearWindowList();
  void UpdateMenuButtons();
  // The frame's window changes with its maximised child, which takes its
  // caption buttons to the frame: the frame hears of it as of a changed frame
  // (WM_WINDOWPOSCHANGED with SWP_FRAMECHANGED, neither moved nor sized).
  void TellFrameOfMaximizedChild();
  bool FrameKnowsOf(const TCustomForm* Maximized) const;

  TCustomForm* FFrame;  // raw: owner: the form this client belongs to, which owns it
  std::vector<TChild> FChildren;      // in the order they came
  TWeakList<TCustomForm> FZOrder;     // front first
  TWeakRef<TCustomForm> FActive;
  std::vector<TWeakRef<TMenuItem>> FListItems;
  TWeakRef<TMDIButtons> FButtons;
  TWeakRef<TCustomForm> FDragged;
  TPoint FDragOffset;
  // The maximised child the frame last heard of.
  TWeakRef<const TCustomForm> FToldMaximized;
  bool FToldOfAny = false;
};
