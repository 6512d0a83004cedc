#pragma once
// The failure panel's med-kit button: the main button (continue with an owned
// med kit), the buy-for-coins button with its price, and the get-for-an-
// advertisement button. It stands where the med-kit booster button of the
// booster subsystem goes; it has the same parts and raises OnInited before its
// first frame, so the panel wires it the same way.
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Button;
class Text;

class FailureMedKitButton final : public Component {
 public:
  Ref<kf::Button> Button;
  Ref<kf::Button> GetBoosterForAdsBtn;
  Ref<kf::Button> GetBoosterForSoftBtn;
  Ref<Text> _getBoosterForSoftText;
  Ref<Text> CounterText;
  Ref<GameObject> CounterPanel;  // shown exactly when a med kit is owned
  int BoosterPrice = 50;

  Event<FailureMedKitButton&> OnInited;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  void SetBoosterForSoftText(const std::string& text);
  void SetCount(int count);
  bool inited() const { return inited_; }

 private:
  bool inited_ = false;
};

}  // namespace kf
