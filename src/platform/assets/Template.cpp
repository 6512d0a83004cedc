/*
 * Turns JSON into a tree of prototype objects and copies such trees into scenes. Loader builds the
 * objects depth first in the Template's own Scene; references met while reading fields are queued
 * in Resolver and bound once the last object exists. Cloning also runs in passes: CloneObject
 * makes the objects and fills a source-to-copy map, RemapFieldsOf redirects references through
 * that map, and the roots are activated last. A "template" member joins the two halves, because
 * the nested prototype is cloned into the one being loaded.
 */
#include "platform/assets/Template.h"

#include "platform/assets/JsonFile.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Files.h"

namespace kf {

bool ReadFieldsOf(void* obj, void (*describe)(void*, FieldVisitor&), const Json& j, ReadContext& ctx,
                  const std::set<std::string>& skip);
void RemapFieldsOf(void* obj, void (*describe)(void*, FieldVisitor&), const RefRemapper& m);

namespace {
// `p` must have been made from a Component*, not from a derived pointer: the void* is cast back
// with no address adjustment.
void DescribeComponent(void* p, FieldVisitor& v) { static_cast<Component*>(p)->Describe(v); }

// ---------------------------------------------------------------- cloning

class CollectVisitor final : public FieldVisitor {
 public:
  // Addresses inside the visited component, in Describe order; they hold only while that component
  // lives.
  std::vector<std::pair<void*, const FieldType*>> fields;
  void Visit(const char*, void* value, const FieldType& type) override { fields.emplace_back(value, &type); }
};

// Pairs fields by position, not by name, so both components must describe the same fields in the
// same order. Types are compared by descriptor address. On a mismatch the field keeps its
// constructed value, and the index still advances so that later pairs stay aligned.
class AssignVisitor final : public FieldVisitor {
 public:
  explicit AssignVisitor(const std::vector<std::pair<void*, const FieldType*>>& src) : src_(src) {}
  void Visit(const char*, void* value, const FieldType& type) override {
    if (i_ < src_.size() && src_[i_].second == &type) type.copy(value, src_[i_].first);
    ++i_;
  }

