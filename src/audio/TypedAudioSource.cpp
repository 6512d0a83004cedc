/*
 * Links an AudioSource to the shared spawn and despawn events, through which listeners learn of
 * it.
 */
#include "audio/TypedAudioSource.h"

#include "core/EventManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(TypedAudioSource);

void TypedAudioSource::Describe(FieldVisitor& f) { f("_type", _type); }

void TypedAudioSource::Awake() {
  _audioSource = Ref<kf::AudioSource>(gameObject().GetComponent<kf::AudioSource>());
  // A missing source is logged, yet the component still announces itself below.
  if (!_audioSource) Log::Error("TypedAudioSource on \"", name(), "\" has no AudioSource beside it");
  events_ = Services().Ref<EventManager>();
  // Comes after the lookup above, since a listener may call AudioSource() at once.
  if (EventManager* e = events_.get()) e->OnAudioSourceSpawned.Invoke(*this);
}

void TypedAudioSource::OnDestroy() {
  if (EventManager* e = events_.get()) e->OnAudioSourceDespawned.Invoke(*this);
}

}  // namespace kf
