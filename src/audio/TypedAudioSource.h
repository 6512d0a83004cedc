#pragma once
// Tags an audio source as interface sound, music or gameplay sound, so that
// the audio manager applies the player's switches to it (and the slow-motion
// pitch to the gameplay source). It announces itself through the shared
// events when it wakes and when it is destroyed.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class EventManager;

enum class SoundType { UISound = 0, Music = 1, GameplaySound = 2 };

class TypedAudioSource final : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  SoundType Type() const { return _type; }
  void SetType(SoundType t) { _type = t; }
  // The audio source on the same object (null when it has none).
  kf::AudioSource* AudioSource() const { return _audioSource.get(); }

 private:
  SoundType _type = SoundType::GameplaySound;
  Ref<kf::AudioSource> _audioSource;
  ServiceRef<EventManager> events_;
};

}  // namespace kf

KF_ENUM_NAMES(kf::SoundType, "UISound", "Music", "GameplaySound")
