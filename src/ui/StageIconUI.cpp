/*
 * Turns one set of stage parameters into the tint, sprites and visibility of two images. SetParams
 * redoes all of it on a call, and either image may be missing.
 */
#include "ui/StageIconUI.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Image.h"

namespace kf {

KF_REGISTER_COMPONENT(StageIconUI);

void StageIconUI::Describe(FieldVisitor& f) {
  f("bonusSprite", bonusSprite);
  f("bossSprite", bossSprite);
  f("skinSprite", skinSprite);
  f("progressLongSprite", progressLongSprite);
  f("progressShortSprite", progressShortSprite);
  f("progressImage", progressImage);
  f("additionalIcon", additionalIcon);
  f("completedColor", completedColor);
  f("currentColor", currentColor);
  f("incompletedColor", incompletedColor);
}

void StageIconUI::SetParams(const StageIconParams& p) {
  params_ = p;
  Image* progress = progressImage.get();
  Image* icon = additionalIcon.get();
  // Current is tested first, so a stage flagged both current and completed gets currentColor.
  const glm::vec4 color = p.Current ? currentColor : p.Completed ? completedColor : incompletedColor;
  if (progress) progress->color = color;
  if (icon) icon->color = color;
  if (p.Completed || !(p.Boss || p.Bonus || p.Skin)) {
    if (icon) icon->gameObject().SetActive(false);
    if (progress) progress->sprite = progressLongSprite;
    return;
  }
  if (progress) progress->sprite = progressShortSprite;
  if (!icon) return;
  icon->gameObject().SetActive(true);
  // Separate tests in rising priority, each overwriting the one before: with Boss and Skin both
  // set, the icon ends as skinSprite.
  if (p.Bonus) icon->sprite = bonusSprite;
  if (p.Boss) icon->sprite = bossSprite;
  if (p.Skin) icon->sprite = skinSprite;
}

}  // namespace kf
