// The render scale on simulated devices: a frame costs a fixed part plus a
// part that grows with the pixels drawn (the scale squared), and a paced
// window never shows a frame sooner than 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/render/RenderScaler.h"

namespace kf {
namespace {

struct Device {
  const char* name;
  double fullFrame;   // seconds a full-size frame costs in pixels
  double fixed;       // seconds of the frame that do not scale
  double hitchEvery;  // seconds between single long frames (0: none)
  float expectLow, expectHigh;  // where the scale must settle
  double jitter = 0;  // each frame up to this share longer or shorter (a busy phone)
};

struct Outcome {
  float finalScale = 0;
  int changesLate = 0;  // changes in the last 30 s
  double slowLate = 0;  // share of the last 30 s spent in frames over 1/60 s by more than 12 %
};

Outcome Simulate(const Device& d, double seconds = 90) {
  RenderScaler scaler(0.5f, 1.0f);
  Outcome r;
  double t = 0, nextHitch = d.hitchEvery, slow = 0, late = 0;
  float scale = scaler.scale();
  std::uint32_t noise = 12345;
  while (t < seconds) {
    noise = noise * 1664525u + 1013904223u;
    const double wobble = 1.0 + d.jitter * ((noise >> 8) / double(1 << 24) * 2.0 - 1.0);
    double frame = std::max(RenderScaler::kPeriod, (d.fixed + d.fullFrame * scale * scale) * wobble);
    if (d.hitchEvery > 0 && t >= nextHitch) {
      frame = 1.0;
      nextHitch += d.hitchEvery;
    }
    t += frame;
    const float next = scaler.Frame(frame);
    if (t > seconds - 30) {
      late += frame;
      if (frame > RenderScaler::kPeriod * 1.12 && frame < 0.5) slow += frame;
      if (next != scale) ++r.changesLate;
    }
    scale = next;
  }
  r.finalScale = scale;
  r.slowLate = slow / late;
  return r;
}

TEST(RenderScalerTest, SettlesWhereTheDeviceKeepsSixtyFramesWithoutSwinging) {
  const Device devices[] = {
      // Room to spare: the full-size picture, never touched.
      {"fast", 0.008, 0.002, 0, 1.0f, 1.0f},
      // Full size costs twice the budget: about 0.7 of it fits.
      {"weak", 0.030, 0.002, 0, 0.6f, 0.8f},
      // Even the smallest picture is too slow: it stays at the floor.
      {"too weak", 0.200, 0.004, 0, 0.5f, 0.5f},
      // Half size is just too slow, and frames come unevenly: it settles at
      // the floor rather than swinging between the two.
      {"too weak at half size, uneven", 0.066, 0.004, 0, 0.5f, 0.5f, 0.2},
      // Uneven frames on a weak device: the size it keeps is one where hardly
      // a frame misses the budget, not one whose average just fits.
      {"weak, uneven", 0.030, 0.002, 0, 0.6f, 0.8f, 0.2},
      // Scene loads and the like now and then: no step down for them.
      {"fast with hitches", 0.008, 0.002, 5.0, 1.0f, 1.0f},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    const Outcome r = Simulate(d);
    EXPECT_GE(r.finalScale, d.expectLow);
    EXPECT_LE(r.finalScale, d.expectHigh);
    // A probe upwards and its step back are two changes; the probes wait
    // longer each time one fails, so late in the run there are few.
    EXPECT_LE(r.changesLate, 4);
    if (d.expectLow > 0.5f) {
      EXPECT_LT(r.slowLate, 0.05);
    }
  }
}

TEST(RenderScalerTest, ARangeNarrowedBelowTheScaleBringsTheScaleIntoIt) {
  RenderScaler s(0.5f, 1.0f);
  s.SetRange(0.5f, 0.7f);
  EXPECT_FLOAT_EQ(s.scale(), 0.7f);
  // A range given upside down keeps its floor.
  s.SetRange(0.8f, 0.6f);
  EXPECT_FLOAT_EQ(s.scale(), 0.8f);
}

}  // namespace
}  // namespace kf
