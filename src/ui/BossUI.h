#pragma once
// The boss's health bar: a filled image whose fill is the boss's share of the
// health it had when it was bound. The panel switched on and off is the
// image's parent.
//
// What must stay true: the first BossUI of a scene keeps Instance and a later
// one destroys its own object; a boss that is gone hides the bar.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace kf {

class IHeroEnemy;
class Image;

class BossUI final : public Component {
 public:
  static BossUI* Instance;

  Ref<Image> HealthbarImage;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Binds a boss (null unbinds): its health now is the full bar.
  void SetBoss(GameObject* boss);
  GameObject* Boss() const { return boss_.get(); }
  void UpdateHealthbar();
  void SetActive(bool active);
  bool IsActive() const;
  void OnTakeDamage(int damage);
  int BossStartHealth() const { return bossStartHealth_; }

 private:
  IHeroEnemy* BoundEnemy() const;
  Ref<GameObject> boss_;
  bool bound_ = false;
  int bossStartHealth_ = 0;
  Event<int>* damageEvent_ = nullptr;
  EventToken damageToken_ = 0;
};

}  // namespace kf
