#pragma once
// The global listener volume: scales every sound of the game at once.
namespace kf {

class AudioListener {
 public:
  static float volume();
  // Clamped to [0, 1]; reaches the backend at once and every backend installed later.
  static void SetVolume(float volume);
};

}  // namespace kf
