// A motion of the layered model: key curves per parameter id (times in milliseconds, values
// linear between keys, held after the last), a length, looping, and the fade-in and fade-out
// its player weighs it with. Ids the model lacks are skipped when it plays. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kova::platform {

class LayeredModel;

class LayeredMotion {
 public:
  static constexpr std::size_t kMaxBytes = 4u << 20;
  static constexpr std::size_t kMaxCurves = 256;
  static constexpr std::size_t kMaxKeys = 8192;  // per curve

  // None for bytes that are no motion document: not JSON, a curve without keys, times that
  // fall or are negative, numbers out of range, or more than the limits above.
  static std::shared_ptr<LayeredMotion> LoadMotion(std::span<const std::uint8_t> bytes);

  double durationMs() const { return durationMs_; }
  bool loop() const { return loop_; }
  int fadeInMs() const { return fadeInMs_; }
  int fadeOutMs() const { return fadeOutMs_; }
  void SetFadeIn(int ms) { fadeInMs_ = ms < 0 ? 0 : ms; }
  void SetFadeOut(int ms) { fadeOutMs_ = ms < 0 ? 0 : ms; }

  // Sets every curve's value at `elapsedMs` (wrapped when looping) with `weight`.
  void Apply(LayeredModel& model, double elapsedMs, float weight) const;

 private:
  struct Curve {
    std::string id;
    std::vector<double> times;
    std::vector<float> values;
  };
  static float ValueAt(const Curve& curve, double ms);

  std::vector<Curve> curves_;
  double durationMs_ = 0;
  bool loop_ = false;
  int fadeInMs_ = 1000;
  int fadeOutMs_ = 1000;
};

}  // namespace kova::platform
