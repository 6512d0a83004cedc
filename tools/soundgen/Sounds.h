#pragma once
// The game's sound list: every file soundgen writes, by asset name.
#include <vector>

#include "Synth.h"

namespace soundgen {

struct SoundDef {
  const char* name;  // the file stem, which is the asset name
  Buffer (*make)();
};

// Short effects, each normalised to the same peak.
std::vector<SoundDef> EffectSounds();
// The two music loops; each ends exactly where it begins.
std::vector<SoundDef> MusicSounds();

}  // namespace soundgen
