// The settings panel of the level menu, as authored: the switches show and
// store what the audio manager and the vibration apply (and so survive a
// restart), the language toggles follow and set the language, the privacy
// link goes through the device service, and the settings button fades.
#include "GameTest.h"
#include "audio/AudioManager.h"
#include "audio/IVibration.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/LocalLocale.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "ui/SettingsUI.h"

namespace kf::test {
namespace {

struct RecordingDevice final : DeviceServices {
  void Vibrate(int ms) override { vibrations.push_back(ms); }
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  Reachability NetworkReachability() const override { return Reachability::ViaLocalAreaNetwork; }
  std::vector<int> vibrations;
  std::vector<std::string> opened;
};

class SettingsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A store in a file, as the game keeps it, so a restart can read it back.
    file = std::make_unique<PrefsStore>((dir().path / "prefs.sqlite").string());
    Prefs::SetStore(file.get());
    prefs = file.get();
    Prefs::SetInt("gdpr_accepted", 1);
    Prefs::SetString("IsFirstLaunch", "False");
  }
  SettingsUI* Build() {
    std::string error;
    EXPECT_TRUE(BuildScene(*engine, "Menu", R"({"objects":[{"name":"Services","template":"GameServices"},
        {"name":"Menu","template":"LevelMenu"}]})", error)) << error;
    Step(2);
    // The player opens the panel from the menu's settings button.
    SettingsUI* s = SettingsUI::Instance;
    if (s && s->settingsButton) s->settingsButton->Press();
    Step(1);
    EXPECT_TRUE(s && s->IsSettingsPanelActive());
    return s;
  }
  // A switch shows "on" as the full disc with a bright icon, "off" as a ring with a dimmed one.
  static bool ShowsOn(SettingsUI& s, const Ref<Button>& b) {
    auto* image = b->gameObject().GetComponent<Image>();
    auto* icon = b->transform().GetChild(0)->gameObject().GetComponent<Image>();
    EXPECT_EQ(icon->color.a, image->sprite == s.buttonSprite ? 1.0f : 0.5f) << b->gameObject().name;
    return image->sprite == s.buttonSprite;
  }
  static bool Muted(const Ref<TypedAudioSource>& s) { return s && s->AudioSource() && s->AudioSource()->mute(); }
  RecordingDevice device;
  std::unique_ptr<PrefsStore> file;  // outlives the world, which lets go of it first
};

TEST_F(SettingsTest, TheSwitchesSilenceTheSourcesAndAreShownAsStoredAfterARestart) {
  SettingsUI* s = Build();
  ASSERT_TRUE(s);
  AudioManager* audio = AudioManager::Instance;
  ASSERT_TRUE(audio);
  auto* vibration = services().FindService<IVibration>();
  ASSERT_TRUE(vibration);
  for (const auto* b : {&s->soundsButton, &s->musicButton, &s->vibroButton}) EXPECT_TRUE(ShowsOn(*s, *b));

  s->soundsButton->Press();
  s->musicButton->Press();
  s->vibroButton->Press();
  EXPECT_TRUE(Muted(audio->_uiAudioSource));
  EXPECT_TRUE(Muted(audio->_gameplayAudioSource));
  EXPECT_TRUE(Muted(audio->_musicAudioSource));
  EXPECT_FALSE(vibration->VibroActive());
  for (const auto* b : {&s->soundsButton, &s->musicButton, &s->vibroButton}) EXPECT_FALSE(ShowsOn(*s, *b));
  EXPECT_FALSE(prefs->dirty()) << "each flip is flushed at once";

  // What the next start of the game reads from the file.
  PrefsStore reopened(prefs->path());
  for (const char* key : {"sounds_active", "music_active", "vibro_active"})
    EXPECT_EQ(reopened.GetString(key), "False") << key;

  // A new level scene (the next start): everything comes up off, as stored.
  engine->scenes().ResetActive("Gone");
  Step(1);
  s = Build();
  ASSERT_TRUE(s);
  for (const auto* b : {&s->soundsButton, &s->musicButton, &s->vibroButton}) EXPECT_FALSE(ShowsOn(*s, *b));
  EXPECT_TRUE(Muted(AudioManager::Instance->_musicAudioSource));
  s->musicButton->Press();
  EXPECT_FALSE(Muted(AudioManager::Instance->_musicAudioSource));
  EXPECT_EQ(Prefs::GetString("music_active"), "True");
}

