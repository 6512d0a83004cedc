#include "enemies/WarningAttackEnemyUI.h"

#include "core/ILevelRun.h"

#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"
#include "platform/ui/RectTransform.h"
#include "player/IHeroTarget.h"

namespace kf {

KF_REGISTER_COMPONENT(WarningAttackEnemyUI);

void WarningAttackEnemyUI::Describe(FieldVisitor& f) {
  f("markerTemplate", markerTemplate);
  f("activeOnStart", activeOnStart);
}

void WarningAttackEnemyUI::Awake() {
  enemies_ = Services().Ref<EnemyControll>();
  player_ = Services().Ref<IHeroTarget>();
  run_ = Services().Ref<ILevelRun>();
  active_ = activeOnStart;
  if (markerTemplate) markerTemplate->SetActive(false);
}

void WarningAttackEnemyUI::OnDestroy() { icons_.clear(); }

void WarningAttackEnemyUI::ActiveWithDelay(bool active, float delay) { StartRoutine(ActiveAfter(active, delay)); }

Routine WarningAttackEnemyUI::ActiveAfter(bool active, float delay) {
  co_await WaitRealtime{delay};
  if (!active) RemoveIcons();
  active_ = active;
}

void WarningAttackEnemyUI::RemoveIcons() {
  for (auto& m : icons_)
    if (m) Destroy(m.get());
  icons_.clear();
}

GameObject* WarningAttackEnemyUI::Marker(std::size_t index) {
  while (icons_.size() <= index) {
    if (!markerTemplate) return nullptr;
    GameObject* m = Instantiate(*markerTemplate, markerTemplate->transform().parent());
    if (!m) return nullptr;
    m->SetActive(true);
    icons_.emplace_back(m);
  }
  GameObject* m = icons_[index].get();
  if (m && !m->activeSelf()) m->SetActive(true);
  return m;
}

// The marker turns its up axis toward the enemy; its first child sits on that
// axis just inside the screen's edge.
void WarningAttackEnemyUI::Place(GameObject& marker, const glm::vec3& d) const {
  const glm::vec2 dir(d.x, d.y);
  if (glm::length(dir) < 1e-6f) return;
  marker.transform().SetLocalRotation(glm::angleAxis(std::atan2(-dir.x, dir.y), glm::vec3(0, 0, 1)));
  if (marker.transform().childCount() == 0) return;
  auto* child = marker.transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
  if (!child) return;
  // The screen's half size in the canvas's own units (whole units).
  glm::vec2 half(Screen::width() / 2, Screen::height() / 2);
  if (auto* area = marker.GetComponent<RectTransform>())
    if (RectTransform* parent = area->parentRect()) half = glm::floor(parent->size() / 2.0f);
  const glm::vec2 u = glm::normalize(glm::abs(dir));
  const glm::vec2 f = u * glm::length(half);
  const float lf = glm::length(f);
  // Where the ray from the centre toward f leaves the screen: at the nearer of its crossings
  // with the top (or bottom) and the side. Taking the top's whenever it lies within reach put
  // markers near a corner past the side edge, half off the screen.
  const float ty = f.y > 0 ? half.y / f.y : INFINITY, tx = f.x > 0 ? half.x / f.x : INFINITY;
  const float t = std::min(tx, ty) - EdgeInset;
  if (t <= 1) child->anchoredPosition = glm::vec2(0, t * lf);
}

void WarningAttackEnemyUI::LateUpdate() {
  if (!active_) return;
  EnemyControll* list = enemies_.get();
  IHeroTarget* hero = player_.get();
  Camera* cam = Camera::main();
  std::size_t used = 0;
  // Under the pause menu or a screen over the stage the arrows would point through it,
  // over its buttons: none are shown until play goes on.
  const ILevelRun* run = run_.get();
  const bool covered = run && run->IsStageCovered();
  if (list && hero && cam && !covered) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (Enemy* e : list->GetArray()) {
      if (!e->attackTarget.IsAttack()) continue;
      const glm::vec3 p = e->transform().position();
      const glm::vec3 s = cam->WorldToScreenPoint(p);
      // Off the screen on any side, or behind the camera.
      const bool off = s.z < 0 || s.x < 0 || s.x > w || s.y < 0 || s.y > h;
      if (!off) continue;
      if (GameObject* m = Marker(used)) {
        Place(*m, p - hero->Position());
        ++used;
      }
    }
  }
  for (std::size_t i = used; i < icons_.size(); ++i)
    if (icons_[i]) Destroy(icons_[i].get());
  icons_.resize(std::min(icons_.size(), used));
}

}  // namespace kf
