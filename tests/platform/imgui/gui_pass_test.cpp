// The GUI pass: OnGUI order, the widget record, input through the real path (clicks, toggles,
// typing, dragging a window), recovery from a throwing OnGUI, and the overlay on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/console.h"
#include "platform/imgui.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

// A behaviour whose OnGUI is whatever the test sets.
class ScriptedGui final : public GuiBehaviour {
 public:
  std::function<void()> draw;

 protected:
  void OnGUI() override {
    // Calling an empty std::function throws, and the component exists before Add sets its draw.
    if (draw) draw();
  }
};

// Gives each test an 800 by 600 screen and untouched input. Both are static state, so TearDown
// resets them as well and later fixtures do not inherit them.
class GuiPassTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(800, 600);
    Input::Reset();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Screen::Reset();
    Input::Reset();
  }
  // Puts the behaviour on a new object of its own. The returned pointer is not owned by the
  // caller. The draw function runs in later frames, so whatever it captures by reference has to
  // outlive the last StepFrames of the test.
  ScriptedGui* Add(std::function<void()> draw) {
    auto* gui = GameObject::Create("Gui")->AddComponent<ScriptedGui>();
    gui->draw = std::move(draw);
    return gui;
  }
  // The probe gets a way to step frames itself, so the effect of a click, some typing or a drag
  // can be checked as soon as the call returns.
  GuiProbe probe{[this] { StepFrames(1); }};
};

TEST_F(GuiPassTest, BehavioursDrawInCreationOrderAndOnlyWhileEnabled) {
  std::vector<std::string> order;
  ScriptedGui* first = Add([&] { order.push_back("first"); });
  Add([&] { order.push_back("second"); });
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  first->SetEnabled(false);
  order.clear();
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"second"}));
}

TEST_F(GuiPassTest, WidgetsAreRecordedWithTextRectColoursAndStyle) {
  // Lives outside the draw function because the label is handed its address.
  const GuiStyle big{24, {1, 0, 0, 1}};
  Add([&] {
    Gui::Label({10, 20, 200, 30}, "FPS:59.50", &big);
    Gui::BeginGroup({100, 100, 300, 300});
    Gui::SetContentColor({0, 1, 0, 1});
    Gui::BeginHorizontal();
    Gui::LayoutButton("Left", {60, 30});
    Gui::LayoutButton("Right", {80, 30});
    Gui::EndHorizontal();
    Gui::EndGroup();
  });
  StepFrames(1);
  const GuiWidget* label = probe.Find("FPS:59.50");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind, GuiWidgetKind::Label);
  EXPECT_EQ(label->rect, (Rect{10, 20, 200, 30}));
  EXPECT_EQ(label->fontSize, 24);
  EXPECT_EQ(label->textColor, (Color{1, 0, 0, 1}));
  const GuiWidget* left = probe.Find("Left");
  const GuiWidget* right = probe.Find("Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->rect, (Rect{100, 100, 60, 30})) << "the group's corner is the layout's origin";
  EXPECT_EQ(right->rect.y, left->rect.y) << "a horizontal layout puts items side by side";
  // Strictly greater, so there is a gap between the two buttons.
  EXPECT_GT(right->rect.x, left->rect.xMax());
  EXPECT_EQ(right->rect.width, 80);
  EXPECT_EQ(left->textColor, (Color{0, 1, 0, 1})) << "the content colour tints the text";
}

TEST_F(GuiPassTest, ClicksTogglesAndTypingGoThroughTheInputPath) {
  int presses = 0;
  bool flag = false;
  std::string text = "2";
  Add([&] {
    Gui::BeginVertical();
    if (Gui::LayoutButton("Press", {100, 30})) ++presses;
    flag = Gui::LayoutToggle(flag, "Flag");
    text = Gui::LayoutTextField(text, {50});
    Gui::EndVertical();
  });
  // One frame has to run first: the probe looks widgets up in the record of a drawn pass.
  StepFrames(1);
  ASSERT_TRUE(probe.Click("Press"));
  EXPECT_EQ(presses, 1);
  ASSERT_TRUE(probe.Click("Flag", GuiWidgetKind::Toggle));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(probe.Find("Flag", GuiWidgetKind::Toggle)->on);
  // The field is looked up by the text it currently shows, which is still "2".
  ASSERT_TRUE(probe.Type("2", "57"));
  EXPECT_EQ(text, "57") << "clicking the field selects its text, typing replaces it";
  EXPECT_FALSE(probe.Click("Absent"));
  EXPECT_EQ(presses, 1);
}

