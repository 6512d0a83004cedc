#pragma once
// One stage of the HUD's strip: a progress segment coloured by how far the
// player is, with a small icon above it for a boss, a bonus or a skin stage.
//
// What must stay true: a completed stage always shows the long segment and no
// icon; otherwise the skin icon wins over the boss icon, which wins over the
// bonus icon.
#include <glm/glm.hpp>

#include "core/StageIconParams.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

namespace kf {

class Image;

class StageIconUI final : public Component {
 public:
  SpriteRef bonusSprite, bossSprite, skinSprite;
  SpriteRef progressLongSprite, progressShortSprite;
  Ref<Image> progressImage;
  Ref<Image> additionalIcon;
  glm::vec4 completedColor{1, 0.83f, 0.36f, 1};
  glm::vec4 currentColor{1, 1, 1, 1};
  glm::vec4 incompletedColor{0.3f, 0.33f, 0.5f, 1};

  void Describe(FieldVisitor& f) override;
  void SetParams(const StageIconParams& params);
  const StageIconParams& stageIconParams() const { return params_; }

 private:
  StageIconParams params_;
};

}  // namespace kf
