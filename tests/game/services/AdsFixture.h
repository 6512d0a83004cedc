#pragma once
// The advertising as every level scene has it (the GameServices template: the
// advertising, its waiting panel, analytics and the dispatcher) on the real
// local ad-mediation service, with a level run whose stage a test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalDevice.h"
#include "platform/time/Time.h"
#include "services/AdLoadingPanel.h"
#include "services/AdsComp.h"
#include "services/AnalyticsManager.h"

namespace kf::test {

class AdsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    run.stage = 3;
    services().Override<ILevelRun>(&run);
    Instantiate(*AssetDatabase::Load<Template>("GameServices"));
    Step(2);  // the advertising initialises the service; its callbacks arrive
    ads = AdsComp::Instance;
    panel = AdLoadingPanel::Instance;
    ASSERT_TRUE(ads && panel);
    ASSERT_TRUE(mediation().initialized());
  }
  LocalAdMediation& mediation() { return root().adMediation(); }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // The advertising events of the mediation service's event log, as "name:param=value,...".
  std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (const auto& e : mediation().loggedEvents()) {
      if (e.name.rfind("video_ads_", 0) != 0) continue;
      std::string line = e.name + ":";
      for (const auto& [k, v] : e.params.items()) line += k + "=" + std::get<std::string>(v) + ",";
      out.push_back(line);
    }
    return out;
  }
  // Asks for a rewarded video the way every caller does; the actions close the panel.
  void AskForRewarded(const std::string& placement) {
    panel->ShowRewarded(
        placement,
        [this] {
          ++rewards;
          panel->HidePanel();
        },
        [this] {
          ++dismissals;
          panel->HidePanel();
        });
  }

  FakeLevelRun run;
  AdsComp* ads = nullptr;
  AdLoadingPanel* panel = nullptr;
  int rewards = 0;
  int dismissals = 0;
};

}  // namespace kf::test
