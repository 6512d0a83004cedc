#pragma once
// A wooden chest standing in a stage. The hero breaks it by flying into it:
// the chest bursts into splinters, records itself as opened and releases what
// it holds; its object goes 2 seconds later.
//
// What must stay true: it breaks and opens once; the listeners of OnBreak hear
// of it while the chest is still whole; it has no explosion form of Break.
#include <vector>

#include "economy/Chest.h"
#include "economy/IChests.h"
#include "economy/IStageChest.h"
#include "enemies/IBreakable.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class ChestsRepository;
class Collider;
class IAudioCues;
class ILevelRun;
class ParticleSystem;
class Renderer;

class WoodChest final : public Chest, public IBreakable, public IHaveCenter, public IHeroChest, public IStageChest {
 public:
  static constexpr float DestroyDelay = 2.0f;

  Ref<kf::ParticleSystem> particleSystem;
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<Renderer>> renderers;
  // The stage's drop table neither fills nor empties this chest: its layout (the
  // first-time tutorial's hammer) decides what it holds.
  bool KeepLayoutItem = false;
  Event<IBreakable&> OnBreak;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  // Records the chest in the opened-chests repository, then opens it.
  ChestItem* Open() override;

  // IBreakable and IHeroChest.
  Component& BreakableComponent() override { return *this; }
  Component& ChestComponent() override { return *this; }
  bool IsOpened() const override { return isOpened_; }
  bool IsBreakable() const override { return true; }
  bool IsBroken() const override { return broken_; }
  void Break() override;
  void Break(const glm::vec3& explosionPosition, float impulse, float radius) override;
  // The mean of the colliders' bounds centres (zero without colliders).
  glm::vec3 GetCenter() const override;

  // IStageChest.
  bool HoldsItem() const override { return HasItem(); }
  bool HoldsBooster(BoosterName kind) const override;
  void EmptyChest() override;
  bool ChestOpened() const override { return isOpened_; }
  Event<>& Opened() override { return opened_; }

 private:
  bool broken_ = false;
  Event<> opened_;
  ServiceRef<ILevelRun> run_;
  ServiceRef<ChestsRepository> repository_;
  ServiceRef<IAudioCues> audio_;
};

}  // namespace kf
