// LoseConst: the game's funnel step table (code -> step name, 46 rows), built once per run and
// installed into the loss reporter by the game entry in place of the first-stage table, and
// the step codes as constants. The native entry reports "20101", "20102" and "20104"; the
// scripts report the others. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kova {

class LoseConst {
 public:
  static constexpr std::string_view START_GAME_PLAY_VIDEO = "20100", START_GAME_INIT_LOAD = "20101",
                                    GAME_RES_PRELOAD = "20102", INIT_SDK_CALLBACK = "20103",
                                    DEL_INSTALL_EXCEPT = "20104", GAME_REMOTE_INIT = "20105",
                                    LOAD_GAME_LOAD = "20201", CALL_SDK_LOGIN = "20202", SDK_LOGIN_FAIL = "20203",
                                    SHOW_DEFAULT_SERVER = "20204", CLICK_SERVER_SELECK = "20205",
                                    BACK_TO_LOGIN_PAGE = "20206", CLICK_LOGIN = "20207", SERVER_FIX_STATE = "20208",
                                    SDK_CALLBACK_SWITCH_ACCOUNT = "20210", SDK_CALLBACK_QUIT = "20211",
                                    SDK_CALLBACK_LOGIN_SUCC = "20212", SDK_CALLBACK_LOGOUT = "20213",
                                    SDK_CALLBACK_PAY_SUCC = "20214", LOAD_GAME_LOAD_DONE = "20215",
                                    CHECK_SERVER_STATE = "20216", SERVER_NOTOPEN_STATE = "20217",
                                    REMOTE_LOAD_QUIT = "20218", START_SOCKET = "20301", SERVER_STATE_CLOSE = "20302",
                                    SERVER_STATE_OVERTIME = "20303", SERVER_STATE_SUCC = "20304",
                                    SERVER_STATE_FAIL = "20305", SERVER_STATE_SEND_FAIL = "20306",
                                    SOCKET_BGP = "20307", SOCKET_BGP_SUCC = "20308",
                                    SOCKET_BGP_SUCC_BY_SERVER = "20309", SOCKET_BGP_FAIL_BY_SERVER = "20310",
                                    RECEVIE_AUTH_KEY = "20401", SHOW_CREATE_ROLE = "20402",
                                    CREATE_ROLE_FAIL = "20403", SEND_AUTH_KEY = "20404", CLICK_CREATE_ROLE = "20405",
                                    AUTH_KEY_STATE_SUCC = "20406", AUTH_KEY_STATE_ERROR = "20407",
                                    CREATE_ROLE_SUCC = "20408", ROLE_DETAIL_RETURN = "20409", LOGIN_QUENE = "20501",
                                    GIVE_UP_QUENE = "20502", FINAL_ENTER_GAME = "20601", JSON_EXCEPTION = "3102",
                                    REMOTE_DOWN_COMPLATE_OK = "32000", REMOTE_DOWN_REFUSE = "32001",
                                    ROLE_DETAIL_RETURE = "32002";
  static constexpr int DATA_NET_WORK_WINDOW_OPEN = 200000, DATA_NET_WORK_WINDOW_CLOSE = 200001,
                       DATA_NET_WORK_WINDOW_QUIT = 200002, DATA_NET_WORK_WINDOW_OK = 200003;

  using Table = std::vector<std::pair<std::string, std::string>>;

  // Fills the table once; later calls do nothing.
  static void InitLoseConst();
  static const Table& loseConstDic() { return _loseConstDic; }
  // The step name of a code in the table; KeyNotFoundException for any other code.
  static const std::string& GetStepNameByStep(std::string_view step);

 private:
  static inline Table _loseConstDic;
};

}  // namespace kova
