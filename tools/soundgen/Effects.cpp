// The game's effects. Each is built to be told apart at once in play: the
// hero's sounds are airy and bright, enemy sounds hard and mechanical, rewards
// are tuned notes, breakage is noise.
#include <algorithm>

#include "Sounds.h"

namespace soundgen {
namespace {

// A bell-like tone: a few inharmonic partials that die away at their own rates.
Buffer Bell(float freq, float seconds, float tau) {
  const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
  const float gains[] = {1.0f, 0.45f, 0.25f, 0.12f};
  return Render(seconds, [&](float t) {
    float s = 0;
    for (int k = 0; k < 4; ++k) {
      const float f = freq * ratios[k];
      if (f > kRate * 0.45f) continue;
      s += gains[k] * std::sin(2 * kPi * f * t) * Pluck(t, tau / (1 + k * 0.8f), 0.001f);
    }
    return s;
  });
}

// A short tuned square note with a quick decay, the voice of pickups.
Buffer Blip(float note, float seconds, float tau, float pw = 0.5f) {
  Osc o(Wave::Square, pw);
  const float f = Midi(note);
  return Render(seconds, [&](float t) { return o.Next(f) * Pluck(t, tau, 0.001f); });
}

Buffer Jump() {
  // A rising chirp over a breathy whoosh: the hero takes off.
  Osc o(Wave::Square, 0.25f);
  Noise n(7);
  Svf bp(Svf::Band, 2.0f);
  return Render(0.36f, [&](float t) {
    const float f = Glide(260.0f, 880.0f, t, 0.16f);
    const float tone = o.Next(f) * Pluck(t, 0.08f) * 0.55f;
    const float air = bp.Process(n.Next(), Glide(900.0f, 3800.0f, t, 0.25f)) * Pluck(t, 0.1f, 0.03f) * 1.3f;
    return tone + air;
  });
}

Buffer Attack(float pitch, std::uint32_t seed) {
  // A blade swish sweeping down into a solid thump.
  Noise n(seed);
  Svf bp(Svf::Band, 1.5f);
  Osc body(Wave::Sine);
  return Render(0.24f, [&](float t) {
    const float swish = bp.Process(n.Next(), Glide(4200.0f * pitch, 700.0f * pitch, t, 0.1f)) *
                        Pluck(t, 0.045f, 0.008f) * 1.6f;
    const float tt = t - 0.035f;
    const float thump = tt > 0 ? body.Next(Glide(160.0f * pitch, 45.0f, tt, 0.12f)) * Pluck(tt, 0.06f) : 0.0f;
    return swish + thump * 0.9f;
  });
}
Buffer Attack1() { return Attack(1.0f, 11); }
Buffer Attack2() { return Attack(1.18f, 23); }
Buffer Attack3() { return Attack(0.86f, 37); }

Buffer Hit() {
  // The hero is hurt: a crunchy falling buzz with a noise smack.
  Osc o(Wave::Square, 0.4f);
  Osc sub(Wave::Triangle);
  Noise n(3);
  OnePole lp;
  Buffer b = Render(0.38f, [&](float t) {
    const float f = Glide(330.0f, 70.0f, t, 0.22f);
    const float buzz = (o.Next(f) * 0.6f + sub.Next(f * 0.5f) * 0.5f) * Pluck(t, 0.09f);
    const float smack = lp.Low(n.Next(), 2500.0f) * Pluck(t, 0.025f) * 2.0f;
    return buzz + smack;
  });
  Drive(b, 2.5f);
  return b;
}

Buffer EnemyCharge() {
  // An enemy winds up: a rising, throbbing tone that ends on a sharp tick.
  Osc saw(Wave::Saw);
  Osc saw2(Wave::Saw);
  Svf lp(Svf::Low, 3.0f);
  Buffer b = Render(0.62f, [&](float t) {
    const float f = Glide(180.0f, 720.0f, t, 0.55f);
    const float throb = 0.6f + 0.4f * std::sin(2 * kPi * Glide(9.0f, 26.0f, t, 0.55f) * t);
    const float env = std::min(1.0f, t / 0.08f) * (t > 0.56f ? std::max(0.0f, 1 - (t - 0.56f) / 0.06f) : 1.0f);
    const float x = (saw.Next(f) + saw2.Next(f * 1.007f)) * 0.5f;
    return lp.Process(x, Glide(500.0f, 4000.0f, t, 0.55f)) * throb * env;
  });
  Mix(b, Blip(96, 0.05f, 0.012f), 0.56f, 0.5f);
  return b;
}

Buffer Shot() {
  // A gunshot: a bright crack on a short low punch.
  Noise n(99);
  Svf hp(Svf::High, 0.9f);
  Svf lp(Svf::Low, 0.8f);
  Osc punch(Wave::Sine);
  Buffer b = Render(0.26f, [&](float t) {
    const float crack = hp.Process(n.Next(), 1800.0f) * Pluck(t, 0.018f, 0.0005f) * 1.5f;
    const float body = lp.Process(n.Next(), Glide(3000.0f, 300.0f, t, 0.1f)) * Pluck(t, 0.06f, 0.001f);
    const float low = punch.Next(Glide(140.0f, 50.0f, t, 0.08f)) * Pluck(t, 0.05f, 0.001f);
    return crack + body + low * 0.8f;
  });
  Drive(b, 1.8f);
  return b;
}

Buffer Laser() {
  // The classic zap: a steep falling sweep with a wobble, and a short echo.
  Osc sq(Wave::Square, 0.3f);
  Osc saw(Wave::Saw);
  Buffer b = Render(0.26f, [&](float t) {
    const float f = Glide(1900.0f, 160.0f, t, 0.22f) * (1.0f + 0.03f * std::sin(2 * kPi * 40 * t));
    return (sq.Next(f) * 0.5f + saw.Next(f * 1.5f) * 0.3f) * Pluck(t, 0.09f, 0.001f);
  });
  Echo(b, 0.07f, 0.35f, 0.5f);
  return b;
}

Buffer StarThrow() {
  // A throwing star: a fast airy whoosh and a metallic ring.
  Noise n(5);
  Svf bp(Svf::Band, 3.0f);
  Buffer b = Render(0.34f, [&](float t) {
    const float sweep = 0.5f + 0.5f * std::sin(2 * kPi * 14.0f * t);  // the spinning blades
    const float whoosh = bp.Process(n.Next(), 2500.0f + 2500.0f * sweep) * Pluck(t, 0.09f, 0.02f) * 1.5f;
    const float ring = (std::sin(2 * kPi * 2730 * t) + 0.6f * std::sin(2 * kPi * 3810 * t) +
                        0.3f * std::sin(2 * kPi * 5290 * t)) *
                       Pluck(t, 0.07f, 0.001f) * 0.35f;
    return whoosh + ring;
  });
  return b;
}

Buffer Glass() {
  // Breaking glass: a bright crash and a scatter of high tinkling shards.
  Noise n(77);
  Svf hp(Svf::High, 1.2f);
  Buffer b = Render(0.7f, [&](float t) { return hp.Process(n.Next(), 3500.0f) * Pluck(t, 0.08f, 0.001f); });
  Noise pick(1234);
  for (int i = 0; i < 16; ++i) {
    const float at = 0.01f + pick.Unit() * pick.Unit() * 0.5f;  // most shards fall early
    const float freq = 2400.0f + pick.Unit() * 4800.0f;
    Mix(b, Bell(freq, 0.2f, 0.04f + pick.Unit() * 0.04f), at, 0.22f + 0.2f * pick.Unit());
  }
  return b;
}

Buffer WallBreak() {
  // A wall gives way: a deep boom, rumbling rubble and falling gravel.
  Noise n(41);
  Svf lp(Svf::Low, 1.0f);
  Osc boom(Wave::Sine);
  Buffer b = Render(0.95f, [&](float t) {
    const float rumble = lp.Process(n.Next(), Glide(1800.0f, 180.0f, t, 0.5f)) * Pluck(t, 0.25f, 0.002f) * 1.6f;
    const float low = boom.Next(Glide(90.0f, 38.0f, t, 0.3f)) * Pluck(t, 0.16f, 0.002f);
    return rumble + low;
  });
  Noise pick(8);
  for (int i = 0; i < 22; ++i) {
    const float at = 0.08f + pick.Unit() * 0.7f;
    Noise grit(100 + i);
    Svf bp(Svf::Band, 2.0f);
    const float f = 600.0f + pick.Unit() * 2200.0f;
    Mix(b, Render(0.04f, [&](float t) { return bp.Process(grit.Next(), f) * Pluck(t, 0.008f, 0.0005f); }), at,
        0.5f * (1.0f - at));
  }
  Drive(b, 1.6f);
  return b;
}

Buffer Chest() {
  // A chest opens: a wooden knock, then a sparkling rising arpeggio.
  Noise n(2);
  Svf bp(Svf::Band, 4.0f);
  Buffer b = Render(0.08f, [&](float t) { return bp.Process(n.Next(), 420.0f) * Pluck(t, 0.02f) * 3.0f; });
  const float notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) Mix(b, Bell(Midi(notes[i]), 0.5f, 0.18f), 0.07f + i * 0.055f, 0.45f);
  return b;
}

Buffer Coin() {
  // The two-note coin chime, a short step up a fourth.
  Buffer b = Blip(83, 0.07f, 0.05f, 0.5f);
  Mix(b, Blip(88, 0.42f, 0.1f, 0.5f), 0.065f);
  return b;
}

Buffer Key() {
  // A key: three quick jingling bells and a little shimmer.
  Buffer b;
  const float notes[] = {88, 91, 96};
  for (int i = 0; i < 3; ++i) Mix(b, Bell(Midi(notes[i]), 0.35f, 0.09f), i * 0.06f, 0.6f);
  Noise n(9);
  Svf hp(Svf::High, 1.0f);
  Mix(b, Render(0.3f, [&](float t) { return hp.Process(n.Next(), 6000.0f) * Pluck(t, 0.06f, 0.02f) * 0.25f; }), 0.02f);
  return b;
}

Buffer Booster() {
  // A power-up: a fast two-octave run with vibrato, landing on a held note.
  const float run[] = {60, 64, 67, 72, 76, 79, 84};
  Buffer b;
  for (int i = 0; i < 7; ++i) Mix(b, Blip(run[i], 0.09f, 0.05f, 0.25f), i * 0.045f, 0.7f);
  Osc o(Wave::Square, 0.25f);
  Mix(b, Render(0.5f, [&](float t) {
        const float f = Midi(84) * (1.0f + 0.012f * std::sin(2 * kPi * 11 * t));
        return o.Next(f) * Pluck(t, 0.14f, 0.005f) * 0.7f;
      }),
      0.32f);
  return b;
}

// A melody of (note, start beat, length in beats) for a square lead over a triangle bass.
struct Note {
  float note, beat, beats;
};
Buffer Jingle(const std::vector<Note>& lead, const std::vector<Note>& bass, float bpm, float bend) {
  const float beat = 60.0f / bpm;
  Buffer b;
  for (const Note& n : lead) {
    Osc o(Wave::Square, 0.5f);
    Adsr env{0.005f, 0.08f, 0.6f, 0.08f};
    const float len = n.beats * beat;
    Mix(b, Render(len + 0.1f, [&](float t) {
          // The last note may bend (the sinking "you lost").
          const float f = Midi(n.note) * (bend != 0 && &n == &lead.back() ? std::pow(2.0f, bend * t / len / 12) : 1);
          return o.Next(f * (1.0f + 0.006f * std::sin(2 * kPi * 6 * t))) * env.At(t, len);
        }),
        n.beat * beat, 0.45f);
  }
  for (const Note& n : bass) {
    Osc o(Wave::Triangle);
    Adsr env{0.005f, 0.1f, 0.8f, 0.1f};
    const float len = n.beats * beat;
    Mix(b, Render(len + 0.12f, [&](float t) { return o.Next(Midi(n.note)) * env.At(t, len); }), n.beat * beat, 0.6f);
  }
  return b;
}

Buffer Win() {
  // A bright fanfare: up the major chord, a turn, and a held top note over the chord.
  return Jingle({{72, 0, 0.5f}, {76, 0.5f, 0.5f}, {79, 1, 0.5f}, {84, 1.5f, 1}, {79, 2.5f, 0.5f}, {84, 3, 2}},
                {{48, 0, 1.5f}, {55, 1.5f, 1}, {48, 3, 2}}, 200, 0);
}

Buffer Lose() {
  // A falling, sagging line in minor: the hero is down.
  return Jingle({{67, 0, 0.9f}, {66, 1, 0.9f}, {65, 2, 0.9f}, {64, 3, 2.5f}}, {{43, 0, 2}, {40, 2, 3.5f}}, 170, -3);
}

Buffer ButtonClick() {
  // A dry, light tick: the interface answering a tap.
  Osc o(Wave::Sine);
  Noise n(4);
  Svf bp(Svf::Band, 1.5f);
  return Render(0.06f, [&](float t) {
    return o.Next(Glide(1900.0f, 1100.0f, t, 0.02f)) * Pluck(t, 0.012f, 0.0005f) * 0.8f +
           bp.Process(n.Next(), 5000.0f) * Pluck(t, 0.004f, 0.0002f) * 0.8f;
  });
}

Buffer Elevator() {
  // The lift: a low motor hum rising and settling, then the arrival chime.
  Osc a(Wave::Saw), c(Wave::Saw);
  Svf lp(Svf::Low, 1.2f);
  Buffer b = Render(1.2f, [&](float t) {
    const float f = 55.0f * (1.0f + 0.25f * std::min(1.0f, t / 0.3f)) * (1.0f + 0.01f * std::sin(2 * kPi * 5 * t));
    const float env = std::min(1.0f, t / 0.15f) * std::min(1.0f, (1.2f - t) / 0.25f);
    return lp.Process(a.Next(f) + c.Next(f * 2.01f) * 0.5f, 500.0f) * env * 0.8f;
  });
  Mix(b, Bell(Midi(88), 1.1f, 0.3f), 1.05f, 0.5f);
  Mix(b, Bell(Midi(84), 1.3f, 0.35f), 1.3f, 0.5f);
  return b;
}

}  // namespace

std::vector<SoundDef> EffectSounds() {
  return {
      {"jump", &Jump},         {"attack_1", &Attack1},      {"attack_2", &Attack2},  {"attack_3", &Attack3},
      {"hit", &Hit},           {"enemy_charge", &EnemyCharge}, {"shot", &Shot},      {"laser", &Laser},
      {"star_throw", &StarThrow}, {"glass", &Glass},        {"wall_break", &WallBreak}, {"chest", &Chest},
      {"coin", &Coin},         {"key", &Key},               {"booster", &Booster},   {"win", &Win},
      {"lose", &Lose},         {"button_click", &ButtonClick}, {"elevator", &Elevator},
  };
}

}  // namespace soundgen
