/*
 * Keeps the master volume and the pause flag outside any backend, so they outlast it; setters
 * forward to the current backend, and AudioModule::Init reapplies both.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"

namespace kf {
namespace {
float g_volume = 1.0f;
bool g_paused = false;
}

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
  g_volume = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend::Current().SetListenerGain(g_volume);
}

bool AudioListener::pause() { return g_paused; }

void AudioListener::SetPause(bool paused) {
  g_paused = paused;
  AudioBackend::Current().SetDevicePaused(paused);
}

}  // namespace kf
