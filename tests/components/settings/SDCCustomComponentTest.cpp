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
