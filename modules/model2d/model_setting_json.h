// A model's settings file parsed once (members in document order) and answered through
// ModelSetting, plus what only the scripts ask: motion queries, the whole tree as a script
// table, and the "trigger" list that maps hit areas to script actions. Never changes its tree.
// Texts are read in the client's text form (booleans "True"/"False", numbers in decimal).
#pragma once

#include "modules/model2d/model_setting.h"
#include "platform/json.h"
#include "platform/lua.h"

namespace kova {

class ModelSettingJson : public ModelSetting {
 public:
  inline static const char* NAME = "name";
  inline static const char* ID = "id";
  inline static const char* MODEL = "model";
  inline static const char* TEXTURES = "textures";
  inline static const char* HIT_AREAS = "hit_areas";
  inline static const char* PHYSICS = "physics";
  inline static const char* POSE = "pose";
  inline static const char* EXPRESSIONS = "expressions";
  inline static const char* MOTION_GROUPS = "motions";
  inline static const char* SOUND = "sound";
  inline static const char* FADE_IN = "fade_in";
  inline static const char* FADE_OUT = "fade_out";
  inline static const char* VALUE = "val";
  inline static const char* FILE = "file";
  inline static const char* INIT_PARTS_VISIBLE = "init_parts_visible";
  inline static const char* INIT_PARAM = "init_param";
  inline static const char* LAYOUT = "layout";

  // Text that is not JSON raises FormatException.
  explicit ModelSettingJson(const std::string& text);

  platform::Json json;

  std::optional<std::string> GetModelName() const override;
  std::optional<std::string> GetModelFile() const override;
  std::int32_t GetTextureNum() const override;
  std::string GetTextureFile(std::int32_t n) const override;
  std::vector<std::string> GetTextureFiles() const override;
  std::int32_t GetHitAreasNum() const override;
  std::string GetHitAreaID(std::int32_t n) const override;
  std::string GetHitAreaName(std::int32_t n) const override;
  std::optional<std::string> GetPhysicsFile() const override;
  std::optional<std::string> GetPoseFile() const override;
  std::int32_t GetExpressionNum() const override;
  std::string GetExpressionFile(std::int32_t n) const override;
  std::vector<std::string> GetExpressionFiles() const override;
  std::string GetExpressionName(std::int32_t n) const override;
  std::vector<std::string> GetExpressionNames() const override;
  // The keys of "motions" in document order; none when it is absent or empty.
  std::optional<std::vector<std::string>> GetMotionGroupNames() const override;
  // 0 and none when the group does not exist.
  std::int32_t GetMotionNum(const std::string& name) const override;
  std::optional<std::string> GetMotionFile(const std::string& name, std::int32_t n) const override;
  // None when the motion has no "sound"; the fades are milliseconds, 1000 when absent.
  std::optional<std::string> GetMotionSound(const std::string& name, std::int32_t n) const override;
  std::int32_t GetMotionFadeIn(const std::string& name, std::int32_t n) const override;
  std::int32_t GetMotionFadeOut(const std::string& name, std::int32_t n) const override;
  bool GetLayout(std::map<std::string, float>& layout) const override;
  // The same into a script's table (a key it holds already raises).
  bool GetLayout(const platform::LuaTable& layout) const;
  std::int32_t GetInitParamNum() const override;
  float GetInitParamValue(std::int32_t n) const override;
  std::string GetInitParamID(std::int32_t n) const override;
  std::int32_t GetInitPartsVisibleNum() const override;
  float GetInitPartsVisibleValue(std::int32_t n) const override;
  std::string GetInitPartsVisibleID(std::int32_t n) const override;

  bool ExistMotion(const std::string& name) const;
  bool ExistMotionSound(const std::string& name, std::int32_t n) const;
  bool ExistMotionFadeIn(const std::string& name, std::int32_t n) const;
  bool ExistMotionFadeOut(const std::string& name, std::int32_t n) const;

  // Fills the table with the whole tree and returns it: objects and arrays become sub-tables
  // (array elements under 1..n), numbers and texts stay, null stores nothing; a boolean member
  // is a script boolean but a boolean array element its text "True"/"False".
  platform::LuaTable LuaSetJson(const platform::LuaTable& table) const;
  // The "action" of the first trigger whose "id" is the id of the hit area named `name` (the
  // empty text when no hit area has that name) and whose "actionType" is `actionType`; "" when
  // none. A missing "trigger" list or an entry without those keys logs a warning and gives "".
  std::string GetHitActionByName(const std::string& name, const std::string& actionType) const;
  // The text under `key` of the first trigger with that "id"; "" when none. A missing "trigger"
  // list, or a matching entry without `key`, raises KeyNotFoundException.
  std::string GetTriggerVal(const std::string& id, const std::string& key) const;
};

}  // namespace kova
