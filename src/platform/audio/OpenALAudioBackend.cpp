/*
 * Plays voices through OpenAL: each voice owns one source, and a clip's samples are uploaded once
 * into a buffer that voices share. Open makes its context current, and the later al calls rely on
 * that. SetClip uploads on demand, and ForgetClip frees the buffer when the clip dies. The library
 * keeps time itself, so Update only clears away finished auto-release voices.
 */
#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace kf {
namespace {
// OpenAL wants a pitch above zero; a stopped clock is the slowest it allows.
constexpr float kMinPitch = 0.01f;
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const std::string& device, std::string& error) {
  ALCdevice* dev = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!dev) {
    error = device.empty() ? "no default sound device opens" : "sound device \"" + device + "\" does not open";
    return nullptr;
  }
  // The game plays its sounds dry: no effect sends. Each of the library's
  // voices keeps mixing buffers per send, about 0.8 MB over all of them.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* ctx = alcCreateContext(dev, attributes);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    error = "no OpenAL context on the sound device";
    // Undone in reverse order: the context belongs to the device and must go before it closes.
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return nullptr;
  }
  // From here on the object owns the device and context, and its destructor releases them.
  std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
  b->device_ = dev;
  b->context_ = ctx;
  const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  b->deviceName_ = name ? name : "?";
  // Turns off attenuation by distance.
  alDistanceModel(AL_NONE);
  // OpenAL holds an error until it is read. Reading it here, and before the calls tested further
  // down, keeps an old error from being blamed on a new call.
  alGetError();
  return b;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first. The context must stop being current before it is destroyed, and the device closes last.
OpenALAudioBackend::~OpenALAudioBackend() {
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  voices_.clear();
  for (auto& [serial, buf] : buffers_) alDeleteBuffers(1, &buf);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(Ctx(context_));
  if (device_) alcCloseDevice(Dev(device_));
}

OpenALAudioBackend::Voice* OpenALAudioBackend::Get(VoiceId v) {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}
const OpenALAudioBackend::Voice* OpenALAudioBackend::Get(VoiceId v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

VoiceId OpenALAudioBackend::CreateVoice() {
  alGetError();
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) {
    // Too many sounds at once: this one is skipped, the game goes on.
    if (!warnedFull_) Log::Warning("audio: no free OpenAL source; sounds are skipped while all are busy");
    // Warns once per shortage, not once per sound; the next voice that succeeds rearms the
    // warning.
    warnedFull_ = true;
    return 0;
  }
  warnedFull_ = false;
  // Heard as is, wherever the listener is: the game's sound is not placed in space.
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(src, AL_POSITION, 0, 0, 0);
  // The backend counts its own ids because OpenAL may hand out a deleted source's name again.
  const VoiceId id = next_++;
  voices_[id].source = src;
  return id;
}

void OpenALAudioBackend::DestroyVoice(VoiceId v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  alDeleteSources(1, &it->second.source);
  // Erased last: this may drop the last hold on the clip, whose destructor can call ForgetClip at
  // once, and by then no source of this voice uses the buffer.
  voices_.erase(it);
}

void OpenALAudioBackend::SetAutoRelease(VoiceId v) {
  if (Voice* x = Get(v)) x->autoRelease = true;
}

// Keyed by serial, not address, since a new clip may be placed where a dead one was. A failed
// upload returns 0, which SetClip passes on as no buffer, leaving the voice silent. Failures are
// not cached, so the next SetClip tries again.
unsigned OpenALAudioBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.serial());
  if (it != buffers_.end()) return it->second;
  alGetError();
  ALuint buf = 0;
  alGenBuffers(1, &buf);
  alBufferData(buf, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.data().data(),
               static_cast<ALsizei>(clip.data().size() * sizeof(std::int16_t)), clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("audio: sound \"", clip.assetName(), "\" could not be uploaded");
    alDeleteBuffers(1, &buf);
    return 0;
  }
  buffers_[clip.serial()] = buf;
  return buf;
}

void OpenALAudioBackend::SetClip(VoiceId v, std::shared_ptr<const AudioClip> clip) {
  Voice* x = Get(v);
  if (!x) return;
  // OpenAL rejects a new buffer on a source that is playing or paused.
  alSourceStop(x->source);
  alSourcei(x->source, AL_BUFFER, clip && !clip->data().empty() ? static_cast<ALint>(BufferFor(*clip)) : 0);
  // Replaced only after the source has let go of the old buffer, because releasing the old clip
  // may delete that buffer through ForgetClip.
  x->clip = std::move(clip);
}

