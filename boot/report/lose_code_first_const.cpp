/*
 * Keeps the first-stage step names in a constant list and copies them into one map on demand. The
 * map is handed out by shared pointer, so a holder also sees entries filled in afterwards.
 */
#include "boot/report/lose_code_first_const.h"

#include <array>
#include <utility>

namespace kova {
namespace {

using C = LoseCodeFirstConst;

// The size is part of the type: a new step needs the count raised too, and a count set too high
// would add a pair with an empty code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kSteps = {{
    {C::START_GAME_SEND_LOSE, "启动流失率统计"},
    {C::DEL_OLD_RES_START, "开始删除旧资源"},
    {C::DEL_OLD_RES_END, "删除旧资源结束"},
    {C::DEL_OLD_RES_ERROR, "删除旧资源出错"},
    {C::CHECK_UPDATE, "检查更新"},
    {C::CHECK_UPDATE_DIFF, "差异包"},
    {C::CHECK_UPDATE_NONE, "不更新"},
    {C::CHECK_UPDATE_ALL, "整包更新"},
    {C::CHECK_UPDATE_CODE_FAIL, "检查更新代码执行失败"},
    {C::CHECK_UPDATE_CONNECT_FAIL, "检查更新请求router失败"},
    {C::CHECK_UPDATE_DOWN_APP_START, "开始下载app"},
    {C::CHECK_UPDATE_DOWN_APP_DONE, "下载app结束"},
    {C::CHECK_UPDATE_DOWN_APP_ERROR, "下载app失败"},
    {C::CHECK_UPDATE_INSTALL_APK, "安卓apk"},
    {C::CHECK_UPDATE_INSTALL_IPA, "app跳转商店"},
    {C::CHECK_NEED_GOTO_SHOP, "检测是否跳转商店"},
    {C::GOTO_SHOP, "跳转商店"},
    {C::CHECK_NET_WIFI, "WIFI"},
    {C::CHECK_NET_NOT_WIFI, "非wifi环境弹窗"},
    {C::CHECK_DIFF_LIST, "解析差异包列表"},
    {C::DOWN_DIFF, "下载差异包"},
    {C::SAVE_APP_VER, "保存版本号"},
    {C::LOAD_KOVA_GAME, "加载主程序"},
    {C::DOWN_DIFF_ERROR, "下载差异包失败"},
    {C::JSON_EXCEPTION, "JSON_EXCEPTION"},
}};

std::shared_ptr<C::Table>& Dic() {
  static std::shared_ptr<C::Table> table = std::make_shared<C::Table>();
  return table;
}

}  // namespace

void LoseCodeFirstConst::InitLoseConst() {
  // A table that holds anything counts as filled.
  if (!Dic()->empty()) return;
  for (const auto& [code, name] : kSteps) Dic()->emplace(code, name);
}

const std::shared_ptr<LoseCodeFirstConst::Table>& LoseCodeFirstConst::loseConstDic() { return Dic(); }

// Replaces the map instead of clearing it; whoever holds the old pointer keeps the old entries.
void LoseCodeFirstConst::Reset() { Dic() = std::make_shared<Table>(); }

}  // namespace kova
