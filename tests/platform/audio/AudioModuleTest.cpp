/*
 * Covers the backend the audio module picks, what its shutdown does to a source, listener-wide
 * volume and pause, music fades, and the OpenAL backend by itself. Tests of the module set the
 * engine options before adding it, because the choice of backend depends on them. The pause and
 * fade tests use the null backend that AudioTest prepares, where each step moves sound on by a
 * sixtieth of a second, so positions and fades can be checked by counting frames.
 */
#include "platform/audio/AudioModule.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicSource.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace kf::test {
namespace {

// Built on EngineTest because AudioTest adds a headless module during set-up, while these tests
// must set options or the listener volume before the module starts.
class AudioModuleTest : public EngineTest {};

TEST_F(AudioModuleTest, WithoutASoundDeviceTheGameRunsOnSilently) {
  EngineOptions o;
  o.extra["audioDevice"] = "Kestrel test: no such device";
  engine->SetOptions(o);
  LogCapture log;
  ASSERT_TRUE(engine->AddModule(std::make_unique<AudioModule>())) << "sound never stops start-up";
  auto* m = engine->GetModule<AudioModule>();
  EXPECT_FALSE(m->audible());
  EXPECT_STREQ(m->backend()->Name(), "null");
  EXPECT_TRUE(log.Contains("without sound", LogLevel::Warning));

  auto* s = Create("Speaker")->AddComponent<MusicSource>();
  s->SetClip(Tone("music", 0.5f));
  s->Play();
  s->PlayOneShot(Tone("hit", 0.1f), 0.5f);
  // 120 frames are about two seconds, so the half-second clip must wrap several times to be still
  // playing.
  Step(120);
  EXPECT_TRUE(s->isPlaying()) << "the looping music keeps time on the null backend";
  EXPECT_EQ(log.Errors(), "");
}

TEST_F(AudioModuleTest, TheEngineStartsItFromTheModuleRegistry) {
  EngineOptions o;
  o.headless = true;
  ASSERT_TRUE(engine->InitModules(o));
  auto* m = engine->GetModule<AudioModule>();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->Name(), "audio");
  EXPECT_EQ(AudioBackend::Installed(), m->backend());
}

TEST_F(AudioModuleTest, HeadlessUsesTheNullBackendAndShutdownFallsBack) {
  EngineOptions o;
  o.headless = true;
  engine->SetOptions(o);
  ASSERT_TRUE(engine->AddModule(std::make_unique<AudioModule>()));
  AudioBackend* b = engine->GetModule<AudioModule>()->backend();
  EXPECT_STREQ(b->Name(), "null");
  EXPECT_EQ(&AudioBackend::Current(), b);
  auto* s = Create("Speaker")->AddComponent<AudioSource>();
  s->SetClip(Tone("loop", 1.0f));
  s->SetLoop(true);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // The source still holds a voice id from this backend. It has to drop the id, since the same
  // number could mean another voice on the fallback, and the later Play needs a new one.
  engine->GetModule<AudioModule>()->Shutdown();
  EXPECT_EQ(AudioBackend::Installed(), nullptr);
  // Voices of the gone backend are forgotten, not reused on the fallback.
  EXPECT_EQ(s->voice(), 0u);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioModuleTest, ListenerVolumeReachesTheBackendNowAndLater) {
  // Set before the module exists, so the value must be kept and handed to the backend at start-up.
  AudioListener::SetVolume(0.3f);
  EngineOptions o;
  o.headless = true;
  engine->SetOptions(o);
  ASSERT_TRUE(engine->AddModule(std::make_unique<AudioModule>()));
  auto* null = dynamic_cast<NullAudioBackend*>(engine->GetModule<AudioModule>()->backend());
  ASSERT_NE(null, nullptr);
  EXPECT_FLOAT_EQ(null->listenerGain(), 0.3f);
  AudioListener::SetVolume(2.0f);
  EXPECT_FLOAT_EQ(null->listenerGain(), 1.0f);
  // The volume is set through a static function, not on this test's engine, so full volume is put
  // back for later tests.
  AudioListener::SetVolume(1.0f);
}

