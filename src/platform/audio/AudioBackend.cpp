#include "platform/audio/AudioBackend.h"

#include "platform/audio/NullAudioBackend.h"

namespace kf {
namespace {
AudioBackend* g_installed = nullptr;
std::uint64_t g_generation = 1;
}  // namespace

AudioBackend& AudioBackend::Current() {
  if (g_installed) return *g_installed;
  // Never destroyed: clips cached until exit may still ask for it.
  static NullAudioBackend* fallback = new NullAudioBackend();
  return *fallback;
}

AudioBackend* AudioBackend::Installed() { return g_installed; }

void AudioBackend::Install(AudioBackend* backend) {
  g_installed = backend;
  ++g_generation;
}

std::uint64_t AudioBackend::Generation() { return g_generation; }

}  // namespace kf
