// The hero's sound: a launch plays the jump sound, aiming lowers the gameplay
// sounds' pitch and the release restores it.
#include "HeroFixture.h"
#include "audio/AudioManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/audio/NullAudioBackend.h"

namespace kf::test {
namespace {

TEST_F(HeroTest, ALaunchPlaysTheJumpAndAimingSlowsTheGameplaySounds) {
  services().Override<IVibration>(&vibration);
  Instantiate(*AssetDatabase::Load<Template>("GameServices"));
  Step(10);
  AudioManager* m = AudioManager::Instance;
  ASSERT_TRUE(m);
  auto* null = dynamic_cast<NullAudioBackend*>(&AudioBackend::Current());
  ASSERT_TRUE(null);
  null->ClearCalls();
  AudioSource* gameplay = m->_gameplayAudioSource->AudioSource();
  float heldPitch = 0;
  test::DragAndRelease(*engine, glm::vec2(640, 360), glm::vec2(0, 0), 6, [&] { heldPitch = gameplay->pitch(); });
  EXPECT_FLOAT_EQ(heldPitch, m->SlowPitch) << "aiming is slow motion";
  EXPECT_FLOAT_EQ(gameplay->pitch(), 1.0f) << "the release restores the pitch";
  EXPECT_EQ(null->PlayCount("jump"), 1);
  const float startY = HeroPos().y;
  Step(10);
  EXPECT_GT(HeroPos().y, startY + 0.2f) << "the hero did launch";
}

}  // namespace
}  // namespace kf::test