// v.gain is left alone while muted, so unmuting brings back the latest gain, even one set during
// the mute.
void OpenALAudioBackend::ApplyGain(const Voice& v) { alSourcef(v.source, AL_GAIN, v.muted ? 0.0f : v.gain); }

void OpenALAudioBackend::SetGain(VoiceId v, float gain) {
  if (Voice* x = Get(v)) {
    x->gain = std::max(0.0f, gain);
    ApplyGain(*x);
  }
}

void OpenALAudioBackend::SetPitch(VoiceId v, float pitch) {
  // A pitch of 0 is sent as 0.01, so the voice creeps on at a hundredth of its speed.
  if (Voice* x = Get(v)) alSourcef(x->source, AL_PITCH, std::max(kMinPitch, pitch));
}

void OpenALAudioBackend::SetLoop(VoiceId v, bool loop) {
  if (Voice* x = Get(v)) alSourcei(x->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::SetMuted(VoiceId v, bool muted) {
  if (Voice* x = Get(v)) {
    x->muted = muted;
    ApplyGain(*x);
  }
}

void OpenALAudioBackend::Play(VoiceId v) {
  Voice* x = Get(v);
  if (!x || !x->clip) return;
  // Without the rewind, alSourcePlay would continue a paused source from where it stood.
  alSourceRewind(x->source);
  alSourcePlay(x->source);
}

void OpenALAudioBackend::Pause(VoiceId v) {
  if (Voice* x = Get(v); x && State(v) == VoiceState::Playing) alSourcePause(x->source);
}

void OpenALAudioBackend::Resume(VoiceId v) {
  // The state test is needed because alSourcePlay would restart a source that is playing or
  // stopped.
  if (Voice* x = Get(v); x && State(v) == VoiceState::Paused) alSourcePlay(x->source);
}

void OpenALAudioBackend::Stop(VoiceId v) {
  if (Voice* x = Get(v)) alSourceStop(x->source);
}

VoiceState OpenALAudioBackend::State(VoiceId v) const {
  const Voice* x = Get(v);
  if (!x) return VoiceState::Invalid;
  ALint s = AL_STOPPED;
  alGetSourcei(x->source, AL_SOURCE_STATE, &s);
  if (s == AL_PLAYING) return VoiceState::Playing;
  if (s == AL_PAUSED) return VoiceState::Paused;
  // A source that has not been played yet is in OpenAL's initial state and counts as stopped too.
  return VoiceState::Stopped;
}

float OpenALAudioBackend::Time(VoiceId v) const {
  const Voice* x = Get(v);
  if (!x) return 0;
  ALfloat t = 0;
  alGetSourcef(x->source, AL_SEC_OFFSET, &t);
  return t;
}

void OpenALAudioBackend::SetTime(VoiceId v, float seconds) {
  Voice* x = Get(v);
  if (!x || !x->clip) return;
  // OpenAL rejects offsets outside the buffer, hence the clamp.
  alSourcef(x->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, x->clip->length()));
}

void OpenALAudioBackend::SetListenerGain(float gain) { alListenerf(AL_GAIN, std::max(0.0f, gain)); }

void OpenALAudioBackend::SetDevicePaused(bool paused) {
  // OpenAL Soft can hold the whole device; that keeps every source's state as it is.
  using Fn = void(ALC_APIENTRY*)(ALCdevice*);
  const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  if (!alcIsExtensionPresent(Dev(device_), "ALC_SOFT_pause_device")) {
    Log::Warning("audio: the sound device cannot pause; sound goes on");
    return;
  }
  // An extension function has to be looked up at run time; if the lookup gives null, nothing is
  // called.
  if (auto fn = reinterpret_cast<Fn>(alcGetProcAddress(Dev(device_), name))) fn(Dev(device_));
}

void OpenALAudioBackend::Update(float) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Taken before the voice may go, because DestroyVoice erases the entry that it points to.
    auto next = std::next(it);
    if (it->second.autoRelease && State(it->first) == VoiceState::Stopped) DestroyVoice(it->first);
    it = next;
  }
}

void OpenALAudioBackend::ForgetClip(std::uint64_t serial) {
  auto it = buffers_.find(serial);
  // A clip that was not uploaded here has nothing to free.
  if (it == buffers_.end()) return;
  // Only a clip no voice holds dies, so no source still uses the buffer.
  alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

}  // namespace kf
