/*
 * Tests the hero's capsule against the Enemy, Chest and Breakable layers in that order, and
 * strikes the nearest listed target of a touched layer. Init supplies the body, the player and the
 * services; without the first two, UpdateAttack does nothing. Each strike raises PlayerAttack
 * before the target is changed. A strike does not end the pass, so one call can hit one target of
 * each kind.
 */
#include "player/AttackEnemy.h"

#include <limits>

#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Layers.h"
#include "audio/IAudioCues.h"
#include "audio/IVibration.h"
#include "core/ILevelRun.h"
#include "economy/IChests.h"
#include "enemies/IBreakable.h"
#include "enemies/IEnemies.h"
#include "player/HoverJump.h"
#include "player/PhysicsBridge.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"

namespace kf {

void AttackEnemy::Init(CapsuleCollider* c, Player* p) {
  capsule = c;
  player = p;
  if (!p) return;
  ServiceLocator& services = p->Services();
  enemies_ = services.Ref<IEnemies>();
  chests_ = services.Ref<IChests>();
  run_ = services.Ref<ILevelRun>();
  audio_ = services.Ref<IAudioCues>();
  vibration_ = services.Ref<IVibration>();
}

void AttackEnemy::Hit() {
  if (IAudioCues* a = audio_.get()) a->PlayAttackSound();
  if (IVibration* v = vibration_.get()) v->Vibrate(20);
}

bool AttackEnemy::ClearLine(const Vec3& target) const {
  CapsuleCollider* body = player ? player->PlayerPhysics().capsuleCollider() : nullptr;
  // Without a capsule the line starts at the hero's transform position instead.
  const Vec3 from = body ? body->bounds().center : player->transform().position();
  return !PhysicsBridge::Linecast(from, target, Layers::GetMask({"Map"}));
}

namespace {
// The nearest live entry to p; the earlier one wins on equal distance.
template <class T, class Pos>
T* Nearest(const std::vector<T*>& list, const Vec3& p, Pos position) {
  T* best = nullptr;
  // Any finite distance beats infinity, so the result is null only when the list offers no usable
  // entry; the callers test for that.
  float bestD = std::numeric_limits<float>::infinity();
  for (T* t : list) {
    if (!t) continue;
    const float d = glm::length(position(t) - p);
    if (d < bestD) {
      bestD = d;
      best = t;
    }
  }
  return best;
}

// The first component that implements IHaveCenter decides; without one, the transform position
// stands in.
Vec3 CenterOf(Component& c) {
  for (auto& comp : c.gameObject().components())
    if (auto* h = dynamic_cast<IHaveCenter*>(comp.get())) return h->GetCenter();
  return c.transform().position();
}
}  // namespace

void AttackEnemy::UpdateAttack() {
  if (!player || !capsule) return;
  const Vec3 p = player->transform().position();
  // The segment ends lie (h - 1) / 2 above and below the origin: a height of 2 puts them at +0.5
  // and -0.5.
  const float h = capsule->height(), r = capsule->radius();
  // Vertical and centred on the hero's origin, whatever the collider's own centre.
  const Vec3 p1 = p + Vec3(0, (h - 1.0f) / 2.0f, 0), p2 = p - Vec3(0, (h - 1.0f) / 2.0f, 0);

  if (PhysicsBridge::CheckCapsule(p1, p2, r, Layers::GetMask({"Enemy"}))) {
    const auto enemies = enemies_ ? enemies_->LiveEnemies() : std::vector<IHeroEnemy*>{};
    // The overlap test gives only yes or no, so the target is the live enemy closest to the hero's
    // origin.
    if (IHeroEnemy* e = Nearest(enemies, p, [](IHeroEnemy* x) { return x->Position(); })) {
      if (!ClearLine(e->ColliderCenter())) return;
      PlayerAttack();
      if (IAudioCues* a = audio_.get()) a->PlayAttackSound();
      // Aiming 0.8 above the enemy's position adds lift: an enemy 0.6 to the side at equal height
      // gives direction (0.6, 0.8), so 60 sideways and 80 up.
      e->PushRagdoll(EnemyPushImpulse * SafeNormalize(e->Position() + Vec3(0, 0.8f, 0) - p));
      e->TakeDamage(1);
    }
  }

  if (PhysicsBridge::CheckCapsule(p1, p2, r, Layers::GetMask({"Chest"}))) {
    const auto chests = chests_ ? chests_->ClosedChests() : std::vector<IHeroChest*>{};
    IHeroChest* c = Nearest(chests, p, [](IHeroChest* x) { return x->ChestComponent().transform().position(); });
    // A chest that fails these checks is passed over, and the breakables are still tested.
    if (c && c->IsBreakable() && !c->IsOpened() && !c->IsBroken()) {
      if (!ClearLine(CenterOf(c->ChestComponent()))) return;
      PlayerAttack();
      Hit();
      c->Break();
    }
  }

  if (PhysicsBridge::CheckCapsule(p1, p2, r, Layers::GetMask({"Breakable"}))) {
    const auto breakables = run_ ? run_->Breakables() : std::vector<IBreakable*>{};
    IBreakable* b = Nearest(breakables, p, [](IBreakable* x) { return x->BreakableComponent().transform().position(); });
    if (!b || b->IsBroken()) return;
    // Comes before the event and Hit, so touching a wall the hero can't break causes no attack
    // animation, sound or vibration.
    if (b->IsBreakableWall() && !player->CanBreakWalls) return;
    if (!ClearLine(CenterOf(b->BreakableComponent()))) return;
    PlayerAttack();
    Hit();
    if (b->IsBreakableWall()) {
      const PlayerConfig& cfg = player->config();
      b->Break(p, cfg.BreakableWallAttackImpulse, cfg.BreakableWallAttackRadius);
    } else {
      b->Break();
    }
  }
}

}  // namespace kf
