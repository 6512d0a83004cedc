#include "narrative/FTUE.h"

#include <algorithm>

#include "economy/IBooster.h"
#include "economy/IBoosterButtons.h"
#include "economy/IInventory.h"
#include "economy/IStageChest.h"
#include "enemies/IBreakableWall.h"
#include "narrative/ITutorial.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "player/IHero.h"
#include "services/IAnalytics.h"

namespace kf {

KF_REGISTER_COMPONENT(FTUE);

void FTUE::Describe(FieldVisitor& f) {
  f("_fingerOnChest", _fingerOnChest);
  f("_fingerOnWall", _fingerOnWall);
  f("_chest", _chest);
  f("_breakableWall", _breakableWall);
  f("_enemy", _enemy);
}

void FTUE::Awake() {
  ServiceLocator& services = Services();
  tutorial_ = services.Ref<ITutorial>();
  hero_ = services.Ref<IHero>();
  buttons_ = services.Ref<IBoosterButtons>();
  analytics_ = services.Ref<IAnalytics>();
}

template <class I>
I* FTUE::Find(const Ref<GameObject>& o) {
  if (GameObject* g = o.get())
    for (auto& c : g->components())
      if (auto* i = dynamic_cast<I*>(c.get())) return i;
  return nullptr;
}

IStageChest* FTUE::Chest() const { return Find<IStageChest>(_chest); }
IBreakableWall* FTUE::Wall() const { return Find<IBreakableWall>(_breakableWall); }

void FTUE::SetActive(const Ref<GameObject>& o, bool active) {
  if (GameObject* g = o.get()) g->SetActive(active);
}

void FTUE::Start() {
  IStageChest* chest = Chest();
  IBreakableWall* wall = Wall();
  if (_chest && !chest) Log::Error("FTUE: \"_chest\" holds no wood chest; the tutorial has no chest step");
  if (_breakableWall && !wall) Log::Error("FTUE: \"_breakableWall\" holds no hammer wall; the tutorial cannot end here");
  const ITutorial* tutorial = tutorial_.get();
  if (!tutorial || !tutorial->NeedFTUE()) {
    // A returning player: the chest opens empty, the wall is gone, nothing points.
    if (chest) chest->EmptyChest();
    if (wall) wall->HideWall();
    SetActive(_fingerOnChest, false);
    SetActive(_fingerOnWall, false);
    return;
  }
  step_ = Step::Chest;
  // 1. The hero's running boosters stop counting down.
  if (IHero* hero = hero_.get()) {
    hero->SetPauseBoosterUpdate(true);
    pausedHero_ = hero;
    initedToken_ = hero->InventoryInited().Add([this](IInventory* inv) { InventoryInited(inv); });
  }
  // 2.
  SetActive(_fingerOnChest, true);
  SetActive(_fingerOnWall, false);
  if (chest) chestToken_ = chest->Opened().Add([this] { ChestOpened(); });
  // 3.
  SetActive(_enemy, true);
  // 4.
  if (wall) wallToken_ = wall->Broken().Add([this](IBreakable& b) { WallBroken(b); });
  // 5. Every hammer that joins the inventory from now on, and those already in it.
  if (IHero* hero = hero_.get()) InventoryInited(hero->Inventory());
}

void FTUE::InventoryInited(IInventory* inventory) {
  // A new inventory replaces the old one, which is gone with its boosters' events.
  hammers_.clear();
  inventory_ = inventory;
  listeningInventory_ = false;
  if (!inventory_ || step_ == Step::Completed || step_ == Step::Wall) return;
  inventoryToken_ = inventory_->Changed().Add([this] { InventoryChanged(); });
  listeningInventory_ = true;
  AttachHammers();
}

void FTUE::ChestOpened() {
  if (GameObject* g = _fingerOnChest.get()) g->SetActive(false);
  if (step_ != Step::Chest) return;
  step_ = Step::Hammer;
  if (IBoosterButtons* b = buttons_.get()) b->ShowTutorialFinger(true);
  AttachHammers();
}

void FTUE::InventoryChanged() {
  // Only additions matter: a hammer not yet watched is a new one.
  AttachHammers();
}

void FTUE::AttachHammers() {
  if (!inventory_) return;
  std::erase_if(hammers_, [](const Watched& w) { return w.booster.expired(); });
  for (int i = 0; i < inventory_->BoosterCount(); ++i) {
    std::shared_ptr<IBooster> b = inventory_->BoosterAt(i);
    if (!b || b->Kind() != BoosterName::Hammer) continue;
    const bool watched = std::any_of(hammers_.begin(), hammers_.end(),
                                     [&](const Watched& w) { return w.booster.lock() == b; });
    if (watched) continue;
    hammers_.push_back({b, b->OnActivated().Add([this](IBooster& booster) { HammerActivated(booster); })});
  }
}

void FTUE::HammerActivated(IBooster&) {
  if (step_ != Step::Chest && step_ != Step::Hammer) return;
  step_ = Step::Wall;
  if (IBoosterButtons* b = buttons_.get()) b->ShowTutorialFinger(false);
  // A hammer bought before the chest was opened skips the chest's finger too.
  SetActive(_fingerOnChest, false);
  SetActive(_fingerOnWall, true);
  DetachHammers();
  if (listeningInventory_ && inventory_) inventory_->Changed().Remove(inventoryToken_);
  listeningInventory_ = false;
}

void FTUE::DetachHammers() {
  for (Watched& w : hammers_)
    if (std::shared_ptr<IBooster> b = w.booster.lock()) b->OnActivated().Remove(w.token);
  hammers_.clear();
}

void FTUE::WallBroken(IBreakable&) {
  if (step_ == Step::Completed || step_ == Step::Off) return;
  step_ = Step::Completed;
  if (IHero* hero = hero_.get()) hero->SetPauseBoosterUpdate(false);
  pausedHero_ = nullptr;
  SetActive(_fingerOnChest, false);
  SetActive(_fingerOnWall, false);
  if (IBoosterButtons* b = buttons_.get()) b->ShowTutorialFinger(false);
  if (ITutorial* t = tutorial_.get()) t->SetNeedFTUE(false);
  if (IAnalytics* a = analytics_.get()) a->ReportFtueComplete();
  DetachAll();
}

void FTUE::DetachAll() {
  DetachHammers();
  if (listeningInventory_ && inventory_) inventory_->Changed().Remove(inventoryToken_);
  listeningInventory_ = false;
  inventory_ = nullptr;
  if (IStageChest* c = Chest(); c && chestToken_) c->Opened().Remove(chestToken_);
  if (IBreakableWall* w = Wall(); w && wallToken_) w->Broken().Remove(wallToken_);
  chestToken_ = wallToken_ = 0;
  if (IHero* hero = hero_.get(); hero && initedToken_) hero->InventoryInited().Remove(initedToken_);
  initedToken_ = 0;
}

void FTUE::OnDestroy() {
  // The stage went before the wall broke: the flag stays true (the tutorial comes back next
  // time), and the hero's boosters count down again for the rest of the level.
  if (IHero* hero = hero_.get(); hero && hero == pausedHero_) {
    hero->SetPauseBoosterUpdate(false);
    if (IBoosterButtons* b = buttons_.get()) b->ShowTutorialFinger(false);
  }
  pausedHero_ = nullptr;
  // The hero's inventory outlives the stage; its boosters must not call into a destroyed tutorial.
  if (IHero* hero = hero_.get(); !hero || hero->Inventory() != inventory_) listeningInventory_ = false;
  DetachAll();
}

}  // namespace kf
