/*
 * Keeps ownership and selection as skin names in Prefs and turns them into catalogue skins when
 * asked. Ownership is one comma-separated text: the queries split it, and adding or removing
 * writes the whole text back. A change is saved before its event is raised, so a listener that
 * reads the service back sees the new state. Without a catalogue, owned names can still be read
 * and stored, but the selection getters return null.
 */
#include "skins/PlayerSkinService.h"

#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "skins/ISkinCatalog.h"
#include "skins/Skin.h"

namespace kf {

namespace {
// Drops blank parts but does not trim names: "A, ,B" gives A and B, while " A" keeps its space and
// does not match "A".
std::vector<std::string> SplitOwned(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c != ',') {
      part += c;
      continue;
    }
    if (part.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(part);
    part.clear();
  }
  if (part.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(part);
  return out;
}
}  // namespace

// Builds the same format as the stored list, such as "A,B,"; without a catalogue it is empty.
std::string PlayerSkinService::DefaultSkinsText() const {
  std::string text;
  if (ISkinCatalog* c = catalogue_.get())
    for (auto& s : c->DefaultSkins())
      if (s) text += s->Name + ",";
  return text;
}

// The order of the default skins decides. An empty reference in the list is passed over, since
// dynamic_cast of null gives null.
CharacterSkin* PlayerSkinService::DefaultCharacterSkin() const {
  ISkinCatalog* c = catalogue_.get();
  if (!c) return nullptr;
  for (auto& s : c->DefaultSkins())
    if (auto* hero = dynamic_cast<CharacterSkin*>(s.get())) return hero;
  // A catalogue authored without a default hero skin still dresses the hero.
  return c->CharacterSkins().empty() ? nullptr : c->CharacterSkins().front().get();
}

// Works like DefaultCharacterSkin, falling back to the first weapon skin of the catalogue.
WeaponSkin* PlayerSkinService::DefaultWeaponSkin() const {
  ISkinCatalog* c = catalogue_.get();
  if (!c) return nullptr;
  for (auto& s : c->DefaultSkins())
    if (auto* weapon = dynamic_cast<WeaponSkin*>(s.get())) return weapon;
  return c->WeaponSkins().empty() ? nullptr : c->WeaponSkins().front().get();
}

void PlayerSkinService::ReportUnknown(const char* key, const std::string& name) const {
  // The getters run often, so each pair of key and name is logged once in this object's life; the
  // same name under the other key is logged separately.
  if (!reported_.insert(std::string(key) + "=" + name).second) return;
  Log::Error("skins: the stored \"", key, "\" names \"", name,
             "\", which the catalogue has no skin of that kind for; the default is worn (the stored value is kept)");
}

// No stored key means nothing was chosen yet and gives the default without a log entry.
CharacterSkin* PlayerSkinService::CurrentCharacterSkin() const {
  if (!Prefs::HasKey(CurrentCharacterSkinKey)) return DefaultCharacterSkin();
  const std::string name = Prefs::GetString(CurrentCharacterSkinKey, "");
  ISkinCatalog* c = catalogue_.get();
  if (c)
    for (auto& s : c->CharacterSkins())
      if (s && s->Name == name) return s.get();
  // Without a catalogue no name can be judged unknown, so nothing is reported.
  if (c) ReportUnknown(CurrentCharacterSkinKey, name);
  return DefaultCharacterSkin();
}

WeaponSkin* PlayerSkinService::CurrentWeaponSkin() const {
  if (!Prefs::HasKey(CurrentWeaponSkinKey)) return DefaultWeaponSkin();
  const std::string name = Prefs::GetString(CurrentWeaponSkinKey, "");
  ISkinCatalog* c = catalogue_.get();
  if (c)
    for (auto& s : c->WeaponSkins())
      if (s && s->Name == name) return s.get();
  if (c) ReportUnknown(CurrentWeaponSkinKey, name);
  return DefaultWeaponSkin();
}

void PlayerSkinService::SetCurrentCharacterSkin(CharacterSkin* skin) {
  if (!skin) {
    Log::Warning("skins: no hero skin given to select; the selection stays");
    return;
  }
  // Compares with the skin in effect, not the stored text: choosing the default while nothing is
  // stored writes nothing, and the selection goes on following the catalogue's default.
  if (skin == CurrentCharacterSkin()) return;
  Prefs::SetString(CurrentCharacterSkinKey, skin->Name);
  Prefs::Save();
  onCharacterChanged_(skin);
}

void PlayerSkinService::SetCurrentWeaponSkin(WeaponSkin* skin) {
  if (!skin) {
    Log::Warning("skins: no weapon skin given to select; the selection stays");
    return;
  }
  if (skin == CurrentWeaponSkin()) return;
  Prefs::SetString(CurrentWeaponSkinKey, skin->Name);
  Prefs::Save();
  onWeaponChanged_(skin);
}

// A stored empty list is an answer of its own: once the last skin is removed, the defaults do not
// come back here.
std::string PlayerSkinService::GetSkinsInProfileString() const {
  return Prefs::HasKey(SkinsKey) ? Prefs::GetString(SkinsKey, "") : DefaultSkinsText();
}

// Includes the default skins while nothing is stored. Only empty parts are dropped: "A,, ,B,"
// gives three entries, one of them a blank, where SplitOwned gives two.
std::vector<std::string> PlayerSkinService::GetBoughtSkins() const {
  std::vector<std::string> out;
  std::string part;
  for (char c : GetSkinsInProfileString()) {
    if (c != ',') {
      part += c;
      continue;
    }
    if (!part.empty()) out.push_back(part);
    part.clear();
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

int PlayerSkinService::GetSkinsInProfileAmount() const { return static_cast<int>(GetBoughtSkins().size()); }

bool PlayerSkinService::IsSkinInProfile(const std::string& skin) const {
  if (skin.empty()) return false;
  for (const std::string& owned : SplitOwned(GetSkinsInProfileString()))
    if (owned == skin) return true;
  return false;
}

bool PlayerSkinService::IsSkinInProfile(const Skin& skin) const { return IsSkinInProfile(skin.Name); }

// While nothing is stored, the text read below is the default list, so the first addition writes
// the defaults down together with the new name.
void PlayerSkinService::AddSkinInProfile(const std::string& skin) {
  if (skin.empty() || IsSkinInProfile(skin)) return;
  if (skin.find(',') != std::string::npos) {
    // The stored list is split at commas: such a name would own two others.
    Log::Error("skins: a skin name may not contain \",\" (\"", skin, "\"); it is not added");
    return;
  }
  // Every name is followed by ",": a list stored without the last one (edited
  // by hand) must not glue its last name to the new one.
  std::string text = GetSkinsInProfileString();
  // "A,B" plus C becomes "A,B,C,".
  if (!text.empty() && text.back() != ',') text += ',';
  Prefs::SetString(SkinsKey, text + skin + ",");
  Prefs::Save();
  Skin* added = nullptr;
  // Looked up after saving: a name the catalogue lacks is owned all the same, only without an
  // announcement.
  if (ISkinCatalog* c = catalogue_.get()) added = c->FindSkin(skin);
  if (!added) {
    Log::Warning("skins: \"", skin, "\" is owned now, but the catalogue has no skin of that name to announce");
    return;
  }
  onSkinAdded_(added);
}

void PlayerSkinService::AddSkinInProfile(const Skin& skin) { AddSkinInProfile(skin.Name); }

// Rebuilds the list without the name, every duplicate of it included: "A,B,A," without A becomes
// "B,". No event is raised, and a selection of that skin stays. A removed default returns at the
// next AddDefaultSkins.
void PlayerSkinService::RemoveSkin(const std::string& skin) {
  if (!IsSkinInProfile(skin)) return;
  std::string text;
  for (const std::string& owned : GetBoughtSkins())
    if (owned != skin) text += owned + ",";
  Prefs::SetString(SkinsKey, text);
  Prefs::Save();
}

void PlayerSkinService::AddDefaultSkins() {
  ISkinCatalog* c = catalogue_.get();
  if (!c) return;
  // Each missing default is saved and announced by itself. While nothing is stored the defaults
  // already read as owned, so nothing is written.
  for (auto& s : c->DefaultSkins())
    if (s && !IsSkinInProfile(*s)) AddSkinInProfile(*s);
}

}  // namespace kf
