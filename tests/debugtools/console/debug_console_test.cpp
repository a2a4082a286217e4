// The console's store: capture, levels, filters, the time prefix, the count check, the row
// counter, Init, the ten commands and the mini-map camera.
#include <gtest/gtest.h>

#include <thread>

#include "debugtools/console/console_texts.h"
#include "debugtools/memory/show_fps.h"
#include "platform/app/application.h"
#include "platform/core/main_thread_queue.h"
#include "platform/render/camera.h"
#include "tests/debugtools/console/console_fixture.h"

namespace kova::testing {
namespace {

using console::ConsoleCodeType;
using console::DebugConsole;
using platform::LogType;

// Adds nothing to the console fixture; it only gives these tests their own suite name.
class DebugConsoleTest : public ConsoleFixture {};

const std::string kRedSeparator = std::string("<color=#ff0000ff>") + console::ConsoleTexts::kTraceSeparator + "</color>";

// Needs no fixture because the mapping is a static function. The values 5 and -1 stand outside the
// known types and must fall back to Info.
TEST(DebugConsoleLevels, EngineLogTypesMapToLevels) {
  const struct {
    int type;
    LogLevel level;
  } cases[] = {{0, LogLevel::Error}, {1, LogLevel::Info}, {2, LogLevel::Warning}, {3, LogLevel::Info},
               {4, LogLevel::Except}, {5, LogLevel::Info}, {-1, LogLevel::Info}};
  for (const auto& c : cases)
    EXPECT_EQ(DebugConsole::GetLogLevelByLogType(static_cast<LogType>(c.type)), c.level) << c.type;
}

// The store is an optional that stays without a value until initialisation, so a message that
// comes too early must not create it.
TEST_F(DebugConsoleTest, AMessageBeforeInitIsDropped) {
  Console().HandleLog("early", "", LogType::Error);
  EXPECT_FALSE(Console().msgList.has_value());
}

TEST_F(DebugConsoleTest, WithInfoTagOffPlainLinesAreDroppedAndAssertionsKept) {
  // Init turns the info tag off, which InitDebugConsole alone does not do.
  Console().Init();
  Console().HandleLog("plain", "", LogType::Log);
  // An assertion is stored with level Info but is still kept, so the drop cannot go by the stored
  // level alone.
  Console().HandleLog("assert", "", LogType::Assert);
  Console().GlogAttackLog("glog info", "", LogLevel::Info);
  Console().GlogAttackLog("glog lua", "", LogLevel::Lua);
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[0].msg, "9:5:7 assert");
  EXPECT_EQ(Stored()[0].type, LogLevel::Info);
  EXPECT_EQ(Stored()[1].type, LogLevel::Lua);
  Console().SetInfoTag(true);
  Console().HandleLog("plain", "", LogType::Log);
  EXPECT_EQ(Stored().back().msg, "9:5:7 plain");
}

TEST_F(DebugConsoleTest, TraceIsTextThenRedSeparatorThenStack) {
  Console().InitDebugConsole();
  Console().HandleLog("boom", "at frame 1", LogType::Exception);
  Console().GlogAttackLog("g", "lua stack", LogLevel::Warning);
  // Unlike the message, the trace starts with the bare text and has no time prefix.
  EXPECT_EQ(Stored()[0].trace, "boom" + kRedSeparator + "at frame 1");
  EXPECT_EQ(Stored()[0].type, LogLevel::Except);
  EXPECT_EQ(Stored()[1].trace, "g" + kRedSeparator + "lua stack");
}

TEST_F(DebugConsoleTest, TimePrefixHasNoLeadingZerosAndFollowsTheLocalClock) {
  Console().InitDebugConsole();
  Console().HandleLog("a", "", LogType::Warning);
  // 9:05:07 plus 14 hours, 54 minutes and 50 seconds is 23:59:57, still the same day.
  platform::WallClock::Advance((14 * 3600 + 54 * 60 + 50) * 1000LL);  // 23:59:57
  Console().HandleLog("b", "", LogType::Warning);
  EXPECT_EQ(Stored()[0].msg, "9:5:7 a");
  EXPECT_EQ(Stored()[1].msg, "23:59:57 b");
}

TEST_F(DebugConsoleTest, FiltersDropCaseSensitiveSubstringsOfTheTextOnly) {
  Console().InitDebugConsole();
  // Each stored message starts with "9:5:7", so if filters looked at the prefix too, the cases
  // expected to be stored as warnings or plain lines would be dropped.
  Console().AddUseFilter("9:5");  // would match the time prefix
  const struct {
    // Errors and exceptions pass even when they contain a filter text, and "HB---" passes because
    // case counts.
    const char* text;
    LogType type;
    bool stored;
  } cases[] = {
      {"send hb--- now", LogType::Warning, false}, {"send HB--- now", LogType::Warning, true},
      {"m_system_hb_tos", LogType::Log, false},     {"plain words", LogType::Log, true},
      {"hb--- but an error", LogType::Error, true}, {"hb--- exception", LogType::Exception, true},
      {"prefix safe", LogType::Warning, true},
  };
  for (const auto& c : cases) {
    const std::size_t before = Stored().size();
    Console().HandleLog(c.text, "", c.type);
    // Compares growth rather than total size, because the store keeps the messages of earlier
    // cases.
    EXPECT_EQ(Stored().size() - before, c.stored ? 1u : 0u) << c.text;
  }
}

TEST_F(DebugConsoleTest, TheStoreIsEmptiedAboveTenThousandWhileTheWindowIsClosed) {
  Console().InitDebugConsole();
  // Fills the store directly with empty messages, so no filter or upload is involved. Exactly
  // 10000 must survive the check; the 10001st message makes the next check empty the whole store,
  // not just trim it.
  Console().msgList->resize(10000);
  StepFrames(70, 1.0 / 30);  // more than one check
  EXPECT_EQ(Stored().size(), 10000u);
  Console().HandleLog("one more", "", LogType::Warning);
  StepFrames(70, 1.0 / 30);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(DebugConsoleTest, MsgIndexCountsToTenThousandAndOneThenWraps) {
  int last = 0;
  for (int i = 0; i < 10001; ++i) {
    const int next = Console().MsgIndex();
    // Neighbouring reads must differ in parity. Since last starts at 0, the first read has to be
    // odd.
    ASSERT_NE(next % 2, last % 2) << "read " << i;
    last = next;
  }
  EXPECT_EQ(last, 10001);
  // The wrap goes to 2 and not to 1: 10001 is odd, so 1 would put two odd numbers next to each
  // other.
  EXPECT_EQ(Console().MsgIndex(), 2);
  EXPECT_EQ(Console().MsgIndex(), 3);
}

TEST_F(DebugConsoleTest, InitMakesTheDefaultsAndASecondInitKeepsWhatTheUserChanged) {
  Console().Init();
  EXPECT_EQ(*Console().preFilterList, (std::vector<std::string>{"发送协议", "收到协议", "Actor"}));
  EXPECT_EQ(Console().useFilterList->size(), 10u);
  EXPECT_EQ(Console().useFilterList->front(), "m_move_walk_tos");
  EXPECT_EQ(Console().useFilterList->back(), "hb---");
  std::vector<std::pair<std::string, ConsoleCodeType>> codes;
  for (const auto& code : *Console().consoleCodeList) codes.emplace_back(code.name, code.type);
  const std::vector<std::pair<std::string, ConsoleCodeType>> expected = {
      {"设置帧率", ConsoleCodeType::HasInput},    {"怪物性能优化", ConsoleCodeType::HasNoInput},
      {"退出游戏", ConsoleCodeType::HasNoInput},  {"重新登录", ConsoleCodeType::HasNoInput},
      {"临时小地图", ConsoleCodeType::HasNoInput}, {"截图质量", ConsoleCodeType::HasInput},
      {"Info上传", ConsoleCodeType::HasNoInput},  {"免费商店", ConsoleCodeType::HasNoInput},
      {"复制账号", ConsoleCodeType::HasNoInput},  {"隐藏控制", ConsoleCodeType::HasNoInput}};
  EXPECT_EQ(codes, expected);
  EXPECT_FALSE(Console().InfoTag());
  EXPECT_EQ(Console().picQuaValue, 20);

  // Init has switched plain lines off, so without this the message below would not be stored.
  Console().SetInfoTag(true);
  Console().HandleLog("kept", "", LogType::Log);
  Console().AddUseFilter("mine");
  // Copies the first default filter before the next call removes it. Swapping the two calls would
  // copy "m_move_walk_path_tos" instead.
  Console().AddPreFilter(Console().useFilterList->front());
  Console().RemoveUseFilter(0);
  Console().consoleCodeList->clear();
  Console().Init();
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Console().useFilterList->back(), "mine");
  EXPECT_EQ(Console().useFilterList->front(), "m_move_walk_path_tos");
  EXPECT_EQ(Console().preFilterList->back(), "m_move_walk_tos");
  // The command list is refilled after being emptied, whereas the filter lists keep the user's
  // changes and the store keeps its message.
  EXPECT_EQ(Console().consoleCodeList->size(), 10u);
}

TEST_F(DebugConsoleTest, RemovingOutsideAListDoesNothing) {
  Console().RemovePreFilter(0);  // no list yet
  Console().Init();
  // The three defaults have indices 0 to 2, so 3 is the first one past the end; for the ten use
  // filters that is 10.
  for (int index : {-1, 3, 100}) Console().RemovePreFilter(index);
  for (int index : {-1, 10}) Console().RemoveUseFilter(index);
  EXPECT_EQ(Console().preFilterList->size(), 3u);
  EXPECT_EQ(Console().useFilterList->size(), 10u);
  Console().RemovePreFilter(1);
  EXPECT_EQ(*Console().preFilterList, (std::vector<std::string>{"发送协议", "Actor"}));
}

TEST_F(DebugConsoleTest, NumberInputsOfTheFrameRateAndQualityCommands) {
  Console().Init();
  using Args = std::optional<std::vector<std::string>>;
  // Only the first input counts, and spaces around it or a plus sign are accepted. Text that is
  // not a whole 32-bit number changes nothing: 2147483648 is one too large, while -2147483648
  // still fits. A quality outside 1 to 100 becomes 20, but the frame rate takes the number as it
  // is.
  const struct {
    Args args;
    int quality;  // picQuaValue after, from 33
    int rate;     // target frame rate after, from 50
  } cases[] = {
      {std::nullopt, 33, 50},
      {Args{{"0"}}, 20, 0},
      {Args{{"101"}}, 20, 101},
      {Args{{"-5"}}, 20, -5},
      {Args{{"100"}}, 100, 100},
      {Args{{" 7 "}}, 7, 7},
      {Args{{"+8"}}, 8, 8},
      {Args{{"45", "word"}}, 45, 45},
      {Args{{"word", "45"}}, 33, 50},
      {Args{{""}}, 33, 50},
      {Args{{"4.5"}}, 33, 50},
      {Args{{"2147483648"}}, 33, 50},
      {Args{{"-2147483648"}}, 20, -2147483648},
      {Args{{"12abc"}}, 33, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args ? (c.args->front() + "|") : std::string("no input"));
    // Both values are set anew for each case, so a result left over from the previous one cannot
    // pass.
    Console().picQuaValue = 33;
    platform::Application::SetTargetFrameRate(50);
    Run("截图质量", c.args);
    Run("设置帧率", c.args);
    EXPECT_EQ(Console().picQuaValue, c.quality);
    EXPECT_EQ(platform::Application::TargetFrameRate(), c.rate);
  }
}

TEST_F(DebugConsoleTest, ToggleHideAndQuitCommands) {
  Console().Init();
  Run("Info上传");
  EXPECT_TRUE(Console().infoUpLoadTag);
  Run("Info上传");
  EXPECT_FALSE(Console().infoUpLoadTag);

  Run("隐藏控制");  // no frame-rate display, no window: nothing but no failure
  auto* fps = platform::GameObject::Create("fps")->AddComponent<ShowFPS>();
  // The display is looked up through its instance, which is expected to be set once a frame has
  // run.
  StepFrames(1);
  ASSERT_EQ(ShowFPS::instance(), fps);
  Run("隐藏控制");
  EXPECT_FALSE(fps->enabled());

  Run("怪物性能优化");
  Run("重新登录");
  Run("临时小地图");  // no camera: nothing
  // Checked just before the quit command, so the request that follows can only come from that
  // command.
  EXPECT_FALSE(platform::Application::QuitRequested());
  Run("退出游戏");
  EXPECT_TRUE(platform::Application::QuitRequested());
}

TEST_F(DebugConsoleTest, FreeShopDispatchesItsScriptEvent) {
  StartScripts(
      "Dispatcher = {} seen = '' function Dispatcher.dispatch(name, arg) seen = seen .. name .. ':' .. tostring(arg) end");
  Console().Init();
  Run("免费商店");
  // The "nil" shows that the event is dispatched without an argument.
  EXPECT_EQ(Global("seen"), "OPEN_FREE_SHOP_PANEL:nil");
}

TEST_F(DebugConsoleTest, TheMiniMapCameraIsMadeOnceAndToggled) {
  Console().Init();
  platform::GameObject* parent = platform::GameObject::Create("Map");
  // Without a parent the camera object stays at the top level, so its local position is also its
  // world position.
  Console().InitCamera(nullptr);
  ASSERT_TRUE(Console()._mainCamera);
  platform::Camera* camera = Console()._mainCamera.Get();
  platform::Transform* t = Console()._cameraTransform.Get();
  EXPECT_EQ(t->gameObject()->name(), "MapCamera");
  EXPECT_EQ(camera->gameObject(), t->gameObject());
  EXPECT_EQ(t->parent(), nullptr);
  const platform::Vector3 euler = t->eulerAngles();
  EXPECT_NEAR(euler.x, 30, 1e-3);
  EXPECT_NEAR(euler.y, 0, 1e-3);
  EXPECT_NEAR(euler.z, 0, 1e-3);
  EXPECT_EQ(t->localPosition(), (platform::Vector3{19.8f, 50.5f, -69}));
  EXPECT_EQ(camera->backgroundColor(), platform::Color::Black());
  EXPECT_TRUE(camera->orthographic());
  EXPECT_EQ(camera->orthographicSize(), 11);
  // The rectangle is in fractions of the screen: 40 percent wide and high, at the left edge and
  // starting 30 percent up.
  EXPECT_EQ(camera->rect(), (platform::Rect{0, 0.3f, 0.4f, 0.4f}));
  EXPECT_EQ(camera->clearFlags(), platform::CameraClearFlags::Depth);

  // A second call with a parent moves the existing camera under it instead of making another one.
  Console().InitCamera(parent);
  EXPECT_EQ(Console()._mainCamera.Get(), camera) << "made once";
  EXPECT_EQ(t->parent(), parent->transform());

  Run("临时小地图");
  EXPECT_FALSE(t->gameObject()->activeSelf());
  Run("临时小地图");
  EXPECT_TRUE(t->gameObject()->activeSelf());
}

TEST_F(DebugConsoleTest, AMessageFromAnotherThreadIsStoredOnTheMainThread) {
  Console().InitDebugConsole();
  std::thread worker([this] {
    Console().HandleLog("from a worker", "", LogType::Warning);
    Console().GlogAttackLog("glog worker", "", LogLevel::Error);
  });
  worker.join();
  // The worker has finished by now, so its messages are only waiting; they enter the store when
  // frames run on the main thread, in the order they were logged.
  EXPECT_TRUE(Stored().empty()) << "nothing touched off the main thread";
  EXPECT_TRUE(StepUntil([&] { return Stored().size() >= 2; }));
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[0].msg, "9:5:7 from a worker");
  EXPECT_EQ(Stored()[1].msg, "9:5:7 glog worker");
}

TEST_F(DebugConsoleTest, TheLiveCallbackSeesEachStoredMessage) {
  Console().InitDebugConsole();
  std::vector<std::string> seen;
  // The callback holds a reference to seen, so it is removed before seen goes out of scope. A
  // filtered message never reaches it, and the last one is logged after the removal.
  Console().AddLogBack([&seen](const console::DebugConsoleMsg& m) { seen.push_back(m.msg); });
  Console().HandleLog("a", "", LogType::Warning);
  Console().HandleLog("hb--- dropped", "", LogType::Warning);
  Console().RemoveLogBack();
  Console().HandleLog("b", "", LogType::Warning);
  EXPECT_EQ(seen, std::vector<std::string>{"9:5:7 a"});
}

}  // namespace
}  // namespace kova::testing
