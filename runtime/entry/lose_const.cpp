/*
 * Holds the step rows as compile-time pairs and copies them on request into the table that the
 * lookup searches. InitLoseConst has to run before GetStepNameByStep, because until then the table
 * is empty and every code throws. The lookup compares codes as text, row by row, and the first
 * equal row wins.
 */
#include "runtime/entry/lose_const.h"

#include "platform/core/exception.h"

namespace kova {

namespace {

constexpr std::pair<std::string_view, std::string_view> kSteps[] = {
    {"20100", "播放开场动画"},
    {"20101", "启动KOvaGame初始化加载"},
    {"20102", "资源预加载"},
    {"20103", "初始化SDK回调"},
    {"20104", "删除旧资源出错"},
    {"20105", "远程资源加载初始化"},
    {"20201", "加载游戏登录页"},
    {"20202", "调用sdk登录"},
    {"20203", "sdk登录失败"},
    {"20204", "显示默认服务器"},
    {"20205", "点击选服页"},
    {"20206", "选服成功回到登录界面"},
    {"20207", "点击登录"},
    {"20208", "服务器维护"},
    {"20210", "sdk切换账号回调"},
    {"20211", "游戏退出回调"},
    {"20212", "sdk登录成功回调"},
    {"20213", "sdk退出登录回调"},
    {"20214", "sdk支付成功回调"},
    {"20215", "登录页加载完毕"},
    {"20216", "检查服务器状态"},
    {"20217", "服务器还未开服"},
    {"20218", "因为分包下载资源拒绝进入游戏"},
    {"20301", "启动socket"},
    {"20302", "服务器关闭"},
    {"20303", "链接超时"},
    {"20304", "链接成功"},
    {"20305", "链接失败"},
    {"20306", "发送协议失败"},
    {"20307", "链接bgp"},
    {"20401", "收到auth_key"},
    {"20402", "显示创角页"},
    {"20403", "创角失败传值"},
    {"20404", "发送auth_key"},
    {"20405", "点击创角按钮"},
    {"20406", "authkey返回succ"},
    {"20407", "authkey返回错误"},
    {"20408", "创角成功"},
    {"20409", "角色信息返回成功"},
    {"20501", "排队"},
    {"20502", "放弃排队"},
    {"20601", "进入游戏"},
    {"3102", "JSON_EXCEPTION"},
    {"32000", "远程下载完成"},
    {"32001", "进入游戏后拒绝下载"},
    {"32002", "4g环境判断后，进入地图准备"},
};

}  // namespace

void LoseConst::InitLoseConst() {
  // A filled table is left alone, so no row is doubled and references returned by
  // GetStepNameByStep stay valid.
  if (!_loseConstDic.empty()) return;
  for (const auto& [code, name] : kSteps) _loseConstDic.emplace_back(std::string(code), std::string(name));
}

const std::string& LoseConst::GetStepNameByStep(std::string_view step) {
  for (const auto& [code, name] : _loseConstDic) {
    // The reference points into the table itself, not at a copy: "20501" gives the stored "排队".
    if (code == step) return name;
  }
  throw platform::KeyNotFoundException("No step named " + std::string(step) + " in the game's step table.");
}

}  // namespace kova
