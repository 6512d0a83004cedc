#include "economy/WoodChest.h"

#include "audio/IAudioCues.h"
#include "core/ILevelRun.h"
#include "economy/ChestsRepository.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(WoodChest);

void WoodChest::Describe(FieldVisitor& f) {
  Chest::Describe(f);
  f("particleSystem", particleSystem);
  f("colliders", colliders);
  f("renderers", renderers);
  f("KeepLayoutItem", KeepLayoutItem);
}

void WoodChest::Awake() {
  Chest::Awake();
  ServiceLocator& services = Services();
  run_ = services.Ref<ILevelRun>();
  repository_ = services.Ref<ChestsRepository>();
  audio_ = services.Ref<IAudioCues>();
}

ChestItem* WoodChest::Open() {
  if (isOpened_) return nullptr;
  if (ChestsRepository* repo = repository_.get()) {
    const ILevelRun* run = run_.get();
    WoodChestData record;
    record.Name = gameObject().name;
    record.IsOpened = true;
    record.WithKey = dynamic_cast<KeyChestItem*>(item.get()) != nullptr;
    repo->AddOrUpdateChestData(run ? run->LevelNumber() : 0, run ? run->StageIndex() : 0, record);
  }
  ChestItem* released = Chest::Open();
  opened_.Invoke();
  return released;
}

bool WoodChest::HoldsBooster(BoosterName kind) const {
  auto* booster = dynamic_cast<const BoosterChestItem*>(item.get());
  return booster && booster->Kind() == kind;
}

void WoodChest::EmptyChest() {
  RemoveItem();
  // Empty from now on, not only once the item's object has gone at the end of the frame.
  item = Ref<ChestItem>();
}

void WoodChest::Break() {
  if (broken_) return;
  OnBreak.Invoke(*this);
  for (auto& r : renderers)
    if (r) r->SetEnabled(false);
  for (auto& c : colliders)
    if (c) c->SetEnabled(false);
  broken_ = true;
  if (particleSystem) particleSystem->Play();
  if (IAudioCues* a = audio_.get()) a->PlayWallBreakSound();
  Destroy(&gameObject(), DestroyDelay);
}

void WoodChest::Break(const glm::vec3&, float, float) {
  Log::Error("wood chest \"", gameObject().name, "\" has no explosion break (not implemented); ignored");
}

glm::vec3 WoodChest::GetCenter() const {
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
