#pragma once
// The engine's sound service. Plays through OpenAL Soft; headless, or when no
// sound device opens, it plays through the null backend and the game runs on
// silently. EngineOptions::extra["audioDevice"] names a device to open.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/EngineModule.h"

namespace kf {

class AudioModule final : public EngineModule {
 public:
  ~AudioModule() override;
  const char* Name() const override { return "audio"; }
  int Order() const override { return 40; }
  bool Init(ModuleHost& host, const EngineOptions& options) override;
  void Shutdown() override;
  void EndFrame() override;

  AudioBackend* backend() const { return backend_.get(); }
  // True when sound really reaches a device.
  bool audible() const { return audible_; }

 private:
  bool started_ = false;
  std::unique_ptr<AudioBackend> backend_;
  bool audible_ = false;
};

}  // namespace kf
