// The debug console's own texts and tables, kept as they are shown and sent: default filters,
// command labels, the trace separator, event names, window labels and the upload texts.
#pragma once

#include <array>
#include <string_view>

namespace kova::Assets::Script::Module::DebugConsole::ConsoleTexts {

inline constexpr std::array<std::string_view, 3> kPreFilters = {"发送协议", "收到协议", "Actor"};
inline constexpr std::array<std::string_view, 10> kUseFilters = {
    "m_move_walk_tos", "m_move_walk_path_tos", "sequenceId", "m_map_slice_enter_toc", "m_monster_walk_toc",
    "m_role_hmp_change_toc", "m_system_hb_toc", "m_system_hb_tos", "收到战斗", "hb---"};

// Between a message's text and its stack text, coloured red.
inline constexpr const char* kTraceSeparator = "\n==============↑↑信息↑↑======↓↓堆栈↓↓==============\n";

// The ten commands, in list order.
inline constexpr const char* kCodeFrameRate = "设置帧率";
inline constexpr const char* kCodeMonsterOptimise = "怪物性能优化";
inline constexpr const char* kCodeQuit = "退出游戏";
inline constexpr const char* kCodeRelogin = "重新登录";
inline constexpr const char* kCodeMiniMap = "临时小地图";
inline constexpr const char* kCodePictureQuality = "截图质量";
inline constexpr const char* kCodeInfoUpload = "Info上传";
inline constexpr const char* kCodeFreeShop = "免费商店";
inline constexpr const char* kCodeCopyAccount = "复制账号";
inline constexpr const char* kCodeHideConsole = "隐藏控制";

inline constexpr const char* kFreeShopEvent = "OPEN_FREE_SHOP_PANEL";
inline constexpr const char* kAddTipsEvent = "ADD_TIPS";
inline constexpr const char* kScreenshotTip = "截屏了一张图片";

// The window.
inline constexpr const char* kTemplatePath = "UI/Login/Prefabs/DebugConsole";
inline constexpr const char* kUIRootName = "UIRoot";
inline constexpr const char* kServerTimeKey = "ShowServerTime";
inline constexpr const char* kAutoScrollOff = "开始滚动";  // shown once scrolling is off
inline constexpr const char* kAutoScrollOn = "停止滚动";
inline constexpr const char* kInfoCollectOff = "开启Info收集";  // shown once collection is off
inline constexpr const char* kInfoCollectOn = "关闭Info收集";
inline constexpr const char* kServerTimeNotice = "客户端暂时无法显示服务器时间";

// Uploads.
inline constexpr const char* kClientLogPath = "/client_api/ClientLogApi.php";
inline constexpr const char* kEventLogPath = "/metl/v1";
inline constexpr const char* kFileUploadPath = "/v1/tfs?suffix=.jpg&simple_name=0";
inline constexpr const char* kFileLinkPath = "/v1/tfs/";
inline constexpr const char* kUploadedInfoHead = "图片已上传  质量：";
inline constexpr const char* kUploadedInfoLink = "  链接：";
inline constexpr const char* kUploadedInfoTail = "  可在控制台修改截屏图片质量1-100";

}  // namespace kova::Assets::Script::Module::DebugConsole::ConsoleTexts
