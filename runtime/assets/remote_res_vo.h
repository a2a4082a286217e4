// RemoteResVo: one remote bundle of an on-demand package: its name (the key of the manager's
// table and the download task's label), resource version, expected MD5 and whether it arrived.
#pragma once

#include <cstdint>
#include <string>

namespace kova {

struct RemoteResVo {
  std::string abName;
  std::int32_t version = 0;  // stored in the player preferences under abName when it arrives
  std::string md5;           // 32 hexadecimal digits, else the bundle fails without downloading
  std::int32_t seq = 0;
  bool isRemote = false;
  bool isFinish = false;
};

}  // namespace kova