 private:
  const std::vector<std::pair<void*, const FieldType*>>& src_;
  std::size_t i_ = 0;
};

class MapRemapper final : public RefRemapper {
 public:
  std::unordered_map<const Object*, Object*> map;
  // Null means that `o` has no copy: it lies outside the cloned trees, or it was skipped while
  // cloning.
  Object* Map(Object* o) const override {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }
};

// Copies one object, then recurses into its children, entering each copied object, transform and
// component in `m`. The map is still incomplete while fields are copied, so references are left
// for CloneMany, which finds the components to fix in `pairs`.
GameObject* CloneObject(const GameObject& src, Scene& scene, Transform* parent, MapRemapper& m,
                        std::vector<std::pair<const Component*, Component*>>& pairs, bool isRoot) {
  GameObject* go = scene.CreateObject(src.name);
  // The root is held inactive so nothing wakes until the whole tree is built.
  go->SetActiveSilently(isRoot ? false : src.activeSelf());
  go->tag = src.tag;
  go->SetLayer(src.layer());
  Transform& t = go->transform();
  t.SetLocalPosition(src.transform().localPosition());
  t.SetLocalRotation(src.transform().localRotation());
  t.SetLocalScale(src.transform().localScale());
  if (parent) t.SetParent(parent, false);
  m.map[&src] = go;
  m.map[&src.transform()] = &t;
  // Starts at 1 because the transform is not cloned as a component: CreateObject supplied it, and
  // its pose and map entry are handled above.
  for (std::size_t i = 1; i < src.components().size(); ++i) {
    const Component& c = *src.components()[i];
    if (c.IsDestroying()) continue;
    auto clone = ComponentRegistry::CreateLike(c);
    if (!clone) {
      Log::Error("cannot clone a component of an unregistered type on \"", src.name, "\"");
      continue;
    }
    // Set before AddComponent, so the component already has its final flag when it joins the
    // object.
    clone->SetEnabledSilently(c.enabled());
    CollectVisitor from;
    const_cast<Component&>(c).Describe(from);
    AssignVisitor to(from.fields);
    clone->Describe(to);
    // Ownership moves to `go`; the raw pointer is what the map and the remapping pass keep.
    Component* raw = go->AddComponent(std::move(clone));
    m.map[&c] = raw;
    pairs.emplace_back(&c, raw);
  }
  for (Transform* ch : src.transform().children()) {
    if (ch->gameObject().IsDestroying()) continue;
    CloneObject(ch->gameObject(), scene, &t, m, pairs, false);
  }
  return go;
}

// Clones all roots as one unit. They share one map, so a reference from one root's tree into
// another's is redirected too. Element i of the result is the copy of roots[i], which the waking
// loop depends on.
std::vector<GameObject*> CloneMany(const std::vector<const GameObject*>& roots, Scene& scene, Transform* parent,
                                   bool suffix, const Vec3* pos, const Quat* rot) {
  MapRemapper m;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::vector<GameObject*> out;
  for (const GameObject* r : roots) out.push_back(CloneObject(*r, scene, parent, m, pairs, true));
  // Must follow the whole cloning loop: a component under the first root may refer to an object
  // under the last.
  for (auto& [src, dst] : pairs) RemapFieldsOf(dst, &DescribeComponent, m);
  for (std::size_t i = 0; i < out.size(); ++i) {
    GameObject* go = out[i];
    if (suffix) go->name += "(Clone)";
    if (pos) go->transform().SetPosition(*pos);
    if (rot) go->transform().SetRotation(*rot);
  }
  // Wake in order: every clone exists and every reference points inside the clone.
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Read from the source, since the copy's own flag was forced to false. A root that was
    // inactive in the source stays inactive.
    const bool active = roots[i]->activeSelf();
    // Children kept their own flags; only the roots were held inactive.
    if (active) out[i]->SetActive(true);
  }
  return out;
}

// ---------------------------------------------------------------- loading

struct Pending {
  // Points at a reference field inside a prototype component, which must therefore stay alive
  // until Resolve has run.
  RefBase* ref;
  std::string path;
  // Chooses which Object of the found GameObject is meant; `cast` then gives its address as the
  // field's type. Either may return null, which Resolve reports as a missing component.
  Object* (*pick)(GameObject*);
  void* (*cast)(Object*);
  std::string field;
  std::string where;
};

class Resolver final : public RefResolver {
 public:
  std::vector<Pending> pending;
  // Copied into each queued entry. It must be set before a component's fields are read, or a later
  // dangling reference would be reported against the previous component.
  std::string where;
  void Defer(RefBase* ref, const std::string& path, Object* (*pick)(GameObject*), void* (*cast)(Object*),
             const std::string& field) override {
    pending.push_back({ref, path, pick, cast, field, where});
  }
};

// Builds one file's objects in `proto_`. Most mistakes are added to `errors_` and loading goes on,
// so one run can report several. Any entry makes the whole load fail, even though `proto_` is by
// then partly filled.
class Loader {
 public:
  Loader(Scene& proto, std::string file) : proto_(proto), file_(std::move(file)) {}

  bool LoadRoots(const Json& j) {
    if (!j.is_object()) return Fail("", "a template is a JSON object with an \"objects\" list");
    // Keys that begin with "//" serve as comments. Fail's result is ignored here so that the
    // remaining members are still checked.
    for (auto& [k, v] : j.items())
      if (k != "objects" && k.rfind("//", 0) != 0) Fail("", "unknown member \"" + k + "\"");
    auto it = j.find("objects");
    if (it == j.end() || !it->is_array() || it->empty()) return Fail("", "\"objects\" must be a non-empty list");
    for (auto& o : *it) LoadObject(o, nullptr, "");
    // References are not resolved in a broken tree: objects that failed to load would show up
    // again as dangling references.
    if (!errors_.empty()) return false;
    Resolve();
    return errors_.empty();
  }
  std::string Error() const {
    std::string e;
    // At most six messages are shown: nine errors give six lines and then "(3 more)".
    for (std::size_t i = 0; i < errors_.size() && i < 6; ++i) e += (i ? "\n" : "") + errors_[i];
    if (errors_.size() > 6) e += "\n(" + std::to_string(errors_.size() - 6) + " more)";
    return e;
  }

 private:
  // Returns false so that a caller can report and leave in one statement. With a path the message
  // reads "a.json: Stage/Door: what", without one "a.json: what".
  bool Fail(const std::string& objPath, const std::string& what) {
    errors_.push_back(file_ + (objPath.empty() ? "" : ": " + objPath) + ": " + what);
    return false;
  }

