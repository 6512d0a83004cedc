#pragma once
// A level scene built in code around the real hero and the real elevator
// templates: a game handler, a level controller over eight copies of a small
// stage (a floor, a wall, the start elevator on the left and the end elevator
// on the right), the time control and the build's flow services.
#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/EndElevator.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "core/TimeControll.h"
#include "platform/assets/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Files.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"
#include "player/PlayerStateController.h"
#include "ui/MainThreadDispatcher.h"

namespace kf::test {

// Start elevator at x = -10, end elevator at x = 10, a wall to cling to at x = 12.
inline const char* kLoopStage = R"({"objects":[{"name":"Location 1",
  "components":[{"type":"Stage","widthStage":6,"hegihtStage":[0,9],"startElevator":"Elevators/Start",
    "endElevator":"Elevators/End","BossPlace":"BossPlace","NarrativeBossPlace":"BossPlace",
    "stageEvents":["Elevators/Start","Elevators/End","Elevators/End/Arrow"]},{"type":"EnemyControll"}],
  "children":[
    {"name":"Floor","layer":"Map","position":[0,-0.5,0],"scale":[40,1,6],"components":[{"type":"BoxCollider"}]},
    {"name":"Wall","layer":"Map","position":[12.5,4,0],"scale":[1,9,6],"components":[{"type":"BoxCollider"}]},
    {"name":"BossPlace","position":[5,0,0]},
    {"name":"Elevators","children":[
      {"name":"Start","template":"StartElevator","position":[-10,0,0],
       "set":{"StartElevator":{"moveToPos":[-7.5,0.95,0]}}},
      {"name":"End","template":"EndElevator","position":[10,0,0],
       "set":{"EndElevator":{"zoneZ":[7.4,12.0],"posZoneY":0.95},
              "Arrow:StageArrowToElevator":{"localPositionElevator":[10,0.95,0]}}}]}]}]})";

class LoopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadingScreen::IsShown = true;
    engine->scenes().SetBuildList({{"Start", "x"}, {"LVL$City$1", "x"}, {"LVL$City$2", "x"}});
    Put("Location 1", kLoopStage);
    // A one-hit stand-in named as the city boss, whose icon the level map has.
    Put("LoopBoss", R"({"objects":[{"name":"BossCity","components":[{"type":"Enemy","Health":1}]}]})");
  }
  // The level scene; `extra` adds objects (the menu, the failure panel).
  void BuildLevel(const std::string& extra = "") {
    std::string stages;
    for (int i = 0; i < 8; ++i) stages += std::string(i ? "," : "") + "\"Location 1\"";
    const std::string json = R"({"objects":[
      {"name":"Services","template":"GameServices"},
      {"name":"Time","components":[{"type":"TimeControll"}]},
      {"name":"GameHandler","components":[{"type":"GameHandler","levelControll":"Level","Player":"Player",
        "_gameConfig":"GameConfig"}]},
      {"name":"Level","components":[{"type":"LevelControll","player":"Player","bossPrefab":"LoopBoss","stages":[)" +
                             stages + R"(]}]},
      {"name":"Player","template":"Hero","position":[0,0.95,0]})" + extra + "]}";
    std::string error;
    ASSERT_TRUE(BuildScene(*engine, "LVL$City$1", json, error)) << error;
    handler = GameHandler::Singleton;
    ASSERT_TRUE(handler);
    level = handler->Level();
    ASSERT_TRUE(level);
    hero = handler->Player()->GetComponent<Player>();
    ASSERT_TRUE(hero);
  }
  // Loads stage `index` directly, as a saved game would.
  void LoadStage(int index) {
    level->SetCurrStageNumber(index);
    level->LoadStage(index);
    stage = level->CurrentStage();
    ASSERT_TRUE(stage);
    start = stage->gameObject().transform().Find("Elevators/Start")->gameObject().GetComponent<StartElevator>();
    end = stage->gameObject().transform().Find("Elevators/End")->gameObject().GetComponent<EndElevator>();
    ASSERT_TRUE(start && end);
  }
  Vec3 HeroPos() const { return hero->transform().position(); }

  GameHandler* handler = nullptr;
  BaseLevel* level = nullptr;
  Player* hero = nullptr;
  Stage* stage = nullptr;
  StartElevator* start = nullptr;
  EndElevator* end = nullptr;
};

}  // namespace kf::test
