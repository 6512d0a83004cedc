#pragma once
// The shield booster's bubble around the hero (Game.Shield, on the hero's
// "Shield" object, shown while the booster runs): every shell that comes
// closer than _radius is turned once, mirrored about the line from the
// shield's centre to it and sent off at the larger of the hero's and its own
// speed. A turned shell keeps its damage and what it can hit.
//
// What must stay true: a shell is turned once per pass through the bubble,
// however many frames it stays inside; once out it may be turned again.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/TargetRef.h"

namespace kf {

class IShell;
class IShells;
class Player;

namespace Game {

class Shield final : public Component {
 public:
  Ref<Player> _player;
  float _radius = 1.4f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // The shells this shield has turned and that have not left it yet.
  const std::vector<TargetRef<IShell>>& reflectedShells() const { return _reflectedShell; }

 private:
  bool Reflected(const IShell& shell) const;
  void Reflect(IShell& shell);
  Routine ForgetWhenOut(TargetRef<IShell> shell);
  std::vector<TargetRef<IShell>> _reflectedShell;
  ServiceRef<IShells> shells_;
};

}  // namespace Game
}  // namespace kf
