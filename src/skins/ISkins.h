#pragma once
// The skins as the level flow asks after them: where a new skin is offered,
// which skins the hero wears (for reports), and the new-skin screen's flags
// that a finished stage sets.
namespace kf {

class ISkins {
 public:
  // True when a skin is offered at this stage of this level (the stage strip shows it).
  virtual bool SkinOfferedAt(int level, int stage) const = 0;
  virtual int CurrentHeroSkinId() const = 0;
  virtual int CurrentWeaponSkinId() const = 0;
  // A stage was finished: the progress bar animates next time (ProgressAnimationShown
  // false, NeedProgressAnimation true).
  virtual void SetNewSkinProgressFlags() = 0;
  // A completion screen opens: the offered skin may show again (SkinForOpenShown false).
  virtual void ResetSkinForOpenShown() = 0;

 protected:
  ~ISkins() = default;
};

}  // namespace kf
