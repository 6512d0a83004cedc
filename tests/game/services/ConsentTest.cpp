// The privacy consent: shown until accepted, accepted once, and the privacy
// policy opened through the device service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "QuietServices.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/services/DeviceServices.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "services/GDPR.h"

namespace kf::test {
namespace {

// Checks the consent window against the stored acceptance key, with the audio and device services
// replaced by recorders. Each window is built from its template and decides from Prefs whether to
// show, and the accept button stores the key, plays one click and hides it. A later window
// therefore depends only on what an earlier one stored.
struct Clicks final : QuietAudioCues {
  int clicks = 0;
  void PlayClickSound() override { ++clicks; }
};
// Records the requested addresses instead of opening them, and reports success to the caller.
struct Browser final : DeviceServices {
  std::vector<std::string> opened;
  void Vibrate(int) override {}
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  Reachability NetworkReachability() const override { return Reachability::ViaLocalAreaNetwork; }
};

class ConsentTest : public GameTest {
 protected:
  // The base set-up runs first, and the override goes in before a test builds a window.
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAudioCues>(&audio);
  }
  GDPR* Window() {
    GameObject* go = Instantiate(*AssetDatabase::Load<Template>("ConsentWindow"));
    return go ? go->GetComponent<GDPR>() : nullptr;
  }
  Clicks audio;
};

TEST_F(ConsentTest, TheWindowShowsUntilTheTermsAreAcceptedOnce) {
  // The key must be absent at the start, otherwise the window would begin hidden and the
  // acceptance below would prove nothing.
  ASSERT_FALSE(Prefs::HasKey(GDPR::GDPRAcceptedKey));
  GDPR* gdpr = Window();
  ASSERT_TRUE(gdpr);
  EXPECT_FALSE(gdpr->IsGDPRAccepted()) << "the key missing reads as not accepted";
  EXPECT_TRUE(gdpr->windowShown());
  gdpr->acceptButton->Press();
  EXPECT_FALSE(gdpr->windowShown());
  EXPECT_EQ(Prefs::GetInt(GDPR::GDPRAcceptedKey), 1);
  EXPECT_EQ(audio.clicks, 1);

  GDPR* next = Window();  // the next scene
  EXPECT_FALSE(next->windowShown());
}

TEST_F(ConsentTest, ASecondAcceptanceDoesNotWriteTheKeyAgain) {
  Prefs::SetInt(GDPR::GDPRAcceptedKey, 7);  // any non-zero value is an acceptance
  GDPR* gdpr = Window();
  EXPECT_FALSE(gdpr->windowShown());
  // Accepting normally stores 1, so the 7 set above would turn into 1 if this call wrote the key
  // again.
  gdpr->OnClickAcceptButton();
  EXPECT_EQ(Prefs::GetInt(GDPR::GDPRAcceptedKey), 7);
  EXPECT_FALSE(gdpr->windowShown());
}

TEST_F(ConsentTest, ThePrivacyPolicyOpensThroughTheDevice) {
  Browser browser;
  services().Override<DeviceServices>(&browser);
  GDPR* gdpr = Window();
  gdpr->privacyButton->Press();
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://kestrelfall.example/privacy"});
  EXPECT_TRUE(gdpr->windowShown()) << "reading the policy does not accept it";
}

}  // namespace
}  // namespace kf::test
