/*
 * Runs the lifecycle of a scene's objects and tears them down in a fixed order. Activate wakes and
 * enables components, RunStarts starts them, and the update passes then call those that are
 * started and active. Destroy marks and queues a target, FlushDestroys picks out what is due, and
 * DestroyNow or DestroyComponentNow runs the last hooks and frees it. Removal leaves null slots in
 * the object and component lists, so loops must expect gaps until a compaction closes them and
 * renumbers the slots.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/SceneSet.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Time.h"

namespace kf {
namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* t : go->transform().children()) CollectSubtree(&t->gameObject(), out);
}

double Now() { return Time::bound() ? Time::time() : 0.0; }

// Runs a lifecycle hook, keeping one behaviour's error from stopping the frame.
template <class F>
void Guard(Component* c, const char* hook, F&& f) {
  // Callers set awoken_, started_ and the like beforehand, so a hook that throws is logged and not
  // repeated on the next pass.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(hook, " of \"", c->gameObject().name, "\" failed: ", e.what());
  }
}
}  // namespace

Scene::Scene(std::string name, bool live, SceneSet* set) : name_(std::move(name)), live_(live), set_(set) {}

ServiceLocator* Scene::services() const { return set_ ? &set_->services() : nullptr; }

Scene::~Scene() {
  // Objects go before the systems, so OnDisable and OnDestroy can still reach a system such as the
  // physics world.
  Clear();
  systems_.clear();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
  auto go = std::make_unique<GameObject>();
  GameObject* raw = go.get();
  raw->name = name;
  raw->scene_ = this;
  auto t = std::make_unique<Transform>();
  t->gameObject_ = raw;
  raw->transform_ = t.get();
  raw->components_.push_back(std::move(t));
  raw->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  if (parent) raw->transform_->SetParent(parent, false);
  return raw;
}

std::vector<GameObject*> Scene::rootObjects() const {
  CompactObjects();
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform().parent()) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(const std::string& path) const {
  // For "Root/Child/Grandchild" the head is Root, and Child/Grandchild goes to Transform::Find. If
  // that fails, the next root of the same name is tried.
  const std::size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (GameObject* r : rootObjects()) {
    if (r->name != head) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Scene::RegisterComponent(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;  // transforms have no per-frame hooks
  c->sceneSlot_ = components_.size();
  components_.push_back(c);
}

void Scene::Activate(GameObject* go) {
  if (!live_) return;
  // Hooks may re-parent objects or add children, so the subtree is listed before the first one
  // runs.
  std::vector<GameObject*> objs;
  CollectSubtree(go, objs);
  for (GameObject* g : objs) {
    // The size is read afresh each round because Awake may add a component to this very object.
    // That nested AddComponent calls Activate too, and the awoken_ and enabledCalled_ flags keep
    // the hooks from running twice.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->IsDestroying() || dynamic_cast<Transform*>(c)) continue;
      if (!g->activeInHierarchy()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
        // A component that destroyed itself in Awake (a second singleton) offers nothing.
        if (set_ && !c->IsDestroying() && !g->IsDestroying()) set_->services().ComponentWoke(*c);
      }
      // Awake may have deactivated the object or disabled the component.
      const bool shouldBeEnabled = c->enabled_ && g->activeInHierarchy() && !c->IsDestroying();
      // enabledCalled_ pairs the two hooks. A component that disables itself in Awake gets neither
      // here, since it is not to be enabled and the flag is still false.
      if (shouldBeEnabled && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
      } else if (!shouldBeEnabled && c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
}

void Scene::Deactivate(GameObject* go) {
  if (!live_) return;
  std::vector<GameObject*> objs;
  CollectSubtree(go, objs);
  for (GameObject* g : objs)
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // The condition is tested per component at this moment, because an earlier OnDisable may
      // have switched the object back on.
      if (c->enabledCalled_ && !(c->enabled_ && g->activeInHierarchy())) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
      }
      // Routines end when the object goes inactive; a component that is merely disabled on an
      // active object keeps them here.
      if (!g->activeInHierarchy()) c->StopAllRoutines();
    }
}

void Scene::Destroy(GameObject* go, float delay) {
  if (!go || go->destroying_) return;
  const double now = Now();
  // A delayed request does not set destroying_, so the object stays visible to queries and can
  // still be destroyed sooner. The leftover entry then finds an empty Ref and is skipped.
  if (delay <= 0) {
    go->destroying_ = true;
    std::vector<GameObject*> objs;
    CollectSubtree(go, objs);
    for (GameObject* g : objs) g->destroying_ = true;
    // A component on its way out offers nothing from now on, so a replacement made
    // in the same frame (the next stage) can take its place in the registry.
    if (set_)
      for (GameObject* g : objs)
        for (auto& c : g->components_)
          if (c->awoken_) set_->services().ComponentDestroyed(*c);
  }
  // At time 10 a delay of 2 falls due at 12, while a negative delay falls due at 10.
  pending_.push_back({Ref<Object>(go), false, now + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* c, float delay) {
  if (!c || c->destroying_) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("a Transform cannot be destroyed; destroy its GameObject");
    return;
  }
  const double now = Now();
  if (delay <= 0) {
    c->destroying_ = true;
    if (set_ && c->awoken_) set_->services().ComponentDestroyed(*c);
  }
  pending_.push_back({Ref<Object>(c), true, now + std::max(0.0f, delay)});
}

int Scene::FlushDestroys(double now) {
  int count = 0;
  // Destroy hooks may request further destroys; those due now go in the same pass.
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pending_) (p.due <= now ? due : later).push_back(p);
    // pending_ is replaced before any hook runs, so requests made by those hooks land in the new
    // list and are met by the next pass. After eight passes the rest wait for the next flush.
    pending_ = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      Object* o = p.target.get();
      if (!o) continue;
      if (p.isComponent) {
        DestroyComponentNow(static_cast<Component*>(o));
      } else {
        DestroyNow(static_cast<GameObject*>(o));
        ++count;
      }
    }
  }
  CompactComponents();
  return count;
}

void Scene::DestroyImmediate(GameObject* go) {
  if (!go) return;
  DestroyNow(go);
  CompactComponents();
}

void Scene::DestroyNow(GameObject* go) {
  std::vector<GameObject*> objs;
  CollectSubtree(go, objs);
  // DestroyImmediate and Clear come here without passing through Destroy, so the mark is set again
  // for the whole subtree.
  for (GameObject* g : objs) g->destroying_ = true;
  if (live_) {
    // Two loops, so that OnDisable has gone round the whole subtree before the first OnDestroy
    // runs.
    for (GameObject* g : objs)
      for (auto& c : g->components_)
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          Component* cp = c.get();
          Guard(cp, "OnDisable", [&] { cp->OnDisable(); });
        }
    for (GameObject* g : objs)
      for (auto& c : g->components_) {
        c->destroying_ = true;
        c->StopAllRoutines();
        if (c->awoken_) {
          Component* cp = c.get();
          Guard(cp, "OnDestroy", [&] { cp->OnDestroy(); });
          if (set_) set_->services().ComponentDestroyed(*cp);
        }
      }
  }
  // Hooks may have re-parented things; detach the root and drop the subtree.
  if (go->transform().parent()) {
    auto& sib = go->transform().parent()->children_;
    std::erase(sib, &go->transform());
    go->transform().parent_ = nullptr;
  }
  // components_ holds plain pointers, so they must be taken out before ForgetObject frees the
  // objects that own them.
  for (GameObject* g : objs)
    for (auto& c : g->components_) ForgetComponent(c.get());
  // Children first, so no transform outlives its parent's bookkeeping.
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
    GameObject* g = *it;
    g->transform().children_.clear();
    g->transform().parent_ = nullptr;
    ForgetObject(g);
  }
}

void Scene::ForgetObject(GameObject* g) {
  std::size_t slot = g->sceneIndex_;
  if (slot >= objects_.size() || objects_[slot].get() != g) {
    // Not where its slot says (it should always be): find it the slow way.
    slot = objects_.size();
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i].get() == g) slot = i;
    if (slot == objects_.size()) return;
  }
  objectsDirty_ = true;
  // This frees the object and its components. The slot stays as a null so the other objects keep
  // their sceneIndex_.
  objects_[slot].reset();
}

void Scene::ForgetComponent(Component* c) {
  constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  std::size_t slot = c->sceneSlot_;
  if (slot == kUnlisted) return;  // never listed (a transform) or already taken out
  if (slot >= components_.size() || components_[slot] != c) {
    // Not where its slot says (it should always be): find it the slow way.
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    slot = static_cast<std::size_t>(it - components_.begin());
  }
  components_[slot] = nullptr;
  c->sceneSlot_ = kUnlisted;
  componentsDirty_ = true;
}

void Scene::CompactObjects() const {
  if (!objectsDirty_) return;
  // Order is kept: with slots A, null, C, the last moves from 2 to 1 and its sceneIndex_ follows.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
  objectsDirty_ = false;
}

void Scene::DestroyComponentNow(Component* c) {
  GameObject* g = &c->gameObject();
  if (live_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    c->destroying_ = true;
    c->StopAllRoutines();
    if (c->awoken_) {
      Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
      if (set_) set_->services().ComponentDestroyed(*c);
    }
  }
  // The pointer must leave the scene's list first, as the erase on the object's own list deletes
  // the component.
  ForgetComponent(c);
  std::erase_if(g->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Scene::CompactComponents() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->sceneSlot_ = i;
  componentsDirty_ = false;
}

void Scene::RunStarts() {
  const std::size_t n = components_.size();
  // n is fixed at the start, so a component added by a Start hook waits for the next call. The
  // second bound covers a list that shrinks meanwhile, as DestroyImmediate compacts it.
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      Guard(c, "Start", [&] { c->Start(); });
    }
  }
}

// started_ is required, so a component created during one of these passes gets no update hooks
// until RunStarts has reached it.
#define KF_RUN_HOOK(Hook)                                              \
  const std::size_t n = components_.size();                            \
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {      \
    Component* c = components_[i];                                     \
    if (c && c->started_ && c->isActiveAndEnabled()) Guard(c, #Hook, [&] { c->Hook(); }); \
  }

void Scene::RunFixedUpdate() { KF_RUN_HOOK(FixedUpdate) }
void Scene::RunUpdate() { KF_RUN_HOOK(Update) }
void Scene::RunLateUpdate() { KF_RUN_HOOK(LateUpdate) }
#undef KF_RUN_HOOK

void Scene::RunApplicationQuit() {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}
void Scene::RunApplicationPause(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}
void Scene::RunApplicationFocus(bool focused) {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]) Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void Scene::Clear() {
  // OnDestroy may create new objects, so the scene is emptied in rounds; sixteen is the limit if
  // hooks keep on creating.
  for (int guard = 0; guard < 16 && !objects().empty(); ++guard) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : rootObjects()) roots.emplace_back(r);
    // A root's OnDestroy may take another root with it.
    for (auto& r : roots)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
  pending_.clear();
  CompactComponents();
  CompactObjects();
}

void Scene::MoveRootTo(GameObject* go, Scene& target) {
  if (&target == this) return;
  std::vector<GameObject*> objs;
  CollectSubtree(go, objs);
  for (GameObject* g : objs) {
    std::size_t slot = g->sceneIndex_;
    if (slot < objects_.size() && objects_[slot].get() == g) {
      g->sceneIndex_ = target.objects_.size();
      target.objects_.push_back(std::move(objects_[slot]));
      objectsDirty_ = true;
    }
    g->scene_ = &target;  // the same set: a component keeps its registrations
    for (auto& c : g->components_) {
      Component* cp = c.get();
      // Unlisted components are left alone. The awoken and started flags are not touched, so no
      // hook runs again because of the move.
      if (cp->sceneSlot_ < components_.size() && components_[cp->sceneSlot_] == cp) {
        ForgetComponent(cp);
        target.RegisterComponent(cp);
      }
    }
  }
  CompactObjects();
  CompactComponents();
}

}  // namespace kf
