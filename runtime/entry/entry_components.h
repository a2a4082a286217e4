// The small components templates and scene objects carry beside the game entry: the view
// options of a script view template, the card-touch marker, and the clickable scene trigger,
// whose click raises "ON_SCENE_TRIGGER_CLICK" to the scripts with its data. Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/engine.h"
#include "platform/ui/events/event_handlers.h"
#include "runtime/entry/module_command.h"

namespace kova {

class ModuleCreateOptions : public platform::Behaviour {
 public:
  ViewType viewType = ViewType::DisplayObj;
  bool autoLoad = true;
  std::string customViewType;

 protected:
  // An item render is never loaded by itself, whatever the template says.
  void Awake() override;
};

// No state and no behaviour: templates place it to mark touchable cards.
class CardTouch : public platform::Behaviour {};

class SceneTrigger : public platform::Behaviour, public platform::IPointerClickHandler {
 public:
  platform::Value data;

  void SetData(platform::Value value) { data = std::move(value); }
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// The scripts' platform extension: no signature and no time on this platform.
struct PlatformExtUtil {
  static std::string GetSign() { return {}; }
  static std::string GetMTime() { return {}; }
};

// One game server as the server list describes it.
struct ServerInfo {
  std::string resUrl, version, serName, serverid, serverstate, apkVer;
  std::vector<std::string> ips, ports;
  std::string zoneId, sign, mtime;
  std::vector<std::string> bgpHost, bgpPort;
  std::string srcIp, isTestIcon, noticeVer, noticeVerTime, routerNotice, serverNotice;
};

}  // namespace kova
