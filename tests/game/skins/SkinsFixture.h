#pragma once
// A skin catalogue made in code for the skins' tests: skins named as the test
// wants (their models are the shipped Kestrel body and Katana blade, so the
// hero can wear them), put in the asset database, and the repository made from
// them the way a level scene makes it. A new run of the application is a new
// repository over fresh skin objects with their authored values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "QuietServices.h"
#include "platform/assets/Instantiate.h"
#include "platform/scene/Objects.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "skins/SkinRepository.h"

namespace kf::test {

struct Row {
  int level;
  int stage;
  std::string skin;
};

class SkinsTest : public GameTest {
 protected:
  // Authors a skin (weapons are named with a leading "W"); `available` is its authored unlock;
  // `model` names the shipped skin whose model and effect it borrows ("Ronin", "Axe").
  Skin* Author(const std::string& name, bool available = false, const std::string& model = "") {
    std::shared_ptr<Skin> s;
    if (name[0] == 'W') {
      auto w = std::make_shared<WeaponSkin>();
      const std::string m = model.empty() ? "Katana" : model;
      w->SkinPrefab = AssetRef<Template>(AssetDatabase::Load<Template>("Weapon_" + m));
      w->VFXPrefab = AssetRef<Template>(AssetDatabase::Load<Template>("WeaponVfx_" + m));
      s = w;
    } else {
      auto h = std::make_shared<CharacterSkin>();
      h->SkinPrefab = AssetRef<Template>(AssetDatabase::Load<Template>("HeroSkin_" + (model.empty() ? "Ronin" : model)));
      s = h;
    }
    s->Name = name;
    s->Id = ++nextId_;
    s->Available = available;
    s->SetAssetName("TestSkin_" + name + "_" + std::to_string(run_));
    skins_.push_back(s);
    return s.get();
  }
  Skin* Find(const std::string& name) const {
    for (auto& s : skins_)
      if (s->Name == name) return s.get();
    return nullptr;
  }
  // The repository over every skin authored so far (hero skins and weapons in the order authored).
  SkinRepository* MakeRepository(const std::vector<std::string>& defaults, const std::vector<Row>& rows,
                                 int stage1 = 3, int stage2 = 6) {
    auto c = std::make_shared<SkinCatalogue>();
    for (auto& s : skins_) {
      if (dynamic_cast<CharacterSkin*>(s.get()))
        c->characterSkins.emplace_back(std::static_pointer_cast<CharacterSkin>(s));
      else if (dynamic_cast<WeaponSkin*>(s.get()))
        c->weaponSkins.emplace_back(std::static_pointer_cast<WeaponSkin>(s));
    }
    for (auto& d : defaults) c->defaultSkins.emplace_back(SharedOf(d));
    for (auto& r : rows) c->SkinsOpenInfo.push_back(SkinOpenInfo{r.level, r.stage, AssetRef<Skin>(SharedOf(r.skin))});
    c->SkinStage1 = stage1;
    c->SkinStage2 = stage2;
    const std::string name = "TestCatalogue" + std::to_string(run_);
    AssetDatabase::Put("config", name, c);
    Put("TestSkins" + std::to_string(run_), R"({"objects":[{"name":"Skins","components":[{"type":"SkinRepository",
      "_catalogue":")" + name + R"("}]}]})");
    GameObject* go = Instantiate(*AssetDatabase::Load<Template>("TestSkins" + std::to_string(run_)));
    repository = go ? go->GetComponent<SkinRepository>() : nullptr;
    return repository;
  }
  // The application quits and starts again: the repository goes, the skins come back as authored.
  void NextRun() {
    if (repository) repository->OnApplicationQuit();
    if (repository) Destroy(&repository->gameObject());
    Step();
    repository = nullptr;
    skins_.clear();
    nextId_ = 0;
    ++run_;
  }

  SkinRepository* repository = nullptr;

 private:
  std::shared_ptr<Skin> SharedOf(const std::string& name) const {
    for (auto& s : skins_)
      if (s->Name == name) return s;
    ADD_FAILURE() << "no skin " << name;
    return nullptr;
  }
  std::vector<std::shared_ptr<Skin>> skins_;
  int nextId_ = 0;
  int run_ = 0;
};

// The advertisement panel as the tests script it: a rewarded advertisement is
// watched to the end, dismissed, or not available at all.
struct ScriptedAds final : IAdPanel {
  enum class Outcome { Reward, Dismiss, Unavailable } outcome = Outcome::Reward;
  std::vector<std::string> placements;
  int hides = 0;
  void ShowRewarded(const std::string& placement, std::function<void()> reward, std::function<void()> dismiss) override {
    placements.push_back(placement);
    if (outcome == Outcome::Reward && reward) reward();
    if (outcome == Outcome::Dismiss && dismiss) dismiss();
  }
  void ShowInterstitial(const std::string&) override {}
  void HidePanel() override { ++hides; }
};

struct SkinReports final : QuietAnalytics {
  std::vector<SkinRewardReport> rewards;
  void ReportSkinReward(const SkinRewardReport& r) override { rewards.push_back(r); }
};

}  // namespace kf::test
