/*
 * Turns shells that come inside a sphere around the shield's centre. Update measures the live
 * shells, and Reflect gives a new velocity to one that is inside and not yet listed. Reflect also
 * lists the shell in _reflectedShell and starts ForgetWhenOut, which takes it off once it is
 * outside or gone.
 */
#include "player/Shield.h"

#include <algorithm>

#include "enemies/IShells.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "player/Player.h"

namespace kf::Game {

// Registered under the name the templates use, with its namespace.
static const bool kf_component_registered_Game_Shield = ::kf::ComponentRegistry::Register<Shield>("Game.Shield");

void Shield::Describe(FieldVisitor& f) {
  f("_player", _player);
  f("_radius", _radius);
}

void Shield::Awake() {
  shells_ = Services().Ref<IShells>();
  if (!_player) _player = Ref<Player>(gameObject().GetComponentInParent<Player>());
}

// The routines that forget the turned shells stop with the bubble: nothing it remembers may outlast it.
void Shield::OnDisable() { _reflectedShell.clear(); }

bool Shield::Reflected(const IShell& shell) const {
  return std::any_of(_reflectedShell.begin(), _reflectedShell.end(),
                     [&](const TargetRef<IShell>& r) { return r.get() == &shell; });
}

void Shield::Update() {
  const IShells* list = shells_.get();
  if (!list) return;
  const Vec3 centre = transform().position();
  for (IShell* s : list->LiveShells()) {
    // Without this test a shell still inside would be mirrored again on the next frame and sent
    // back towards the centre.
    if (Reflected(*s)) continue;
    if (glm::length(s->Position() - centre) < _radius) Reflect(*s);
  }
}

void Shield::Reflect(IShell& shell) {
  const Vec3 away = shell.Position() - transform().position();
  const float len = glm::length(away);
  const Vec3 v = shell.Velocity();
  const float speed = glm::length(v);
  // A shell at the centre gives no direction to mirror about and one at rest has no motion to
  // mirror; both keep their velocity but are still listed below.
  if (len > 1e-5f && speed > 1e-5f) {
    const Vec3 n = away / len;
    // With n = (1, 0, 0) and v = (-5, 2, 0) the dot product is -5, so mirrored is (5, 2, 0): only
    // the part along n flips.
    const Vec3 mirrored = v - 2.0f * glm::dot(v, n) * n;
    const float heroSpeed = _player ? glm::length(_player->Velocity()) : 0.0f;
    shell.Turn(glm::normalize(mirrored) * std::max(heroSpeed, speed));
  }
  TargetRef<IShell> ref(shell.ShellComponent(), &shell);
  _reflectedShell.push_back(ref);
  StartRoutine(ForgetWhenOut(ref));
}

Routine Shield::ForgetWhenOut(TargetRef<IShell> shell) {
  while (IShell* s = shell.get()) {
    if (s->ShellComponent().IsDestroying() || glm::length(s->Position() - transform().position()) >= _radius) break;
    co_await NextFrame{};
  }
  // Entries whose shell no longer exists go too, not just this one.
  std::erase_if(_reflectedShell, [&](const TargetRef<IShell>& r) { return !r || r.get() == shell.get(); });
}

}  // namespace kf::Game
