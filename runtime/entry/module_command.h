// ModuleCommand: the event names shared by native code and the scripts; each one's value is its
// own name. ViewType: the kinds of script views. Plain constants.
#pragma once

#include <string_view>

namespace kova {

struct ModuleCommand {
  static constexpr std::string_view LOAD_PRELOAD_CONFIG_COMPLETE = "LOAD_PRELOAD_CONFIG_COMPLETE";
  static constexpr std::string_view PLAY_KOVA_UI_AUDIO = "PLAY_KOVA_UI_AUDIO";
  static constexpr std::string_view ON_APPLICATION_PAUSE = "ON_APPLICATION_PAUSE";
  static constexpr std::string_view ON_SCENE_TRIGGER_CLICK = "ON_SCENE_TRIGGER_CLICK";
  static constexpr std::string_view OPEN_FREE_SHOP_PANEL = "OPEN_FREE_SHOP_PANEL";
  static constexpr std::string_view ADD_TIPS = "ADD_TIPS";
  static constexpr std::string_view CONNECT_SUCCESS = "CONNECT_SUCCESS";
  static constexpr std::string_view GAME_QUIT = "GAME_QUIT";
};

enum class ViewType {
  DisplayObj = 0,
  BaseView = 1,
  FirstPanel = 2,
  PopupPanel = 3,
  BaseRender = 4,
  TabNavPanel = 5,
  TabNavMainView = 6,
  TabNavSubView = 7,
  FullPanel = 8,
};

}  // namespace kova
