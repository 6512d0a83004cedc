/*
 * Keeps the enabled settings components in a list and reads the values in effect from its last
 * entry, or from one static fallback when the list is empty. Once the last component is disabled
 * or destroyed, the one enabled before it takes effect again. A write lands in whichever object is
 * in effect at that moment, so it does not carry over when another takes its place.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {
KF_REGISTER_COMPONENT(RenderSettings);

namespace {
RenderSettingsData& Defaults() {
  static RenderSettingsData d;
  return d;
}
std::vector<RenderSettings*>& List() {
  static std::vector<RenderSettings*> l;
  return l;
}
void Remove(RenderSettings* r) { List().erase(std::remove(List().begin(), List().end(), r), List().end()); }
}  // namespace

void RenderSettingsData::Describe(FieldVisitor& f) {
  f("fog", fog);
  f("fogMode", fogMode);
  f("fogColor", fogColor);
  f("fogStartDistance", fogStartDistance);
  f("fogEndDistance", fogEndDistance);
  f("fogDensity", fogDensity);
  f("skybox", skybox);
  f("ambientSkyColor", ambientSkyColor);
  f("ambientGroundColor", ambientGroundColor);
  f("ambientIntensity", ambientIntensity);
  f("shadows", shadows);
  f("shadowStrength", shadowStrength);
  f("shadowDistance", shadowDistance);
  f("shadowResolution", shadowResolution);
}

void RenderSettings::OnEnable() {
  // Removing first keeps each component listed once and moves a re-enabled one to the end, where
  // it wins.
  Remove(this);
  List().push_back(this);
}
void RenderSettings::OnDisable() { Remove(this); }
RenderSettings::~RenderSettings() { Remove(this); }

const RenderSettingsData& RenderSettings::Current() { return List().empty() ? Defaults() : List().back()->settings; }
RenderSettingsData& RenderSettings::Mutable() { return List().empty() ? Defaults() : List().back()->settings; }
// Resets the fallback only; a listed component keeps its values and stays in effect.
void RenderSettings::ResetDefaults() { Defaults() = RenderSettingsData(); }

}  // namespace kf
