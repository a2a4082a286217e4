/*
 * Chooses action names for mounted characters and recognises fighting actions, by text alone.
 * Actions without a mounted form, such as "Walk1" or "Stand2", pass through unchanged.
 */
#include "runtime/entry/game_constants.h"

namespace kova {

std::string Avatar3DConstant::ChangeActWhenOnMount(std::string_view originalAct) {
  if (originalAct == ACT_RUN) return std::string(ACT_MOUNT_RUN1);
  if (originalAct == ACT_STAND) return std::string(ACT_MOUNT_STAND1);
  if (originalAct == ACT_HURT) return std::string(ACT_MOUNT_HURT1);
  return std::string(originalAct);
}

std::string Avatar3DConstant::ChangeAct(std::string_view act, int mountId) {
  return mountId == 0 ? std::string(act) : ChangeActWhenOnMount(act);
}

bool Avatar3DConstant::IsFightAct(std::string_view act) {
  // The search is case-sensitive and matches anywhere, so "BigSkill1" counts as well.
  return act.find("Attack") != std::string_view::npos || act.find("Skill") != std::string_view::npos;
}

}  // namespace kova
