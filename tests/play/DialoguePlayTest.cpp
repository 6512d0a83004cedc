// The dialogues on the real level scene, headless: the opening stage and the
// boss stage each show their authored exchange, line by line in the speakers'
// bubbles, in the language the game runs in, and hand the hero its control
// when the last line has been read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "narrative/IDialogues.h"
#include "narrative/ReplicaUI.h"
#include "platform/scene/Objects.h"
#include "platform/services/LocaleService.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

struct DialogueCase {
  const char* name;
  const char* language;  // as the locale service names it
  int stage;  // from 0: 0 the opening, 7 the boss stage
};

class DialoguePlayTest : public test::GameTest, public ::testing::WithParamInterface<DialogueCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    Prefs::SetInt("gdpr_accepted", 1);
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  // The text of the bubble shown now, or "" while none is.
  std::string ShownLine() {
    for (ReplicaUI* r : FindObjectsOfType<ReplicaUI>())
      if (r->gameObject().activeInHierarchy() && r->dialogueText && r->IsTextShowed()) return r->dialogueText->text;
    return "";
  }
};

TEST_P(DialoguePlayTest, TheStagesDialogueIsShownLineByLineInTheGamesLanguage) {
  const DialogueCase& c = GetParam();
  LocaleService* locale = services().FindService<LocaleService>();
  ASSERT_TRUE(locale);
  ASSERT_TRUE(locale->SetLanguage(c.language));
  IDialogues* dialogues = services().FindService<IDialogues>();
  ASSERT_TRUE(dialogues);
  const StageDialogueData* entry = BaseLevel::FindStageDialogue(dialogues->Data(), 1, c.stage);
  ASSERT_TRUE(entry) << "level 1 has this stage's dialogue";
  ASSERT_GE(entry->Replicas.size(), 2u);

  FileSystem::SaveFile(GameFile{1, c.stage});
  ASSERT_TRUE(engine->scenes().LoadSceneNow("LVL$City$1"));
  ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
  Step();
  MenuUI::Instance->Play();
  ASSERT_TRUE(StepUntil([&] { return Level()->CurrentDialogue(); }, 600)) << "the dialogue starts";
  auto* hero = GameHandler::Singleton->Player()->GetComponent<Player>();
  EXPECT_TRUE(hero->StateController().PlayerControll()) << "the hero waits while they talk";

  std::vector<std::string> shown;
  for (int i = 0; i < 6000 && !Level()->CurrentDialogue()->IsShowed(); ++i) {
    Step();
    const std::string line = ShownLine();
    if (!line.empty() && (shown.empty() || shown.back() != line)) shown.push_back(line);
  }
  ASSERT_TRUE(Level()->CurrentDialogue()->IsShowed()) << "the last line was shown";
  std::vector<std::string> want;
  for (const Replica& r : entry->Replicas) want.push_back(std::string(c.language) == "Russian" ? r.RuText : r.EnText);
  EXPECT_EQ(shown, want) << "every line, in order, in " << c.language;
  EXPECT_TRUE(StepUntil([&] { return !hero->StateController().PlayerControll(); }, 1200))
      << "after the dialogue the hero is the player's";
}

INSTANTIATE_TEST_SUITE_P(Stages, DialoguePlayTest,
                         ::testing::Values(DialogueCase{"OpeningEnglish", "English", 0},
                                           DialogueCase{"OpeningRussian", "Russian", 0},
                                           DialogueCase{"BossEnglish", "English", 7},
                                           DialogueCase{"BossRussian", "Russian", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kf
