#pragma once
// The player's two audio switches, as the settings screen shows and flips them.
// Stored as "sounds_active" and "music_active" ("True"/"False", on when missing).
//
// What must stay true: a switch applies to every source of its kind, also to
// the ones created after it was flipped; muting keeps volumes and playback.
namespace kf {

class IAudioSwitches {
 public:
  virtual bool SoundsActive() const = 0;
  virtual bool MusicActive() const = 0;
  virtual void SetActiveSounds(bool active) = 0;
  virtual void SetActiveMusic(bool active) = 0;

 protected:
  ~IAudioSwitches() = default;
};

}  // namespace kf
