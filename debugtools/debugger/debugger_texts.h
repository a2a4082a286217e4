// The debugger window's own texts that more than one place uses, and every character of its
// texts for the GUI's fonts.
#pragma once

namespace kova::debugger_texts {

inline constexpr const char* kTitle = "DEBUGGER";
inline constexpr const char* kTabs[] = {"Console", "Memory", "System", "Screen", "Quality", "Environment"};
inline constexpr const char* kReserved = "总内存：";
inline constexpr const char* kAllocated = "已占用内存：";
inline constexpr const char* kUnused = "空闲中内存：";
inline constexpr const char* kScriptHeapSize = "脚本堆总内存：";
inline constexpr const char* kScriptHeapUsed = "脚本堆已用内存：";
inline constexpr const char* kEngineVersion = "引擎版本：";
inline constexpr const char* kUnloadUnused = "卸载未使用的资源";
inline constexpr const char* kCollect = "使用GC垃圾回收";
inline constexpr const char* kAllTexts =
    "总内存已占用空闲中脚本堆引擎版本卸载未使用的资源垃圾回收操作系统处理器数量显卡类型标识供应商码设备模式名称"
    "分辨率全屏图形质量最低高降提升一级项目公司退出程序：";

}  // namespace kova::debugger_texts
