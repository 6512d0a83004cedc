// The two music loops, written as chord progressions, melodies and drum
// patterns, played by a handful of small instruments. Each loop is rendered
// with its ringing tail folded back onto its start, so it repeats seamlessly.
#include <algorithm>
#include <sstream>
#include <string>

#include "Sounds.h"

namespace soundgen {
namespace {

// ---- instruments: (frequency, held seconds) -> sound ----

Buffer Pad(float f, float len) {
  Osc a(Wave::Saw), b(Wave::Saw), c(Wave::Saw);
  Svf lp(Svf::Low, 0.8f);
  Adsr env{0.35f, 0.3f, 0.8f, 0.5f};
  return Render(len + 0.5f, [&](float t) {
    const float x = a.Next(f * 0.996f) + b.Next(f * 1.004f) + c.Next(f * 2.0f) * 0.3f;
    return lp.Process(x, 900.0f + 300.0f * std::sin(2 * kPi * 0.2f * t)) * env.At(t, len) * 0.3f;
  });
}

Buffer Pluck(float f, float len) {
  Osc o(Wave::Square, 0.3f);
  Svf lp(Svf::Low, 1.5f);
  return Render(std::max(len, 0.25f), [&](float t) {
    return lp.Process(o.Next(f), 600.0f + 3500.0f * std::exp(-t / 0.05f)) * soundgen::Pluck(t, 0.16f);
  });
}

Buffer Bass(float f, float len) {
  Osc s(Wave::Saw), sub(Wave::Sine);
  Svf lp(Svf::Low, 1.2f);
  Adsr env{0.004f, 0.12f, 0.7f, 0.05f};
  return Render(len + 0.05f, [&](float t) {
    const float x = lp.Process(s.Next(f), 350.0f + 1200.0f * std::exp(-t / 0.06f)) + sub.Next(f) * 0.8f;
    return x * env.At(t, len);
  });
}

Buffer Lead(float f, float len) {
  Osc o(Wave::Square, 0.5f), o2(Wave::Square, 0.5f);
  Svf lp(Svf::Low, 0.9f);
  Adsr env{0.01f, 0.1f, 0.75f, 0.08f};
  return Render(len + 0.08f, [&](float t) {
    // Vibrato comes in once the note has sounded a moment, as a player would do it.
    const float vib = 1.0f + 0.008f * std::min(1.0f, std::max(0.0f, (t - 0.15f) / 0.2f)) * std::sin(2 * kPi * 5.5f * t);
    const float x = o.Next(f * vib) * 0.6f + o2.Next(f * vib * 1.003f) * 0.4f;
    return lp.Process(x, 2600.0f) * env.At(t, len);
  });
}

Buffer Kick() {
  Osc o(Wave::Sine);
  return Render(0.3f, [&](float t) {
    return o.Next(Glide(160.0f, 45.0f, t, 0.09f)) * soundgen::Pluck(t, 0.11f, 0.001f) +
           (t < 0.004f ? 0.4f * std::sin(kPi * t / 0.004f) : 0.0f);  // a beater click that rises from silence
  });
}

Buffer Snare(std::uint32_t seed) {
  Noise n(seed);
  Svf bp(Svf::Band, 0.9f);
  Osc o(Wave::Triangle);
  return Render(0.22f, [&](float t) {
    return bp.Process(n.Next(), 2200.0f) * soundgen::Pluck(t, 0.06f, 0.001f) * 1.4f +
           o.Next(Glide(240.0f, 170.0f, t, 0.05f)) * soundgen::Pluck(t, 0.04f, 0.001f) * 0.6f;
  });
}

Buffer Hat(float tau, std::uint32_t seed) {
  Noise n(seed);
  Svf hp(Svf::High, 0.8f);
  return Render(tau * 5, [&](float t) { return hp.Process(n.Next(), 7000.0f) * soundgen::Pluck(t, tau, 0.0005f); });
}

// ---- notation ----

// "Am", "F", "Cmaj7", "E", "G7" -> notes from the root in octave 3.
std::vector<int> Chord(const std::string& name) {
  std::size_t i = 1;
  std::string root = name.substr(0, 1);
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) root += name[i++];
  const int r = NoteNumber(root + "3");
  const std::string q = name.substr(i);
  std::vector<int> n{r};
  const bool minor = !q.empty() && q[0] == 'm' && q.rfind("maj", 0) != 0;
  n.push_back(r + (minor ? 3 : 4));
  n.push_back(r + 7);
  if (q.find("maj7") != std::string::npos) n.push_back(r + 11);
  else if (q.find('7') != std::string::npos) n.push_back(r + 10);
  return n;
}

// A melody line: one token per step, a note name, "=" to hold it, "-" for silence.
struct Event {
  int note;
  int step;
  int steps;
};
std::vector<Event> Parse(const std::string& line) {
  std::vector<Event> out;
  std::istringstream in(line);
  std::string tok;
  int step = 0;
  while (in >> tok) {
    if (tok == "=") {
      if (!out.empty() && out.back().step + out.back().steps == step) out.back().steps++;
    } else if (tok != "-") {
      const int n = NoteNumber(tok);
      if (n >= 0) out.push_back({n, step, 1});
    }
    ++step;
  }
  return out;
}

struct Song {
  float bpm;
  std::vector<std::string> chords;  // one per bar
  std::string melody;               // eighth notes
  bool drive;                       // the play loop pushes harder
};

Buffer Render(const Song& s) {
  const float beat = 60.0f / s.bpm;
  const float bar = beat * 4;
  const int bars = static_cast<int>(s.chords.size());
  const float length = bar * bars;
  Buffer mix(Samples(length), 0.0f);
  Buffer lead, pad, arp, bass, drums;

  for (int b = 0; b < bars; ++b) {
    const float t0 = b * bar;
    const std::vector<int> ch = Chord(s.chords[b]);
    for (int n : ch) Mix(pad, Pad(Midi(n + 12.0f), bar - 0.05f), t0, 0.22f);
    // Arpeggio in sixteenths, up and down through two octaves of the chord.
    std::vector<int> seq;
    for (int o : {12, 24})
      for (int n : ch) seq.push_back(n + o);
    std::vector<int> updown = seq;
    for (int k = static_cast<int>(seq.size()) - 2; k > 0; --k) updown.push_back(seq[k]);
    for (int k = 0; k < 16; ++k) Mix(arp, Pluck(Midi(static_cast<float>(updown[k % updown.size()])), beat / 4), t0 + k * beat / 4, 0.2f);
    // Bass: the root in eighths; the play loop jumps the octave.
    const int root = ch[0] - 12;
    for (int k = 0; k < 8; ++k) {
      const bool play = s.drive || k % 4 == 0 || k == 3 || k == 6;
      if (!play) continue;
      const int n = s.drive ? root + (k % 4 == 2 ? 12 : 0) : (k < 4 ? root : root + 7);
      Mix(bass, Bass(Midi(static_cast<float>(n)), beat / 2 * (s.drive ? 0.8f : 1.6f)), t0 + k * beat / 2, 0.5f);
    }
    // Drums.
    const bool lastBar = b == bars - 1;
    for (int k = 0; k < 16; ++k) {
      const float t = t0 + k * beat / 4;
      const bool onBeat = k % 4 == 0;
      if (s.drive) {
        if (onBeat) Mix(drums, Kick(), t, 0.9f);
        if (k == 4 || k == 12) Mix(drums, Snare(17 + b * 16 + k), t, 0.55f);
        if (lastBar && k >= 13) Mix(drums, Snare(900 + k), t, 0.3f + 0.08f * (k - 13));  // a fill into the top
        if (k % 2 == 1) Mix(drums, Hat(k == 15 && b % 4 == 3 ? 0.07f : 0.02f, 300 + b * 16 + k), t, 0.3f);
        else if (!onBeat) Mix(drums, Hat(0.012f, 500 + b * 16 + k), t, 0.12f);
      } else {
        if (k == 0 || k == 8 || k == 10) Mix(drums, Kick(), t, 0.6f);
        if (b >= bars / 2 && (k == 4 || k == 12)) Mix(drums, Snare(17 + b * 16 + k), t, 0.25f);
        if (k % 2 == 0) Mix(drums, Hat(0.015f, 300 + b * 16 + k), t, onBeat ? 0.1f : 0.16f);
      }
    }
  }
  for (const Event& e : Parse(s.melody))
    Mix(lead, Lead(Midi(static_cast<float>(e.note)), e.steps * beat / 2 - 0.02f), e.step * beat / 2, 0.32f);
  Echo(lead, beat * 0.75f, 0.3f, 0.35f);

  Mix(mix, pad, 0, 1.0f);
  Mix(mix, arp, 0, s.drive ? 0.8f : 1.0f);
  Mix(mix, bass, 0, 1.0f);
  Mix(mix, drums, 0, 1.0f);
  Mix(mix, lead, 0, 1.0f);
  // Fold what rings past the end back onto the start: the loop joins without a seam.
  const std::size_t n = Samples(length);
  for (std::size_t i = n; i < mix.size(); ++i) mix[i % n] += mix[i];
  mix.resize(n);
  Drive(mix, s.drive ? 1.5f : 1.2f);
  return mix;
}

Buffer MenuMusic() {
  // Calm and warm: A minor to C major and back, a singing line over soft arpeggios.
  return Render(Song{90,
                     {"Am", "F", "C", "G", "Am", "F", "C", "G"},
                     "A4 = C5 = E5 = D5 C5 "
                     "A4 = = = F4 = G4 A4 "
                     "G4 = E4 = G4 = C5 D5 "
                     "B4 = = = - - G4 A4 "
                     "C5 = B4 C5 E5 = D5 C5 "
                     "A4 = = C5 F5 = E5 D5 "
                     "E5 = D5 C5 G4 = E4 G4 "
                     "D5 = = = B4 = = - ",
                     false});
}

Buffer PlayMusic() {
  // Driving: four on the floor, pumping octave bass and a hooky minor lead.
  return Render(Song{128,
                     {"Am", "F", "C", "G", "Am", "F", "G", "E", "F", "G", "Am", "E"},
                     "A4 = C5 A4 E5 = D5 C5 "
                     "C5 = A4 = F4 A4 C5 = "
                     "G4 = C5 = E5 = G5 = "
                     "F5 E5 D5 = B4 = G4 = "
                     "A4 = C5 A4 E5 = A5 = "
                     "G5 F5 E5 = C5 = A4 = "
                     "B4 = D5 = G5 = F5 = "
                     "E5 = = = G#4 = B4 = "
                     "A4 C5 F5 = E5 = C5 = "
                     "B4 D5 G5 = F5 = D5 = "
                     "C5 = E5 = A5 = E5 = "
                     "G#5 = = = E5 = B4 G#4 ",
                     true});
}

}  // namespace

std::vector<SoundDef> MusicSounds() { return {{"music_menu", &MenuMusic}, {"music_play", &PlayMusic}}; }

}  // namespace soundgen
