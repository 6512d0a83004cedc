/*
 * Gives the service's operations beyond the selection a body that reports its own name through
 * NotImplemented and then returns a neutral value, so a caller that strays here carries on and the
 * log tells which call it made. The selection accessors are inline in the class and log nothing.
 */
#include "skins/MockSkinService.h"

#include "platform/log/Log.h"

namespace kf {

namespace {
// Logs and returns rather than stopping the program, so each caller still has to supply its own
// return value.
void NotImplemented(const char* operation) {
  Log::Error("MockSkinService.", operation, ": not implemented (this service only holds a selection)");
}
}  // namespace

// Subscribing is enough to log the error; the reference returned is a real member, valid as long
// as this service.
Event<WeaponSkin*>& MockSkinService::OnCurrentWeaponSkinChanged() {
  NotImplemented("OnCurrentWeaponSkinChanged");
  return weaponChanged_;
}
Event<CharacterSkin*>& MockSkinService::OnCurrentCharacterSkinChanged() {
  NotImplemented("OnCurrentCharacterSkinChanged");
  return characterChanged_;
}
Event<Skin*>& MockSkinService::OnSkinAdded() {
  NotImplemented("OnSkinAdded");
  return skinAdded_;
}
int MockSkinService::GetSkinsInProfileAmount() const {
  NotImplemented("GetSkinsInProfileAmount");
  return 0;
}
bool MockSkinService::IsSkinInProfile(const std::string&) const {
  NotImplemented("IsSkinInProfile");
  return false;
}
bool MockSkinService::IsSkinInProfile(const Skin&) const {
  NotImplemented("IsSkinInProfile");
  return false;
}
// Nothing is remembered: IsSkinInProfile still answers false afterwards.
void MockSkinService::BuySkin(const std::string&) { NotImplemented("BuySkin"); }
void MockSkinService::RemoveSkin(const std::string&) { NotImplemented("RemoveSkin"); }
std::vector<std::string> MockSkinService::GetBoughtSkins() const {
  NotImplemented("GetBoughtSkins");
  return {};
}
void MockSkinService::AddSkinInProfile(const std::string&) { NotImplemented("AddSkinInProfile"); }
void MockSkinService::AddSkinInProfile(const Skin&) { NotImplemented("AddSkinInProfile"); }
std::string MockSkinService::GetSkinsInProfileString() const {
  NotImplemented("GetSkinsInProfileString");
  return "";
}
void MockSkinService::AddDefaultSkins() { NotImplemented("AddDefaultSkins"); }

}  // namespace kf
