// The level scene's sound, as authored in the GameServices template: the
// switches reach every typed source (also ones created later), the music
// fades in game time, and the vibration switch gates the device.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "audio/AudioManager.h"
#include "audio/Vibration.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/services/LocalDevice.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

namespace kf::test {
namespace {

// Runs the authored sound objects against the null backend, whose recorded calls and voices the
// tests inspect.
class AudioManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    null = dynamic_cast<NullAudioBackend*>(&AudioBackend::Current());
    ASSERT_TRUE(null) << "without an audio module the sources play on the null backend";
    // Drops calls recorded so far, so play counts start from zero.
    null->ClearCalls();
  }
  // The step lets the new objects start before the caller looks at them. The result is the current
  // Instance, which need not be the one just created. The checks are EXPECT because ASSERT cannot
  // be used in a function that returns a value.
  AudioManager* Manager() {
    auto t = AssetDatabase::Load<Template>("GameServices");
    EXPECT_TRUE(t);
    if (t) Instantiate(*t);
    Step();
    return AudioManager::Instance;
  }
  // A source made later, as a stage's object would bring one.
  TypedAudioSource* Later(const char* kind) {
    // The kind is part of the asset name, so the templates do not replace one another. With
    // playOnAwake off the source makes no sound of its own.
    Put(std::string("Later") + kind, std::string(R"({"objects":[{"name":"Later","components":[
      {"type":"AudioSource","playOnAwake":false},{"type":"TypedAudioSource","_type":")") + kind + R"("}]}]})");
    GameObject* go = Instantiate(*AssetDatabase::Load<Template>(std::string("Later") + kind));
    return go ? go->GetComponent<TypedAudioSource>() : nullptr;
  }
  // A missing source counts as not muted, so an expected true also shows that the source exists.
  static bool Muted(const Ref<TypedAudioSource>& s) { return s && s->AudioSource() && s->AudioSource()->mute(); }
  static bool Muted(TypedAudioSource* s) { return s && s->AudioSource() && s->AudioSource()->mute(); }

  NullAudioBackend* null = nullptr;
};

TEST_F(AudioManagerTest, TheSoundSwitchSilencesEverySoundSourceAlsoOnesCreatedLater) {
  AudioManager* m = Manager();
  ASSERT_TRUE(m);
  EXPECT_EQ(services().FindService<IAudioCues>(), m) << "offered to the other subsystems";
  EXPECT_EQ(m->TypedAudioSources().at(SoundType::Music).size(), 1u);
  // Switched off before the later sources are made, so they have to pick up the state when they
  // appear.
  m->SetActiveSounds(false);
  EXPECT_EQ(Prefs::GetString("sounds_active"), "False");
  EXPECT_TRUE(Muted(m->_uiAudioSource));
  EXPECT_TRUE(Muted(m->_gameplayAudioSource));
  EXPECT_FALSE(Muted(m->_musicAudioSource)) << "music has its own switch";

  TypedAudioSource* gameplay = Later("GameplaySound");
  TypedAudioSource* ui = Later("UISound");
  TypedAudioSource* music = Later("Music");
  EXPECT_TRUE(Muted(gameplay)) << "a gameplay source created later starts muted";
  EXPECT_TRUE(Muted(ui));
  EXPECT_FALSE(Muted(music));

  // One-shots on a muted source are silent too.
  m->PlayJumpSound();
  EXPECT_EQ(null->PlayCount("jump"), 1);
  const auto shots = m->_gameplayAudioSource->AudioSource()->oneShotVoices();
  ASSERT_EQ(shots.size(), 1u);
  // Looks at the voice on the backend, because a one-shot has a voice of its own beside the
  // source's mute flag.
  EXPECT_TRUE(null->Find(shots[0])->muted);

  m->SetActiveSounds(true);
  EXPECT_FALSE(Muted(gameplay));
  // The same shot is heard again: the switch also reaches voices that are already playing.
  EXPECT_FALSE(null->Find(shots[0])->muted);
  Destroy(&gameplay->gameObject());
  // The object is gone only after a step; the template's own gameplay source is the one that
  // remains.
  Step();
  EXPECT_EQ(m->TypedAudioSources().at(SoundType::GameplaySound).size(), 1u) << "a destroyed source leaves the list";
}

TEST_F(AudioManagerTest, MutingMusicKeepsItsVolumeAndItResumesThere) {
  AudioManager* m = Manager();
  // 0.6 is neither silence nor full volume, so muting by way of the volume, or resuming at a
  // default, would show.
  m->SetMusicASVolume(0.6f);
  m->SetActiveMusic(false);
  EXPECT_TRUE(Muted(m->_musicAudioSource));
  EXPECT_FLOAT_EQ(m->_musicAudioSource->AudioSource()->volume(), 0.6f);
  EXPECT_TRUE(m->_musicAudioSource->AudioSource()->isPlaying()) << "playback goes on silently";
  m->SetActiveMusic(true);
  EXPECT_FALSE(Muted(m->_musicAudioSource));
  EXPECT_FLOAT_EQ(m->_musicAudioSource->AudioSource()->volume(), 0.6f);
  EXPECT_EQ(Prefs::GetString("music_active"), "True");
}

