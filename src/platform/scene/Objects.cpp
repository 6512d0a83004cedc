/*
 * Forwards destroy requests to the scene that owns the target, ignoring null and sceneless ones,
 * and passes objects to be kept across loads to a scene set.
 */
#include "platform/scene/Objects.h"

#include "platform/log/Log.h"

namespace kf {

void Destroy(GameObject* go, float delay) {
  if (go && go->scene()) go->scene()->Destroy(go, delay);
}

void Destroy(Component* c, float delay) {
  if (c && c->scene()) c->scene()->Destroy(c, delay);
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  SceneSet* set = go->scene() ? go->scene()->set() : SceneSet::Current();
  if (set) set->DontDestroyOnLoad(go);
  else Log::Error("\"", go->name, "\" cannot be kept across loads: it is in no running scene");
}

}  // namespace kf
