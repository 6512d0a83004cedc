/*
 * Breaks an object once: the listeners are told first, then the break is marked, the sound plays
 * and the burst starts. The renderers and colliders go to Shatter together, with the delay before
 * the object itself goes. broken_ is what turns a second call away.
 */
#include "enemies/Shatterable.h"

#include "audio/IAudioCues.h"
#include "platform/assets/Fields.h"
#include "platform/anim/Shatter.h"
#include "platform/log/Log.h"
// Complete types for reading the fields.
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace kf {

void Shatterable::Describe(FieldVisitor& f) {
  f("particleSystem", particleSystem);
  f("colliders", colliders);
  f("renderers", renderers);
}

void Shatterable::Awake() { audio_ = Services().Ref<IAudioCues>(); }

void Shatterable::Break() {
  // 1.
  if (broken_) return;
  // 2. Before it disappears.
  if (OnBreak) OnBreak(*this);
  // 3. Gone at once, in a burst; the object goes later.
  broken_ = true;
  // The sound is optional: without an audio service the object still shatters.
  if (IAudioCues* a = audio_.get()) a->PlayGlassBreakSound();
  Shatter(gameObject(), {particleSystem.get(), colliders, renderers}, DestroyDelay);
}

void Shatterable::Break(const glm::vec3&, float, float) {
  Log::Error("\"", gameObject().name, "\" breaks on a touch; it has no explosion break (ignored)");
}

glm::vec3 Shatterable::GetCenter() const { return CollidersCentre(colliders); }

}  // namespace kf
