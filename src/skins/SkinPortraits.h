#pragma once
// The skins' pictures for the shop, the new-skin screen and the chest screen,
// drawn by the game from the skins' own models: once per run of the
// application, every hero skin on the display rig and every weapon on its
// stand is drawn into an image (RenderModule::RenderToPixels) that becomes the
// skin's Sprite ("portrait/<Name>"); a hero skin's portrait is its IconSprite too.
// Where the game cannot draw (headless, no GL) the skins keep their authored
// pictures.
//
// The studio (display rig, weapon stand, camera) stands far below every stage
// on the interface layer and is inactive except while drawing.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Camera;
class ISkinCatalog;
class SkinnedMeshRenderer;
class Skin;

class SkinPortraits final : public Component {
 public:
  static constexpr int PortraitSize = 256;

  Ref<GameObject> studio;
  Ref<Camera> portraitCamera;
  Ref<SkinnedMeshRenderer> body;
  Ref<Transform> weaponStand;
  // Where the camera stands for each kind (local to the studio), looking at the subject.
  Vec3 heroCameraPosition{0, 1.05f, -3.7f};
  Vec3 weaponCameraPosition{0, 0.55f, -2.6f};

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  // Draws every skin's portrait now; false when this run cannot draw.
  bool DrawAll();
  // Whether the portraits were drawn in this run of the application.
  static bool Drawn() { return drawn_; }
  static void ResetForTests() { drawn_ = false; }

 private:
  bool Draw(Skin& skin);
  static bool drawn_;
  ServiceRef<ISkinCatalog> catalogue_;
};

}  // namespace kf
