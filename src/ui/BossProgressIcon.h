#pragma once
// One boss on the level map: its portrait (alive or struck off), the ring
// that tells beaten, current or coming, the killed mark and, under the
// current boss, the level's stage progress.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Image;
class Text;

class BossProgressIcon final : public Component {
 public:
  Ref<Image> BossImage;
  Ref<Image> DeadBossImage;
  Ref<Image> CirclePrevBossImage;
  Ref<Image> CircleCurrBossImage;
  Ref<Image> CircleNextBossImage;
  Ref<Image> KilledImage;
  Ref<GameObject> StageProgressPanel;
  Ref<Text> StageProgressText;

  enum class Look { Beaten, Current, Coming };
  void Describe(FieldVisitor& f) override;
  // Shows one of the three looks; `stage` is the progress under the current boss.
  void Show(Look look, int stage);
  Look look() const { return look_; }

 private:
  Look look_ = Look::Coming;
};

}  // namespace kf
