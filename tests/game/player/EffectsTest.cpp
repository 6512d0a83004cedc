// The hero's heal effect on the real hero template: the hearts rise and the
// healed amount rides the first heart while they play, a second heal restarts
// the number with its own amount, and the number hides with the hearts.
#include "HeroFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "player/HealEffect.h"

namespace kf {
namespace {

class EffectsTest : public test::HeroTest {
 protected:
  HealEffect* Heal() { return hero->gameObject().GetComponentInChildren<HealEffect>(true); }
};

TEST_F(EffectsTest, TheHealedAmountRidesTheFirstHeartUntilTheHeartsAreGone) {
  HealEffect* heal = Heal();
  ASSERT_TRUE(heal) << "the hero carries its heal effect";
  ASSERT_TRUE(heal->_ps && heal->_healValueText);
  Transform* number = heal->TextRoot();
  ASSERT_TRUE(number);
  EXPECT_FALSE(number->gameObject().activeSelf()) << "hidden until a heal";

  heal->PlayHealEffect(25);
  Step(3);
  EXPECT_TRUE(heal->showing());
  EXPECT_EQ(heal->_healValueText->text, "+25");
  EXPECT_TRUE(number->gameObject().activeInHierarchy()) << "shown while the hearts play";
  ASSERT_FALSE(heal->_ps->particles().empty());
  const Particle& first = heal->_ps->particles().front();
  EXPECT_NEAR(glm::length(number->localPosition() - (first.position + heal->_healValueTextOffsetFromHeart)), 0.0f, 0.05f)
      << "on the first heart";

  // A second heal while the first shows: its own amount, from the start.
  heal->PlayHealEffect(40);
  Step(3);
  EXPECT_EQ(heal->_healValueText->text, "+40");
  EXPECT_TRUE(number->gameObject().activeInHierarchy());

  ASSERT_TRUE(StepUntil([&] { return !heal->showing(); }, 600)) << "the hearts end";
  EXPECT_FALSE(number->gameObject().activeSelf()) << "and the number hides with them";
}

}  // namespace
}  // namespace kf
