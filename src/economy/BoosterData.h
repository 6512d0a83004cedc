#pragma once
// The booster data records: configuration assets in the resources folder
// "Boosters" (assets/resources/Boosters/*.json) that pickups, booster buttons,
// store items and developer tools refer to by name. A booster refers to one and
// does not own it; a booster read back from the stored inventory owns a copy.
//
// What must stay true: each class fixes its BoosterName and ChildType on
// construction (ChildType is the stored form's discriminator); only Duration
// and Health are stored, the hammer's presentation never is.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "economy/BoosterName.h"
#include "platform/assets/Asset.h"

namespace kf {

class Template;

class BoosterData : public ResourceAsset {
 public:
  kf::BoosterName BoosterName;
  std::string ChildType;
  // A copy of the record (a restored booster keeps its own values).
  virtual std::shared_ptr<BoosterData> Clone() const = 0;

 protected:
  BoosterData(kf::BoosterName name, std::string childType) : BoosterName(name), ChildType(std::move(childType)) {}
};

class ContinuousBoosterData : public BoosterData {
 public:
  float Duration = 0;  // seconds of ticked (scaled) time the effect lasts
  void Describe(FieldVisitor& f) override;

 protected:
  using BoosterData::BoosterData;
};

class HammerData final : public ContinuousBoosterData {
 public:
  // The hammer model (its template is instantiated) and how it appears: the
  // effect where it shows up, its first rotation (Euler degrees) and the
  // seconds it takes to fly into the hero's hand (unscaled).
  AssetRef<Template> WeaponSkin;
  AssetRef<Template> AppearanceVfx;
  glm::vec3 Rotation{0.0f};
  float AnimTime = 0.5f;

  HammerData() : ContinuousBoosterData(kf::BoosterName::Hammer, "HammerData") {}
  void Describe(FieldVisitor& f) override;
  std::shared_ptr<BoosterData> Clone() const override { return std::make_shared<HammerData>(*this); }
  // Takes the presentation (model, effect, rotation, flight time) from another record.
  void CopyPresentationFrom(const HammerData& other);
};

class MedKitData final : public BoosterData {
 public:
  int Health = 0;  // health points restored

  MedKitData() : BoosterData(kf::BoosterName::MedKit, "MedKitData") {}
  void Describe(FieldVisitor& f) override;
  std::shared_ptr<BoosterData> Clone() const override { return std::make_shared<MedKitData>(*this); }
};

class ShieldData final : public ContinuousBoosterData {
 public:
  ShieldData() : ContinuousBoosterData(kf::BoosterName::Shield, "ShieldData") {}
  std::shared_ptr<BoosterData> Clone() const override { return std::make_shared<ShieldData>(*this); }
};

}  // namespace kf
