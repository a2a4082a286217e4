#include "boot/device/pf_mgr.h"

#include <charconv>

#include "foundation/glog.h"
#include "foundation/system_config.h"

namespace kova {
namespace {

// A configured identifier as a decimal integer; empty gives `empty`, and so does a text that
// is no decimal integer (with a warning), so that reports built from it still go out.
std::int32_t ConfiguredNumber(const std::string& key, const std::string& text, std::int32_t empty) {
  if (text.empty()) return empty;
  std::int32_t value = 0;
  const char* first = text.data();
  if (*first == '+') ++first;
  auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  GLog::Warning("The configured " + key + " \"" + text + "\" is no decimal integer; " + std::to_string(empty) +
                " is used");
  return empty;
}

}  // namespace

std::int32_t PFMgr::GetPfNum() { return ConfiguredNumber("PfNum", SystemConfig::GetSysCfg("PfNum"), 0); }

std::int32_t PFMgr::GetAgentId() { return ConfiguredNumber("AgentID", SystemConfig::AgentID(), 1); }

std::string PFMgr::GetPfName() { return SystemConfig::GetSysCfg("PfName"); }

std::string PFMgr::GetAgentName() { return SystemConfig::GetAllCfg("AgentName"); }

}  // namespace kova
