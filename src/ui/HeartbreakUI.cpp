/*
 * Switches one heart's sprite and plays or stops its burst, keeping no state beyond the renderer's
 * enabled flag.
 */
#include "ui/HeartbreakUI.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/SpriteRenderer.h"

namespace kf {

KF_REGISTER_COMPONENT(HeartbreakUI);

void HeartbreakUI::Describe(FieldVisitor& f) {
  f("heartSprite", heartSprite);
  f("particleSystem", particleSystem);
}

void HeartbreakUI::PlayHeartbreak() {
  // The object itself stays active, so the burst can play where the heart was.
  SetHeartVisibility(false);
  if (particleSystem) particleSystem->Play();
}

void HeartbreakUI::SetHeartVisibility(bool visible) {
  if (heartSprite) heartSprite->SetEnabled(visible);
}

bool HeartbreakUI::IsVisible() const { return heartSprite && heartSprite->enabled(); }

void HeartbreakUI::StopAnim() {
  if (particleSystem) particleSystem->Stop();
}

}  // namespace kf
