/*
 * Plays the heart particles and runs one routine beside them that shows the healed amount. The
 * routine waits for the particles to start, moves and scales the number each frame, and hides it
 * when they stop. PlayHealEffect keeps a single such routine alive through _healTextCor.
 */
#include "player/HealEffect.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(HealEffect);

void HealEffect::Describe(FieldVisitor& f) {
  f("_ps", _ps);
  f("_healValueText", _healValueText);
  f("_healValueTextOffsetFromHeart", _healValueTextOffsetFromHeart);
}

std::string HealEffect::HealText(int health) { return "+" + std::to_string(health); }

void HealEffect::Awake() {
  if (!_ps) _ps = Ref<ParticleSystem>(gameObject().GetComponent<ParticleSystem>());
  HideText();
}

// Prefers the canvas above the text, so hiding, moving and scaling act on the whole canvas;
// without one the text's own transform serves. Null when no text is assigned.
Transform* HealEffect::TextRoot() const {
  Text* t = _healValueText.get();
  if (!t) return nullptr;
  if (Canvas* c = t->gameObject().GetComponentInParent<Canvas>()) return &c->transform();
  return &t->transform();
}

void HealEffect::HideText() {
  if (Transform* root = TextRoot()) {
    root->gameObject().SetActive(false);
    root->SetLocalScale(Vec3(TextScale));
  }
}

void HealEffect::PlayHealEffect(int health) {
  // 1.
  if (ParticleSystem* ps = _ps.get()) {
    // Old hearts go first, so the number cannot attach to one left from the previous heal.
    ps->Clear();
    ps->Play();
  }
  // 2.
  if (_healTextCor.running()) {
    StopRoutine(_healTextCor);
    // A stopped routine never reaches its own final HideText, so the number is hidden here before
    // the restart.
    HideText();
  }
  // 3.
  _healTextCor = StartRoutine(HealTextProcess(HealText(health)));
}

Routine HealEffect::HealTextProcess(std::string text) {
  // 1.
  if (Text* t = _healValueText.get()) t->SetText(text);
  // 2.
  while (_ps && !_ps->isPlaying()) co_await NextFrame{};
  if (Transform* root = TextRoot()) root->gameObject().SetActive(true);
  // 3. On the first heart while the hearts play.
  while (ParticleSystem* ps = _ps.get()) {
    if (!ps->isPlaying()) break;
    // Particles may be playing with none alive yet; the number then keeps its last place and
    // scale.
    if (Transform* root = TextRoot(); root && !ps->particles().empty()) {
      const Particle& heart = ps->particles().front();
      root->SetLocalPosition(heart.position + _healValueTextOffsetFromHeart);
      // A heart of size 0.5 gives a scale of 0.1 * 0.5 = 0.05.
      root->SetLocalScale(Vec3(TextScale * heart.size));
    }
    co_await NextFrame{};
  }
  // 4.
  HideText();
}

}  // namespace kf
