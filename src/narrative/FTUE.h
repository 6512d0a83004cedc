#pragma once
// The first-time tutorial on its stage of level 1: a finger on a wood chest
// that holds a hammer, then a finger on the booster bar's hammer button, then
// a finger on a hammer wall; breaking the wall ends the tutorial for good.
// While it runs the hero's active boosters do not count down.
//
// What must stay true: the steps go in that order and only forward; any hammer
// booster in the inventory, however it got there (the chest, a pickup, the
// store), advances the tutorial when activated; the wall broken by any means
// completes it from any step; completing stores "NeedFTUE" false (flushed) and
// reports "ftue_complete" once; leaving the stage before that keeps the flag
// true and gives the hero his booster countdown back. A returning player finds
// the chest empty, the wall gone and no finger.
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class IAnalytics;
class IBooster;
class IBoosterButtons;
class IBreakable;
class IBreakableWall;
class IHero;
class IInventory;
class IStageChest;
class ITutorial;

class FTUE final : public Component {
 public:
  // Where the tutorial stands. Off: not due (a returning player) or not started.
  enum class Step { Off, Chest, Hammer, Wall, Completed };

  Ref<GameObject> _fingerOnChest;
  Ref<GameObject> _fingerOnWall;
  Ref<GameObject> _chest;          // the wood chest holding the hammer (its IStageChest)
  Ref<GameObject> _breakableWall;  // the wall the hammer breaks (its IBreakableWall)
  Ref<GameObject> _enemy;         // an enemy that appears only for the tutorial (optional)

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Step CurrentStep() const { return step_; }

 private:
  IStageChest* Chest() const;
  IBreakableWall* Wall() const;
  void ChestOpened();
  void InventoryChanged();
  void InventoryInited(IInventory* inventory);
  void AttachHammers();
  void HammerActivated(IBooster& booster);
  void DetachHammers();
  void WallBroken(IBreakable& wall);
  void DetachAll();
  static void SetActive(const Ref<GameObject>& o, bool active);
  template <class I>
  static I* Find(const Ref<GameObject>& o);

  ServiceRef<ITutorial> tutorial_;
  ServiceRef<IHero> hero_;
  ServiceRef<IBoosterButtons> buttons_;
  ServiceRef<IAnalytics> analytics_;
  Step step_ = Step::Off;
  // The hero whose countdown this tutorial paused (given back if the stage goes first).
  IHero* pausedHero_ = nullptr;
  EventToken chestToken_ = 0, wallToken_ = 0, inventoryToken_ = 0, initedToken_ = 0;
  IInventory* inventory_ = nullptr;
  bool listeningInventory_ = false;
  struct Watched {
    std::weak_ptr<IBooster> booster;
    EventToken token = 0;
  };
  std::vector<Watched> hammers_;
};

}  // namespace kf
