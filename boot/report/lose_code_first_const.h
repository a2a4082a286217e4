// LoseCodeFirstConst: the first-stage step table (code to step name) that the boot installs
// before step "10101". InitLoseConst fills it once per run. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kova {

class LoseCodeFirstConst {
 public:
  static constexpr std::string_view START_GAME_SEND_LOSE = "10101";
  static constexpr std::string_view DEL_OLD_RES_START = "10102";
  static constexpr std::string_view DEL_OLD_RES_END = "10103";
  static constexpr std::string_view DEL_OLD_RES_ERROR = "10104";
  static constexpr std::string_view CHECK_UPDATE = "10201";
  static constexpr std::string_view CHECK_UPDATE_DIFF = "10202";
  static constexpr std::string_view CHECK_UPDATE_NONE = "10203";
  static constexpr std::string_view CHECK_UPDATE_ALL = "10204";
  static constexpr std::string_view CHECK_UPDATE_CODE_FAIL = "10205";
  static constexpr std::string_view CHECK_UPDATE_CONNECT_FAIL = "10206";
  static constexpr std::string_view CHECK_UPDATE_DOWN_APP_START = "10207";
  static constexpr std::string_view CHECK_UPDATE_DOWN_APP_DONE = "10208";
  static constexpr std::string_view CHECK_UPDATE_DOWN_APP_ERROR = "10209";
  static constexpr std::string_view CHECK_UPDATE_INSTALL_APK = "10210";
  static constexpr std::string_view CHECK_UPDATE_INSTALL_IPA = "10211";
  static constexpr std::string_view CHECK_NEED_GOTO_SHOP = "10301";
  static constexpr std::string_view GOTO_SHOP = "10302";
  static constexpr std::string_view CHECK_NET_WIFI = "10402";
  static constexpr std::string_view CHECK_NET_NOT_WIFI = "10403";
  static constexpr std::string_view CHECK_DIFF_LIST = "10404";
  static constexpr std::string_view DOWN_DIFF = "10405";
  static constexpr std::string_view SAVE_APP_VER = "10406";
  static constexpr std::string_view LOAD_KOVA_GAME = "10407";  // declared; no native code reports it
  static constexpr std::string_view DOWN_DIFF_ERROR = "10408";
  static constexpr std::string_view JSON_EXCEPTION = "3102";

  using Table = std::map<std::string, std::string>;

  // Fills the table the first time; later calls do nothing.
  static void InitLoseConst();
  // The table (empty until InitLoseConst), shared with the reporter once installed there.
  static const std::shared_ptr<Table>& loseConstDic();

  static void Reset();  // an empty table again (tests)
};

}  // namespace kova
