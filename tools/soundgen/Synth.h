#pragma once
// The building blocks of the game's sounds: oscillators, envelopes, noise,
// filters and a few effects, all at one sample rate, all deterministic (the
// same build always writes the same files).
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

inline std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5f); }
inline float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
// "A4", "C#5", "Bb3" -> MIDI note number; -1 when it is not a note.
int NoteNumber(const std::string& name);

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 12345) : s_(seed ? seed : 1) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_) / 2147483648.0f - 1.0f;
  }
  // Uniform in [0, 1).
  float Unit() { return (Next() + 1.0f) * 0.5f; }

 private:
  std::uint32_t s_;
};

enum class Wave { Sine, Square, Saw, Triangle };

// A band-limited oscillator (polyBLEP edges, so high notes do not alias into mush).
class Osc {
 public:
  explicit Osc(Wave w, float pulseWidth = 0.5f) : wave_(w), pw_(pulseWidth) {}
  float Next(float freq);
  void SetPulseWidth(float pw) { pw_ = pw; }

 private:
  Wave wave_;
  float pw_;
  float phase_ = 0;
};

// Attack-decay-sustain-release amplitude, in seconds; `length` is when the key is let go.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float At(float t, float length) const;
};

// Exponential decay to 1/e after `tau` seconds, with a short attack so nothing clicks.
inline float Pluck(float t, float tau, float attack = 0.002f) {
  if (t < 0) return 0;
  const float a = t < attack ? t / attack : 1.0f;
  return a * std::exp(-t / tau);
}

// Exponential glide between two values over `seconds`.
inline float Glide(float from, float to, float t, float seconds) {
  if (t >= seconds) return to;
  return from * std::pow(to / from, t / seconds);
}

// State-variable filter (topology-preserving); cutoff may change every sample.
class Svf {
 public:
  enum Mode { Low, Band, High };
  explicit Svf(Mode m, float q = 0.707f) : mode_(m), k_(1.0f / q) {}
  float Process(float x, float cutoff);

 private:
  Mode mode_;
  float k_;
  float ic1_ = 0, ic2_ = 0;
};

// One-pole smoothing filters for gentle tone shaping.
class OnePole {
 public:
  float Low(float x, float cutoff);
  float High(float x, float cutoff) { return x - Low(x, cutoff); }

 private:
  float z_ = 0;
};

// Renders `seconds` of sound, calling f(t, i) for each sample.
Buffer Render(float seconds, const std::function<float(float t)>& f);
// Adds `src` (times gain) into `dst` starting at `atSeconds`, growing dst when needed.
void Mix(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f);
// Feedback echo: repeats after `delay` seconds, each `feedback` times quieter.
void Echo(Buffer& b, float delay, float feedback, float wet);
// Soft saturation: drive > 1 adds grit.
void Drive(Buffer& b, float drive);
// Scales so the loudest sample sits at `peak` (0..1).
void Normalize(Buffer& b, float peak);
// Short fades at both ends so a sound never starts or stops with a click.
void Declick(Buffer& b, float fadeIn = 0.002f, float fadeOut = 0.01f);

// A 16-bit mono WAV at kRate; false when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace soundgen
