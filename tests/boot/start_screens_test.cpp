/*
 * Drives the loading screen and the system alert through their singletons, with widgets built from
 * sample bundles. SetUp packs the bundles and then loads the first resources, because both screens
 * take their templates from FirstResManager. The tests set progress or press buttons and read the
 * widgets back, stepping frames where an animation has to run. Both screens keep state between
 * calls, such as a pending end callback, a background path or button handlers, so much of the
 * checking is about what Hide, a new Show or the destruction of a singleton must reset.
 */
#include <cmath>

#include "boot_fixture.h"

namespace kova::testing {
namespace {

using namespace platform;

class StartScreensTest : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    LoadConfig();
    PackSampleBundles();
    Single<FirstResManager>::Instance()->LoadFirstRes(nullptr);
  }
  ApkLoading& Loading() { return *Single<ApkLoading>::Instance(); }
  SystemAlert& Alert() { return *Single<SystemAlert>::Instance(); }
};

TEST_F(StartScreensTest, TheLoadingScreenIsBuiltUnderTheRootOnFirstShow) {
  EXPECT_FALSE(Loading().IsLoading());
  Loading().Show();
  ASSERT_NE(Loading().loading(), nullptr);
  EXPECT_TRUE(Loading().IsLoading());
  EXPECT_EQ(Loading().loading()->transform()->parent(), GameObject::Find("UIRoot")->transform());
  ASSERT_NE(Loading().loadBar(), nullptr);
  ASSERT_NE(Loading().txtProgress(), nullptr);
  ASSERT_NE(Loading().BackGround(), nullptr);
  ASSERT_NE(Loading().ObjBottom(), nullptr);
  EXPECT_EQ(Loading().loadBar()->value(), 0);
  EXPECT_EQ(Loading().txtVersion()->text(), "");
  auto* rect = dynamic_cast<RectTransform*>(Loading().loading()->transform());
  ASSERT_NE(rect, nullptr);
  // Anchors from x 0 to 1 with zero side offsets stretch the screen over the parent's full width,
  // whatever that width is.
  EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.5f));
  EXPECT_EQ(rect->anchorMax(), Vector2(1, 0.5f));
  EXPECT_EQ(rect->offsetMin().x, 0);
  EXPECT_EQ(rect->offsetMax().x, 0);
  bool extraTip = false;
  for (Text* text : Loading().loading()->GetComponentsInChildren<Text>(true)) {
    extraTip |= text->name() == "Txt_ExtraTip" && text->text() == "此过程不消耗流量";
  }
  EXPECT_TRUE(extraTip);
  GameObject* first = Loading().loading();
  Loading().Hide();
  Loading().Show();
  EXPECT_EQ(Loading().loading(), first);  // built once
}

TEST_F(StartScreensTest, ThePercentageRoundsHalfToEven) {
  Loading().Show();
  // Ties go to the even neighbour: 0.125 is 12.5 percent and shows 12%, while 0.375 is 37.5 and
  // shows 38%. Rounding halves up would give 13% for the first.
  const std::vector<std::pair<float, std::string>> cases = {
      {0.125f, "12%"}, {0.375f, "38%"}, {0.5f, "50%"}, {0.995f, "100%"}, {1.0f, "100%"}, {0.0f, "0%"}};
  for (const auto& [rate, shown] : cases) {
    Loading().SetProgressImmediate(rate);
    EXPECT_EQ(Loading().txtProgress()->text(), shown) << rate;
  }
}

TEST_F(StartScreensTest, TheEndCallbackRunsOnceAndAHideDropsIt) {
  int ended = 0;
  Loading().Show();
  Loading().AddEndCallback([&] { ++ended; });
  Loading().SetProgressImmediate(0.9f);
  EXPECT_EQ(ended, 0);
  Loading().SetProgressImmediate(1);
  EXPECT_EQ(ended, 1);
  // Going back below 1 and reaching it again must not run the callback a second time, since it was
  // removed when it ran.
  Loading().SetProgressImmediate(0.5f);
  Loading().SetProgressImmediate(1);
  EXPECT_EQ(ended, 1);

  Loading().AddEndCallback([&] { ++ended; });
  // The callback added above is still pending here. Hide discards it, so reaching 1 after the next
  // Show leaves the count at 1.
  Loading().Hide();
  EXPECT_FALSE(Loading().IsLoading());
  EXPECT_EQ(Loading().loadBar()->value(), 0);
  Loading().Show();
  Loading().SetProgressImmediate(1);
  EXPECT_EQ(ended, 1);
}

