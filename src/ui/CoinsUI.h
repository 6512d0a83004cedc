#pragma once
// The soft-coin counter. In a developer run (--dev) a tap on it adds 500
// coins; a player's build has no such action.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Button;
class ILevelRun;
class PlayerProfile;
class Text;

class CoinsUI final : public Component {
 public:
  static constexpr int DeveloperCoins = 500;

  Ref<Text> coinsText;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void SetCoinsCountText(int count);
  void OnSoftCoinsChanged(int currCoins, int prevCoins);
  void OnClickMoney();

 private:
  PlayerProfile* Profile() const;
  void Subscribe();
  Ref<Button> _button;
  ServiceRef<ILevelRun> run_;
  PlayerProfile* subscribed_ = nullptr;
  EventToken token_ = 0;
};

}  // namespace kf