TEST_F(AudioManagerTest, StoredSwitchesReadInAnyCaseAndAnythingElseIsAnError) {
  // A null text stands for a missing key, which reads as on without an error. An empty or unknown
  // text also reads as on, but is logged.
  struct Case {
    const char* stored;
    bool on;
    bool error;
  } cases[] = {{nullptr, true, false}, {"True", true, false}, {"false", false, false},
               {"FALSE", false, false}, {"yes", true, true}, {"", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    if (c.stored) Prefs::SetString("sounds_active", c.stored);
    else Prefs::DeleteKey("sounds_active");
    // Capturing starts before the manager exists, because the stored switch is read while the
    // scene starts.
    LogCapture log;
    AudioManager* m = Manager();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SoundsActive(), c.on);
    EXPECT_EQ(Muted(m->_gameplayAudioSource), !c.on) << "applied when the scene starts";
    EXPECT_EQ(log.Contains("sounds_active", LogLevel::Error), c.error);
    // Clears the scene, as otherwise the next case's manager would find this one and destroy
    // itself.
    engine->scenes().ResetActive();
    Step();
  }
}

TEST_F(AudioManagerTest, FadesRunInGameTimeAndANewOneStartsWhereTheLastGot) {
  AudioManager* m = Manager();
  AudioSource* music = m->_musicAudioSource->AudioSource();
  m->SetMusicASVolume(0.0f);
  m->SetMusicVolumeSmooth(1.0f, 1.0f);
  // At 60 steps a second, 30 steps are half of the one-second fade from 0 to 1, hence 0.5. The
  // tolerance of 0.04 allows for about two steps.
  Step(30);  // half a second
  EXPECT_NEAR(music->volume(), 0.5f, 0.04f);
  m->SetMusicVolumeSmooth(0.0f, 1.0f);
  Step(1);
  EXPECT_NEAR(music->volume(), 0.5f, 0.04f) << "the second fade starts from the first one's volume";
  Time::SetTimeScale(0.5f);
  // At half speed 60 steps advance the fade by 0.5 s, so from 0.5 it has come halfway to 0, which
  // is 0.25.
  Step(60);  // one real second is half a second of game time
  EXPECT_NEAR(music->volume(), 0.25f, 0.04f);
  // Another 90 steps add 0.75 s of game time, more than the rest of the fade needs.
  Step(90);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f) << "a fade ends exactly on its volume";
  EXPECT_FALSE(m->fading());
  m->SetMusicVolumeSmooth(0.35f, 0.0f);
  // Checked without a step in between: a duration of 0 sets the volume inside the call.
  EXPECT_FLOAT_EQ(music->volume(), 0.35f) << "no time: at once";
}

// The fights' cues play the synthesised sounds on the gameplay source, which
// slow motion lowers and the sound switch silences.
TEST_F(AudioManagerTest, TheFightsCuesPlayTheirSoundsOnTheGameplaySource) {
  AudioManager* m = Manager();
  ASSERT_TRUE(m);
  // Leaves only the cues below in the counts, without anything played at the scene's start.
  null->ClearCalls();
  // Called through the interface, the way other subsystems reach the manager.
  IAudioCues& cues = *m;
  cues.PlayEnemyPreAttackSound();
  cues.PlayEnemyAttackSound();
  cues.PlayWallBreakSound();
  cues.PlayGlassBreakSound();
  for (const char* clip : {"enemy_charge", "shot", "wall_break", "glass"}) {
    EXPECT_EQ(null->PlayCount(clip), 1) << clip;
  }
  EXPECT_EQ(m->wallBreakSound->assetName(), "wall_break");
  EXPECT_EQ(m->glassBreakSound->assetName(), "glass");
  m->SetActiveSounds(false);
  EXPECT_TRUE(Muted(m->_gameplayAudioSource)) << "the breaks are gameplay sounds";
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItself) {
  AudioManager* first = Manager();
  // The step inside Manager also completes the second one's destruction before the objects are
  // counted.
  Manager();
  EXPECT_EQ(AudioManager::Instance, first);
  EXPECT_EQ(FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST_F(AudioManagerTest, TheVibrationSwitchDecidesWhetherTheDeviceVibrates) {
  IVibration* v = services().FindService<IVibration>();
  ASSERT_TRUE(v);
  v->Vibrate(200);
  // The device's count is a running total: 1 here, still 1 after the muted call, and 2 at the end.
  EXPECT_EQ(root().device().vibrations(), 1) << "on while the key is missing";
  v->SetActiveVibro(false);
  EXPECT_EQ(Prefs::GetString("vibro_active"), "False");
  v->Vibrate(30);
  EXPECT_EQ(root().device().vibrations(), 1);
  // Written straight to Prefs, past SetActiveVibro. The next call already obeys it, so the switch
  // is read at each vibration and not kept in memory.
  Prefs::SetString("vibro_active", "maybe");
  LogCapture log;
  v->Vibrate(20);
  EXPECT_EQ(root().device().vibrations(), 2) << "a damaged switch reads as on";
  EXPECT_TRUE(log.Contains("vibro_active", LogLevel::Error));
}

}  // namespace
}  // namespace kf::test