  // Touches only the members that are present and readable. An object made from a nested template
  // thus keeps the template root's position when just "rotation" is given.
  void ReadTransform(const Json& o, GameObject* go, ReadContext& ctx) {
    if (auto p = o.find("position"); p != o.end()) {
      Vec3 v;
      if (FieldTypeOf<Vec3>().read(&v, *p, ctx, "position")) go->transform().SetLocalPosition(v);
    }
    if (auto r = o.find("rotation"); r != o.end()) {
      Quat q;
      if (FieldTypeOf<Quat>().read(&q, *r, ctx, "rotation")) go->transform().SetLocalRotation(q);
    }
    if (auto s = o.find("scale"); s != o.end()) {
      Vec3 v;
      // "scale" may also be a single number; "position" and "rotation" have no such short form.
      if (s->is_number()) v = Vec3(s->get<float>());
      else if (!FieldTypeOf<Vec3>().read(&v, *s, ctx, "scale")) return;
      go->transform().SetLocalScale(v);
    }
  }

  bool ReadLayer(const Json& v, GameObject* go, ReadContext& ctx) {
    if (v.is_string()) {
      const int l = Layers::NameToLayer(v.get<std::string>());
      if (l < 0) {
        ctx.Error("layer", "unknown layer \"" + v.get<std::string>() + "\"");
        return false;
      }
      go->SetLayer(l);
      return true;
    }
    // The type test comes first, so 8 is accepted while 8.0, a JSON float, is refused, as are -1
    // and 32.
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
      go->SetLayer(v.get<int>());
      return true;
    }
    ctx.Error("layer", "expected a layer name or a number 0-31");
    return false;
  }