TEST_F(SettingsTest, TheLanguageTogglesFollowTheLanguageAndTurningOneOnChoosesIt) {
  SettingsUI* s = Build();
  ASSERT_TRUE(s);
  LocalLocale& locale = root().locale();
  EXPECT_TRUE(s->_enLangToggle->isOn());
  EXPECT_FALSE(s->_ruLangToggle->isOn());

  s->_ruLangToggle->SetIsOn(true);
  EXPECT_EQ(locale.CurrentLanguage(), "Russian");
  EXPECT_FALSE(s->_enLangToggle->isOn()) << "one language at a time";
  EXPECT_EQ(Prefs::GetString(LocalLocale::kLanguageKey), "Russian") << "kept for the next start";

  // Changed elsewhere (the command line of a later start, another screen): the toggles follow.
  locale.SetLanguage("English");
  EXPECT_TRUE(s->_enLangToggle->isOn());
  EXPECT_FALSE(s->_ruLangToggle->isOn());
}

struct NamedLocale final : LocaleService {
  const std::string& CurrentLanguage() const override { return current; }
  bool SetLanguage(const std::string& name) override {
    current = name;
    changed.Invoke(current);
    return true;
  }
  const std::vector<std::string>& Languages() const override { return languages; }
  Event<const std::string&>& LanguageChanged() override { return changed; }
  std::string Translate(const std::string&, const std::string& fallback) const override { return fallback; }
  bool HasTranslation(const std::string&, const std::string&) const override { return true; }
  std::string current = "Russian";
  std::vector<std::string> languages{"English", "Russian"};
  Event<const std::string&> changed;
};

class SettingsLanguageTest : public SettingsTest {
 protected:
  NamedLocale locale;  // outlives the scene
};

TEST_F(SettingsLanguageTest, ANameThatIsNoLanguageOfTheGameLeavesTheTogglesAsTheyAre) {
  services().Override<LocaleService>(&locale);
  SettingsUI* s = Build();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->_ruLangToggle->isOn());
  EXPECT_FALSE(s->_enLangToggle->isOn());
  locale.SetLanguage("Klingon");
  EXPECT_TRUE(s->_ruLangToggle->isOn());
  EXPECT_FALSE(s->_enLangToggle->isOn());
}

TEST_F(SettingsTest, ThePrivacyLinkOpensTheConfiguredPageThroughTheDeviceService) {
  services().Override<DeviceServices>(&device);
  SettingsUI* s = Build();
  ASSERT_TRUE(s && s->_privacy);
  s->privacyButton->Press();
  ASSERT_EQ(device.opened.size(), 1u);
  EXPECT_EQ(device.opened[0], s->_privacy->PrivacyPolicyUrl);
  EXPECT_EQ(device.opened[0].rfind("https://", 0), 0u);
}

TEST_F(SettingsTest, TheSettingsButtonFadesInGameTimeAndIsOnlyTappableWhileShown) {
  SettingsUI* s = Build();
  ASSERT_TRUE(s);
  Image* image = s->settingsButtonImage.get();
  ASSERT_TRUE(image);
  s->HideButtonSmoothly(0.5f);
  EXPECT_FALSE(s->settingsButton->interactable);
  Step(15);  // a quarter of a second
  EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
  Step(30);
  EXPECT_NEAR(image->color.a, 0.0f, 1e-4f);
  s->ShowButtonSmoothly(1.0f, 0.8f);
  EXPECT_TRUE(s->settingsButton->interactable);
  Step(70);
  EXPECT_NEAR(image->color.a, 0.8f, 0.02f);
}

}  // namespace
}  // namespace kf::test
