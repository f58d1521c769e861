#include "components/settings/SDCCustomComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Recorder {
  std::string log;
  TNotifyEvent Handler(const std::string& name, TObject* expected) {
    return [this, name, expected](TObject* Sender) {
      EXPECT_EQ(Sender, expected) << name;
      log += name;
    };
  }
};

class LoadingController : public TSDCBaseController {
public:
  using TSDCBaseController::TSDCBaseController;
};

}  // namespace

TEST(SDCBaseController, NotifiesOnChangeThenLinksInOrder) {
  Recorder r;
  TSDCBaseController controller(nullptr);
  TSDCChangeLink a, b;
  a.OnChange = r.Handler("a", &controller);
  b.OnChange = r.Handler("b", &controller);
  controller.AddLink(&a);
  controller.AddLink(&b);
  controller.AddLink(nullptr);
  EXPECT_EQ(a.Sender(), &controller);
  controller.Change();
  EXPECT_EQ(r.log, "ab");  // no OnChange assigned: the links still hear it

  controller.OnChange = r.Handler("c", &controller);
  r.log.clear();
  controller.Change();
  EXPECT_EQ(r.log, "cab");

  r.log.clear();
  controller.BeginUpdate();
  controller.Change();
  controller.EndUpdate(true);
  EXPECT_EQ(r.log, "cab");

  r.log.clear();
  controller.BeginLoading();
  controller.Change();
  controller.EndLoading();
  EXPECT_EQ(r.log, "");
}

TEST(SDCBaseController, LinksAndControllersMayGoInEitherOrder) {
  TSDCChangeLink stranger;
  auto link = std::make_unique<TSDCChangeLink>();
  auto twice = std::make_unique<TSDCChangeLink>();
  {
    TSDCBaseController controller(nullptr);
    controller.RemoveLink(&stranger);  // never added: nothing changes
    controller.AddLink(link.get());
    controller.AddLink(twice.get());
    controller.AddLink(twice.get());
    EXPECT_EQ(controller.LinkCount(), 3);
    controller.RemoveLink(twice.get());
    EXPECT_EQ(twice->Sender(), &controller);  // still held once
    EXPECT_EQ(controller.LinkCount(), 2);

    auto shortLived = std::make_unique<TSDCChangeLink>();
    controller.AddLink(shortLived.get());
    shortLived.reset();  // unregisters itself
    EXPECT_EQ(controller.LinkCount(), 2);
    twice.reset();  // a twice-added link leaves no entry behind
    EXPECT_EQ(controller.LinkCount(), 1);
    controller.Change();
  }
  EXPECT_EQ(link->Sender(), nullptr);
  link.reset();  // must not touch the freed controller
  EXPECT_EQ(stranger.Sender(), nullptr);
}

// What a handler frees while the controller notifies: the controller goes
// quiet at once, a freed or unregistered link is passed over and the others
// still hear the change.
TEST(SDCBaseController, AHandlerMayFreeTheControllerOrALinkWhileItNotifies) {
  enum TFrees { Controller, NextLink, OwnLink, Unregisters };
  const struct {
    const char* Handler;  // "c" the controller's OnChange, or a link's name
    TFrees Frees;
    std::string Heard;
  } cases[] = {
      {"c", Controller, "c"},   {"a", Controller, "ca"}, {"a", NextLink, "cac"},
      {"a", OwnLink, "cabc"},   {"b", OwnLink, "cabc"},  {"a", Unregisters, "cac"},
  };
  for (const auto& c : cases) {
    auto controller = std::make_unique<TSDCBaseController>(nullptr);
    std::unique_ptr<TSDCChangeLink> links[3];
    std::string heard;
    const auto act = [&](const std::string& name) {
      heard += name;
      if (name != c.Handler) return;
      switch (c.Frees) {
        case Controller: controller.reset(); break;
        case NextLink: links[1].reset(); break;
        case OwnLink: links[name[0] - 'a'].reset(); break;
        case Unregisters: controller->RemoveLink(links[1].get()); break;
      }
    };
    controller->OnChange = [&](TObject*) { act("c"); };
    for (int i = 0; i < 3; ++i) {
      links[i] = std::make_unique<TSDCChangeLink>();
      links[i]->OnChange = [&act, i](TObject*) { act(std::string(1, static_cast<char>('a' + i))); };
      controller->AddLink(links[i].get());
    }
    controller->Change();
    EXPECT_EQ(heard, c.Heard) << c.Handler << " " << c.Frees;
  }
}

// The dependants' links outlive controllers and the other way round; a link
// that two controllers hold is a link both must forget, whoever goes first.
TEST(SDCBaseController, ALinkHeldByTwoControllersLeavesBothWhicheverGoesFirst) {
  for (const bool firstGoesFirst : {true, false}) {
    auto first = std::make_unique<TSDCBaseController>(nullptr);
    auto second = std::make_unique<TSDCBaseController>(nullptr);
    auto link = std::make_unique<TSDCChangeLink>();
    int heard = 0;
    link->OnChange = [&heard](TObject*) { ++heard; };
    first->AddLink(link.get());
    second->AddLink(link.get());
    EXPECT_EQ(link->Sender(), second.get());
    auto& gone = firstGoesFirst ? first : second;
    auto& kept = firstGoesFirst ? second : first;
    gone.reset();
    EXPECT_EQ(link->Sender(), kept.get()) << firstGoesFirst;
    EXPECT_EQ(kept->LinkCount(), 1);
    link.reset();
    EXPECT_EQ(kept->LinkCount(), 0) << firstGoesFirst;
    kept->Change();
    EXPECT_EQ(heard, 0);
  }
}
