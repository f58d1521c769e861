// The clients of a site managed by the dock manager freed by the handlers
// the clients and the site publish while clients dock, undock, are dragged,
// are renamed or hidden, or the site is resized: each frees a client, the
// site or the form. A client's own handling of its new caption or
// visibility may free it before the site hears of the change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreeingActionsWalk.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "support/GuiTestSupport.h"

namespace {

// A client whose handling of its new caption or visibility calls out, as a
// descendant's message handler does.
class TNoticingPanel : public TPanel {
public:
  using TPanel::TPanel;
  TNotifyEvent OnNotice;

protected:
  void CMTextChanged(TMessage& Message) override {
    TPanel::CMTextChanged(Message);
    DoNotice();
  }
  void CMVisibleChanged(TMessage& Message) override {
    TPanel::CMVisibleChanged(Message);
    DoNotice();
  }
  void DoNotice() {
    if (OnNotice) OnNotice(this);
  }
};

// ---------------------------------------------------------------------------
// A site managed by the dock manager with three clients docked in it, a
// site of its own beside it and a client that can be dragged onto it.

struct TDockScene : TFreeingForm {
  TPanel* Site = nullptr;
  TPanel* Beside = nullptr;
  TPanel* Newcomer = nullptr;
  std::vector<TNoticingPanel*> Clients;

  TDockScene() {
    Form->SetBounds(100, 100, 640, 400);
    Site = Panel(Form.get(), {0, 0, 300, 300});
    Site->SetDockSite(true);
    Site->SetUseDockManager(true);
    Beside = Panel(Form.get(), {320, 0, 300, 100});
    Beside->SetUseDockManager(false);
    Beside->SetDockSite(true);
    Show();
    for (int i = 0; i < 3; ++i) {
      auto* client = new TNoticingPanel(Form.get());
      client->SetParent(Form.get());
      client->SetBounds(320, 120 + 60 * i, 100, 50);
      client->SetDragKind(TDragKind::dkDock);
      client->ManualDock(Site, nullptr, TAlign::alTop);
      Clients.push_back(client);
    }
    Newcomer = Panel(Form.get(), {480, 300, 100, 50});
    Newcomer->SetDragKind(TDragKind::dkDock);
    Newcomer->SetDragMode(TDragMode::dmAutomatic);
    GuiTest::ProcessEvents();
  }

  // The newcomer dragged by the mouse and let go over the site's middle.
  void DragNewcomerOntoSite() {
    const TLiveGuard alive(Newcomer);
    GuiTest::MouseDown(Newcomer, {10, 10});
    if (alive) GuiTest::MouseMove(Newcomer, {30, 30});
    const TPoint target = Site->ClientToScreen({150, 150});
    for (const TPoint step : {TPoint{target.X + 20, target.Y + 20}, target}) {
      if (!alive) break;
      GuiTest::MouseMove(Newcomer, Newcomer->ScreenToClient(step));
    }
    if (alive) GuiTest::MouseUp(Newcomer, Newcomer->ScreenToClient(target));
    GuiTest::ProcessEvents();
  }
};

void NothingFirst(TDockScene&) {}

std::vector<TActionOn<TDockScene>> DockActions() {
  return {
      {"the site resized", NothingFirst, [](TDockScene& S) { S.Site->SetBounds(0, 0, 320, 320); }},
      {"the form resized with the site aligned to its left",
       [](TDockScene& S) {
         S.Site->SetAlign(TAlign::alLeft);
         GuiTest::ProcessEvents();
       },
       [](TDockScene& S) { S.Form->SetBounds(100, 100, 660, 440); }},
      {"a client docked by the program", NothingFirst,
       [](TDockScene& S) { S.Newcomer->ManualDock(S.Site, S.Clients[1], TAlign::alBottom); }},
      {"a client undocked to the site beside", NothingFirst,
       [](TDockScene& S) { S.Clients[0]->ManualDock(S.Beside, nullptr, TAlign::alNone); }},
      {"a client dragged onto the site", NothingFirst, [](TDockScene& S) { S.DragNewcomerOntoSite(); }},
      {"a client's new caption", NothingFirst, [](TDockScene& S) { S.Clients[1]->SetCaption("Renamed"); }},
      {"a client hidden", NothingFirst, [](TDockScene& S) { S.Clients[1]->SetVisible(false); }},
      {"a client shown again", [](TDockScene& S) { S.Clients[1]->SetVisible(false); },
       [](TDockScene& S) { S.Clients[1]->SetVisible(true); }},
  };
}

std::vector<THandlerOn<TDockScene>> DockHandlers() {
  return {
      {"a client's OnResize",
       [](TDockScene& S, const TNotifyEvent& Handler) {
         for (TPanel* client : S.Clients) client->OnResize = Handler;
         S.Newcomer->OnResize = Handler;
       }},
      {"a client's handling of its new caption or visibility",
       [](TDockScene& S, const TNotifyEvent& Handler) {
         for (TNoticingPanel* client : S.Clients) client->OnNotice = Handler;
       }},
      {"the site's OnResize", [](TDockScene& S, const TNotifyEvent& Handler) { S.Site->OnResize = Handler; }},
      {"the site's OnGetSiteInfo",
       [](TDockScene& S, const TNotifyEvent& Handler) {
         S.Site->OnGetSiteInfo = [Handler](TObject* Sender, auto&&...) { Handler(Sender); };
       }},
      {"the site's OnDockOver",
       [](TDockScene& S, const TNotifyEvent& Handler) {
         S.Site->OnDockOver = [Handler](TObject* Sender, auto&&...) { Handler(Sender); };
       }},
      {"the site's OnDockDrop",
       [](TDockScene& S, const TNotifyEvent& Handler) {
         S.Site->OnDockDrop = [Handler](TObject* Sender, auto&&...) { Handler(Sender); };
       }},
      {"the site's OnUnDock",
       [](TDockScene& S, const TNotifyEvent& Handler) {
         S.Site->OnUnDock = [Handler](TObject* Sender, auto&&...) { Handler(Sender); };
       }},
  };
}

TEST(DockCallOuts, AClientsOrSitesHandlerMayFreeAnyClientTheSiteOrTheForm) {
  WalkFreeing<TDockScene>(DockActions(), DockHandlers(),
                          {{"the first client", [](TDockScene& S) -> TObject* { return S.Clients[0]; }},
                           {"the second client", [](TDockScene& S) -> TObject* { return S.Clients[1]; }},
                           {"the newcomer", [](TDockScene& S) -> TObject* { return S.Newcomer; }},
                           {"the site", [](TDockScene& S) -> TObject* { return S.Site; }},
                           {"the form", [](TDockScene&) -> TObject* { return nullptr; }}});
}

}  // namespace
