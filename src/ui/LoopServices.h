#pragma once
// Joins the level flow to the screens and the hero of this build: the failure
// panel, the hero's body and health, the advertising seam (which answers "no
// advertisement available" until the advertising service exists) and a
// stand-in for the stage-complete screen that leads on once the hero has
// ridden out. One per level scene; it installs itself while it lives.
//
// What must stay true: with no rewarded advertisement available neither the
// reward nor the dismiss action runs (the caller's screen stays as it was); a
// death with no failure panel in the scene still ends in a restart, never in a
// stuck game.
#include <functional>
#include <string>

#include "core/FlowServices.h"
#include "platform/scene/Component.h"

namespace kf {

class LoopServices final : public Component {
 public:
  // The flow's seam as this build fills it.
  class Impl final : public FlowServices {
   public:
    void ShowRewarded(const std::string& placement, std::function<void()> reward,
                      std::function<void()> dismiss) override;
    void ShowStageComplete() override;
    void ShowFailurePanel(std::function<void()> onSkip, std::function<void()> onClose) override;
    void HideFailurePanel() override;
    void PauseTimeControl() override;
    void UnpauseTimeControl() override;
    void ChannelTimeTo(float scale) override;

    glm::vec3 HeroPosition(GameObject& hero) override;
    void HeroTeleport(GameObject& hero, const glm::vec3& position) override;
    void HeroRespawn(GameObject& hero) override;
    void HeroLoadInventory(GameObject& hero) override;
    void HeroSaveInventory(GameObject& hero) override;
    void HeroDeactivateBoosters(GameObject& hero) override;
    int HeroMaxHealth(GameObject& hero) override;
    int HeroHealth(GameObject& hero) override;
    void HeroSetHealth(GameObject& hero, int health) override;
    int HeroKilledEnemies(GameObject& hero) override;
    void HeroSetKilledEnemies(GameObject& hero, int count) override;
    int HeroLoseCountHP(GameObject& hero) override;
    void HeroResetCounters(GameObject& hero) override;
    void HeroContinueAtDeathPosition(GameObject& hero, int health) override;

    LoopServices* owner = nullptr;
  };

  // Longest wait for the exit ride before the next stage loads anyway (seconds, real time).
  float maxExitRideWait = 6.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // How many rewarded advertisements were asked for (tests, diagnostics).
  int rewardedRequests() const { return rewardedRequests_; }

 private:
  Routine LeadOnAfterExitRide();
  Impl impl_;
  int rewardedRequests_ = 0;
  RoutineHandle leadOn_;
  bool installed_ = false;
};

}  // namespace kf
