// PFMgr: the platform and agent identifiers of the configuration. A configured number that is
// not a decimal integer reads as its empty default (0 for PfNum, 1 for AgentID) with a warning,
// so that reports built from it never fail. Main thread, after the configuration is loaded.
#pragma once

#include <cstdint>
#include <string>

namespace kova {

class PFMgr {
 public:
  static std::int32_t GetPfNum();      // shipped "PfNum"; 0 when empty
  static std::int32_t GetAgentId();    // SystemConfig::AgentID(); 1 when empty
  static std::string GetPfName();      // shipped "PfName"
  static std::string GetAgentName();   // "AgentName", shipped else writable
};

}  // namespace kova
