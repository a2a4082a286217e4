/*
 * Samples memory figures into fields at intervals and draws them as a panel. Enable finds or
 * creates the single monitor; enabling it takes a sample and registers an interval callback, and
 * disabling it removes that callback. GUI passes draw the sizes from the last sample, while the
 * pool, table and prediction counts are read anew on each pass. The live reference, the warning
 * flag and the interval key are shared by the whole process, so the code counts on one monitor at
 * a time.
 */
#include "debugtools/memory/memory_record.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "debugtools/memory/memory_record_texts.h"
#include "foundation/callback.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "platform/app/screen.h"
#include "platform/app/system_info.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/res_pool.h"
#include "runtime/luahost/lua_engine.h"

namespace kova {
namespace {

using platform::Gui;
using platform::GuiOptions;
using platform::GuiStyle;
using platform::MemoryKind;
namespace texts = memory_texts;

// Adding and removing the interval must use this same key, or OnDisable would leave the sampling
// running.
const char* const kSampleKey = "MemoryRecord.Sample";

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
platform::Ref<MemoryRecord>& live() {
  static platform::Ref<MemoryRecord> record;
  return record;
}

// Enable can run on every GUI pass, so without this flag the same warning would fill the log.
bool& warnedWithoutMain() {
  static bool warned = false;
  return warned;
}

// Accepts the text only if all of it is one int: "12" gives 12, while "12s", " 5", an empty text
// and a number too large for int give nothing.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Called once, from OnAwake, so the resolution and refresh rate shown are those at the monitor's
// creation.
std::string SystemText() {
  const platform::DeviceInfo& d = platform::SystemInfo::Get();
  return fmt::format(" CPU型号：{}\n ({} cores核心数, {}MB RAM内存)\n 显卡型号：{}\n {}x{} @{} ({}MB VRAM显存)",
                     d.processorType, d.processorCount, d.systemMemorySize, d.graphicsDeviceName,
                     platform::Screen::Width(), platform::Screen::Height(), platform::Screen::RefreshRate(),
                     d.graphicsMemorySize);
}

// Multiplies in double and narrows last, so large byte counts lose no precision before scaling:
// 52428800 bytes give 50.
float Mb(std::int64_t bytes) { return static_cast<float>(static_cast<double>(bytes) * MemoryRecord::_rate); }

std::string Rule() { return std::string(54, '=') + "\n"; }

}  // namespace

MemoryRecord* MemoryRecord::instance() { return live().Get(); }

void MemoryRecord::Enable() {
  MemoryRecord* record = instance();
  if (record == nullptr) {
    platform::Behaviour* main = SystemConfig::main();
    if (main == nullptr) {
      if (!warnedWithoutMain()) GLog::Warning("MemoryRecord.Enable: no boot object to put the memory monitor on");
      warnedWithoutMain() = true;
      return;
    }
    // Once a boot object is found the warning is armed again, so a later loss of it is reported
    // once more.
    warnedWithoutMain() = false;
    record = main->gameObject()->AddComponent<MemoryRecord>();
  }
  record->SetEnabled(true);
}

void MemoryRecord::Disable() {
  // Looks the monitor up without creating it, so disabling before the first Enable does nothing.
  if (MemoryRecord* record = instance()) record->SetEnabled(false);
}

void MemoryRecord::OnAwake() {
  // From here on instance() finds this monitor, which keeps Enable from adding a second one.
  live() = this;
  _sysInfo = SystemText();
  platform::GuiFonts::AddGlyphs(texts::kAllTexts);
  // Device names are known only at run time, so their characters cannot be listed in kAllTexts.
  platform::GuiFonts::AddGlyphs(_sysInfo);
}

void MemoryRecord::OnEnable() {
  // Fills the fields at once; otherwise the panel would show zeros or old values until the first
  // interval has passed.
  Sample();
  StartSampling();
}

// Registers the interval with the current _autoTime, so a changed period takes effect only when
// this runs again. The callback holds a Ref instead of a bare pointer and checks it on each call,
// as the monitor may be gone by then.
void MemoryRecord::StartSampling() {
  const platform::Ref<MemoryRecord> self = this;
  LoopManager::AddToInterval(Key(kSampleKey), MakeCallback("MemoryRecord", "Sample", std::function<void()>([self] {
                                                             if (MemoryRecord* record = self.Get()) record->Sample();
                                                           })),
                             static_cast<float>(_autoTime), {});
}

void MemoryRecord::OnDisable() { LoopManager::RemoveFromInterval(Key(kSampleKey)); }

void MemoryRecord::OnDestroy() {
  // Clears the reference only if it still names this object, so a late destroy cannot drop a newer
  // monitor.
  if (live().Get() == this) live() = nullptr;
}

// Refreshes the figures in three steps: engine counters, totals per object kind, then the Lua
// side. It only writes fields, and the drawing methods read them.
void MemoryRecord::Sample() {
  const platform::MemoryCounters counters = platform::Memory::Counters();
  _engineTempMem = Mb(counters.tempAllocatorSize);
  _toalReservedMem = Mb(counters.totalReserved);
  _totalAllocatedMem = Mb(counters.totalAllocated);
  _totalUnusedMem = Mb(counters.totalUnusedReserved);
  _managedHeapReserved = Mb(counters.managedHeapSize);
  _managedHeapUsed = Mb(counters.managedHeapUsed);

  const auto totals = platform::Memory::TotalsByKind();
  // Looks up the kind's totals by its enum value and writes count and size through the two
  // references, so a number and its size come from the same totals.
  auto kind = [&totals](MemoryKind k, int& num, float& mem) {
    std::tie(num, mem) = CalculateTypeMem(totals[static_cast<std::size_t>(k)]);
  };
  kind(MemoryKind::Texture2D, _textureNum, _textureMem);
  kind(MemoryKind::Mesh, _meshNum, _meshMem);
  kind(MemoryKind::GameObject, _sceneObjectNum, _sceneObjectMem);
  kind(MemoryKind::Material, _materialNum, _materialMem);
  kind(MemoryKind::AssetBundle, _bundleNum, _bundleMem);
  kind(MemoryKind::Shader, _shaderNum, _shaderMem);
  kind(MemoryKind::Font, _fontNum, _fontMem);
  kind(MemoryKind::AudioClip, _audioNum, _audioMem);
  kind(MemoryKind::Component, _componentNum, _componentMem);
  kind(MemoryKind::TextAsset, _textResNum, _textResMem);
  kind(MemoryKind::DataObject, _dataObjectNum, _dataObjectMem);

  const LuaEngine& engine = *LuaEngine::Instance();
  if (auto getLuaMem = engine.GetFunction("MemoryManager.getLuaMem")) {
    // The script's result is taken as kilobytes: 2048 becomes 2097152 bytes and then 2 MB. If the
    // function is not found, _luaMem keeps its last value.
    _luaMem = static_cast<float>(getLuaMem->Invoke<double>() * 1024 * _rate);
  }
  // Reset before counting, because the loop adds to it; with no table it stays 0.
  _bindingNullNum = 0;
  if (const platform::LuaObjectTable* table = engine.luaTranslator()) {
    // Counts entries that refer to an engine object already destroyed; entries that are not engine
    // objects do not count.
    for (const auto& entry : table->Entries()) _bindingNullNum += entry.engineObject && entry.destroyed ? 1 : 0;
  }
}

std::pair<int, float> MemoryRecord::CalculateTypeMem(const platform::KindTotals& totals) {
  // A kind with no objects reports size 0 whatever its byte total says.
  return {totals.count, totals.count > 0 ? Mb(totals.bytes) : 0.0f};
}

// Ties go to the even digit: 0.125 becomes 12.5, then 12, and prints "0.12Mb", while 0.375 prints
// "0.38Mb".
std::string MemoryRecord::ToSizeString(float size) {
  // nearbyint rounds half to even in the default rounding mode.
  const double rounded = std::nearbyint(static_cast<double>(size) * 100) / 100;
  return fmt::format("{}Mb", rounded);
}

void MemoryRecord::DrawItem(const std::string& label, float value, const GuiStyle* style) {
  const GuiStyle* s = style != nullptr ? style : &_style;
  Gui::BeginHorizontal();
  // DrawItemWithNum gives its label the same 250; keep the two equal so the values line up in one
  // column.
  Gui::LayoutLabel(label, {250, 0, s});
  Gui::LayoutLabel(ToSizeString(value), {0, 0, s});
  Gui::EndHorizontal();
}

void MemoryRecord::DrawItemWithNum(const std::string& label, float value, int num, const GuiStyle* style) {
  const GuiStyle* s = style != nullptr ? style : &_style;
  Gui::BeginHorizontal();
  Gui::LayoutLabel(label, {250, 0, s});
  Gui::LayoutLabel(ToSizeString(value) + "[" + std::to_string(num) + "]", {0, 0, s});
  Gui::EndHorizontal();
}

// The rows are laid out top to bottom inside one group, so the order of the Draw calls is the
// order on screen, and the vertical layout must close before the group.
void MemoryRecord::OnGUI() {
  Gui::BeginGroup({0, 0, 500, 800});
  Gui::Box({0, 0, 500, 800});
  Gui::Box({0, 0, 500, 800}, texts::kPanelTitle);
  Gui::BeginVertical();
  Gui::Space(20);
  Gui::LayoutLabel(_sysInfo, {0, 0, &_styleInfo});
  DrawCountsRow();
  DrawPredictionRow();
  DrawButtonsRow();
  DrawMemoryRows();
  Gui::EndVertical();
  Gui::EndGroup();
}

void MemoryRecord::DrawCountsRow() {
  const platform::LuaObjectTable* table = LuaEngine::Instance()->luaTranslator();
  Gui::BeginHorizontal();
  Gui::LayoutLabel(texts::kPoolLabel);
  Gui::LayoutLabel(std::to_string(ResPool::GetPoolCount()));
  Gui::LayoutLabel(texts::kTableLabel);
  Gui::LayoutLabel(table != nullptr ? std::to_string(table->Count()) : "0");
  Gui::LayoutLabel(texts::kDeadLabel);
  // This number dates from the last sample, while the table count beside it is current, so the two
  // can briefly disagree.
  Gui::LayoutLabel(table != nullptr ? std::to_string(_bindingNullNum) : "0");
  Gui::LayoutLabel(texts::kPeriodLabel);
  const std::string typed = Gui::LayoutTextField(std::to_string(_autoTime), {50});
  // Text that is not a whole number is dropped and the old period is drawn again on the next pass.
  // Comparing with _autoTime keeps the interval from being restarted on every pass.
  if (const auto period = WholeNumber(typed); period && *period != _autoTime) {
    _autoTime = *period;
    // While disabled only the value is stored; OnEnable registers the interval with it later.
    if (isActiveAndEnabled()) StartSampling();  // the same key: replaces the running interval
  }
  Gui::EndHorizontal();
}

void MemoryRecord::DrawPredictionRow() {
  const int total = AssetRecordManager::predictTotal;
  const int success = AssetRecordManager::predictSuccess;
  Gui::BeginHorizontal();
  Gui::LayoutLabel(texts::kPredictTotal + std::to_string(total), {100});
  Gui::LayoutLabel(texts::kPredictSuccess + std::to_string(success), {100});
  // No rate is shown before the first prediction, which also avoids dividing by zero. It is a
  // fraction, not a percentage: 3 of 4 shows 0.75.
  if (total > 0) {
    Gui::LayoutLabel(texts::kPredictRate + fmt::format("{}", static_cast<float>(success) / static_cast<float>(total)),
                     {100});
  }
  Gui::EndHorizontal();
}

void MemoryRecord::DrawButtonsRow() {
  Gui::BeginHorizontal();
  // Writes the pooled instances to the log; it does not refresh the sampled figures.
  if (Gui::LayoutButton(texts::kSampleButton)) LogInstances();
  if (Gui::LayoutButton(texts::kDumpButton)) DumpObjectTable();
  if (Gui::LayoutButton(texts::kCleanButton)) {
    // The dead-object count in the panel is not touched here and follows with the next Sample.
    const std::int32_t freed = LuaEngine::Instance()->DisposeNullObject();
    GLog::Info(texts::kCleanLog + std::to_string(freed));
  }
  if (Gui::LayoutButton(texts::kGcButton)) {
    if (auto gc = LuaEngine::Instance()->GetFunction("MemoryManager.luaGC")) gc->Call();
  }
  Gui::EndHorizontal();
}

void MemoryRecord::DrawMemoryRows() {
  struct Row {
    const char* label;
    const float* mem;
    const int* num;    // null: no count shown
    float memOver;     // red when the size is over (negative: never)
    int countOver;     // red when the count is over (negative: the size decides)
    bool spaceBefore;
  };
  // Rows hold pointers to the fields, so the table needs no update after a sample. A row with a
  // count limit must also have a count pointer, because the colour test below reads it unchecked.
  const Row rows[] = {
      {"当前分配总内存:", &_toalReservedMem, nullptr, 500, -1, false},
      {"当前使用总内存:", &_totalAllocatedMem, nullptr, 300, -1, false},
      {"当前待使用内存:", &_totalUnusedMem, nullptr, -1, -1, false},
      {"临时分配器内存:", &_engineTempMem, nullptr, -1, -1, false},
      {"托管堆分配内存:", &_managedHeapReserved, nullptr, 60, -1, true},
      {"托管堆使用内存:", &_managedHeapUsed, nullptr, 50, -1, false},
      {"Lua内存:", &_luaMem, nullptr, 30, -1, false},
      {"Texture内存:", &_textureMem, &_textureNum, 100, -1, true},
      {"Audio内存:", &_audioMem, &_audioNum, 20, -1, false},
      {"Font内存:", &_fontMem, &_fontNum, 20, -1, false},
      {"场景对象内存:", &_sceneObjectMem, &_sceneObjectNum, -1, 10000, false},
      {"Component内存:", &_componentMem, &_componentNum, -1, 10000, false},
      {"文本资源内存:", &_textResMem, &_textResNum, 20, -1, false},
      {"Mesh内存:", &_meshMem, &_meshNum, 10, -1, false},
      {"Material内存:", &_materialMem, &_materialNum, -1, 1000, false},
      {"资源包内存:", &_bundleMem, &_bundleNum, 20, -1, false},
      {"Shader内存:", &_shaderMem, &_shaderNum, 20, -1, false},
      {"数据对象内存:", &_dataObjectMem, &_dataObjectNum, 20, -1, false},
  };
  Gui::BeginVertical();
  for (const Row& row : rows) {
    if (row.spaceBefore) Gui::Space(10);
    // A count limit takes precedence over the size limit, and both are strict: textures at exactly
    // 100 MB stay in the normal style and 100.5 turns red; 10001 scene objects turn red whatever
    // their size.
    const bool red = row.countOver >= 0 ? *row.num > row.countOver : (row.memOver >= 0 && *row.mem > row.memOver);
    const GuiStyle* style = red ? &_styleWarning : &_style;
    if (row.num != nullptr) {
      DrawItemWithNum(row.label, *row.mem, *row.num, style);
    } else {
      DrawItem(row.label, *row.mem, style);
    }
  }
  Gui::EndVertical();
}

// Logs one numbered line per pooled instance. A null object prints as "null" and a null record
// gives an empty asset, so such entries still appear in the list.
void MemoryRecord::LogInstances() {
  std::string text = std::to_string(ResPool::GetPoolCount()) + texts::kCountSuffix + "\n";
  int number = 1;
  for (const auto& [object, vo] : ResPool::Instances()) {
    text += fmt::format("{}-key:{} asset:{}\n", number++, object != nullptr ? object->name() : "null",
                        vo != nullptr ? vo->url() : "");
  }
  GLog::Info(text);
}

void MemoryRecord::DumpObjectTable() {
  const platform::LuaObjectTable* table = LuaEngine::Instance()->luaTranslator();
  if (table == nullptr) return;
  auto entries = table->Entries();
  // Sorting by handle gives dumps a fixed order, which makes two of them easy to compare.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.handle < b.handle; });
  std::string text = std::to_string(entries.size()) + texts::kCountSuffix + "\n" + Rule();
  int number = 1;
  for (const auto& entry : entries) {
    // Live engine objects are listed by key alone; destroyed ones and entries that are not engine
    // objects also get their type name in brackets.
    const std::string suffix = entry.engineObject && !entry.destroyed ? "" : "(" + entry.typeName + ")";
    text += fmt::format("{}-key:{}{} id:{}\n", number++, entry.key, suffix, entry.handle);
  }
  text += Rule();
  // Logged before the file is touched, so the dump reaches the log even if writing fails.
  GLog::Info(text);
  const std::filesystem::path folder = SystemConfig::LogPath();
  std::error_code error;
  // The error_code form reports a failure without throwing; if the folder cannot be made, opening
  // the file fails and the check at the end logs it.
  std::filesystem::create_directories(folder, error);
  // Append mode keeps earlier dumps in the file, and binary mode writes line ends as they are on
  // every platform.
  std::ofstream out(folder / kDumpFile, std::ios::binary | std::ios::app);
  out << text;
  // Closing flushes the buffer first, so the test below also catches errors that appear only on
  // the final write.
  out.close();
  if (!out) GLog::Error(fmt::format("MemoryRecord: could not write {}", (folder / kDumpFile).string()));
}

}  // namespace kova
