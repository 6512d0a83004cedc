/*
 * Empty implementations of the analytics and audio cue interfaces: they keep no state and need no
 * order of calls, so a call that a derived fake leaves alone passes unnoticed.
 */
#pragma once
// Stand-ins that do nothing, for test fakes that record only a few calls of a
// wide interface: derive from one and override what the test looks at.
#include "audio/IAudioCues.h"
#include "services/IAnalytics.h"

namespace kf::test {

// A fake's own methods should say override too: one with different parameters would otherwise only
// hide the empty body, and calls through IAnalytics would still land here unrecorded.
struct QuietAnalytics : IAnalytics {
  void ReportVideoAdsAvailable(const std::string&, const std::string&, bool, bool) override {}
  void ReportVideoAdsStarted(const std::string&, const std::string&, bool) override {}
  void ReportVideoAdsWatch(const std::string&, const std::optional<std::string>&, const std::optional<std::string>&,
                           std::optional<bool>) override {}
  void ReportFtueComplete() override {}
  void ReportLevelStart(const LevelStartReport&) override {}
  void ReportLevelFinish(const LevelFinishReport&) override {}
  void ReportCheckpoint(int) override {}
  void ReportBPSkin(int, int, int, int) override {}
  void ReportPerksBuy(int, int, BoosterName, PerkPurchase) override {}
  void ReportPerksUse(int, int, BoosterName) override {}
  void ReportPaymentSucceed(int, int, const std::string&, const std::string&, float) override {}
  void ReportPaymentRequest(int, int, const std::string&) override {}
  // Takes the same parameters as ReportPaymentSucceed but is a separate call: a fake overriding
  // one does not see the other.
  void ReportPaymentSucceedRustore(int, int, const std::string&, const std::string&, float) override {}
  void ReportPaymentRequestRustore(int, int, const std::string&) override {}
};

// A pure virtual method added to IAudioCues needs an empty body here, or fakes that do not define
// it become abstract.
struct QuietAudioCues : IAudioCues {
  void PlayJumpSound() override {}
  void PlayAttackSound() override {}
  void PlayEnemyPreAttackSound() override {}
  void PlayEnemyAttackSound() override {}
  void PlayWallBreakSound() override {}
  void PlayGlassBreakSound() override {}
  void PlayWinSound() override {}
  void PlayLoseSound() override {}
  void PlayClickSound() override {}
  void FadeMusic(float, float) override {}
  void FadeMusicToGameVolume(float) override {}
  void FadeMusicToLobby(float) override {}
  void SetSlowedPitch(bool) override {}
};

}  // namespace kf::test
