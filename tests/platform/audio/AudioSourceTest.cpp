/*
 * Checks how an AudioSource drives its voices on the null backend: one voice for its clip, made
 * when it is needed, and a separate one for each one-shot. Tests change the source, advance time
 * with Step at sixty frames a second, then look up the voice by id to see what arrived. Later
 * tests cover missing clips, reading a clip field by name, and sources authored in templates,
 * where a clone must get a voice of its own.
 */
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"

namespace kf::test {
namespace {

class AudioSourceTest : public AudioTest {
 protected:
  AudioSource* MakeSource(float clipSeconds = 1.0f) {
    auto* s = Create("Speaker")->AddComponent<AudioSource>();
    // A source plays on waking unless told otherwise, as PlayOnAwakeDisableAndDestroy shows.
    // Turning that off leaves it to each test to decide when sound starts.
    s->SetPlayOnAwake(false);
    s->SetClip(Tone("beep", clipSeconds));
    return s;
  }
};

// One row of the settings test: the values given to the source, then the gain and pitch its voice
// should end up with. Loop and mute are expected to arrive unchanged.
struct Settings {
  float volume, pitch;
  bool loop, mute;
  float wantGain, wantPitch;  // after the source's clamping
};

TEST_F(AudioSourceTest, SettingsReachTheBackendBeforeAndWhilePlaying) {
  const Settings cases[] = {
      {0.5f, 1.0f, false, false, 0.5f, 1.0f},
      {1.0f, 0.35f, true, false, 1.0f, 0.35f},   // slow-motion pitch
      {0.25f, 1.5f, false, true, 0.25f, 1.5f},   // mute keeps the volume
      {1.7f, 5.0f, false, false, 1.0f, 3.0f},    // clamped to the source's ranges
      {-0.3f, -1.0f, true, true, 0.0f, 0.0f},
  };
  for (const Settings& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
    // The two orders take different paths. Settings made before Play must be kept and applied to
    // the voice it starts, while those made afterwards must reach a voice that is already playing.
    for (bool setBeforePlay : {true, false}) {
      AudioSource* s = MakeSource();
      auto apply = [&] {
        s->SetVolume(c.volume);
        s->SetPitch(c.pitch);
        s->SetLoop(c.loop);
        s->SetMute(c.mute);
      };
      if (setBeforePlay) apply();
      s->Play();
      if (!setBeforePlay) apply();
      ASSERT_NE(s->voice(), 0u);
      const auto& v = V(s->voice());
      EXPECT_FLOAT_EQ(v.gain, c.wantGain);
      EXPECT_FLOAT_EQ(v.pitch, c.wantPitch);
      EXPECT_EQ(v.loop, c.loop);
      EXPECT_EQ(v.muted, c.mute);
      EXPECT_EQ(v.state, VoiceState::Playing);
      EXPECT_EQ(v.clip.get(), s->clip());
    }
  }
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowTheSourceAndFreeThemselves) {
  AudioSource* s = MakeSource();
  s->SetVolume(0.8f);
  auto shot = Tone("shot", 0.25f);
  s->PlayOneShot(shot, 0.5f);
  Step(3);
  s->PlayOneShot(shot, 1.0f);
  auto voices = s->oneShotVoices();
  ASSERT_EQ(voices.size(), 2u);
  // A one-shot's gain is the source volume times its own scale: 0.8 * 0.5 = 0.4 here and 0.8 * 1.0
  // for the second. The scale has to be remembered, because a later volume of 0.5 must bring the
  // first to 0.25.
  EXPECT_FLOAT_EQ(V(voices[0]).gain, 0.4f);
  EXPECT_FLOAT_EQ(V(voices[1]).gain, 0.8f);
  EXPECT_EQ(null->PlayCount("shot"), 2);
  // One-shots alone count as playing, although the source's own clip was not started.
  EXPECT_TRUE(s->isPlaying());

  // Slow motion and the sound switch reach sounds already playing.
  s->SetPitch(0.5f);
  s->SetMute(true);
  s->SetVolume(0.5f);
  for (VoiceId v : voices) {
    EXPECT_FLOAT_EQ(V(v).pitch, 0.5f);
    EXPECT_TRUE(V(v).muted);
  }
  EXPECT_FLOAT_EQ(V(voices[0]).gain, 0.25f);

  // At half pitch a quarter-second clip lasts half a second of real time.
  Step(20);
  EXPECT_TRUE(s->isPlaying());
  Step(20);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->oneShotVoices().empty());
  EXPECT_EQ(null->voiceCount(), 0u);  // the clip voice was never made: Play was not called
}

TEST_F(AudioSourceTest, PauseResumeStopAndPlayPositionFollowRealTimeAndPitch) {
  AudioSource* s = MakeSource(2.0f);
  s->SetPitch(0.5f);
  s->Play();
  Time::SetTimeScale(0);  // the game's slow motion does not slow the sound itself
  Step(60);
  // One second of real time at half pitch moves the clip by half a second, even with the time
  // scale at zero.
  EXPECT_NEAR(s->time(), 0.5f, 1e-3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Step(60);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // Only 0.1 s of the clip is left, which takes 0.2 s or 12 frames at half pitch, so the 60 frames
  // below run well past its end.
  s->SetTime(1.9f);
  Step(60);
  EXPECT_FALSE(s->isPlaying()) << "a clip that is not looping ends";
  s->SetLoop(true);
  s->Play();
  // 300 frames move the clip 2.5 s at half pitch, beyond its 2 s, so it is still playing only
  // because it wrapped.
  Step(300);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Stop rewinds to the start, whereas Pause above kept the position.
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndDestroy) {
  GameObject* go = Create("Music");
  // Deactivated before the source is added, so that clip and loop are in place by the time it
  // wakes and plays.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(Tone("loop", 1.0f));
  s->SetLoop(true);
  EXPECT_EQ(s->voice(), 0u) << "an inactive source makes no voice";
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake plays when the source wakes";
  // The id is kept because the source cannot be asked for it once it has been destroyed.
  const VoiceId v = s->voice();
  s->PlayOneShot(Tone("blip", 1.0f));
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "deactivating stops the clip and its one-shots";
  {
    LogCapture log;
    // Playing on an inactive object is refused with a log message and leaves the source silent.
    s->Play();
    EXPECT_TRUE(log.Contains("disabled"));
    EXPECT_FALSE(s->isPlaying());
  }
  go->SetActive(true);
  scene().Destroy(go);
  Step();
  EXPECT_EQ(null->Find(v), nullptr) << "the voice goes with its source";
}

TEST_F(AudioSourceTest, MissingClipsAreLoggedByNameAndSkipped) {
  AudioSource* s = MakeSource();
  {
    LogCapture log;
    s->PlayOneShot("no_such_sound");
    EXPECT_TRUE(log.Contains("no_such_sound", LogLevel::Warning)) << log.Errors();
  }
  {
    LogCapture log;
    s->PlayOneShot(std::shared_ptr<AudioClip>(), 1.0f);
    s->SetClip(nullptr);
    s->Play();
    EXPECT_TRUE(log.Contains("no clip to play"));
  }
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(null->PlayCount(""), 0);
  // The source still works once it has a clip.
  s->SetClip(Tone("back", 0.5f));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, AuthoredFieldsNameTheirMissingSound) {
  // Putting the clip in the database under its name lets the field reader resolve "coin" without a
  // sound file.
  AssetDatabase::Put(AudioClip::kAssetKind, "coin", Tone("coin", 0.1f));
  const FieldType& t = FieldTypeOf<AssetRef<AudioClip>>();
  AssetRef<AudioClip> ref;
  ReadContext ok;
  ASSERT_TRUE(t.read(&ref, Json("coin"), ok, "clip"));
  EXPECT_EQ(ref->assetName(), "coin");
  ReadContext bad;
  LogCapture log;
  // A failed read both returns false and adds one error to the context, naming the sound so that
  // an author can find it.
  EXPECT_FALSE(t.read(&ref, Json("no_such_chime"), bad, "clip"));
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_NE(bad.errors[0].find("no_such_chime"), std::string::npos) << bad.errors[0];
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

class AudioTemplateTest : public AudioTest {};

TEST_F(AudioTemplateTest, AnAuthoredSourcePlaysWhatItsFieldsSayAndClonesGetTheirOwnVoice) {
  AssetDatabase::Put(AudioClip::kAssetKind, "coin", Tone("coin", 0.5f));
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "Pickup", "components": [
      {"type": "AudioSource", "clip": "coin", "volume": 0.4, "pitch": 0.8, "loop": true, "playOnAwake": true}]}]})",
                              "pickup.json", error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(null->voiceCount(), 0u) << "the inert prototype makes no voice";
  GameObject* a = Instantiate(*t);
  auto* s = a->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(V(s->voice()).gain, 0.4f);
  EXPECT_FLOAT_EQ(V(s->voice()).pitch, 0.8f);
  EXPECT_TRUE(V(s->voice()).loop);
  EXPECT_EQ(V(s->voice()).clip->assetName(), "coin");

  // The copy is made from a live object that is already playing, not from the template. Sharing
  // the voice id would let the volume change below alter the first source too.
  GameObject* b = Instantiate(*a);
  auto* s2 = b->GetComponent<AudioSource>();
  ASSERT_TRUE(s2->isPlaying());
  EXPECT_NE(s2->voice(), s->voice());
  s2->SetVolume(0.1f);
  EXPECT_FLOAT_EQ(V(s->voice()).gain, 0.4f);
}

TEST_F(AudioTemplateTest, ATemplateNamingAMissingSoundReportsItsName) {
  std::string error;
  LogCapture log;
  auto t = Template::FromText(R"({"objects": [{"name": "Pickup", "components": [
      {"type": "AudioSource", "clip": "no_such_jingle"}]}]})",
                              "pickup.json", error);
  // The template is refused as a whole, with the object, the field and the sound named.
  EXPECT_EQ(t, nullptr);
  EXPECT_NE(error.find("no_such_jingle"), std::string::npos) << error;
  EXPECT_NE(error.find("clip"), std::string::npos) << error;
  // The missing sound is also logged as an error, so it shows up even if a caller ignores the
  // returned text.
  EXPECT_TRUE(log.Contains("no_such_jingle", LogLevel::Error));
}

}  // namespace
}  // namespace kf::test