  // Creates a component from its "type", attaches it and reads its fields. "type" and "enabled"
  // are handled here, so they are passed on as names to skip.
  void ReadComponent(const Json& cj, GameObject* go, const std::string& path) {
    ReadContext ctx;
    ctx.resolver = &resolver_;
    ctx.where = file_ + ": " + path;
    resolver_.where = ctx.where;
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      Fail(path, "a component needs a \"type\"");
      return;
    }
    const std::string type = cj["type"].get<std::string>();
    auto c = ComponentRegistry::Create(type);
    if (!c) {
      Fail(path, "unknown component \"" + type + "\"");
      return;
    }
    if (auto e = cj.find("enabled"); e != cj.end()) {
      if (!e->is_boolean()) ctx.Error(type + ".enabled", "expected true or false");
      else c->SetEnabledSilently(e->get<bool>());
    }
    Component* raw = go->AddComponent(std::move(c));
    // From here on messages also name the type, as in "a.json: Stage [Light]"; the resolver's copy
    // must be updated with it.
    ctx.where += " [" + type + "]";
    resolver_.where = ctx.where;
    ReadFieldsOf(raw, &DescribeComponent, cj, ctx, {"type", "enabled"});
    // `ctx` is local to this component, so its errors have to be moved to the loader's list before
    // it goes.
    for (auto& e : ctx.errors) errors_.push_back(e);
  }

  // Overrides fields on the fresh clone of a nested template, so the shared prototype it came from
  // keeps its values. A bad entry is reported and the next one is still applied.
  void ApplySet(const Json& set, GameObject* root, const std::string& path) {
    if (!set.is_object()) {
      Fail(path, "\"set\" must map component types to their fields");
      return;
    }
    for (auto& [key, fields] : set.items()) {
      // "Type" on the root, or "child/path:Type".
      std::string objPath, type = key;
      // Splits at the last colon: "Door/Lamp:Light" gives the path "Door/Lamp" and the type
      // "Light". Without a colon the path stays empty, which stands for the root.
      if (auto colon = key.rfind(':'); colon != std::string::npos) {
        objPath = key.substr(0, colon);
        type = key.substr(colon + 1);
      }
      Transform* t = root->transform().Find(objPath);
      if (!t) {
        Fail(path, "\"set\": no object \"" + objPath + "\" in the nested template");
        continue;
      }
      Component* target = nullptr;
      // The loop does not stop at a match, so among several components of one type the last is the
      // target.
      for (auto& c : t->gameObject().components())
        if (ComponentRegistry::NameOf(*c) == type) target = c.get();
      if (!target) {
        Fail(path, "\"set\": no " + type + " on \"" + (objPath.empty() ? root->name : objPath) + "\"");
        continue;
      }
      ReadContext ctx;
      ctx.resolver = &resolver_;
      ctx.where = file_ + ": " + path + " [" + type + "]";
      resolver_.where = ctx.where;
      ReadFieldsOf(target, &DescribeComponent, fields, ctx, {});
      for (auto& e : ctx.errors) errors_.push_back(e);
    }
  }

  // Builds `o` and its subtree under `parent`. An early return drops this object with its
  // children, but the caller goes on with its siblings. `parentPath` serves the messages only.
  void LoadObject(const Json& o, Transform* parent, const std::string& parentPath, int depth = 0) {
    // Every level of "children" is a level of recursion here, in cloning and in
    // teardown: a bound far above any authored tree keeps a hostile file from
    // overflowing the stack.
    if (depth > kMaxChildDepth) {
      // Roots are at depth 0, so 64 levels of children load and the 65th is refused.
      Fail(parentPath, "objects nest deeper than " + std::to_string(kMaxChildDepth) + " levels of \"children\"");
      return;
    }
    if (!o.is_object()) {
      Fail(parentPath, "an object must be a JSON object");
      return;
    }
    const std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                                                         : std::string("GameObject");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ReadContext ctx;
    ctx.where = file_ + ": " + path;
    GameObject* go = nullptr;
    static const std::set<std::string> known = {"name", "layer", "active", "tag", "position", "rotation",
                                                "scale", "components", "children", "template", "set"};
    for (auto& [k, v] : o.items())
      if (!known.count(k) && k.rfind("//", 0) != 0) Fail(path, "unknown member \"" + k + "\"");

    if (auto t = o.find("template"); t != o.end()) {
      if (!t->is_string()) {
        Fail(path, "\"template\" must name a template");
        return;
      }
      const std::string tname = t->get<std::string>();
      // A template wins over a rig of the same name. If neither exists the kind stays "template",
      // and the load below ends in the "no template named" message.
      const std::string kind =
          !AssetDatabase::Exists(Template::kAssetKind, tname) && AssetDatabase::Exists("rig", tname) ? "rig"
                                                                                                    : Template::kAssetKind;
      // Must precede Load: loading a template parses its file and comes back here for its nested
      // ones, so a template that includes itself would recurse without end.
      if (std::string chain = AssetDatabase::RefusedChain(kind, tname); !chain.empty()) {
        Fail(path, "template \"" + tname + "\" includes itself or nests too deep: " + chain);
        return;
      }
      // Character rigs (kind "rig", kept with the animation data) nest like templates.
      auto nested = std::dynamic_pointer_cast<Template>(AssetDatabase::Load(kind, tname));
      if (!nested || !nested->root()) {
        Fail(path, AssetDatabase::Exists(kind, tname) ? "template \"" + tname + "\" cannot be loaded (its error is logged above)"
                                                      : "no template named \"" + tname + "\"");
        return;
      }
      // References inside the nested template were bound when its own file loaded, and cloning
      // redirects them to the copy. Those given in "set" are queued here and resolved against the
      // outer tree.
      go = CloneMany({nested->root()}, proto_, parent, false, nullptr, nullptr).front();
      if (o.contains("name")) go->name = name;
      else go->name = nested->root()->name;
      ReadTransform(o, go, ctx);
      if (auto s = o.find("set"); s != o.end()) ApplySet(*s, go, path);
    } else {
      go = proto_.CreateObject(name, parent);
      ReadTransform(o, go, ctx);
      if (auto c = o.find("components"); c != o.end()) {
        if (!c->is_array()) Fail(path, "\"components\" must be a list");
        else
          for (auto& cj : *c) ReadComponent(cj, go, path);
      }
      if (o.contains("set")) Fail(path, "\"set\" only goes with \"template\"");
    }
    // Applied after cloning, so "layer", "active" and "tag" written beside "template" replace the
    // values copied from its root.
    if (auto l = o.find("layer"); l != o.end()) ReadLayer(*l, go, ctx);
    if (auto a = o.find("active"); a != o.end()) {
      if (!a->is_boolean()) ctx.Error("active", "expected true or false");
      else go->SetActiveSilently(a->get<bool>());
    }
    if (auto tg = o.find("tag"); tg != o.end() && tg->is_string()) go->tag = tg->get<std::string>();
    for (auto& e : ctx.errors) errors_.push_back(e);
    if (auto ch = o.find("children"); ch != o.end()) {
      if (!ch->is_array()) Fail(path, "\"children\" must be a list");
      else
        for (auto& cj : *ch) LoadObject(cj, &go->transform(), go->transform().Path(), depth + 1);
    }
  }

  // Tries the path from the scene's roots first, then from a sole root. With one root "Stage",
  // both "Stage/Door" and "Door" find the door. An empty path or "." needs exactly one root,
  // because with several it would be ambiguous.
  GameObject* FindPath(const std::string& path) const {
    auto roots = proto_.rootObjects();
    if (path.empty() || path == ".") return roots.size() == 1 ? roots[0] : nullptr;
    if (GameObject* g = proto_.Find(path)) return g;
    if (roots.size() == 1)
      if (Transform* t = roots[0]->transform().Find(path)) return &t->gameObject();
    return nullptr;
  }

  // Binds the queued references. It runs after all roots are built, so a field may name an object
  // that comes later in the file.
  void Resolve() {
    for (auto& p : resolver_.pending) {
      GameObject* go = FindPath(p.path);
      if (!go) {
        errors_.push_back(p.where + ": \"" + p.field + "\": dangling reference: no object \"" + p.path + "\"");
        continue;
      }
      Object* target = p.pick(go);
      void* typed = target ? p.cast(target) : nullptr;
      if (!typed) {
        errors_.push_back(p.where + ": \"" + p.field + "\": \"" + p.path + "\" has no component of the needed type");
        continue;
      }
      // The handle comes from the Object and the pointer from `cast`, so both describe the same
      // target.
      p.ref->Assign(target->handle(), typed);
    }
  }

 private:
  static constexpr int kMaxChildDepth = 64;
  Scene& proto_;
  std::string file_;
  Resolver resolver_;
  std::vector<std::string> errors_;
};

