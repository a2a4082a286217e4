// The questions the character-model view and the scripts ask of a model's settings file, in
// their fixed slot order. Element getters take an index below the matching count: an index
// past the array raises IndexOutOfRangeException, a missing member KeyNotFoundException.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kova {

class ModelSetting {
 public:
  virtual ~ModelSetting() = default;

  virtual std::optional<std::string> GetModelName() const = 0;
  virtual std::optional<std::string> GetModelFile() const = 0;
  virtual std::int32_t GetTextureNum() const = 0;
  virtual std::string GetTextureFile(std::int32_t n) const = 0;
  virtual std::vector<std::string> GetTextureFiles() const = 0;
  virtual std::int32_t GetHitAreasNum() const = 0;
  virtual std::string GetHitAreaID(std::int32_t n) const = 0;
  virtual std::string GetHitAreaName(std::int32_t n) const = 0;
  virtual std::optional<std::string> GetPhysicsFile() const = 0;
  virtual std::optional<std::string> GetPoseFile() const = 0;
  virtual std::int32_t GetExpressionNum() const = 0;
  virtual std::string GetExpressionFile(std::int32_t n) const = 0;
  virtual std::vector<std::string> GetExpressionFiles() const = 0;
  virtual std::string GetExpressionName(std::int32_t n) const = 0;
  virtual std::vector<std::string> GetExpressionNames() const = 0;
  virtual std::optional<std::vector<std::string>> GetMotionGroupNames() const = 0;
  virtual std::int32_t GetMotionNum(const std::string& name) const = 0;
  virtual std::optional<std::string> GetMotionFile(const std::string& name, std::int32_t n) const = 0;
  virtual std::optional<std::string> GetMotionSound(const std::string& name, std::int32_t n) const = 0;
  virtual std::int32_t GetMotionFadeIn(const std::string& name, std::int32_t n) const = 0;
  virtual std::int32_t GetMotionFadeOut(const std::string& name, std::int32_t n) const = 0;
  // Adds every layout key with its number; false without a "layout". A key the map holds
  // already raises ArgumentException (the keys before it stay added).
  virtual bool GetLayout(std::map<std::string, float>& layout) const = 0;
  virtual std::int32_t GetInitParamNum() const = 0;
  virtual float GetInitParamValue(std::int32_t n) const = 0;
  virtual std::string GetInitParamID(std::int32_t n) const = 0;
  virtual std::int32_t GetInitPartsVisibleNum() const = 0;
  virtual float GetInitPartsVisibleValue(std::int32_t n) const = 0;
  virtual std::string GetInitPartsVisibleID(std::int32_t n) const = 0;
};

}  // namespace kova
