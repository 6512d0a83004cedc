// Boosters and pickups in the real first level, headless, with taps on the
// real buttons: a hammer picked up, used from its button, breaks a wall; a
// shield picked up turns a soldier's shot away; a med kit revives from the failure panel;
// coins picked up reach the stored balance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LevelSceneTest.h"
#include "InputScenarios.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/StaticGameObserver.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "economy/BoosterBtnUI.h"
#include "economy/BoostersUI.h"
#include "economy/IBooster.h"
#include "economy/IBoosterButton.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "economy/Pickups.h"
#include "enemies/BreakableWall.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/Shell.h"
#include "enemies/ShellController.h"
#include "enemies/Weapon.h"
#include "platform/assets/JsonFile.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "player/TakeDamag.h"
#include "ui/MenuUI.h"
#include "ui/SkipLevelUI.h"

namespace kf {

namespace {

class BoostersPlayTest : public test::LevelSceneTest {
 protected:
  // The saved game stands at stage 1 of level 1; the start scene forwards there, Play starts it.
  void PlayStageOne() {
    ASSERT_NO_FATAL_FAILURE(PlayFromMenu(1));
    ASSERT_NO_FATAL_FAILURE(WaitForTheRide());
    hero = Hero();
    ASSERT_TRUE(hero && hero->Inventory());
  }
  // A shipped pickup dropped where the hero stands (as a chest would drop it), and the frames to take it.
  Pickup* Drop(const std::string& name) {
    auto t = AssetDatabase::Load<Template>(name);
    EXPECT_TRUE(t) << name;
    if (!t) return nullptr;
    GameObject* go = Instantiate(*t, hero->transform().position(), Quat(1, 0, 0, 0),
                                 &Level()->CurrentStage()->gameObject().transform());
    Step(3);
    return go->GetComponent<Pickup>();
  }
  // A finger on a button: down and up on its centre.
  void Tap(Button* b) {
    ASSERT_TRUE(b && b->gameObject().activeInHierarchy()) << (b ? b->gameObject().name : "no button");
    const glm::vec2 at = RectTransform::Of(b->gameObject())->screenCenter();
    test::PointerDown(at);
    Step();
    test::PointerUp(at);
    Step();
  }
  Player* hero = nullptr;
};

TEST_F(BoostersPlayTest, AHammerPickedUpAndUsedFromItsButtonBreaksAWall) {
  // The first fight stage gets a breakable wall (as stagegen builds one: the intact block, debris
  // that waits inactive) four units right of where the hero is let go, its centre at the hero's
  // height (the attack test needs a clear line to it).
  const std::string path = AssetDatabase::PathOf("template", "Location 2");
  std::string error;
  auto json = ReadJsonFile(path, error);
  ASSERT_TRUE(json) << error;
  auto& root = (*json)["objects"][0];
  nlohmann::ordered_json start;
  for (auto& e : root["children"])
    if (e["name"] == "Elevators")
      for (auto& c : e["children"])
        if (c["name"] == "Start") start = c;
  ASSERT_FALSE(start.is_null());
  const auto moveTo = start["set"]["StartElevator"]["moveToPos"];
  const auto piece = [](const char* name, float y) {
    return nlohmann::ordered_json{{"name", name}, {"active", false}, {"position", {0, y, 0}}, {"scale", {0.6, 3, 4}},
                                  {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                  {{"type", "BoxCollider"}, {"enabled", false}}}}};
  };
  root["children"].push_back(
      {{"name", "TestWall"}, {"layer", "Breakable"},
       {"position", {moveTo[0].get<float>() + 4.0f, moveTo[1].get<float>(), 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {0.6, 7, 4}}},
                       {{"type", "BreakableWall"}, {"_collider", "TestWall"},
                        {"_rigidbodies", {"TestWall/Debris/Top", "TestWall/Debris/Bottom"}},
                        {"_colliders", {"TestWall/Debris/Top", "TestWall/Debris/Bottom"}},
                        {"_disableObjectsOnBreak", {"TestWall/Intact"}},
                        {"_disableCollidersOnBreak", {"TestWall"}}}}},
       {"children", {{{"name", "Intact"}, {"scale", {0.6, 7, 4}},
                      {"components", {{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"materials", {"WallBrick"}}}}}},
                     {{"name", "Debris"}, {"children", {piece("Top", 1.75f), piece("Bottom", -1.75f)}}}}}});
  Put("Location 2", json->dump());
  PlayStageOne();
  // The test's own wall (the floor's tutorial wall stands elsewhere).
  Transform* testWall = Level()->CurrentStage()->gameObject().transform().Find("TestWall");
  ASSERT_TRUE(testWall);
  auto* wall = testWall->gameObject().GetComponent<BreakableWall>();
  ASSERT_TRUE(wall);
  ASSERT_FALSE(wall->IsBroken());

  Pickup* pickup = Drop("HammerPickup");
  ASSERT_TRUE(pickup);
  EXPECT_EQ(hero->Inventory()->Count(BoosterName::Hammer), 1);
  BoosterBtnUI* button = BoostersUI::Instance->HammerBtn();
  ASSERT_TRUE(StepUntil([&] { return !pickup->flying(); }, 120));
  EXPECT_EQ(button->CounterText->text, "1");
  Tap(button->Button.get());
  EXPECT_TRUE(hero->CanBreakWalls);
  EXPECT_TRUE(button->BoosterIsActive()) << "the ring drains";

  test::DragAndRelease(*engine, glm::vec2(640, 360), glm::vec2(260, -20), 8);
  EXPECT_TRUE(StepUntil([&] { return wall->IsBroken(); }, 240)) << "the hero flew into the wall and broke it";
  EXPECT_TRUE(wall->Rigidbodies()[0]->gameObject().activeSelf()) << "its debris flies";
}

