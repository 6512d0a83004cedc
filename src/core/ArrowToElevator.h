#pragma once
// The HUD's way-finding arrow: one image that the stage turns towards the next
// checkpoint or the end elevator, and grows and brightens as the hero nears it.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/IHudCover.h"

namespace kf {

class Image;

class ArrowToElevator final : public Component {
 public:
  static ArrowToElevator* Singleton;

  Ref<Transform> arrow;
  Ref<Image> arrowSprite;
  // The image's authored size (width, height, 0), read when the arrow is created.
  glm::vec3 StartSize{0.0f};

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void Show();
  void Hide();
  // Turns the arrow so that its local right axis points along `direction` (x, y on screen).
  void SetPositionAndDirect(const glm::vec3& direction);
  // Puts the arrow's centre on the screen point of `world` (through the main
  // camera), or of `otherwise` when the whole arrow would not fit on the
  // screen there; nothing moves without a camera or for a point behind it.
  // The HUD's top row (title, stage strip, boss bar) counts as off the screen:
  // the arrow never lies over it.
  void PlaceOver(const glm::vec3& world, const glm::vec3& otherwise);
  // Keeps the colour, replaces its alpha.
  void SetAlpha(float alpha);
  void SetSize(float width, float height);

  bool shown() const;
  float alpha() const;
  glm::vec2 size() const;

 private:
  ServiceRef<IHudCover> hud_;
};

}  // namespace kf
