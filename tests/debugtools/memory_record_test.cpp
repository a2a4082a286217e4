// The memory monitor: size text, thresholds, the period field, sampling while enabled, the
// prediction row, the Lua rows and the object table's dump, and the frame-rate display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "debugtools/memory/memory_record.h"
#include "debugtools/memory/show_fps.h"
#include "platform/engine/text_asset.h"
#include "tests/debugtools/debug_fixture.h"

namespace kova::testing {
namespace {

using platform::Color;

// ColorOf answers Color::Clear() when no widget shows the text, so a row that was not drawn fails
// against this colour and against the red.
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

class MemoryRecordTest : public DebugFixture {
 protected:
  // Binary mode keeps the line ends as written, so the dump can be compared byte for byte. A file
  // that can't be opened reads as an empty string.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Text assets: the GUI makes a texture of its own (the font atlas) when it first draws.
  void AddTextAsset() { platform::Object::Create<platform::TextAsset>("t", std::vector<std::uint8_t>(10)); }
  // Tests compare the monitor's count with this engine total, or with an earlier sample, because
  // other text assets may already be alive.
  int LiveTextAssets() {
    return platform::Memory::TotalsByKind()[static_cast<std::size_t>(platform::MemoryKind::TextAsset)].count;
  }
};

// 0.125 and 0.375 have exact binary forms, so they are true ties: 12.5 hundredths goes down to 12
// and 37.5 goes up to 38, both even. Trailing zeros are dropped, so 1.999 reads "2Mb".
TEST(MemoryRecordSize, RoundsToTwoDecimalsTiesToEven) {
  const struct {
    float size;
    const char* text;
  } cases[] = {{2.5f, "2.5Mb"}, {3.14159f, "3.14Mb"}, {0.125f, "0.12Mb"}, {0.375f, "0.38Mb"},
               {0, "0Mb"},      {1024, "1024Mb"},    {1.999f, "2Mb"}};
  for (const auto& c : cases) EXPECT_EQ(MemoryRecord::ToSizeString(c.size), c.text) << c.size;
  // 1999999 / 1048576 is about 1.907, hence 1.91; a megabyte of a million bytes would give "2Mb".
  EXPECT_EQ(MemoryRecord::ToSizeString(static_cast<float>(1999999 * MemoryRecord::_rate)), "1.91Mb")
      << "the monitor's megabyte is 2^20 bytes";
}

// The limits are exclusive: a row turns red only above its edge. Values are written straight into
// the monitor after Monitor() has taken its first sample, and must be drawn before another sample
// replaces them.
TEST_F(MemoryRecordTest, EveryThresholdRowAtItsEdgeAndOnePast) {
  MemoryRecord& m = Monitor();
  // Each row sets one of the two pointers, which says whether the size or the count decides its
  // colour.
  struct Row {
    const char* label;
    float* mem;
    int* num;
    float edge;  // shown normally at the edge, red one past it
  };
  const Row rows[] = {
      {"当前分配总内存:", &m._toalReservedMem, nullptr, 500}, {"当前使用总内存:", &m._totalAllocatedMem, nullptr, 300},
      {"托管堆分配内存:", &m._managedHeapReserved, nullptr, 60}, {"托管堆使用内存:", &m._managedHeapUsed, nullptr, 50},
      {"Lua内存:", &m._luaMem, nullptr, 30},                   {"Texture内存:", &m._textureMem, nullptr, 100},
      {"Audio内存:", &m._audioMem, nullptr, 20},               {"Font内存:", &m._fontMem, nullptr, 20},
      {"场景对象内存:", nullptr, &m._sceneObjectNum, 10000},   {"Component内存:", nullptr, &m._componentNum, 10000},
      {"文本资源内存:", &m._textResMem, nullptr, 20},          {"Mesh内存:", &m._meshMem, nullptr, 10},
      {"Material内存:", nullptr, &m._materialNum, 1000},      {"资源包内存:", &m._bundleMem, nullptr, 20},
      {"Shader内存:", &m._shaderMem, nullptr, 20},             {"数据对象内存:", &m._dataObjectMem, nullptr, 20},
  };
  // The first round puts each value on its edge, such as 500 for the first row, and expects green;
  // the second adds one, 501, and expects red.
  for (int past = 0; past <= 1; ++past) {
    for (const Row& row : rows) {
      if (row.mem != nullptr) *row.mem = row.edge + static_cast<float>(past);
      if (row.num != nullptr) *row.num = static_cast<int>(row.edge) + past;
    }
    m._totalUnusedMem = 100000;  // never red
    m._engineTempMem = 100000;
    StepFrames(1);
    for (const Row& row : rows) EXPECT_EQ(ColorOf(row.label), past ? kRed : kGreen) << row.label << " past " << past;
    EXPECT_EQ(ColorOf("当前待使用内存:"), kGreen);
    EXPECT_EQ(ColorOf("临时分配器内存:"), kGreen);
  }
  // A size over its count-judged row's would not matter: only the count decides there.
  m._materialNum = 1000;
  // The loop left the count at 1001, which is red, so it goes back to its edge of 1000 while the
  // size becomes larger than any size limit in the table. Green then shows that the size is
  // ignored.
  m._materialMem = 5000;
  StepFrames(1);
  EXPECT_EQ(ColorOf("Material内存:"), kGreen);
  EXPECT_NE(probe.Find("5000Mb[1000]"), nullptr) << "the value and its count";
}

// The expected counts follow from the default period of 2 s, counted from the sample that Enable
// takes.
TEST_F(MemoryRecordTest, EnableSamplesAtOnceThenEveryPeriodAndDisableStops) {
  AddTextAsset();
  MemoryRecord& m = Monitor();
  EXPECT_EQ(m._textResNum, LiveTextAssets());
  const int first = m._textResNum;
  AddTextAsset();
  // Half a period has passed, so the second asset must not be counted yet.
  StepFrames(60, 1.0 / 60);  // 1 s
  EXPECT_EQ(m._textResNum, first);
  // 126 frames make 2.1 s in all; the six beyond 2 s leave room for rounding in the summed steps.
  StepFrames(66, 1.0 / 60);  // past 2 s
  EXPECT_EQ(m._textResNum, first + 1);
  MemoryRecord::Disable();
  AddTextAsset();
  // Five seconds would hold two whole periods, so an unchanged count shows that sampling has
  // stopped.
  StepFrames(5, 1.0);
  EXPECT_EQ(m._textResNum, first + 1);
  MemoryRecord::Enable();
  EXPECT_EQ(m._textResNum, first + 2) << "enabling samples at once";
}

// The probe finds the field by the text it shows, so typing into "2" also checks the default
// period. Typing replaces the text: "5" over "2" gives 5, not 25.
TEST_F(MemoryRecordTest, ThePeriodFieldTakesOnlyWholeNumbers) {
  MemoryRecord& m = Monitor();
  StepFrames(1);
  ASSERT_TRUE(probe.Type("2", "x"));
  EXPECT_EQ(m._autoTime, 2) << "a letter keeps the period";
  probe.ClickAt({1300, 700});  // leave the field
  ASSERT_TRUE(probe.Type("2", "5"));
  EXPECT_EQ(m._autoTime, 5);
  probe.ClickAt({1300, 700});
  const int before = m._textResNum;
  AddTextAsset();
  // Three seconds would have passed the old 2 s period, so no new sample here means the typed
  // value is in force. The next three bring the total to 6 s, past 5.
  StepFrames(3, 1.0);
  EXPECT_EQ(m._textResNum, before) << "no sample 3 s into a 5 s period";
  StepFrames(3, 1.0);
  EXPECT_EQ(m._textResNum, before + 1);
  ASSERT_TRUE(probe.Type("5", "0"));
  EXPECT_EQ(m._autoTime, 0) << "0 is a whole number: every tick samples";
  AddTextAsset();
  StepFrames(1);
  EXPECT_EQ(m._textResNum, before + 2);
}

TEST_F(MemoryRecordTest, EnableWithoutABootObjectDoesNothingAndWarnsOnce) {
  // The boot object has to go before the first Enable, while no monitor exists yet.
  SystemConfig::Setmain(nullptr);
  MemoryRecord::Enable();
  MemoryRecord::Enable();
  EXPECT_EQ(MemoryRecord::instance(), nullptr);
  int warnings = 0;
  // Matching lines are counted rather than just looked for, because a second Enable that warned
  // again would otherwise go unnoticed.
  for (const auto& line : console_) warnings += line.find("no boot object") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
}

TEST_F(MemoryRecordTest, TheSuccessRateShowsOnlyWithAPrediction) {
  Monitor();
  StepFrames(1);
  EXPECT_NE(probe.Find("预言总数：0"), nullptr);
  // rfind with position 0 can match only at the start of the text, so this rejects the rate label
  // whatever number follows. With a total of 0 there is no quotient to show; below, 1 / 4 gives
  // 0.25.
  for (const auto& w : probe.widgets()) EXPECT_EQ(w.text.rfind("成功率：", 0), std::string::npos) << w.text;
  AssetRecordManager::predictTotal = 4;
  AssetRecordManager::predictSuccess = 1;
  StepFrames(1);
  EXPECT_NE(probe.Find("成功率：0.25"), nullptr);
  EXPECT_NE(probe.Find("预言成功：1"), nullptr);
}

TEST_F(MemoryRecordTest, WithoutALuaClientTheTableRowsShowZeroAndTheDumpDoesNothing) {
  MemoryRecord& m = Monitor();
  // A planted 7 makes the check mean something: the 0 drawn below must come from the lack of a
  // client, not from a field that was 0 anyway.
  m._bindingNullNum = 7;
  StepFrames(1);
  const auto labels = probe.All(platform::GuiWidgetKind::Label);
  // A row's value is the label drawn straight after its caption. The loop ends one before the last
  // label so that i + 1 stays in range.
  auto after = [&labels](const std::string& label) {
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
      if (labels[i].text == label) return labels[i + 1].text;
    }
    return std::string("(missing)");
  };
  EXPECT_EQ(after("脚本对象表："), "0");
  EXPECT_EQ(after("已销毁对象："), "0");
  ASSERT_TRUE(probe.Click("导出脚本对象表"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(SystemConfig::LogPath()) / MemoryRecord::kDumpFile));
}

TEST_F(MemoryRecordTest, TheLuaRowsCallTheScriptsOnlyWhenTheirFunctionsExist) {
  MemoryRecord& m = Monitor();
  StepFrames(1);
  ASSERT_TRUE(probe.Click("luaGC"));  // no client: nothing to call, nothing raised
  // 3 is a marker that Sample() would overwrite if it reset the Lua value when the script function
  // is absent.
  m._luaMem = 3;
  m.Sample();
  EXPECT_EQ(m._luaMem, 3) << "without the function the value stays";
  StartScripts("MemoryManager = {} gcCalls = 0 function MemoryManager.getLuaMem() return 2048 end "
               "function MemoryManager.luaGC() gcCalls = gcCalls + 1 end");
  m.Sample();
  EXPECT_FLOAT_EQ(m._luaMem, 2.0f) << "2048 KB";
  ASSERT_TRUE(probe.Click("luaGC"));
  EXPECT_EQ(Global("gcCalls"), "1");
}

TEST_F(MemoryRecordTest, TheDumpListsEveryEntryAndAppendsToItsFile) {
  StartScripts("");
  platform::LuaState& state = *Engine().currClient()->luaState();
  lua_State* L = state.L();
  // lua_setglobal pops the pushed object and keeps it in a global, so the Lua collector can't take
  // it before the dump.
  auto hold = [&](platform::GameObject* object, const char* global) {
    state.ObjectTable().Push(L, object);
    lua_setglobal(L, global);
  };
  hold(platform::GameObject::Create("Alive"), "a");
  platform::GameObject* gone = platform::GameObject::Create("Gone");
  hold(gone, "b");
  // Lua still holds the object, so its entry stays in the table, now marked destroyed.
  platform::Object::DestroyImmediate(gone);
  state.ObjectTable().Push(L, LuaEngine::Instance());
  lua_setglobal(L, "c");
  const auto entries = state.ObjectTable().Entries();
  int aliveHandle = 0, goneHandle = 0, plainHandle = 0;
  std::string plainType;
  // Handles are read from the table instead of assumed. 0 stands for "not found", which the
  // assertion after the loop relies on.
  for (const auto& e : entries) {
    if (e.key.rfind("Alive", 0) == 0) aliveHandle = e.handle;
    if (e.destroyed) goneHandle = e.handle;
    if (!e.engineObject) {
      plainHandle = e.handle;
      plainType = e.typeName;
    }
  }
  ASSERT_TRUE(aliveHandle && goneHandle && plainHandle);

  MemoryRecord& m = Monitor();
  EXPECT_EQ(m._bindingNullNum, 1) << "only destroyed engine objects count";
  const std::filesystem::path file = std::filesystem::path(SystemConfig::LogPath()) / MemoryRecord::kDumpFile;
  // The dump appends, so a file left from before would break the exact comparison.
  std::filesystem::remove(file);
  StepFrames(1);
  ASSERT_TRUE(probe.Click("导出脚本对象表"));
  const std::string rule(54, '=');
  std::string expected = std::to_string(entries.size()) + "个数据：\n" + rule + "\n";
  int number = 1;
  // Entries are expected in rising handle order, while the leading number counts lines: handles 2,
  // 5 and 6 would be numbered 1, 2 and 3. The text matches only if these three are the whole
  // table.
  for (int handle = 1; handle <= plainHandle || handle <= goneHandle || handle <= aliveHandle; ++handle) {
    if (handle == aliveHandle) expected += std::to_string(number++) + "-key:Alive (GameObject) id:" + std::to_string(handle) + "\n";
    if (handle == goneHandle) expected += std::to_string(number++) + "-key:null(GameObject) id:" + std::to_string(handle) + "\n";
    if (handle == plainHandle) {
      expected += std::to_string(number++) + "-key:" + plainType + "(" + plainType + ") id:" + std::to_string(handle) + "\n";
    }
  }
  expected += rule + "\n";
  EXPECT_EQ(Read(file), expected) << "made when missing";
  EXPECT_TRUE(ConsoleHas(rule));
  ASSERT_TRUE(probe.Click("导出脚本对象表"));
  EXPECT_EQ(Read(file), expected + expected) << "appended to";

  ASSERT_TRUE(probe.Click("清理已销毁对象"));
  EXPECT_TRUE(ConsoleHas("已清理脚本对象表中已销毁的对象：1"));
}

TEST_F(MemoryRecordTest, TheInstanceSampleNamesDestroyedObjectsNull) {
  platform::GameObject* kept = platform::GameObject::Create("Kept");
  platform::GameObject* gone = platform::GameObject::Create("Gone");
  ResPool::SetObjAsset(kept, ResPool::GetAssetVOAutoCreate("ui/kept"));
  ResPool::SetObjAsset(gone, ResPool::GetAssetVOAutoCreate("ui/gone"));
  // Destroying the object leaves its record in the pool, so the sample still lists two entries and
  // keeps the asset path of the one whose name is gone.
  platform::Object::DestroyImmediate(gone);
  Monitor();
  StepFrames(1);
  ASSERT_TRUE(probe.Click("采样实例"));
  EXPECT_TRUE(ConsoleHas("2个数据：\n1-key:Kept asset:ui/kept\n2-key:null asset:ui/gone\n"));
}

TEST_F(MemoryRecordTest, TheFrameRateButtonTogglesTheMonitorAndItsLabelShowsTwoDecimals) {
  auto* fps = boot_->AddComponent<ShowFPS>();
  StepFrames(1);
  // The real clock moves before the second frame, so that frame closes a measurement of 2 frames
  // over 1 s.
  SetRealTime(1.0);
  StepFrames(1);
  EXPECT_EQ(fps->getFPS(), 2) << "two frames in the first second";
  const platform::GuiWidget* label = probe.Find("FPS:2.00");
  ASSERT_NE(label, nullptr);
  // The fixture fixes the screen width at 1334, which puts the label's left edge at 934.
  EXPECT_EQ(label->rect, (platform::Rect{1334 - 400, 0, 200, 200}));
  EXPECT_EQ(label->textColor, kRed);
  EXPECT_EQ(label->fontSize, 30);
  // The button's caption is five spaces, and the probe finds it by exactly that text. The first
  // click creates the monitor, the second turns it off but leaves the instance.
  ASSERT_TRUE(probe.Click("     "));
  ASSERT_NE(MemoryRecord::instance(), nullptr);
  EXPECT_TRUE(MemoryRecord::instance()->isActiveAndEnabled());
  ASSERT_TRUE(probe.Click("     "));
  EXPECT_FALSE(MemoryRecord::instance()->isActiveAndEnabled());
}

}  // namespace
}  // namespace kova::testing
