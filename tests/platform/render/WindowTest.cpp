// SDL events become Input events: bottom-left positions, the first finger is touch 0, quit asks the engine to quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace kf::test {
namespace {

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST(Window, MouseAndTouchArriveWithTheOriginBottomLeft) {
  RenderEngine re(true, 200, 100);
  ASSERT_TRUE(re.ok);
  ASSERT_TRUE(re.window->hasGl());
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(Screen::height(), 100);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 10;
  Push(e);
  re.engine->StepFrames(2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 90));

  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 10;
  Push(e);
  // A finger with a large SDL id is still the first touch.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 987654;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.25f;
  Push(f);
  re.engine->StepFrames(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 75));
}

TEST(Window, QuitEventAsksTheEngineToQuit) {
  RenderEngine re(true, 64, 64);
  ASSERT_TRUE(re.ok);
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  re.engine->Step();
  re.engine->Step();
  EXPECT_TRUE(re.engine->quitRequested());
}

TEST(Window, HeadlessWithoutScreenshotMakesNoContext) {
  RenderEngine re(false, 320, 200);
  ASSERT_TRUE(re.ok);
  EXPECT_FALSE(re.window->hasGl());
  EXPECT_FALSE(re.render->gpu());
  EXPECT_EQ(Screen::width(), 320);
}

}  // namespace
}  // namespace kf::test
