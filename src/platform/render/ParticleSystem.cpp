/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Update hands the frame
 * time to Simulate, which ages and moves the living, erases the dead and then spawns what bursts
 * and the steady rate owe, through Emit. Submit later writes six vertices per particle from the
 * same list. Random picks come from one generator per system, seeded once by whichever of OnEnable
 * and Play runs first.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace kf {
KF_REGISTER_COMPONENT(ParticleSystem);

namespace {
const glm::vec3 kGravity(0, -9.81f, 0);

// A soft round sprite: what particles look like without a texture.
const Texture* SoftDisc() {
  static std::shared_ptr<Texture> tex = [] {
    const int n = 64;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Samples at pixel centres and maps them to -1..1, so x = 0 gives about -0.984 and x = 63
        // about 0.984, symmetric about the middle.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = glm::clamp(1.0f - r, 0.0f, 1.0f);
        std::uint8_t* p = &px[(y * n + x) * 4];
        p[0] = p[1] = p[2] = 255;
        // Only alpha varies; it reaches 0 at distance 1, so the corners are fully clear. Adding
        // 0.5 rounds to nearest instead of cutting down.
        p[3] = static_cast<std::uint8_t>(std::pow(a, 1.2f) * 255.0f + 0.5f);
      }
    return Texture::FromPixels("ParticleDisc", n, n, px.data());
  }();
  return tex.get();
}
const Material* DefaultParticleMaterial() {
  static auto m = [] {
    auto d = std::make_shared<Material>(ShaderKind::Additive, glm::vec4(1));
    d->SetAssetName("Default-Particle");
    return d;
  }();
  return m.get();
}

template <class T>
T Sample(const std::vector<T>& keys, float t, T fallback) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys[0];
  const float f = glm::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  // At t = 1 f equals the last index; the cap steps back one key so that keys[i + 1] stays in
  // range and the blend factor becomes 1.
  const auto i = std::min(static_cast<std::size_t>(f), keys.size() - 2);
  return keys[i] + (keys[i + 1] - keys[i]) * (f - static_cast<float>(i));
}
}  // namespace

void ParticleBurst::Describe(FieldVisitor& f) {
  f("time", time);
  f("count", count);
}

void ParticleSystem::Describe(FieldVisitor& f) {
  f("duration", duration);
  f("looping", looping);
  f("playOnAwake", playOnAwake);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("startRotation", startRotation);
  f("rotationSpeed", rotationSpeed);
  f("startColor", startColor);
  f("startColor2", startColor2);
  f("gravityModifier", gravityModifier);
  f("drag", drag);
  f("simulationSpace", simulationSpace);
  f("maxParticles", maxParticles);
  f("rateOverTime", rateOverTime);
  f("bursts", bursts);
  f("shape", shape);
  f("shapeAngle", shapeAngle);
  f("shapeRadius", shapeRadius);
  f("shapeBox", shapeBox);
  f("sizeOverLifetime", sizeOverLifetime);
  f("colorOverLifetime", colorOverLifetime);
  f("randomSeed", randomSeed);
  Renderer::Describe(f);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (!seeded_) {
    static std::uint32_t counter = 0x9e3779b9u;
    // A nonzero randomSeed repeats the same sequence; zero takes the next step of a counter shared
    // by the systems.
    rng_.seed(randomSeed ? randomSeed : (counter += 0x6d2b79f5u));
    seeded_ = true;
  }
  if (playOnAwake && !playing_) Play();
}

float ParticleSystem::Range(const glm::vec2& r) {
  // Equal ends draw nothing from the generator, so turning a constant into a range shifts the
  // later picks of a fixed seed.
  if (r.x == r.y) return r.x;
  // The distribution requires its lower bound first, so a pair authored the wrong way round is put
  // in order.
  std::uniform_real_distribution<float> d(std::min(r.x, r.y), std::max(r.x, r.y));
  return d(rng_);
}

