/*
 * Tests the two on/off controls, CCheckBox and CToggle, with clicks at the screen's centre and
 * with calls from code. The rule they share is that SetSelect() changes the state silently, while
 * a click reports the new state to the handlers added with AddChange(). The check box tests also
 * cover handler order and sounds; the toggle tests look at colours and positions during and after
 * its animation.
 */
#include "uikit/controls/c_check_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/controls/c_toggle.h"

namespace kova {
namespace {

constexpr platform::Vector2 kOn{667, 375};

class CCheckBoxTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    box = MakeWidget<platform::Image>("Box", canvas->transform())->gameObject()->AddComponent<CCheckBox>();
    // Two handlers with different tags, so `calls` shows both that each ran and in which order.
    box->AddChange([this](bool v) { calls.push_back(std::string("a:") + (v ? "on" : "off")); });
    box->AddChange([this](bool v) { calls.push_back(std::string("b:") + (v ? "on" : "off")); });
  }

  platform::Canvas* canvas = nullptr;
  CCheckBox* box = nullptr;
  std::vector<std::string> calls;
};

TEST_F(CCheckBoxTest, SetSelectIsSilentAndAClickCallsTheWholeChainInOrder) {
  box->SetSelect(true);
  EXPECT_TRUE(box->isOn());
  EXPECT_TRUE(calls.empty());
  // The box was set on just before, so this click turns it off and both handlers report "off".
  Click(0, kOn);
  EXPECT_FALSE(box->isOn());
  EXPECT_EQ(calls, (std::vector<std::string>{"a:off", "b:off"}));
  EXPECT_EQ(host().sounds, std::vector<std::string>{"normalClick"});
  // Takes no argument and drops the whole chain: after another click `calls` still has its 2
  // entries.
  box->RemoveChange();
  Click(0, kOn);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CCheckBoxTest, APressOnADisabledBoxStillSounds) {
  box->SetInteractable(false);
  box->SetSound("tick");
  Click(0, kOn);
  // The press plays the sound set above but leaves the state alone.
  EXPECT_FALSE(box->isOn());
  EXPECT_EQ(host().sounds, std::vector<std::string>{"tick"});
}

// A 200 x 80 switch with its two knobs and two backgrounds.
class CToggleTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    platform::RectTransform* rect = MakeRect("Switch", canvas->transform(), {200, 80});
    rect->gameObject()->SetActive(false);
    rect->gameObject()->AddComponent<platform::Image>();
    toggle = rect->gameObject()->AddComponent<CToggle>();
    toggle->offBg = MakeWidget<platform::Image>("OffBg", rect, {200, 80});
    toggle->onBg = MakeWidget<platform::Image>("OnBg", rect, {200, 80});
    toggle->offFront = MakeWidget<platform::Image>("OffFront", rect, {80, 80}, {-60, 0});
    toggle->onFront = MakeWidget<platform::Image>("OnFront", rect, {80, 80}, {60, 0});
    // The four pictures lie over the switch, so they are taken out of hit testing and a press at
    // the centre lands on the switch's own image.
    for (auto* g : {toggle->offBg.Get(), toggle->onBg.Get(), toggle->offFront.Get(), toggle->onFront.Get()}) {
      g->SetRaycastTarget(false);
    }
    rect->gameObject()->SetActive(true);
    toggle->AddChange([this](bool v) { changes.push_back(v); });
  }

  platform::Canvas* canvas = nullptr;
  CToggle* toggle = nullptr;
  std::vector<bool> changes;
};

TEST_F(CToggleTest, AClickAnimatesAndCallsTheHandlerOnce) {
  Click(0, kOn);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(changes, std::vector<bool>{true});
  // Lets the animation finish before the end values are read.
  StepFrames(30);
  EXPECT_FLOAT_EQ(toggle->offBg->color().a, 0);
  EXPECT_FLOAT_EQ(toggle->offFront->color().a, 0);
  EXPECT_FLOAT_EQ(toggle->onFront->color().a, 1);
  // The knob started at x = -60 and ends at 200 / 2 = 100.
  EXPECT_FLOAT_EQ(toggle->offFront->transform()->localPosition().x, 100) << "half the width";
}

TEST_F(CToggleTest, SetSelectJumpsToTheEndStateWithoutTheHandler) {
  toggle->SetSelect(true);
  // A single frame is far shorter than the 0.3 duration, so an alpha of 0 here means a jump and
  // not a running tween.
  StepFrames(1);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(toggle->offBg->color().a, 0);
  // The silent jump must leave the configured duration as it was for later animations.
  EXPECT_EQ(toggle->duration, 0.3f);
  // Selecting the state it already has reports nothing, so the list below holds just the false
  // from SetIsOn().
  toggle->SetSelect(true);
  toggle->SetIsOn(false);
  // No frame is stepped after SetIsOn(false), so the full alpha below can come only from DoKill()
  // finishing the tweens.
  toggle->DoKill();
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_FLOAT_EQ(toggle->offBg->color().a, 1) << "killed tweens are completed";
}

}  // namespace
}  // namespace kova
