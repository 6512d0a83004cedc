/*
 * Builds sound one sample at a time, shapes the finished buffers and saves them as 16-bit mono
 * WAV. Render calls a function once per sample in time order; Osc, Svf and OnePole carry phase or
 * filter memory between calls, so each voice needs its own instance, called once per sample. Adsr
 * depends only on the times it is given. Mix, Echo, Drive, Normalize and Declick edit a whole
 * buffer in place.
 */
#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace soundgen {
namespace {

// The polyBLEP correction around a discontinuity at phase 0 (dt: phase step).
float Blep(float t, float dt) {
  // Climbs from -1 to 0 just after the edge, and from 0 to +1 just before it in the branch below,
  // pulling a jump of height 2 to its midpoint. With dt 0 neither branch runs, so nothing divides
  // by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

// Returns a semitone number, or -1 for a malformed name: "A4" gives (4 + 1) * 12 + 9 = 69. Only
// one octave digit is read.
int NoteNumber(const std::string& name) {
  if (name.size() < 2) return -1;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int n = base[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') n++, i++;
  else if (name[i] == 'b') n--, i++;
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  const int octave = name[i] - '0';
  return (octave + 1) * 12 + n;
}

float Osc::Next(float freq) {
  const float dt = std::clamp(freq / kRate, 0.0f, 0.5f);
  float out = 0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(2 * kPi * phase_);
      break;
    case Wave::Saw:
      out = 2 * phase_ - 1 - Blep(phase_, dt);
      break;
    case Wave::Triangle:
      // Its overtones fall fast enough that the plain shape does not alias audibly.
      out = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
      break;
    case Wave::Square:
      out = phase_ < pw_ ? 1.0f : -1.0f;
      out += Blep(phase_, dt);
      // Shifts the phase so that the falling edge at pw_ lands on 0, where Blep expects it.
      out -= Blep(std::fmod(phase_ + 1.0f - pw_, 1.0f), dt);
      out -= 2.0f * pw_ - 1.0f;  // a narrow pulse would otherwise sit off centre
      break;
  }
  phase_ += dt;
  // One subtraction is enough because dt is at most 0.5.
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return out;
}

float Adsr::At(float t, float length) const {
  if (t < 0) return 0;
  auto held = [&](float u) {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
    return sustain;
  };
  if (t < length) return held(t);
  // Release starts from the level actually reached, so a note shorter than its attack fades
  // without a jump.
  const float atRelease = held(length);
  const float u = t - length;
  return u >= release ? 0.0f : atRelease * (1.0f - u / release);
}

float Svf::Process(float x, float cutoff) {
  // The tangent below blows up towards half the sample rate, so the cutoff stops short of it.
  cutoff = std::clamp(cutoff, 20.0f, kRate * 0.45f);
  const float g = std::tan(kPi * cutoff / kRate);
  const float a1 = 1.0f / (1.0f + g * (g + k_));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode_) {
    case Low: return v2;
    case Band: return v1;
    case High: return x - k_ * v1 - v2;
  }
  return v2;
}

float OnePole::Low(float x, float cutoff) {
  const float a = 1.0f - std::exp(-2 * kPi * std::max(cutoff, 1.0f) / kRate);
  z_ += a * (x - z_);
  return z_;
}

Buffer Render(float seconds, const std::function<float(float)>& f) {
  Buffer b(Samples(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<float>(i) / kRate);
  return b;
}

void Mix(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
  const std::size_t at = Samples(std::max(0.0f, atSeconds));
  // Grows to fit late or long sounds, never shrinks.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void Echo(Buffer& b, float delay, float feedback, float wet) {
  const std::size_t d = std::max<std::size_t>(1, Samples(delay));
  // Room for the repeats to ring out.
  float tail = delay;
  // Adds a delay per repeat still above 2%: feedback 0.35 gives four delays in all. Feedback must
  // be below 1 or g never decays.
  for (float g = feedback; g > 0.02f; g *= feedback) tail += delay;
  const std::size_t dry = b.size();
  b.resize(dry + Samples(tail), 0.0f);
  Buffer line(b.size(), 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float echoed = i >= d ? line[i - d] : 0.0f;
    // Reads b[i] before the wet signal is added, so wet does not affect the feedback.
    line[i] = (i < dry ? b[i] : 0.0f) + echoed * feedback;
    b[i] += echoed * wet;
  }
}

void Drive(Buffer& b, float drive) {
  // Dividing by this keeps an input of 1 at 1; drive must not be zero.
  const float norm = std::tanh(drive);
  for (float& x : b) x = std::tanh(x * drive) / norm;
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float x : b) m = std::max(m, std::fabs(x));
  // Silent or empty buffers have no peak to scale by.
  if (m <= 0) return;
  const float g = peak / m;
  for (float& x : b) x *= g;
}

void Declick(Buffer& b, float fadeIn, float fadeOut) {
  const std::size_t in = std::min(b.size(), Samples(fadeIn));
  const std::size_t out = std::min(b.size(), Samples(fadeOut));
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

bool WriteWav(const std::string& path, const Buffer& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) {
    const unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(c, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    const unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(c, 1, 2, f);
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes of the 44-byte header.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float x : b) {
    const float c = std::clamp(x, -1.0f, 1.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  // Read before closing; fclose still runs after a failed write, and its own flush can fail too.
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
