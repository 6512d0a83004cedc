/*
 * Picks the sound backend at start-up, installs it for the whole program and updates it once a
 * frame. Init succeeds even without sound, falling back to the null backend. Shutdown may run
 * twice, since the destructor calls it too.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace kf {
namespace {
const bool kRegistered =
    ModuleRegistry::Register("audio", [] { return std::unique_ptr<EngineModule>(new AudioModule()); });
}  // namespace

AudioModule::~AudioModule() { Shutdown(); }

bool AudioModule::Init(ModuleHost&, const EngineOptions& options) {
  started_ = true;
  if (options.headless) {
    backend_ = std::make_unique<NullAudioBackend>();
    Log::Info("audio: headless, sound goes to the null backend");
  } else {
    std::string device;
    if (auto it = options.extra.find("audioDevice"); it != options.extra.end()) device = it->second;
    std::string error;
    if (auto al = OpenALAudioBackend::Open(device, error)) {
      Log::Info("audio: playing on \"", al->deviceName(), "\"");
      backend_ = std::move(al);
      audible_ = true;
    } else {
      // Sound is never a reason to stop the game.
      Log::Warning("audio: ", error, "; the game runs without sound");
      backend_ = std::make_unique<NullAudioBackend>();
    }
  }
  AudioBackend::Install(backend_.get());
  backend_->SetListenerGain(AudioListener::volume());
  if (AudioListener::pause()) backend_->SetDevicePaused(true);
  return true;
}

void AudioModule::Shutdown() {
  if (!backend_) return;
  // Uninstalled before it is destroyed: dropping its voices can release the last hold on a clip,
  // whose destructor calls ForgetClip on whatever is still installed. A different backend
  // installed since then is left in place.
  if (AudioBackend::Installed() == backend_.get()) AudioBackend::Install(nullptr);
  backend_.reset();
  audible_ = false;
}

void AudioModule::EndFrame() {
  // Unscaled time, so slow motion does not also slow the null backend's clock.
  if (backend_ && started_ && Time::bound()) backend_->Update(Time::unscaledDeltaTime());
}

}  // namespace kf
