#include "ui/BossUI.h"

#include <algorithm>

#include "enemies/IEnemies.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Image.h"

namespace kf {

KF_REGISTER_COMPONENT(BossUI);

BossUI* BossUI::Instance = nullptr;

void BossUI::Describe(FieldVisitor& f) { f("HealthbarImage", HealthbarImage); }

void BossUI::Awake() { SingletonKeepFirst(Instance, this); }

void BossUI::OnDestroy() {
  if (boss_ && damageEvent_) damageEvent_->Remove(damageToken_);
  damageEvent_ = nullptr;
  SingletonClear(Instance, this);
}

IHeroEnemy* BossUI::BoundEnemy() const { return EnemyOn(boss_.get()); }

void BossUI::SetBoss(GameObject* boss) {
  // The previous boss, if it still exists, is no longer heard.
  if (boss_ && damageEvent_) damageEvent_->Remove(damageToken_);
  damageEvent_ = nullptr;
  boss_ = Ref<GameObject>(boss);
  bound_ = boss != nullptr;
  bossStartHealth_ = 0;
  if (IHeroEnemy* enemy = BoundEnemy()) {
    bossStartHealth_ = enemy->CurrentHealth();
    if ((damageEvent_ = enemy->TakeDamageEvent()))
      damageToken_ = damageEvent_->Add([this](int d) { OnTakeDamage(d); });
  }
  UpdateHealthbar();
}

void BossUI::UpdateHealthbar() {
  Image* image = HealthbarImage.get();
  if (!image) return;
  const IHeroEnemy* enemy = BoundEnemy();
  // A boss bound with no health to show reads as full until it has some.
  const float fill = enemy && bossStartHealth_ > 0
                         ? static_cast<float>(enemy->CurrentHealth()) / static_cast<float>(bossStartHealth_)
                         : 1.0f;
  image->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void BossUI::SetActive(bool active) {
  if (Image* image = HealthbarImage.get())
    if (Transform* parent = image->transform().parent()) parent->gameObject().SetActive(active);
}

bool BossUI::IsActive() const {
  const Image* image = HealthbarImage.get();
  const Transform* parent = image ? image->transform().parent() : nullptr;
  return parent && parent->gameObject().activeSelf();
}

void BossUI::OnTakeDamage(int) { UpdateHealthbar(); }

void BossUI::Update() {
  // The boss went with its stage (a restart, the next level): no bar for nobody.
  if (bound_ && !boss_) {
    bound_ = false;
    damageEvent_ = nullptr;
    SetActive(false);
  }
}

}  // namespace kf
