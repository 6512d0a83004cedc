#pragma once
// Shared set-up for the audio tests: a headless engine with the audio module
// on the null backend, and tone clips made in code.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/TestEngine.h"

namespace kf::test {

// `seconds` of a quiet sine at 22050 Hz, mono.
inline std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
  return AudioClip::FromSamples(name, std::move(s), 1, 22050);
}

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EngineOptions o;
    o.headless = true;
    engine->SetOptions(o);
    ASSERT_TRUE(engine->AddModule(std::make_unique<AudioModule>()));
    null = dynamic_cast<NullAudioBackend*>(engine->GetModule<AudioModule>()->backend());
    ASSERT_NE(null, nullptr);
    Step();  // the first frame has no length; later steps are whole
  }
  const NullAudioBackend::Voice& V(VoiceId v) {
    const NullAudioBackend::Voice* x = null->Find(v);
    EXPECT_NE(x, nullptr) << "voice " << v << " is gone";
    static NullAudioBackend::Voice none;
    return x ? *x : none;
  }
  NullAudioBackend* null = nullptr;
};

}  // namespace kf::test
