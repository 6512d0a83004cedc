#pragma once
// Where the privacy policy lives (assets/config/PrivacySettings.json): the page
// the consent window and the settings panel open in the browser.
#include <memory>
#include <string>

#include "platform/assets/Asset.h"

namespace kf {

class PrivacySettings final : public ConfigAsset {
 public:
  std::string PrivacyPolicyUrl;

  void Describe(FieldVisitor& f) override;
  // The authored asset "PrivacySettings", or null (logged by the asset database).
  static std::shared_ptr<PrivacySettings> Default();
};

}  // namespace kf
