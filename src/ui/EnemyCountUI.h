#pragma once
// A counter of enemies with their icon, for stage logic that wants one
// (nothing in the flow feeds it yet).
//
// What must stay true: the first EnemyCountUI of a scene keeps EnemyCount and a
// later one destroys its own object.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

namespace kf {

class Image;
class Text;

class EnemyCountUI final : public Component {
 public:
  static EnemyCountUI* EnemyCount;

  Ref<Text> text;
  SpriteRef soldierIcon;
  Ref<Image> enemyImage;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void SetCount(int count);
  void SetIcon(const SpriteRef& icon);
  void SetSoldierIcon() { SetIcon(soldierIcon); }
};

}  // namespace kf