// The initialiser registers the kind during static initialisation, so no explicit call is needed.
const bool kTemplateKind = [] {
  AssetDatabase::RegisterKind("template", "templates", ".json",
                              [](const std::string& path, const std::string& name, std::string& error) {
                                // On failure this is null and stays null through the cast, with
                                // `error` already set by FromFile.
                                auto t = Template::FromFile(path, error);
                                return std::static_pointer_cast<Asset>(t);
                              });
  return true;
}();
}  // namespace

Template::Template() : prototype_(std::make_unique<Scene>("prototype", false)) {}
Template::~Template() = default;

// Null when the prototype holds no objects, so callers must check before cloning.
GameObject* Template::root() const {
  auto roots = prototype_->rootObjects();
  return roots.empty() ? nullptr : roots.front();
}

std::shared_ptr<Template> Template::FromJson(const Json& j, const std::string& where, std::string& error) {
  auto t = std::make_shared<Template>();
  // The loader refers to the template's scene and so must not outlive `t`. On failure the partly
  // built scene is released together with `t`.
  Loader l(*t->prototype_, where);
  if (!l.LoadRoots(j)) {
    error = l.Error();
    return nullptr;
  }
  return t;
}

std::shared_ptr<Template> Template::FromText(const std::string& text, const std::string& where, std::string& error) {
  // The default shape applies, so text whose top level is an array is refused here, before Loader
  // sees it.
  const auto j = ParseJson(text, where, error);
  if (!j) return nullptr;
  return FromJson(*j, where, error);
}

std::shared_ptr<Template> Template::FromFile(const std::string& path, std::string& error) {
  auto text = Files::ReadAll(path);
  if (!text) {
    error = path + ": cannot be read";
    return nullptr;
  }
  // The path doubles as `where`, which is how messages come to start with the file name.
  return FromText(*text, path, error);
}

GameObject* CloneTree(const GameObject& src, Scene& scene, Transform* parent, bool appendCloneSuffix,
                      const Vec3* worldPosition, const Quat* worldRotation) {
  // One root in gives exactly one clone out, so front() has an element.
  return CloneMany({&src}, scene, parent, appendCloneSuffix, worldPosition, worldRotation).front();
}

std::vector<GameObject*> CloneRoots(const std::vector<GameObject*>& roots, Scene& scene) {
  // A vector of GameObject* does not convert to one of const GameObject*, so the pointers are
  // copied over.
  std::vector<const GameObject*> r(roots.begin(), roots.end());
  return CloneMany(r, scene, nullptr, false, nullptr, nullptr);
}

}  // namespace kf
