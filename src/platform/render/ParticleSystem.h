#pragma once
// CPU particles drawn as camera-facing quads with material 0 (a soft white
// disc, additive, when none is set). Particles are born by a rate over time
// and by bursts at set times of each cycle, move with their start speed along
// the emission shape, fall with gravity × gravityModifier, and live between the
// two start lifetimes. Size and colour over life are key lists spaced evenly
// over the life (empty: constant) that multiply the start size and colour.
// Positions are in world space, or in the system's own space when
// simulationSpace is Local (they then move with the object).
//
// The system runs on game time: slow motion slows it, a zero time scale stops it.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace kf {

enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleShape { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3, Point = 4 };

struct ParticleBurst {
  float time = 0;
  int count = 10;
  void Describe(FieldVisitor& f);
};

struct Particle {
  glm::vec3 position{0};  // in the simulation space
  glm::vec3 velocity{0};
  float startSize = 1;
  float size = 1;         // current, after size over life
  glm::vec4 startColor{1};
  glm::vec4 color{1};     // current
  float startLifetime = 1;
  float remainingLifetime = 1;
  float rotation = 0;     // degrees, about the view axis
  float angularVelocity = 0;
};

class ParticleSystem : public Renderer {
 public:
  // Main
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  glm::vec2 startLifetime{1.0f, 1.0f};  // min, max
  glm::vec2 startSpeed{2.0f, 2.0f};
  glm::vec2 startSize{0.3f, 0.3f};
  glm::vec2 startRotation{0.0f, 0.0f};  // degrees
  glm::vec2 rotationSpeed{0.0f, 0.0f};  // degrees per second
  glm::vec4 startColor{1.0f};
  glm::vec4 startColor2{1.0f};          // colours are picked between the two
  float gravityModifier = 0.0f;
  float drag = 0.0f;                    // fraction of speed lost per second
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  // Emission
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // Shape: emits along the object's +z (cone, box) or outwards (sphere).
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;   // cone half-angle, degrees
  float shapeRadius = 0.1f;
  glm::vec3 shapeBox{1.0f};
  // Over life
  std::vector<float> sizeOverLifetime;
  std::vector<glm::vec4> colorOverLifetime;
  std::uint32_t randomSeed = 0;  // 0: every system differs

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;
  void Submit(FrameBuilder& frame) override;

  // Play, Stop and Clear reach the particle systems below this one too, as an
  // effect is often a tree of systems (sparks, smoke, a flash).
  void Play(bool withChildren = true);
  // Stops emitting; living particles fade out as usual (or go at once with clear).
  void Stop(bool clear = false, bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Advances the simulation by dt seconds (Update calls this with the frame time).
  void Simulate(float dt);

  // Emitting, or not looping and still within its duration or with particles alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Copies the particles into `out`; returns how many.
  int GetParticles(std::vector<Particle>& out) const;
  float time() const { return time_; }

 private:
  float Range(const glm::vec2& r);
  template <class F>
  void ForChildren(F&& f);
  void Spawn();
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitAccumulator_ = 0;
  std::size_t nextBurst_ = 0;
};

}  // namespace kf

KF_ENUM_NAMES(kf::ParticleSpace, "Local", "World")
KF_ENUM_NAMES(kf::ParticleShape, "Sphere", "Hemisphere", "Cone", "Box", "Point")
