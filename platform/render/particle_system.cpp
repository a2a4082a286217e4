/*
 * Emits, moves and expires particles with repeatable randomness. Update steps by the frame's time
 * until the first Simulate call, after which only Simulate advances the system. Both go through
 * Step, which emits the burst on its first run, then ages, moves and removes particles, and last
 * emits by rate. Clear resets the state carried between steps, so the next Step starts with the
 * burst again.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"

namespace kova::platform {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void ParticleSystem::Update() {
  if (!manual_) Step(static_cast<float>(Time::deltaTime()));
}

void ParticleSystem::Simulate(float seconds, bool /*withChildren*/, bool restart) {
  manual_ = true;
  if (restart) Clear();
  Step(seconds);
}

void ParticleSystem::Clear() {
  particles_.clear();
  time_ = 0;
  emitDebt_ = 0;
  started_ = false;
}

void ParticleSystem::Emit(const Particle& particle) {
  // At the limit the particle is dropped; rate emission has already spent its debt, so no backlog
  // builds up.
  if (static_cast<int>(particles_.size()) < main.maxParticles) particles_.push_back(particle);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

float ParticleSystem::Random01() {
  // xorshift32 from the seed: the same seed gives the same sequence on every machine.
  std::uint32_t x = random_ != 0 ? random_ : (randomSeed != 0 ? randomSeed : 1);
  // The state must not be zero, which these shifts would keep at zero forever; hence the fallback
  // to 1.
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  random_ = x;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  Particle p;
  Vector3 direction{0, 1, 0};
  if (shape.enabled) {
    const float around = Random01() * 6.2831853f;
    const float spread = Random01();
    const float tilt = shape.angle * kDegToRad * spread;
    direction = {std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
    // The same draw sets tilt and distance, so outer particles lean more: with angle 30, radius 2
    // and a spread of 0.25, the tilt is 7.5 degrees and the distance 1.
    const float r = shape.radius * std::sqrt(spread);
    p.position = {r * std::cos(around), 0, r * std::sin(around)};
  }
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform()->TransformPoint(p.position);
    direction = transform()->rotation() * direction;
  }
  p.velocity = direction * main.startSpeed;
  p.rotation = main.startRotation;
  p.startSize = main.startSize;
  p.startColor = main.startColor;
  p.startLifetime = p.remainingLifetime = main.startLifetime;
  Emit(p);
}

void ParticleSystem::Step(float seconds) {
  // The negated comparison rejects NaN as well as negative time.
  if (!(seconds >= 0) || !std::isfinite(seconds)) return;
  if (!started_) {
    started_ = true;
    // Zero makes Random01 start again from randomSeed.
    random_ = 0;
    if (emission.enabled) {
      for (int i = 0; i < emission.startBurst; ++i) EmitOne();
    }
  }
  // A zero step still emits the burst above.
  if (seconds == 0) return;
  for (Particle& p : particles_) {
    p.remainingLifetime -= seconds;
    p.position = p.position + p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  // Read before time advances, so the step that crosses the end still emits for its full length.
  const bool emitting = main.loop || time_ < main.duration;
  time_ += seconds;
  if (main.loop && main.duration > 0 && time_ >= main.duration) time_ = std::fmod(time_, main.duration);
  if (emitting && emission.enabled && emission.rateOverTime > 0) {
    emitDebt_ += emission.rateOverTime * seconds;
    // Fractions carry over: at 10 per second, steps of 0.25 emit 2, keeping 0.5, then 3.
    while (emitDebt_ >= 1) {
      emitDebt_ -= 1;
      EmitOne();
    }
  }
}

}  // namespace kova::platform
