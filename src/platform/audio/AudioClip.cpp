/*
 * Turns WAV bytes or ready-made samples into clips of 16-bit interleaved samples with one or two
 * channels. A load by asset name comes in through the loader registered at start-up, which reads
 * the whole file; FromWavBytes then walks the chunks, checks the format and converts every sample.
 * Each clip takes a fresh serial when built, and its destructor passes that serial to the
 * installed backend, which may keep an upload under it. Input that cannot play yields a null clip,
 * with the reason in the error string or, for ready-made samples, in the log.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioBackend.h"
#include "platform/log/Log.h"

namespace kf {
namespace {

// Only counts up, so a new clip cannot pick up a buffer that a backend cached for a dead one.
// Atomic, so clips built on different threads still get different serials.
std::atomic<std::uint64_t> g_nextSerial{1};

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 10 27
// 00 00 (hex) gives 10000.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Clamping before scaling keeps loud samples from wrapping around: 1.5 becomes 32767, -1 becomes
// -32767 and 0.5 becomes 16384.
std::int16_t FromFloat(float f) {
  if (!(f == f)) return 0;  // NaN
  f = std::fmax(-1.0f, std::fmin(1.0f, f));
  return static_cast<std::int16_t>(std::lround(f * 32767.0f));
}

// Registered at start-up so any template can name a sound.
const bool kSoundKindRegistered = [] {
  AudioClip::RegisterAssetKind();
  return true;
}();

}  // namespace

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int frequency)
    : samples_(std::move(samples)), channels_(channels), frequency_(frequency), serial_(g_nextSerial++) {}

AudioClip::~AudioClip() {
  // The backend may hold an uploaded copy; it is told so it can free it.
  if (AudioBackend* b = AudioBackend::Installed()) b->ForgetClip(serial_);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, std::vector<std::int16_t> samples,
                                                  int channels, int frequency) {
  if (channels < 1 || channels > 2 || frequency <= 0) {
    Log::Error("sound \"", name, "\": ", channels, " channels at ", frequency, " Hz is not playable");
    return nullptr;
  }
  // Drops a trailing incomplete frame: 7 stereo samples become 6. The check above has already
  // ruled out a zero divisor.
  samples.resize(samples.size() - samples.size() % channels);
  auto c = std::make_shared<AudioClip>(std::move(samples), channels, frequency);
  c->SetAssetName(name);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::vector<std::uint8_t>& b, std::string& error) {
  const std::size_t n = b.size();
  // The length test comes first, so both compares stay inside the buffer. The size stored in bytes
  // 4 to 7 is ignored; the real byte count rules.
  if (n < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  bool haveFmt = false;
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks are walked with every size checked against the bytes that remain.
  std::size_t pos = 12;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored.
  while (pos + 8 <= n) {
    const std::uint8_t* id = b.data() + pos;
    const std::size_t size = U32(b.data() + pos + 4);
    const std::size_t body = pos + 8;
    // Written as a subtraction because body + size could overflow where size_t has 32 bits. The
    // loop condition ensures body <= n, so the subtraction itself cannot wrap.
    if (size > n - body) {
      error = "chunk \"" + std::string(reinterpret_cast<const char*>(id), 4) + "\" runs past the end of the file";
      return nullptr;
    }
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // The reads below reach up to byte 15 of the chunk.
      if (size < 16) {
        error = "fmt chunk too short";
        return nullptr;
      }
      const std::uint8_t* f = b.data() + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == kFormatExtensible && size >= 40) format = U16(f + 24);  // the sub-format's first two bytes
      haveFmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // Points into the caller's bytes, nothing is copied yet. If there are several data chunks,
      // the last one counts.
      data = b.data() + body;
      dataSize = size;
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 26. If the pad byte is absent
    // at the end of the file, pos lands past n and the loop simply ends.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  // Checked only after the walk, so fmt and data may come in either order.
  if (!haveFmt) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (!data) {
    error = "no data chunk";
    return nullptr;
  }
  if (channels < 1 || channels > 2) {
    error = std::to_string(channels) + " channels (only mono and stereo play)";
    return nullptr;
  }
  if (rate < 1000 || rate > 384000) {
    error = "sample rate " + std::to_string(rate) + " Hz is out of range";
    return nullptr;
  }
  const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == kFormatFloat && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return nullptr;
  }
  const std::size_t bytesPerSample = bits / 8;
  // Samples must be tightly packed, since the loop below steps by bytesPerSample: 16-bit stereo
  // needs a block align of 4, and 24-bit samples kept in 4-byte slots are refused.
  if (blockAlign != bytesPerSample * channels) {
    error = "block align " + std::to_string(blockAlign) + " does not match the format";
    return nullptr;
  }
  // The divisions round down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 4
  // are kept.
  const std::size_t count = dataSize / bytesPerSample / channels * channels;
  std::vector<std::int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = data + i * bytesPerSample;
    if (flt) {
      float f;
      // Copied rather than cast, because the sample may sit at an unaligned address.
      std::memcpy(&f, s, 4);
      out[i] = FromFloat(f);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      out[i] = static_cast<std::int16_t>((int(s[0]) - 128) * 256);
    } else {
      // Little-endian signed: the top two bytes are the 16-bit sample.
      out[i] = static_cast<std::int16_t>(U16(s + bytesPerSample - 2));
    }
  }
  return std::make_shared<AudioClip>(std::move(out), channels, static_cast<int>(rate));
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = FromWavBytes(bytes, error);
  // FromWavBytes knows nothing of the path, so it is put in front of the reason here.
  if (!clip) error = path + ": " + error;
  return clip;
}

void AudioClip::RegisterAssetKind() {
  AssetDatabase::RegisterKind(kAssetKind, SoundsFolder(), ".wav",
                              [](const std::string& path, const std::string&, std::string& error) {
                                std::shared_ptr<Asset> clip = FromWavFile(path, error);
                                return clip;
                              });
}

// The first folder that exists wins: the environment's, then the one set at build time. The last
// resort is relative to the working directory and is not checked. Passing ec keeps is_directory
// from throwing.
std::string AudioClip::SoundsFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* env = std::getenv("KF_SOUNDS_DIR"); env && *env && fs::is_directory(env, ec)) return env;
#ifdef KF_GENERATED_SOUNDS_DIR
  if (fs::is_directory(KF_GENERATED_SOUNDS_DIR, ec)) return KF_GENERATED_SOUNDS_DIR;
#endif
  return "sounds";
}

}  // namespace kf
