// The debugger window through the GUI: collapsed and expanded sizes with the dragged place kept,
// the frame rate's colour bands at their edges, tabs and buttons in order, the memory lines'
// megabytes, the quality suffixes, the monitor following the window, Clear, and the master switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugtools/debugger/zorv_debugger.h"
#include "platform/app/quality.h"
#include "runtime/entry/game_seams.h"
#include "tests/debugtools/debug_fixture.h"

namespace kova::testing {
namespace {

using platform::Color;
using platform::GuiWidgetKind;
using platform::Rect;

const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

class ZorvDebuggerTest : public DebugFixture {
 protected:
  // Quality names and level are static, so without this reset the levels one test sets would carry
  // over into the next.
  void TearDown() override {
    platform::Quality::Reset();
    DebugFixture::TearDown();
  }
  ZorvDebugger& AddDebugger() {
    GameSeams::addDebuggerWindow(boot_);
    return *boot_->GetComponent<ZorvDebugger>();
  }
  // Presses the collapsed window's frame-rate button.
  void Expand() {
    // The window must have been drawn once before there is a button to find. The search goes by
    // prefix because the number after "FPS:" depends on the last measurement.
    StepFrames(1);
    for (const auto& w : probe.All(GuiWidgetKind::Button)) {
      if (w.text.rfind("FPS:", 0) == 0) {
        probe.Click(w.text);
        return;
      }
    }
    // FAIL returns from this helper only, and needs it to return void; the calling test goes on.
    FAIL() << "no frame-rate button";
  }
  // `frames` frames with the real clock at 0, the last at `seconds`: one measurement over them.
  void Measure(int frames, double seconds) {
    // The clock moves only before the last frame, so all the frames fall into one measurement: 50
    // frames and 1.0 s are 49 frames at 0 and one at 1.0, giving 50.
    StepFrames(frames - 1, 0);
    SetRealTime(seconds);
    StepFrames(1, 0);
  }
  const platform::GuiWidget& Window() {
    const platform::GuiWidget* w = probe.Find("DEBUGGER", GuiWidgetKind::Window);
    // A throw ends the test here, since gtest's ASSERT macros can't be used in a function that
    // returns a value.
    if (w == nullptr) throw std::runtime_error("no window");
    return *w;
  }
  std::vector<std::string> Texts(GuiWidgetKind kind) {
    std::vector<std::string> texts;
    for (const auto& w : probe.All(kind)) texts.push_back(w.text);
    return texts;
  }
  // The marker for a missing label lets callers compare text directly and get a readable failure.
  std::string LabelStartingWith(const std::string& prefix) {
    for (const auto& w : probe.All(GuiWidgetKind::Label)) {
      if (w.text.rfind(prefix, 0) == 0) return w.text;
    }
    return "(missing)";
  }
};

// The window starts at 0.4 * 1334 = 533.6 from the left. Toggling changes the size alone, between
// 100 x 60 and 600 x 360; the place changes only by the drag.
TEST_F(ZorvDebuggerTest, CollapsedExpandedAndDraggedWindow) {
  AddDebugger();
  StepFrames(1);
  EXPECT_EQ(Window().rect, (Rect{0.4f * 1334, 0, 100, 60}));
  ASSERT_TRUE(probe.Click("FPS:0", GuiWidgetKind::Button));
  StepFrames(1);
  EXPECT_EQ(Window().rect, (Rect{0.4f * 1334, 0, 600, 360}));
  // The pointer goes from (833.6, 10) to (783.6, 60), so the window moves by -50 and +50, to x
  // 483.6 and y 50.
  probe.Drag({0.4f * 1334 + 300, 10}, {0.4f * 1334 + 250, 60});
  const Rect moved = Window().rect;
  EXPECT_EQ(moved, (Rect{0.4f * 1334 - 50, 50, 600, 360}));
  ASSERT_TRUE(probe.Click("FPS:0", GuiWidgetKind::Button));
  StepFrames(1);
  EXPECT_EQ(Window().rect, (Rect{moved.x, moved.y, 100, 60})) << "collapsing keeps the dragged place";
}

// Green starts at 50, yellow covers 30 to 49 and red is below 30. The first case has 55 frames in
// 1.1 s, so the expected 50 comes from dividing by the time passed, not from the bare frame count.
TEST_F(ZorvDebuggerTest, TheFrameRateColourAtEachBandEdge) {
  const struct {
    int frames;
    double seconds;
    int fps;
    Color color;
  } cases[] = {{55, 1.1, 50, kGreen}, {49, 1.0, 49, kYellow}, {30, 1.0, 30, kYellow}, {29, 1.0, 29, kRed},
               {50, 1.0, 50, kGreen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    // Each case gets a new debugger and a clock back at 0, so no frames or time carry over from
    // the case before.
    ZorvDebugger& d = AddDebugger();
    SetRealTime(0);
    Measure(c.frames, c.seconds);
    EXPECT_EQ(d._fps, c.fps);
    const platform::GuiWidget* button = probe.Find("FPS:" + std::to_string(c.fps), GuiWidgetKind::Button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->textColor, c.color);
    EXPECT_EQ(button->fontSize, 24);
    EXPECT_EQ(button->rect.width, 120);
    EXPECT_EQ(button->rect.height, 32);
    // Removed at once, so that the next case's lookup on the boot object and its button search
    // can't meet this debugger.
    platform::Object::DestroyImmediate(&d);
  }
}

// The expected lists are in drawing order, so moving a tab or button breaks the test even if it
// still works.
TEST_F(ZorvDebuggerTest, TabsAndButtonsInOrder) {
  ZorvDebugger& d = AddDebugger();
  Expand();
  StepFrames(1);  // the monitor the expanded pass switched on draws from the next
  EXPECT_EQ(Texts(GuiWidgetKind::Button),
            (std::vector<std::string>{"FPS:0", "Console", "Memory", "System", "Screen", "Quality", "Environment", "Clear",
                                      // the memory monitor's panel, on while expanded
                                      "采样实例", "导出脚本对象表", "清理已销毁对象", "luaGC"}));
  EXPECT_EQ(Texts(GuiWidgetKind::Toggle), (std::vector<std::string>{"Info [0]", "Warning [0]", "Error [0]", "Fatal [0]"}));
  EXPECT_EQ(probe.Find("Console")->textColor, Color::White()) << "the tab shown";
  EXPECT_EQ(probe.Find("Memory")->textColor, (Color{0.5f, 0.5f, 0.5f, 1}));
  ASSERT_TRUE(probe.Click("Memory"));
  // The click changes the tab; another frame draws the whole window with the new one.
  StepFrames(1);
  EXPECT_EQ(d._debugType, DebugType::Memory);
  EXPECT_EQ(probe.Find("Memory")->textColor, Color::White());
  const std::vector<std::string> memoryButtons = Texts(GuiWidgetKind::Button);
  EXPECT_NE(std::find(memoryButtons.begin(), memoryButtons.end(), "卸载未使用的资源"), memoryButtons.end());
  EXPECT_NE(std::find(memoryButtons.begin(), memoryButtons.end(), "使用GC垃圾回收"), memoryButtons.end());
  EXPECT_NE(LabelStartingWith("总内存："), "(missing)");
  ASSERT_TRUE(probe.Click("Environment"));
  StepFrames(1);
  EXPECT_EQ(LabelStartingWith("项目名称："), "项目名称：" + platform::Application::ProductName());
}

// The division is by 1000000 and drops the remainder, so 1999999 bytes still read as 1MB and
// 999999 as 0MB.
TEST(ZorvDebuggerMemory, MegabytesAreWholeMillionsOfBytes) {
  const struct {
    std::int64_t bytes;
    const char* text;
  } cases[] = {{1999999, "1MB"}, {1000000, "1MB"}, {999999, "0MB"}, {1048576, "1MB"}, {2000000, "2MB"}, {0, "0MB"}};
  for (const auto& c : cases) EXPECT_EQ(ZorvDebugger::MegabytesText(c.bytes), c.text) << c.bytes;
  // The memory monitor's megabyte is 2^20 bytes: the same count reads differently there.
  EXPECT_EQ(MemoryRecord::ToSizeString(static_cast<float>(1999999 * MemoryRecord::_rate)), "1.91Mb");
}

TEST_F(ZorvDebuggerTest, TheQualityLineMarksTheLowestAndHighestLevel) {
  ZorvDebugger& d = AddDebugger();
  Expand();
  // The tab is set directly, so the quality line is drawn without going through the tab button.
  d._debugType = DebugType::Quality;
  const struct {
    std::vector<std::string> names;
    int level;
    // With a single level, index 0 is both lowest and highest; the lowest mark wins and only one
    // is shown.
    const char* line;
  } cases[] = {{{"Low", "Mid", "High"}, 0, "图形质量：Low [最低]"},
               {{"Low", "Mid", "High"}, 1, "图形质量：Mid"},
               {{"Low", "Mid", "High"}, 2, "图形质量：High [最高]"},
               {{"Only"}, 0, "图形质量：Only [最低]"}};
  for (const auto& c : cases) {
    // The level is an index into the names, so the names are replaced first.
    platform::Quality::SetNames(c.names);
    platform::Quality::SetLevel(c.level);
    StepFrames(1);
    EXPECT_EQ(LabelStartingWith("图形质量："), c.line);
  }
  // Starting from the middle of three levels leaves room for the button to go up, from 1 to 2.
  platform::Quality::SetNames({"Low", "Mid", "High"});
  platform::Quality::SetLevel(1);
  StepFrames(1);
  ASSERT_TRUE(probe.Click("提升一级图形质量"));
  EXPECT_EQ(platform::Quality::Level(), 2);
}

// Each drawing pass sets the monitor from _expansion, not just the click that toggles it. An
// Enable or Disable from elsewhere therefore lasts only until the next pass.
TEST_F(ZorvDebuggerTest, TheMonitorFollowsTheWindowOnEveryPass) {
  ZorvDebugger& d = AddDebugger();
  d._expansion = true;
  StepFrames(1);
  ASSERT_NE(MemoryRecord::instance(), nullptr);
  EXPECT_TRUE(MemoryRecord::instance()->isActiveAndEnabled());
  MemoryRecord::Disable();
  StepFrames(1);
  EXPECT_TRUE(MemoryRecord::instance()->isActiveAndEnabled()) << "expanded: on again at the next pass";
  d._expansion = false;
  StepFrames(1);
  EXPECT_FALSE(MemoryRecord::instance()->isActiveAndEnabled());
  MemoryRecord::Enable();
  StepFrames(1);
  EXPECT_FALSE(MemoryRecord::instance()->isActiveAndEnabled()) << "collapsed: off again at the next pass";
}

TEST_F(ZorvDebuggerTest, ClearTurnsTheFrameRateButtonWhiteUntilTheNextCollapsedPass) {
  ZorvDebugger& d = AddDebugger();
  SetRealTime(0);
  // 50 frames in one second is the lowest rate that is still green.
  Measure(50, 1.0);
  ASSERT_EQ(probe.Find("FPS:50")->textColor, kGreen);
  ASSERT_TRUE(probe.Click("FPS:50"));
  StepFrames(1);
  ASSERT_TRUE(d._expansion);
  EXPECT_EQ(probe.Find("FPS:50")->textColor, kGreen);
  ASSERT_TRUE(probe.Click("Clear"));
  // The button stays white after this frame because the expanded pass leaves its colour alone;
  // only the collapsed pass picks a colour by rate.
  StepFrames(1);
  EXPECT_EQ(probe.Find("FPS:50")->textColor, Color::White());
  ASSERT_TRUE(probe.Click("FPS:50"));
  StepFrames(1);
  EXPECT_EQ(probe.Find("FPS:50")->textColor, kGreen) << "the collapsed pass colours it again";
}

TEST_F(ZorvDebuggerTest, WithoutAllowDebuggingNothingIsDrawnSubscribedOrCounted) {
  const std::size_t subscribers = platform::Console::SubscriberCount();
  auto* d = boot_->AddComponent<ZorvDebugger>();
  // The switch is cleared before the first frame. The subscriber count checked below shows that
  // adding the component does not subscribe by itself.
  d->AllowDebugging = false;
  StepFrames(3);
  EXPECT_EQ(probe.Find("DEBUGGER"), nullptr);
  EXPECT_EQ(platform::Console::SubscriberCount(), subscribers);
  EXPECT_EQ(d->_frameNumber, 0);
  EXPECT_EQ(MemoryRecord::instance(), nullptr);

  auto* on = boot_->AddComponent<ZorvDebugger>();
  StepFrames(1);
  // The switched-off debugger is still on the boot object, so the single extra subscriber belongs
  // to the second one.
  EXPECT_EQ(platform::Console::SubscriberCount(), subscribers + 1);
  platform::Console::Log("a line");
  EXPECT_TRUE(on->_logInformations.empty()) << "the handler records nothing";
  // Destroying the component must take its console handler away, bringing the count back to where
  // it began.
  platform::Object::DestroyImmediate(on);
  EXPECT_EQ(platform::Console::SubscriberCount(), subscribers);
}

}  // namespace
}  // namespace kova::testing
