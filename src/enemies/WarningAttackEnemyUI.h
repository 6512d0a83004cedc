#pragma once
// Arrows at the screen's edge that point to attacking enemies out of view: one
// marker per such enemy, in the order of the stage's list, made from an inactive
// template under the canvas as more are needed and removed when fewer are.
//
// What must stay true: an enemy whose cycle is not running, or that the camera
// sees, gets no marker; markers never outnumber the enemies that need one; no
// marker shows while the stage is covered (paused, or a screen over it).
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class EnemyControll;
class IHeroTarget;
class ILevelRun;

class WarningAttackEnemyUI final : public Component {
 public:
  static constexpr float EdgeInset = 0.1f;  // of the way from the centre to the edge

  Ref<GameObject> markerTemplate;  // inactive, under the canvas
  // Whether the markers show from the start (the scene decides; see ActiveWithDelay).
  bool activeOnStart = true;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // After `delay` seconds of real time: removes every marker when `active` is false, then sets Active.
  void ActiveWithDelay(bool active, float delay);
  void RemoveIcons();
  const std::vector<Ref<GameObject>>& icons() const { return icons_; }

 private:
  Routine ActiveAfter(bool active, float delay);
  GameObject* Marker(std::size_t index);
  void Place(GameObject& marker, const glm::vec3& d) const;

  std::vector<Ref<GameObject>> icons_;
  bool active_ = true;
  ServiceRef<EnemyControll> enemies_;
  ServiceRef<IHeroTarget> player_;
  ServiceRef<ILevelRun> run_;
};

}  // namespace kf
