#pragma once
// The med kit's heal: hearts rise from the hero and the healed amount ("+25")
// rides on the first heart, growing and shrinking with it, until the hearts
// are gone.
//
// What must stay true: a second heal while the first is showing restarts the
// number with the new value; the number is hidden whenever no hearts play.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class ParticleSystem;
class Text;

class HealEffect final : public Component {
 public:
  static constexpr float TextScale = 0.1f;

  Ref<ParticleSystem> _ps;     // the hearts; the text's canvas is a child of it
  Ref<Text> _healValueText;    // in a world-space canvas
  Vec3 _healValueTextOffsetFromHeart{0.0f, 0.0f, -0.05f};

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  void PlayHealEffect(int health);
  // The object that carries the number (its world-space canvas).
  Transform* TextRoot() const;
  bool showing() const { return _healTextCor.running(); }

  // "+{0}" with the amount.
  static std::string HealText(int health);

 private:
  Routine HealTextProcess(std::string text);
  void HideText();
  RoutineHandle _healTextCor;
};

}  // namespace kf