class ListenerPauseTest : public AudioTest {
 protected:
  // Runs even when an assertion ends the test early, so the pause does not carry over into the
  // next test.
  void TearDown() override {
    AudioListener::SetPause(false);
    AudioTest::TearDown();
  }
};

TEST_F(ListenerPauseTest, PausingHoldsEverySoundWhereItStandsAndResumes) {
  auto* s = Create("Speaker")->AddComponent<AudioSource>();
  s->SetClip(Tone("long", 3.0f));
  s->Play();
  Step(30);
  AudioListener::SetPause(true);
  EXPECT_TRUE(null->devicePaused());
  Step(60);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3) << "no time passes for sound while paused";
  EXPECT_TRUE(s->isPlaying()) << "sources keep their state";
  AudioListener::SetPause(false);
  Step(30);
  EXPECT_NEAR(s->time(), 1.0f, 1e-3);
}

class MusicFadeTest : public AudioTest {};

TEST_F(MusicFadeTest, FadesRunInRealTimeAndANewFadeStartsWhereTheLastStood) {
  auto* m = Create("Music")->AddComponent<MusicSource>();
  EXPECT_TRUE(m->loop());
  m->SetClip(Tone("menu", 1.0f));
  m->SetVolume(0.0f);
  m->Play();
  Time::SetTimeScale(0.0f);  // a paused or slowed game still fades its music
  m->FadeTo(0.8f, 1.0f);
  Step(30);
  // Half of the one-second fade has passed, so the volume is halfway from 0 to 0.8. The tolerance
  // covers one frame's change, 0.8 / 60 or about 0.013.
  EXPECT_NEAR(m->volume(), 0.4f, 0.02f);
  EXPECT_NEAR(V(m->voice()).gain, m->volume(), 1e-6);
  EXPECT_TRUE(m->fading());

  m->FadeTo(0.0f, 0.5f);  // from about 0.4 down
  const float from = m->volume();
  Step(15);
  EXPECT_NEAR(m->volume(), from / 2, 0.02f);
  // With the 15 frames before, this makes 45, well past the 30 the fade lasts; without a stop at
  // the target the volume would run below zero.
  Step(30);
  EXPECT_FALSE(m->fading());
  EXPECT_FLOAT_EQ(m->volume(), 0.0f) << "a fade ends exactly on its target";

  m->SetMute(true);
  m->FadeTo(0.6f, 0.0f);
  EXPECT_FLOAT_EQ(m->volume(), 0.6f) << "a zero-length fade sets the volume at once";
  EXPECT_TRUE(V(m->voice()).muted) << "muting is independent of the fade";
  EXPECT_TRUE(m->isPlaying());
}

// Only runs where OpenAL opens a device (CTest sets ALSOFT_DRIVERS=null, which always does).
TEST(OpenALAudioBackendTest, PlaysAClipOnARealDevice) {
  std::string error;
  auto al = OpenALAudioBackend::Open("", error);
  if (!al) GTEST_SKIP() << error;
  auto clip = Tone("tone", 1.0f);
  const VoiceId v = al->CreateVoice();
  ASSERT_NE(v, 0u);
  al->SetClip(v, clip);
  al->SetGain(v, 0.5f);
  al->SetPitch(v, 0.0f);  // clamped to the lowest pitch OpenAL accepts
  // Looping keeps the clip from ending by itself, so the states checked below change only through
  // the calls made here.
  al->SetLoop(v, true);
  al->Play(v);
  EXPECT_EQ(al->State(v), VoiceState::Playing);
  al->Pause(v);
  EXPECT_EQ(al->State(v), VoiceState::Paused);
  al->Resume(v);
  al->SetDevicePaused(true);
  EXPECT_EQ(al->State(v), VoiceState::Playing) << "holding the device leaves the sources as they are";
  al->SetDevicePaused(false);
  al->Stop(v);
  EXPECT_EQ(al->State(v), VoiceState::Stopped);
  al->DestroyVoice(v);
  EXPECT_EQ(al->State(v), VoiceState::Invalid);
  EXPECT_EQ(al->CreateVoice(), v + 1) << "ids are never reused";
}

}  // namespace
}  // namespace kf::test
