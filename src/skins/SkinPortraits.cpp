/*
 * Awake takes the catalogue reference and switches the camera and studio off; Start then calls
 * DrawAll unless the static drawn_ says an earlier instance already did the work. DrawAll lights
 * the studio once, passes each catalogue skin to Draw and darkens the studio again. Draw poses one
 * subject, renders it to pixels and puts the resulting sprite on the shared skin object, which is
 * how other holders of that skin come to see it.
 */
#include "skins/SkinPortraits.h"

#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Objects.h"
#include "platform/time/Stopwatch.h"
#include "platform/ui/Sprite.h"
#include "skins/ISkinCatalog.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(SkinPortraits);

bool SkinPortraits::drawn_ = false;

void SkinPortraits::Describe(FieldVisitor& f) {
  f("studio", studio);
  f("portraitCamera", portraitCamera);
  f("body", body);
  f("weaponStand", weaponStand);
  f("heroCameraPosition", heroCameraPosition);
  f("weaponCameraPosition", weaponCameraPosition);
}

void SkinPortraits::Awake() {
  catalogue_ = Services().Ref<ISkinCatalog>();
  if (portraitCamera) portraitCamera->SetEnabled(false);  // it draws into images only
  if (studio) studio->SetActive(false);
}

void SkinPortraits::Start() {
  // When DrawAll gives up early drawn_ stays false, so the component of a later scene tries again.
  if (!drawn_) DrawAll();
}

bool SkinPortraits::DrawAll() {
  RenderModule* render = RenderModule::Get();
  ISkinCatalog* catalogue = catalogue_.get();
  // Everything the pass needs is checked before the studio is switched on, so an early return
  // leaves it inactive.
  if (!render || !render->gpu() || !catalogue || !studio || !portraitCamera) return false;
  const Stopwatch clock = Stopwatch::StartNew();
  studio->SetActive(true);
  int drawn = 0;
  for (Skin* skin : catalogue->Skins()) drawn += Draw(*skin) ? 1 : 0;
  studio->SetActive(false);
  // Set even if single skins failed: those keep their present picture, and Start does not retry
  // them.
  drawn_ = true;
  Log::Info("skins: drew ", drawn, " portraits in ", clock.ElapsedMilliseconds(), " ms");
  return true;
}

bool SkinPortraits::Draw(Skin& skin) {
  RenderModule* render = RenderModule::Get();
  GameObject* weapon = nullptr;
  if (auto* hero = dynamic_cast<CharacterSkin*>(&skin)) {
    const SkinnedMeshRenderer* model = nullptr;
    // The search stops at the first object that has a renderer; model is assigned on every step,
    // so it ends null when none has one.
    if (hero->SkinPrefab)
      for (auto& go : hero->SkinPrefab->prototype().objects())
        if ((model = go->GetComponent<SkinnedMeshRenderer>())) break;
    if (!model || !model->sharedMesh || !body) return false;
    body->gameObject().SetActive(true);
    body->SetMesh(model->sharedMesh);
    // A renderer without materials of its own falls back to those of its mesh.
    body->SetSharedMaterials(model->sharedMaterials().empty() ? model->sharedMesh->materials : model->sharedMaterials());
    portraitCamera->transform().SetLocalPosition(heroCameraPosition);
  } else {
    if (!skin.SkinPrefab || !weaponStand) return false;
    // Hero and weapon share one camera, so the body left on by an earlier hero must be hidden
    // here.
    if (body) body->gameObject().SetActive(false);
    weapon = Instantiate(*skin.SkinPrefab, weaponStand.get());
    if (!weapon) return false;
    weapon->SetLayerRecursively(weaponStand->gameObject().layer());
    portraitCamera->transform().SetLocalPosition(weaponCameraPosition);
  }
  std::vector<std::uint8_t> rgba;
  const bool ok = render->RenderToPixels(*portraitCamera, PortraitSize, PortraitSize, rgba);
  // The weapon is cleared before the result is checked, so a failed drawing does not leave it
  // standing in the next portrait.
  if (weapon) {
    weapon->SetActive(false);  // gone from the next drawing at once; destroyed at the frame's end
    Destroy(weapon);
  }
  if (!ok) return false;
  // Seen on the skins, chest and new-skin screens (and the worn skin's in the
  // HUD): each on a page of its own that is let go while nothing shows it.
  SpriteRef sprite = Sprites::FromPixelsReleasable("portrait/" + skin.Name, PortraitSize, PortraitSize, rgba.data());
  skin.Sprite = sprite;
  if (auto* hero = dynamic_cast<CharacterSkin*>(&skin)) hero->IconSprite = sprite;
  return true;
}

}  // namespace kf