TEST_F(BoostersPlayTest, AShieldPickedUpAndUsedTurnsAShotAway) {
  PlayStageOne();
  Drop("ShieldPickup");
  ASSERT_EQ(hero->Inventory()->Count(BoosterName::Shield), 1);
  Step(60);
  Tap(BoostersUI::Instance->ShieldBtn()->Button.get());
  ASSERT_TRUE(hero->_shield->activeInHierarchy()) << "the bubble shows";
  const int health = hero->Health();
  hero->takeDamag->AddDamag(30);  // a shot reaches the hero through its damage relay
  Step();
  EXPECT_EQ(hero->Health(), health);
  EXPECT_FALSE(hero->IsDead);

  // A real shell from the stage's highest soldier (open air to its left), fired at the hero
  // four units away: the bubble turns it back before it reaches the body, and it does no harm.
  auto* enemies = services().FindService<EnemyControll>();
  ASSERT_TRUE(enemies);
  Enemy* shooter = nullptr;
  for (Enemy* e : enemies->GetArray()) {
    e->StopAttack();  // only the shot this test fires
    if (!shooter || e->transform().position().y > shooter->transform().position().y) shooter = e;
  }
  ASSERT_TRUE(shooter && shooter->GetWeapon());
  const Vec3 at = shooter->GetWeapon()->GetPosFire();
  hero->PlayerTeleport(Vec3(at.x - 4, at.y, 0));
  ASSERT_TRUE(hero->InvulnerableToBullets) << "the shield makes the hero bullet-proof";
  shooter->GetWeapon()->Fire(hero->transform());
  auto* shells = services().FindService<ShellController>();
  ASSERT_TRUE(shells && !shells->Shells().empty());
  Ref<Shell> shot(shells->Shells().back().get());
  auto away = [&] {
    return glm::dot(shot->velocity(), hero->transform().position() - shot->transform().position()) < 0;
  };
  ASSERT_TRUE(StepUntil([&] { return !shot || away(); }, 60));
  EXPECT_TRUE(shot) << "turned away, not spent on the hero";
  EXPECT_GT(glm::length(shot->transform().position() - hero->transform().position()), 1.0f)
      << "turned at the bubble, not at the body";
  Step(10);
  EXPECT_EQ(hero->Health(), health);
  EXPECT_FALSE(hero->IsDead);
}

TEST_F(BoostersPlayTest, AMedKitPickedUpRevivesTheHeroFromTheFailurePanel) {
  PlayStageOne();
  Drop("MedKitPickup");
  ASSERT_EQ(hero->Inventory()->Count(BoosterName::MedKit), 1);
  hero->StopInvulnerability();
  hero->TakeDamage(100000);
  ASSERT_TRUE(hero->IsDead);
  SkipLevelUI* panel = SkipLevelUI::Instance;
  ASSERT_TRUE(StepUntil([&] { return panel->shown(); }, 300));
  Step();
  IBoosterButton* kit = panel->MedKitButton();
  EXPECT_FALSE(kit->AdsButton()->gameObject().activeInHierarchy());
  EXPECT_FALSE(kit->SoftButton()->gameObject().activeInHierarchy());
  Tap(kit->MainButton());
  EXPECT_FALSE(hero->IsDead) << "back on its feet where it fell";
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(hero->Inventory()->Count(BoosterName::MedKit), 0);
  EXPECT_EQ(Level()->CurrStageNumber(), 1);
}

TEST_F(BoostersPlayTest, CoinsPickedUpReachTheStoredBalance) {
  PlayStageOne();
  const int before = Prefs::GetInt(PlayerProfile::SoftCoinsKey, 0);
  auto* coins = static_cast<CoinsPickup*>(Drop("CoinsPickupBig"));
  ASSERT_TRUE(coins);
  EXPECT_EQ(Prefs::GetInt(PlayerProfile::SoftCoinsKey, 0), before) << "still on the way";
  ASSERT_TRUE(StepUntil([&] { return !coins->flying(); }, 120));
  EXPECT_EQ(Prefs::GetInt(PlayerProfile::SoftCoinsKey, 0), before + 25);
  EXPECT_FALSE(prefs->dirty()) << "flushed at once";
}

}  // namespace
}  // namespace kf