TEST_F(StartScreensTest, AnImmediateProgressStopsTheRunningAnimation) {
  // Show is not called first, so ShowProgress has to bring up the screen itself. The last argument
  // is the animation time; the 0 used further down sets the value at once.
  Loading().ShowProgress(0.5f, "", 1);
  StepFrames(10);
  const float midway = Loading().loadBar()->value();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 0.5f);
  Loading().ShowProgress(0.9f, "", 0);
  EXPECT_FLOAT_EQ(Loading().loadBar()->value(), 0.9f);
  // Enough frames for the one-second animation to have finished. Had it survived the immediate
  // call, it would have pulled the bar back towards 0.5.
  StepFrames(90);
  EXPECT_FLOAT_EQ(Loading().loadBar()->value(), 0.9f);
}

TEST_F(StartScreensTest, AnAnimatedProgressArrivesAndSetsTheTip) {
  Loading().ShowProgress(0.1f, "初始化主程序", 1);
  EXPECT_EQ(Loading().txtTip()->text(), "初始化主程序");
  StepFrames(70);
  EXPECT_FLOAT_EQ(Loading().loadBar()->value(), 0.1f);
  EXPECT_EQ(Loading().txtProgress()->text(), "10%");
}

TEST_F(StartScreensTest, TheBackgroundIsReleasedOnHideAndReloadedOnShow) {
  Loading().Show();
  Loading().SetBgPath("UI/1FirstRes/Textures/Loading");
  ASSERT_NE(Loading().BackGround()->texture(), nullptr);
  EXPECT_EQ(Loading().BackGround()->texture()->width(), 1334);
  // Hide lets go of the texture but keeps the path, which is how the next Show can load the
  // picture again without another SetBgPath.
  Loading().Hide();
  EXPECT_EQ(Loading().BackGround()->texture(), nullptr);
  Loading().Show();
  EXPECT_NE(Loading().BackGround()->texture(), nullptr);
  // A path that cannot be loaded clears the picture; the previous one does not stay on screen.
  Loading().SetBgPath("UI/NoSuchPicture");
  EXPECT_EQ(Loading().BackGround()->texture(), nullptr);
}

TEST_F(StartScreensTest, LabelsVersionAndScriptHooks) {
  int shown = 0, dissolved = 0;
  Loading().ShowDealFunc = [&] { ++shown; };
  Loading().HideDealFunc = [&] { ++dissolved; };
  Loading().Show();
  EXPECT_EQ(shown, 1);
  Loading().SetClientVersion();
  EXPECT_EQ(Loading().txtVersion()->text(), "Version 0.100.3");
  Loading().ShowCenterLabel("正在检查更新");
  EXPECT_TRUE(Loading().objCenter()->activeSelf());
  EXPECT_EQ(Loading().txtCenter()->text(), "正在检查更新");
  Loading().HideCenterLabel();
  EXPECT_FALSE(Loading().objCenter()->activeSelf());
  EXPECT_EQ(Loading().txtCenter()->text(), "");
  // With true and a HideDealFunc set, Hide only calls the hook. With false it hides the screen
  // directly and leaves the hook alone, so the count stays at 1.
  Loading().Hide(true);
  EXPECT_EQ(dissolved, 1);
  EXPECT_TRUE(Loading().IsLoading());  // the script hides it itself
  Loading().Hide(false);
  EXPECT_FALSE(Loading().IsLoading());
  EXPECT_EQ(dissolved, 1);
}

TEST_F(StartScreensTest, WithoutTheTemplateNothingIsShownAndNothingFails) {
  // Replaces the manager that SetUp loaded with an empty one, so no template can be found. The
  // calls below then have to cope with widgets that were never built.
  Single<FirstResManager>::DestroyInstance();
  Single<FirstResManager>::Instance();  // no map
  Loading().Show();
  Loading().SetProgress(0.5f, 1);
  Loading().ShowCenterLabel("x");
  EXPECT_FALSE(Loading().IsLoading());
  Alert().LuaShow("x");
  EXPECT_EQ(Alert().alert(), nullptr);
  EXPECT_TRUE(Logged("找不到首包资源：ApkLoading"));
}

TEST_F(StartScreensTest, TheAlertsButtonLayouts) {
  // The false argument asks for the sure and cancel pair, even though neither has a handler. The
  // short overload further down shows the centre button alone.
  Alert().Show("msg", nullptr, nullptr, "好", "不", false, TextAnchor::UpperLeft);
  ASSERT_NE(Alert().alert(), nullptr);
  EXPECT_TRUE(Alert().btnSure()->gameObject()->activeSelf());
  EXPECT_TRUE(Alert().btnCancel()->gameObject()->activeSelf());
  EXPECT_FALSE(Alert().btnCenter()->gameObject()->activeSelf());
  EXPECT_EQ(Alert().btnSureLabel()->text(), "好");
  // The sure text is written to the centre button as well, although that button is hidden in this
  // layout.
  EXPECT_EQ(Alert().btnCenterLabel()->text(), "好");
  EXPECT_EQ(Alert().btnCancelLabel()->text(), "不");
  EXPECT_EQ(Alert().centerLabel()->text(), "msg");
  EXPECT_EQ(Alert().centerLabel()->alignment(), TextAnchor::UpperLeft);

  // The same alert is reused, so the cancel text and alignment left by the previous call must
  // return to their defaults.
  Alert().Show("one", nullptr, "知道了");
  EXPECT_FALSE(Alert().btnSure()->gameObject()->activeSelf());
  EXPECT_FALSE(Alert().btnCancel()->gameObject()->activeSelf());
  EXPECT_TRUE(Alert().btnCenter()->gameObject()->activeSelf());
  EXPECT_EQ(Alert().btnCenterLabel()->text(), "知道了");
  EXPECT_EQ(Alert().btnCancelLabel()->text(), "取消");
  EXPECT_EQ(Alert().centerLabel()->alignment(), TextAnchor::MiddleCenter);
}

