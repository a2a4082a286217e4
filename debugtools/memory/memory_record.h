// MemoryRecord: the memory monitor, a 500 x 800 panel at the top left of the screen with the
// engine's memory counters, the count and size of live objects of eleven kinds, the Lua memory
// and the binding's object table, sampled every `_autoTime` seconds while enabled, values over
// their thresholds in red, and buttons for dumps and clean-ups. Made on the boot object by the
// first Enable; Enable and Disable switch it (the debugger window does so on every GUI pass).
// Enable without a live boot object does nothing and logs one Warning until a monitor exists.
// Sizes in MB are bytes / 2^20. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/imgui.h"
#include "platform/memory.h"

namespace kova {

class MemoryRecord final : public platform::GuiBehaviour {
 public:
  static constexpr double _rate = 1.0 / 1048576;  // bytes to MB
  static constexpr const char* kDumpFile = "luaBindingRecord.txt";

  // The live monitor, or null.
  static MemoryRecord* instance();
  static void Enable();
  static void Disable();

  void Sample();
  // The count and size in MB of a kind's totals.
  static std::pair<int, float> CalculateTypeMem(const platform::KindTotals& totals);
  // One row of label and value, in `style` (null: `_style`).
  void DrawItem(const std::string& label, float value, const platform::GuiStyle* style = nullptr);
  void DrawItemWithNum(const std::string& label, float value, int num, const platform::GuiStyle* style = nullptr);
  // The size rounded to 2 decimals (ties to even) in shortest number text, then "Mb".
  static std::string ToSizeString(float size);

  platform::GuiStyle _styleInfo{20, {0.5f, 0.5f, 0.5f, 1}};
  platform::GuiStyle _style{24, {0, 1, 0, 1}};
  platform::GuiStyle _styleWarning{24, {1, 0, 0, 1}};
  int _autoTime = 2;
  std::string _sysInfo;
  float _engineTempMem = 0;
  float _toalReservedMem = 0;
  float _totalAllocatedMem = 0;
  float _totalUnusedMem = 0;
  float _managedHeapReserved = 0;
  float _managedHeapUsed = 0;
  int _textureNum = 0;
  float _textureMem = 0;
  int _meshNum = 0;
  float _meshMem = 0;
  int _sceneObjectNum = 0;
  float _sceneObjectMem = 0;
  int _materialNum = 0;
  float _materialMem = 0;
  int _bundleNum = 0;
  float _bundleMem = 0;
  int _shaderNum = 0;
  float _shaderMem = 0;
  int _fontNum = 0;
  float _fontMem = 0;
  int _audioNum = 0;
  float _audioMem = 0;
  int _componentNum = 0;
  float _componentMem = 0;
  int _textResNum = 0;
  float _textResMem = 0;
  int _dataObjectNum = 0;
  float _dataObjectMem = 0;
  float _luaMem = 0;
  int _bindingNullNum = 0;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  void StartSampling();
  void DrawCountsRow();
  void DrawPredictionRow();
  void DrawButtonsRow();
  void DrawMemoryRows();
  void LogInstances();
  void DumpObjectTable();
};

}  // namespace kova
