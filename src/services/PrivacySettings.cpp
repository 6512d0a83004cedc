/*
 * Registers the policy address as a config asset; Default looks it up by its fixed asset name.
 */
#include "services/PrivacySettings.h"

namespace kf {

KF_REGISTER_CONFIG(PrivacySettings);

void PrivacySettings::Describe(FieldVisitor& f) { f("PrivacyPolicyUrl", PrivacyPolicyUrl); }

std::shared_ptr<PrivacySettings> PrivacySettings::Default() {
  return AssetDatabase::Load<PrivacySettings>("PrivacySettings");
}

}  // namespace kf
