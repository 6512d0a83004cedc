#include "enemies/Shatterable.h"

#include "audio/IAudioCues.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"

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
  // 3.
  for (auto& r : renderers)
    if (r) r->SetEnabled(false);
  for (auto& c : colliders)
    if (c) c->SetEnabled(false);
  // 4-5.
  broken_ = true;
  if (particleSystem) particleSystem->Play();
  if (IAudioCues* a = audio_.get()) a->PlayGlassBreakSound();
  // 6.
  Destroy(&gameObject(), DestroyDelay);
}

void Shatterable::Break(const glm::vec3&, float, float) {
  Log::Error("\"", gameObject().name, "\" breaks on a touch; it has no explosion break (ignored)");
}

glm::vec3 Shatterable::GetCenter() const {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (auto& c : colliders)
    if (const Collider* p = c.get()) {
      sum += p->bounds().center;
      ++n;
    }
  return n ? sum / static_cast<float>(n) : glm::vec3(0.0f);
}

}  // namespace kf
