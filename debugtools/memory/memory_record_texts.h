// The memory monitor's and the frame-rate display's own texts (their labels, buttons and log
// lines), also handed to the GUI's fonts so their characters are built.
#pragma once

namespace kova::memory_texts {

inline constexpr const char* kPanelTitle = "机型信息";
inline constexpr const char* kPoolLabel = "实例池：";
inline constexpr const char* kTableLabel = "脚本对象表：";
inline constexpr const char* kDeadLabel = "已销毁对象：";
inline constexpr const char* kPeriodLabel = "采样时间(s)：";
inline constexpr const char* kPredictTotal = "预言总数：";
inline constexpr const char* kPredictSuccess = "预言成功：";
inline constexpr const char* kPredictRate = "成功率：";
inline constexpr const char* kSampleButton = "采样实例";
inline constexpr const char* kDumpButton = "导出脚本对象表";
inline constexpr const char* kCleanButton = "清理已销毁对象";
inline constexpr const char* kCleanLog = "已清理脚本对象表中已销毁的对象：";
inline constexpr const char* kGcButton = "luaGC";
inline constexpr const char* kCountSuffix = "个数据：";
// Every text above and in the rows and device lines, for the fonts.
inline constexpr const char* kAllTexts =
    "机型信息实例池脚本对象表已销毁采样时间预言总数成功率实例导出清理中的个数据：()"
    "CPU型号核心数内存显卡型号显存当前分配总使用待临时器托管堆场景组件文本资源包数据对象"
    "Texture内存Audio内存Font内存Mesh内存Material内存Shader内存Lua内存";

}  // namespace kova::memory_texts
