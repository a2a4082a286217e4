// A small seeded particle system: the main module (lifetime, speed, size, rotation, colour,
// maximum count, simulation space, scaling mode), a rate over time with a start burst, a cone
// shape and the texture-sheet module. It steps itself on scaled frame time until Simulate is
// first called; from then on only Simulate advances it. Main thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemAnimationType { WholeSheet = 0, SingleRow = 1 };

// One live particle. Position and velocity in the simulation space; rotation in degrees.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float rotation = 0;
  float startSize = 1;
  Color32 startColor = {255, 255, 255, 255};
  float remainingLifetime = 1;  // seconds
  float startLifetime = 1;      // seconds
  // No size or colour over lifetime here: what it started with.
  float GetCurrentSize() const { return startSize; }
  Color32 GetCurrentColor() const { return startColor; }
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5;  // seconds of emission per loop
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;   // units per second
    float startSize = 1;
    float startRotation = 0;  // degrees
    Color32 startColor = {255, 255, 255, 255};
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    int startBurst = 0;       // emitted at once when the system starts
  };
  // A cone along the local +y axis: particles start on a disc of `radius` and fly within
  // `angle` degrees of the axis.
  struct ShapeModule {
    bool enabled = true;
    float angle = 25;
    float radius = 1;
  };
  struct TextureSheetAnimationModule {
    bool enabled = false;
    int numTilesX = 1;
    int numTilesY = 1;
    ParticleSystemAnimationType animation = ParticleSystemAnimationType::WholeSheet;
    int rowIndex = 0;
    float cycleCount = 1;
  };

  ParticleSystem() = default;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  TextureSheetAnimationModule textureSheetAnimation;
  std::uint32_t randomSeed = 1;  // the same seed gives the same particles

  // Advances by `seconds` (restart: from an empty system at time 0 first) and from now on keeps
  // the system still between such calls. Children are not stepped here.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  // Adds one particle as given (up to the maximum count).
  void Emit(const Particle& particle);
  void Clear();
  // Copies up to `out.size()` live particles; answers how many.
  int GetParticles(std::span<Particle> out) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds simulated in the current loop.
  float time() const { return time_; }
  bool isPaused() const { return manual_; }

 protected:
  void Update() override;

 private:
  void Step(float seconds);
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  float time_ = 0;
  float emitDebt_ = 0;
  bool started_ = false;
  bool manual_ = false;
  std::uint32_t random_ = 0;
};

}  // namespace kova::platform