template <class F>
void ParticleSystem::ForChildren(F&& f) {
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (ps != this) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  // The children get withChildren = false because the search from here has already gathered them;
  // otherwise nested systems would be visited again.
  if (withChildren) ForChildren([](ParticleSystem& ps) { ps.Play(false); });
  if (!seeded_) {
    rng_.seed(randomSeed ? randomSeed : 12345u);
    seeded_ = true;
  }
  // Playing a system that is still emitting leaves its cycle alone. One that has stopped emitting
  // starts again from time 0, and its living particles stay.
  if (!playing_ || !emitting_) {
    // Simulate walks the bursts with a single index and halts at the first one not yet due, so
    // they must be in time order.
    std::stable_sort(bursts.begin(), bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
    time_ = 0;
    emitAccumulator_ = 0;
    nextBurst_ = 0;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear, bool withChildren) {
  if (withChildren) ForChildren([clear](ParticleSystem& ps) { ps.Stop(clear, false); });
  emitting_ = false;
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) ForChildren([](ParticleSystem& ps) { ps.Clear(false); });
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Never more than there is room for: an authored burst of a billion must not hang the frame.
  const int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
  // With maxParticles 1000 and 990 alive, a burst of 50 adds 10. If the limit was lowered below
  // the living count, room is negative and nothing spawns.
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  Particle p;
  glm::vec3 pos(0), dir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // A uniform height together with a uniform angle spreads directions evenly over the sphere;
      // two uniform angles would crowd the poles.
      const float z = u(rng_) * 2 - 1, a = u(rng_) * glm::two_pi<float>();
      const float s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = glm::vec3(s * std::cos(a), z, s * std::sin(a));
      if (shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
      // The cube root fills the ball evenly by volume: a pick of 0.125 lands at half the radius,
      // which encloses an eighth of the volume.
      pos = dir * (shapeRadius * std::cbrt(u(rng_)));
      break;
    }
    case ParticleShape::Cone: {
      const float a = u(rng_) * glm::two_pi<float>();
      const float r = std::sqrt(u(rng_));
      // The tangent grows without bound towards 90 degrees, hence the limit of 89.
      const float spread = std::tan(glm::radians(glm::clamp(shapeAngle, 0.0f, 89.0f)));
      pos = glm::vec3(std::cos(a), std::sin(a), 0) * (r * shapeRadius);
      // The lean grows with the distance from the axis: the centre goes straight along +z and the
      // rim leans by the full shapeAngle. At 25 degrees and r = 0.5 the lean is about 13 degrees.
      dir = glm::normalize(glm::vec3(std::cos(a) * r * spread, std::sin(a) * r * spread, 1));
      break;
    }
    case ParticleShape::Box:
      pos = (glm::vec3(u(rng_), u(rng_), u(rng_)) - 0.5f) * shapeBox;
      break;
    case ParticleShape::Point: break;
  }
  p.velocity = dir * Range(startSpeed);
  p.position = pos;
  if (simulationSpace == ParticleSpace::World) {
    const glm::mat4& m = transform().localToWorldMatrix();
    p.position = glm::vec3(m * glm::vec4(pos, 1));
    // Position takes the whole matrix but velocity only the rotation, so the object's scale does
    // not change the speed.
    p.velocity = transform().rotation() * p.velocity;
  }
  p.startSize = p.size = Range(startSize);
  const float c = u(rng_);
  p.startColor = p.color = startColor + (startColor2 - startColor) * c;
  // Simulate divides by startLifetime, so it must stay above zero.
  p.startLifetime = p.remainingLifetime = std::max(1e-3f, Range(startLifetime));
  p.rotation = Range(startRotation);
  p.angularVelocity = Range(rotationSpeed);
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move the living.
  glm::vec3 g = kGravity * gravityModifier;
  // Local velocities live in the object's turned axes; undoing the rotation keeps the pull
  // pointing down in the world.
  if (simulationSpace == ParticleSpace::Local) g = glm::inverse(transform().rotation()) * g;
  // The floor at 0 keeps strong drag from reversing the motion: drag 20 with dt 0.1 would
  // otherwise give a factor of -1.
  const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    // Runs from 0 at birth to 1 at death and can pass 1 in the last step, which Sample clamps.
    const float age = 1.0f - p.remainingLifetime / p.startLifetime;
    p.size = p.startSize * Sample(sizeOverLifetime, age, 1.0f);
    p.color = p.startColor * Sample(colorOverLifetime, age, glm::vec4(1));
  }
  // The dead go before emission so that their places count as room for new particles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());

  if (emitting_) {
    const float before = time_;
    time_ += dt;
    // Bursts of this cycle that came due.
    while (nextBurst_ < bursts.size()) {
      const ParticleBurst& b = bursts[nextBurst_];
      // time_ has already advanced, so a burst at time 0 fires in the first step. Bursts set later
      // than the duration do not fire.
      if (b.time > time_ || b.time > duration) break;
      Emit(b.count);
      ++nextBurst_;
    }
    // Counts only the part of the step inside the duration: with duration 1, a step from 0.95 to
    // 1.05 at rate 10 adds 0.5.
    emitAccumulator_ += std::max(0.0f, rateOverTime) * (std::min(time_, duration) - std::min(before, duration));
    // The cap keeps the conversion to int in range and drops any surplus beyond a full system.
    const float due = std::min(emitAccumulator_, static_cast<float>(std::max(0, maxParticles)));
    const int n = static_cast<int>(due);
    // Carries the fraction over, so rate 10 at 60 steps a second yields a particle about every
    // sixth step.
    emitAccumulator_ = due - static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
      if (looping) {
        // Keeps the overshoot (1.05 becomes 0.05 with duration 1) so that loops do not drift; the
        // minimum avoids fmod by zero, which gives NaN.
        time_ = std::fmod(time_, std::max(1e-3f, duration));
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  // A one-shot system counts as playing until its last particle has died.
  if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return static_cast<int>(out.size());
}

void ParticleSystem::Submit(FrameBuilder& frame) {
  if (particles_.empty()) return;
  const Material* mat = materials.empty() || !materials[0] ? DefaultParticleMaterial() : materials[0].get();
  const Texture* tex = mat->texture ? nullptr : SoftDisc();
  const bool local = simulationSpace == ParticleSpace::Local;
  const glm::mat4& m = transform().localToWorldMatrix();
  // The object's origin stands for the whole batch, even for world-space particles that have
  // drifted away from it.
  const glm::vec3 centre(m[3]);
  DynamicVertex* v = frame.AddDynamic(mat, static_cast<int>(particles_.size()) * 6, centre, tex);
  if (!v) return;
  const glm::vec3 R = frame.cameraRight(), U = frame.cameraUp();
  for (const Particle& p : particles_) {
    const glm::vec3 c = local ? glm::vec3(m * glm::vec4(p.position, 1)) : p.position;
    const float h = p.size * 0.5f;
    glm::vec3 r = R * h, up = U * h;
    if (p.rotation != 0) {
      const float a = glm::radians(p.rotation), cs = std::cos(a), sn = std::sin(a);
      // Both axes are computed from the old pair before either is replaced; at 90 degrees right
      // becomes up, and up becomes minus right.
      const glm::vec3 r2 = r * cs + up * sn, u2 = up * cs - r * sn;
      r = r2;
      up = u2;
    }
    const std::uint32_t col = PackRgba8(p.color);
    // Corners run bottom left, bottom right, top right, top left, with v = 1 at the bottom. The
    // triangles a b d and a d e share the diagonal, which fills the six vertices reserved per
    // particle.
    const DynamicVertex a{c - r - up, {0, 1}, col}, b{c + r - up, {1, 1}, col};
    const DynamicVertex d{c + r + up, {1, 0}, col}, e{c - r + up, {0, 0}, col};
    *v++ = a;
    *v++ = b;
    *v++ = d;
    *v++ = a;
    *v++ = d;
    *v++ = e;
  }
  frame.particlesAdded += static_cast<int>(particles_.size());
}

}  // namespace kf
