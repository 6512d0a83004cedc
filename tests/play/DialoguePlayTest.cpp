// The dialogues on the real level scene, headless: the opening stage and the
// boss stage each show their authored exchange, line by line in the speakers'
// bubbles, in the language the game runs in, and hand the hero its control
// when the last line has been read; nothing of a dialogue shows through the
// level menu while it waits for Play. Every bubble stands whole inside the
// screen's safe area, and the skip button clear of the HUD, on phones of both
// shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "narrative/DialogueUI.h"
#include "narrative/HintFit.h"
#include "narrative/IDialogues.h"
#include "narrative/ReplicaUI.h"
#include "platform/render/Camera.h"
#include "platform/scene/Objects.h"
#include "platform/services/LocaleService.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/GameplayUI.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

struct DialogueCase {
  const char* name;
  const char* language;  // as the locale service names it
  int stage;  // from 0: 0 the opening, 7 the boss stage
  glm::ivec2 screen{1280, 720};
};

UiRect ScreenRect(const RectTransform& rt) {
  glm::vec2 c[4];
  rt.GetScreenCorners(c);
  glm::vec2 lo = c[0], hi = c[0];
  for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return UiRect::FromMinMax(lo, hi);
}
bool Inside(const UiRect& r, const UiRect& area) {
  return r.min.x >= area.min.x - 0.5f && r.min.y >= area.min.y - 0.5f && r.max().x <= area.max().x + 0.5f &&
         r.max().y <= area.max().y + 0.5f;
}
bool Meet(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class DialoguePlayTest : public test::GameTest, public ::testing::WithParamInterface<DialogueCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Screen::SetSize(GetParam().screen.x, GetParam().screen.y);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    Prefs::SetInt("gdpr_accepted", 1);
  }
  void TearDown() override {
    GameTest::TearDown();
    Screen::SetSize(1280, 720);
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  // The text of the bubble shown now, or "" while none is.
  std::string ShownLine() {
    ReplicaUI* r = ShownBubble();
    return r ? r->dialogueText->text : "";
  }
  ReplicaUI* ShownBubble() {
    for (ReplicaUI* r : FindObjectsOfType<ReplicaUI>())
      if (r->gameObject().activeInHierarchy() && r->dialogueText && r->IsTextShowed()) return r;
    return nullptr;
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
  // The floor about to be played stands behind the menu, and its dialogue may start there:
  // nothing of it (bubbles, letterbox, skip button) shows through the menu.
  const std::vector<DialogueUI*> screens = FindObjectsOfType<DialogueUI>();
  ASSERT_EQ(screens.size(), 1u);
  const Canvas* dialogueCanvas = screens[0]->gameObject().GetComponent<Canvas>();
  ASSERT_TRUE(dialogueCanvas);
  for (int i = 0; i < 120; ++i) {
    Step();
    if (screens[0]->shown()) {
      ASSERT_FALSE(dialogueCanvas->enabled()) << "the dialogue shows through the menu";
    }
  }
  MenuUI::Instance->Play();
  ASSERT_TRUE(StepUntil([&] { return Level()->CurrentDialogue(); }, 600)) << "the dialogue starts";
  ASSERT_TRUE(StepUntil([&] { return !ShownLine().empty(); }, 600));
  Step();
  EXPECT_TRUE(dialogueCanvas->enabled()) << "once playing, the dialogue is drawn";
  auto* hero = GameHandler::Singleton->Player()->GetComponent<Player>();
  EXPECT_TRUE(hero->StateController().PlayerControll()) << "the hero waits while they talk";

  // The skip button stays clear of the HUD (the coin counter shows through the letterbox).
  const UiRect safe = SafeScreenArea(glm::vec2(c.screen));
  const RectTransform* skip =
      screens[0]->_skipDialogueBtn ? RectTransform::Of(screens[0]->_skipDialogueBtn->gameObject()) : nullptr;
  ASSERT_TRUE(skip && skip->gameObject().activeInHierarchy()) << "the dialogue shows its skip button";
  EXPECT_TRUE(Inside(ScreenRect(*skip), safe)) << "the skip button leaves the screen";
  ASSERT_TRUE(GameplayUI::Instance);
  GameplayUI::Instance->SetVisible(true);
  for (const char* path : {"Coins", "Health", "Level/Title", "Level/LevelStage", "Level/Config"}) {
    Transform* t = GameplayUI::Instance->transform().Find(path);
    ASSERT_TRUE(t) << path;
    EXPECT_FALSE(Meet(ScreenRect(*skip), ScreenRect(*RectTransform::Of(t->gameObject())))) << "the skip button covers " << path;
  }

  std::vector<std::string> shown;
  for (int i = 0; i < 6000 && !Level()->CurrentDialogue()->IsShowed(); ++i) {
    Step();
    const std::string line = ShownLine();
    if (!line.empty() && (shown.empty() || shown.back() != line)) {
      shown.push_back(line);
      // The whole bubble, its tail's tip (the rect's pivot) included, on screen.
      const RectTransform& rt = *RectTransform::Of(ShownBubble()->gameObject());
      UiRect r = ScreenRect(rt);
      const glm::vec2 tip = rt.screenPivot();
      r = UiRect::FromMinMax(glm::min(r.min, tip), glm::max(r.max(), tip));
      EXPECT_TRUE(Inside(r, safe)) << "\"" << line << "\" is cut: " << r.min.x << ".." << r.max().x << ", " << r.min.y
                                   << ".." << r.max().y;
      EXPECT_FALSE(Meet(r, ScreenRect(*skip))) << "\"" << line << "\" lies under the skip button";
      // The tail points at a speaker in view; one out of view (the hero in its elevator while
      // the camera shows the boss) gets an arrow toward its side instead, never a tail
      // pointing at whoever stands by the screen's edge.
      ReplicaUI& bubble = *ShownBubble();
      ASSERT_TRUE(bubble.tail && bubble.toLeft && bubble.toRight);
      EXPECT_EQ(bubble.tail->activeSelf(), bubble.SpeakerSide() == 0) << line;
      EXPECT_EQ(bubble.toLeft->activeSelf(), bubble.SpeakerSide() < 0) << line;
      EXPECT_EQ(bubble.toRight->activeSelf(), bubble.SpeakerSide() > 0) << line;
      if (bubble.Replica().Author == "Player" && Camera::main()) {
        const float x = Camera::main()->WorldToViewportPoint(hero->transform().position()).x;
        const int side = x < 0.0f ? -1 : x > 1.0f ? 1 : 0;
        // (a hero just at the edge may have crossed it since its line was placed)
        if (side != 0 || (x > 0.1f && x < 0.9f)) {
          EXPECT_EQ(bubble.SpeakerSide(), side) << line << ": the hero stands at " << x << " of the view's width";
        }
      }
    }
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
                                           DialogueCase{"BossRussian", "Russian", 7},
                                           DialogueCase{"OpeningWidePhone", "Russian", 0, {2400, 1080}},
                                           DialogueCase{"BossWidePhone", "English", 7, {2400, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kf