TEST_F(GuiPassTest, AButtonWhoseTextChangesDuringThePressIsStillPressed) {
  int frame = 0, presses = 0;
  Add([&] {
    // The counter gives the button a new text in every pass, so press and release see different
    // labels. The press must not depend on the text staying the same.
    if (Gui::Button({10, 10, 100, 30}, "FPS:" + std::to_string(frame++))) ++presses;
  });
  StepFrames(1);
  // Clicks a position, since the text to search for keeps changing.
  probe.ClickAt({50, 25});
  EXPECT_EQ(presses, 1);
}

TEST_F(GuiPassTest, DraggingTheStripMovesTheWindowAndItKeepsItsSize) {
  Rect rect{100, 50, 200, 120};
  int clicks = 0;
  Add([&] {
    // The window's place is kept by the caller: the returned rect is passed in again in the next
    // pass, and without that a drag would be lost.
    rect = Gui::Window(0, rect, [&] {
      // The strip is the top 20 rows of the window, y 50 to 70 on the screen, and the drag below
      // starts inside it at y 60.
      Gui::DragWindow({0, 0, 10000, 20});
      if (Gui::LayoutButton("Inside", {80, 30})) ++clicks;
    }, "TITLE");
  });
  StepFrames(1);
  const GuiWidget* window = probe.Find("TITLE", GuiWidgetKind::Window);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->rect, (Rect{100, 50, 200, 120}));
  // The pointer moves by (40, 30), which takes the corner from (100, 50) to (140, 80).
  probe.Drag({150, 60}, {190, 90});
  EXPECT_EQ(rect, (Rect{140, 80, 200, 120}));
  ASSERT_TRUE(probe.Click("Inside"));
  EXPECT_EQ(clicks, 1) << "the content is inside the moved window";
  EXPECT_EQ(probe.Find("TITLE", GuiWidgetKind::Window)->rect, (Rect{140, 80, 200, 120}));
}

TEST_F(GuiPassTest, AThrowingOnGuiIsReportedAndTheNextStillDraws) {
  Add([] {
    Gui::BeginGroup({0, 0, 100, 100});
    Gui::BeginVertical();
    Gui::BeginScrollView({0, 0}, 50);
    // Thrown with a group, a vertical layout and a scroll view still open. These have to be closed
    // for the behaviour, or the next one would draw inside them.
    throw InvalidOperationException("boom");
  });
  Add([] { Gui::Label({0, 0, 50, 20}, "after"); });
  StepFrames(2);
  EXPECT_NE(probe.Find("after"), nullptr);
  bool reported = false;
  for (const auto& entry : Console::Recent()) reported |= entry.text.find("boom") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(GuiPassTest, GuiCallsOutsideAPassRaise) { EXPECT_THROW(Gui::Label({0, 0, 1, 1}, "x"), InvalidOperationException); }

TEST_F(GuiPassTest, TheOverlayIsRasterisedOntoTheScreenFrame) {
  Add([] { Gui::Box({100, 100, 200, 100}, "BOX"); });
  StepFrames(1);
  const FrameBuffer& frame = FrameRenderer::Get().ScreenFrame();
  ASSERT_EQ(frame.width(), 800);
  // Screen rows count from the bottom: GUI y 150 is frame row 450.
  EXPECT_NE(frame.Pixel(200, 600 - 150), (Color32{0, 0, 0, 255})) << "the box is drawn";
  // The box spans x 100 to 300 and y 100 to 200. This point lies to its left, the next one above
  // it.
  EXPECT_EQ(frame.Pixel(50, 600 - 150), (Color32{0, 0, 0, 255})) << "nothing outside it";
  EXPECT_EQ(frame.Pixel(200, 600 - 50), (Color32{0, 0, 0, 255}));
}

TEST_F(GuiPassTest, NoBehaviourNoPass) {
  StepFrames(2);
  // Find reports that no pass exists yet after two frames with nothing to draw.
  EXPECT_EQ(GuiPass::Find(), nullptr);
  ScriptedGui* gui = Add([] {});
  StepFrames(1);
  EXPECT_EQ(GuiPass::Get().passCount(), 1);
  Object::DestroyImmediate(gui->gameObject());
  StepFrames(1);
  // Still 1: the frame after the last GUI behaviour was destroyed ran no pass.
  EXPECT_EQ(GuiPass::Get().passCount(), 1);
}

}  // namespace
}  // namespace kova::platform