TEST_F(StartScreensTest, TheAlertIsDrawnAboveTheLoadingScreen) {
  // The alert is built before the loading screen, which then becomes a later sibling and would
  // cover it. The second LuaShow has to move the alert to the last place, index childCount - 1.
  Alert().LuaShow("first");
  Loading().Show();
  Alert().LuaShow("again");
  Transform* alert = Alert().alert()->transform();
  EXPECT_EQ(alert->parent(), GameObject::Find("UIRoot")->transform());
  EXPECT_EQ(alert->GetSiblingIndex(), alert->parent()->childCount() - 1);
}

TEST_F(StartScreensTest, AClickHidesTheAlertBeforeItsHandler) {
  bool hiddenInHandler = false;
  int sure = 0, cancel = 0;
  auto onSure = [&] {
    ++sure;
    // Read inside the handler, because the order matters: if the alert were hidden afterwards, a
    // handler that shows a new message would see it closed at once.
    hiddenInHandler = !Alert().alert()->activeSelf();
  };
  Alert().Show("q", onSure, [&] { ++cancel; }, "ok", "no", false, TextAnchor::MiddleCenter);
  Alert().btnSure()->onClick().Invoke();
  EXPECT_EQ(sure, 1);
  EXPECT_TRUE(hiddenInHandler);
  Alert().Show("q", onSure, [&] { ++cancel; }, "ok", "no", false, TextAnchor::MiddleCenter);
  Alert().btnCancel()->onClick().Invoke();
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(Alert().alert()->activeSelf());

  // One centre button: its click is the sure handler's.
  Alert().Show("q", onSure, "ok");
  Alert().btnCenter()->onClick().Invoke();
  EXPECT_EQ(sure, 2);
  // Cancel without a handler, and the script's one-button alert, only close.
  Alert().Show("q", nullptr, nullptr, "ok", "no", false, TextAnchor::MiddleCenter);
  // The null handlers must replace those of the earlier calls; a leftover one would raise cancel
  // to 2.
  Alert().btnCancel()->onClick().Invoke();
  EXPECT_FALSE(Alert().alert()->activeSelf());
  Alert().LuaShow("note");
  EXPECT_EQ(Alert().btnCenterLabel()->text(), "确定");
  Alert().btnCenter()->onClick().Invoke();
  EXPECT_FALSE(Alert().alert()->activeSelf());
  EXPECT_EQ(sure, 2);
  EXPECT_EQ(cancel, 1);
}

TEST_F(StartScreensTest, TheFoundationsAlertSlotShowsThisAlert) {
  boot::InstallServices();
  int sure = 0;
  // Arrives through the service slot, not through SystemAlert, with the one-button layout; the
  // centre click must still run the sure handler.
  BootServices::ShowAlert("解析JSON出错", [&] { ++sure; }, nullptr, "确定", "取消", true, TextAnchor::MiddleCenter);
  ASSERT_NE(Alert().alert(), nullptr);
  EXPECT_EQ(Alert().centerLabel()->text(), "解析JSON出错");
  Alert().btnCenter()->onClick().Invoke();
  EXPECT_EQ(sure, 1);
}

TEST_F(StartScreensTest, ADestroyedSingletonLeavesNoListenerBehind) {
  Loading().ShowProgress(0.5f, "", 1);
  Alert().LuaShow("x");
  // The widgets are fetched before the singletons go, since asking Loading() or Alert() afterwards
  // would create new ones.
  Slider* bar = Loading().loadBar();
  Button* center = Alert().btnCenter();
  Single<ApkLoading>::DestroyInstance();
  Single<SystemAlert>::DestroyInstance();
  // The progress animation was still running at destruction. These frames, and then the slider
  // change and the click, would call into destroyed objects if an animation or a listener were
  // left.
  StepFrames(5);
  bar->SetValue(1);
  center->onClick().Invoke();
  EXPECT_EQ(bar->onValueChanged().listenerCount(), 0);
}

}  // namespace
}  // namespace kova::testing
