// LangUtilFirst: the start-up language table, "lang_" + Lang + ".json" (a JSON object from the
// built-in Chinese source texts below to display texts), read once from the downloaded JSON
// folder, else the shipped one. Until the load has completed, and after it failed, GetLang
// answers its argument. Main thread; the load runs as a routine on SystemConfig::main().
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kova {

class LangUtilFirst {
 public:
  static constexpr std::string_view LANG_SURE = "确定";
  static constexpr std::string_view LANG_CANCEL = "取消";
  static constexpr std::string_view LANG1 = "检查资源更新";
  static constexpr std::string_view LANG2 = "初始化主程序";
  static constexpr std::string_view LANG3 = "检测到本地网络未连接，请检查网络";
  static constexpr std::string_view LANG4 = "准备下载资源";
  static constexpr std::string_view LANG5 = "检测到本地网络不稳定，是否重新连接";
  static constexpr std::string_view LANG6 = "连接不到服务器，是否重新连接";
  static constexpr std::string_view LANG7 =
      "检测到新差异包更新，总大小为{0}，需要更新后才能进行游戏。\n建议使用WIFI网络下载新版本。";
  static constexpr std::string_view LANG8 = "下载差异包异常，是否重新下载";
  static constexpr std::string_view LANG9 = "检测到有新版本，请前往商店进行更新！";
  static constexpr std::string_view LANG10 = "当前有新的游戏版本，资源已经下载完毕，是否进行安装？";
  static constexpr std::string_view LANG11 = "当前有新的游戏版本，剩余{0}资源等待下载，建议在WIFI环境下更新。\n确认下载？";
  static constexpr std::string_view LANG12 =
      "检测到新版本更新，总大小为{0}，需要更新后才能进行游戏。\n建议使用WIFI网络下载新版本。";
  static constexpr std::string_view LANG13 = "下载完整包失败，是否重新下载";
  static constexpr std::string_view LANG14 = "正在解压游戏数据";
  static constexpr std::string_view LANG15 = "网络异常,请检查网络";
  static constexpr std::string_view LANG16 = "当前不在wifi环境下，剩余{0}资源等待下载，是否继续下载？";
  static constexpr std::string_view LANG17 = "正在检查更新";
  static constexpr std::string_view LANG18 = "正在下载资源：";
  static constexpr std::string_view LANG19 = "请求超时";
  static constexpr std::string_view LANG20 = "启动中(此过程不消耗流量)";
  static constexpr std::string_view LANG21 = "此过程不消耗流量";

  // Starts the one load of the table and calls `calback` when it has ended, in a later frame;
  // a second call (even while the first is still reading) calls back at once. Starting without
  // a routine host raises InvalidOperationException.
  static void InitNativeLanguage(std::function<void()> calback);
  // The table's display text for `key`, or `key` itself.
  static std::string GetLang(std::string_view key);
  // The load's continuation: `langStr` ("" after a read failure) parsed as an object of texts
  // becomes the table; a text that does not parse is logged as the Error line
  // "InitNativeLanguage Fail: <message>" and leaves it empty. The callback is called last.
  static void OnCompleteLoad(const std::string& langStr);

  // No table and no callback, as before the first load (tests).
  static void Reset();
};

}  // namespace kova
