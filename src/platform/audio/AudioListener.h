#pragma once
// The global listener volume: scales every sound of the game at once.
namespace kf {

class AudioListener {
 public:
  static float volume();
  // Clamped to [0, 1]; reaches the backend at once and every backend installed later.
  static void SetVolume(float volume);
  // Holds all sound (the application is in the background) and lets it go on.
  // Sources keep their state: a playing source still reports isPlaying.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace kf
