/*
 * Controls the HUD arrow's visibility, turn, place, size and alpha. Awake claims the singleton,
 * fetches the HUD cover and records the image's authored size; the other methods work on arrow or
 * arrowSprite and do nothing, or return zero or false, when it is missing. Turning and moving are
 * independent: SetPositionAndDirect turns the arrow, PlaceOver moves it.
 */
#include "core/ArrowToElevator.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(ArrowToElevator);

ArrowToElevator* ArrowToElevator::Singleton = nullptr;

void ArrowToElevator::Describe(FieldVisitor& f) {
  f("arrow", arrow);
  f("arrowSprite", arrowSprite);
}

void ArrowToElevator::Awake() {
  if (!SingletonKeepFirst(Singleton, this)) return;
  hud_ = Services().Ref<IHudCover>();
  if (arrowSprite)
    if (auto* rt = arrowSprite->rectTransform()) StartSize = glm::vec3(rt->sizeDelta, 0.0f);
}

void ArrowToElevator::OnDestroy() { SingletonClear(Singleton, this); }

void ArrowToElevator::Show() {
  if (arrowSprite) arrowSprite->SetEnabled(true);
}

void ArrowToElevator::Hide() {
  if (arrowSprite) arrowSprite->SetEnabled(false);
}

bool ArrowToElevator::shown() const { return arrowSprite && arrowSprite->enabled(); }

void ArrowToElevator::SetPositionAndDirect(const glm::vec3& direction) {
  if (!arrow || (direction.x == 0 && direction.y == 0)) return;
  // atan2 covers the full circle: direction (0, 1) gives 90 degrees, (-1, 0) gives 180. The zero
  // vector has no angle and was turned away above.
  const float degrees = glm::degrees(std::atan2(direction.y, direction.x));
  arrow->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
}

void ArrowToElevator::PlaceOver(const glm::vec3& world, const glm::vec3& otherwise) {
  Camera* cam = Camera::main();
  RectTransform* rt = arrowSprite ? arrowSprite->rectTransform() : nullptr;
  if (!cam || !rt) return;
  const Canvas* canvas = rt->rootCanvas();
  // Half the longer side in screen pixels, used on both axes because the arrow turns: 100 by 60 at
  // scale 2 gives 100.
  const float half = 0.5f * std::max(rt->sizeDelta.x, rt->sizeDelta.y) * (canvas ? canvas->EffectiveScale() : 1.0f);
  const glm::vec2 screen = Canvas::ScreenSize();
  // Screen y grows upwards: the free field ends where the HUD's top row begins.
  const IHudCover* hud = hud_.get();
  const float top = screen.y - (hud ? std::max(0.0f, hud->CoveredTopHeight()) : 0.0f);
  glm::vec3 s = cam->WorldToScreenPoint(world);
  // Just the vertical fit decides the fallback; sideways overflow is left to the clamp below.
  if (s.y + half > top || s.y - half < 0) s = cam->WorldToScreenPoint(otherwise);
  // Tested after the fallback, so it covers whichever point was chosen.
  if (s.z <= 0) return;
  // Kept whole on the free field sideways too.
  const float x = screen.x > 2 * half ? std::clamp(s.x, half, screen.x - half) : s.x;
  // std::clamp needs a low bound not above the high one, so a field too small for the arrow leaves
  // the coordinate unclamped.
  const float y = top > 2 * half ? std::clamp(s.y, half, top - half) : s.y;
  rt->SetScreenPosition(glm::vec2(x, y));
}

void ArrowToElevator::SetAlpha(float a) {
  if (arrowSprite) arrowSprite->color.a = a;
}

float ArrowToElevator::alpha() const { return arrowSprite ? arrowSprite->color.a : 0.0f; }

void ArrowToElevator::SetSize(float width, float height) {
  if (!arrowSprite) return;
  if (auto* rt = arrowSprite->rectTransform()) rt->sizeDelta = glm::vec2(width, height);
}

glm::vec2 ArrowToElevator::size() const {
  if (!arrowSprite) return glm::vec2(0.0f);
  auto* rt = arrowSprite->rectTransform();
  return rt ? rt->sizeDelta : glm::vec2(0.0f);
}

}  // namespace kf
