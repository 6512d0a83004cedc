// The sounds the build synthesises are found by name through the asset
// database, as the game loads them, and are fit to play: mono 22050 Hz, short
// effects, 20-30 s music loops, loud but never clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioClip.h"
#include "support/TestEngine.h"

namespace kf::test {
namespace {

struct Expect {
  const char* name;
  float minSeconds, maxSeconds;
};

TEST(GeneratedSoundsTest, EverySoundOfTheGameLoadsByNameAndIsFitToPlay) {
  const Expect sounds[] = {
      {"jump", 0.1f, 0.6f},        {"attack_1", 0.1f, 0.4f},   {"attack_2", 0.1f, 0.4f},
      {"attack_3", 0.1f, 0.4f},    {"hit", 0.1f, 0.5f},        {"enemy_charge", 0.3f, 1.0f},
      {"shot", 0.1f, 0.4f},        {"laser", 0.1f, 0.7f},      {"star_throw", 0.1f, 0.5f},
      {"glass", 0.3f, 1.0f},       {"wall_break", 0.4f, 1.2f}, {"chest", 0.3f, 1.0f},
      {"coin", 0.2f, 0.6f},        {"key", 0.2f, 0.7f},        {"booster", 0.3f, 1.0f},
      {"win", 0.8f, 2.5f},         {"lose", 0.8f, 2.5f},       {"button_click", 0.02f, 0.15f},
      {"elevator", 1.0f, 3.0f},    {"music_menu", 20.0f, 30.0f}, {"music_play", 20.0f, 30.0f},
  };
  AssetDatabase::Reset();
  for (const Expect& e : sounds) {
    SCOPED_TRACE(e.name);
    auto clip = AssetDatabase::Load<AudioClip>(e.name);
    ASSERT_NE(clip, nullptr) << "looked in " << AudioClip::SoundsFolder();
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    int peak = 0;
    for (std::int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 * 0.6) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
    // No click: an effect starts from silence; a loop's end runs on into its start.
    const bool loop = std::string(e.name).rfind("music_", 0) == 0;
    const int before = loop ? clip->data().back() : 0;
    EXPECT_LT(std::abs(clip->data().front() - before), 2000);
  }
}

}  // namespace
}  // namespace kf::test
