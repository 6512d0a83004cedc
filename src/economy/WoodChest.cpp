/*
 * Breaks, opens and empties a wood chest. Break tells the OnBreak listeners first;
 * StageChestController answers by calling Open, which records the chest and releases its item, and
 * only then does the chest shatter. Opening and breaking have separate flags, so either can be
 * asked about on its own.
 */
#include "economy/WoodChest.h"

#include "audio/IAudioCues.h"
#include "core/ILevelRun.h"
#include "economy/ChestsRepository.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/anim/Shatter.h"
#include "platform/log/Log.h"
// Complete types for reading the fields.
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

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
    // Has to be read before Chest::Open below, which releases the item.
    record.WithKey = dynamic_cast<KeyChestItem*>(item.get()) != nullptr;
    repo->AddOrUpdateChestData(run ? run->LevelNumber() : 0, run ? run->StageIndex() : 0, record);
  }
  ChestItem* released = Chest::Open();
  // Raised after the base class has done the opening, so listeners meet a chest that is already
  // open.
  opened_.Invoke();
  return released;
}

bool WoodChest::HoldsBooster(BoosterName kind) const {
  // An empty chest gives a null pointer here, and the cast of null is null, so the answer is
  // false.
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
  // Comes before Shatter so that the contents are out before the chest's object is due to go.
  OnBreak.Invoke(*this);
  broken_ = true;
  if (IAudioCues* a = audio_.get()) a->PlayWallBreakSound();
  Shatter(gameObject(), {particleSystem.get(), colliders, renderers}, DestroyDelay);
}

void WoodChest::Break(const glm::vec3&, float, float) {
  Log::Error("wood chest \"", gameObject().name, "\" has no explosion break (not implemented); ignored");
}

glm::vec3 WoodChest::GetCenter() const { return CollidersCentre(colliders); }

}  // namespace kf
