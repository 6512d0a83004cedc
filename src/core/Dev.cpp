/*
 * Adds a developer panel drawn with ImGui that gives the hero boosters, damages the hero or skips
 * the rest of the level, and shows the current difficulty. Awake connects it only when the dev
 * option is on and records that in attached_, which the button handlers and OnDestroy check before
 * they act.
 */
#include "core/Dev.h"

#include <imgui.h>

#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/GameHandler.h"
#include "economy/IInventory.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/DevPanels.h"
#include "player/IHero.h"

namespace kf {

KF_REGISTER_COMPONENT(Dev);

void Dev::Describe(FieldVisitor& f) {
  f("_hammerData", _hammerData);
  f("_medKitData", _medKitData);
  f("_shieldData", _shieldData);
}

void Dev::Awake() {
  // A developer tool: players never see it.
  const auto* options = Services().FindService<EngineOptions>();
  if (!options || !options->dev) {
    gameObject().SetActive(false);
    return;
  }
  hero_ = Services().Ref<IHero>();
  if (DifficultyRepository::Instance) DifficultyRepository::Instance->OnCurrentDifficultyChanged.Add(this, &Dev::OnDifficultyChanged);
  // The panel callback holds a Ref rather than a raw pointer and checks it on each draw, so a draw
  // after this component is gone does nothing.
  panelToken_ = DevPanels::Add("Level tools", [self = Ref<Dev>(this)] {
    if (Dev* d = self.get()) d->DrawPanel();
  });
  attached_ = true;
}

void Dev::Start() {
  // The text starts from the current index, since the subscription made in Awake covers later
  // changes; without a repository it starts at 0.
  const int index = DifficultyRepository::Instance ? DifficultyRepository::Instance->CurrentDifficultyConfig() : 0;
  SetDifficultyText(std::to_string(index));
}

void Dev::OnDestroy() {
  // A panel hidden in Awake never subscribed or got a token, so there is nothing to undo.
  if (!attached_) return;
  if (DifficultyRepository::Instance) DifficultyRepository::Instance->OnCurrentDifficultyChanged.RemoveReceiver(this);
  DevPanels::Remove(panelToken_);
  attached_ = false;
}

void Dev::DrawPanel() {
  if (ImGui::Button("Add hammer")) OnClick_AddHammer();
  ImGui::SameLine();
  if (ImGui::Button("Add med kit")) OnClick_AddMedKit();
  ImGui::SameLine();
  if (ImGui::Button("Add shield")) OnClick_AddShield();
  if (ImGui::Button("Take 25 damage")) OnClick_TakeDamage();
  ImGui::SameLine();
  if (ImGui::Button("Next level")) OnClick_NextLevel();
  ImGui::Text("difficulty %s", _diffText.c_str());
}

void Dev::AddBooster(BoosterName kind, std::shared_ptr<const BoosterData> data) {
  if (!attached_) return;
  IHero* hero = hero_.get();
  IInventory* inv = hero ? hero->Inventory() : nullptr;
  if (!inv) {
    Log::Info("Dev: no hero inventory to add a ", BoosterNameText(kind), " to");
    return;
  }
  inv->AddNew(kind, std::move(data));
}

void Dev::OnClick_AddHammer() { AddBooster(BoosterName::Hammer, _hammerData.shared()); }
void Dev::OnClick_AddMedKit() { AddBooster(BoosterName::MedKit, _medKitData.shared()); }
void Dev::OnClick_AddShield() { AddBooster(BoosterName::Shield, _shieldData.shared()); }

void Dev::OnClick_TakeDamage() {
  if (!attached_) return;
  if (IHero* hero = hero_.get()) hero->TakeDamage(TakeDamageAmount);
}

void Dev::OnClick_NextLevel() {
  if (!attached_) return;
  GameHandler* gh = GameHandler::Singleton;
  BaseLevel* level = gh ? gh->Level() : nullptr;
  if (!level) return;
  // Stages are indexed 0 to 7, so 8 stands past the last one when StageFinish runs.
  level->SetCurrStageNumber(BaseLevel::StageCountOnLevel);
  level->StageFinish(true);
}

}  // namespace kf
