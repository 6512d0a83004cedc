/*
 * Turns authored names and JSON into things a renderer can draw. A model file arrives through the
 * loader registered at the bottom, which picks the JSON or glTF reader by extension; a mesh field
 * arrives through MeshRef::FromName, which tries primitives, then model assets, then a
 * placeholder. Bad input is mostly logged and replaced by a default, so a scene still loads with
 * something visible in place of what is missing. Names are kept even when nothing was found, so
 * that writing the field gives back the authored text.
 */
#include "platform/render/Model.h"

#include "platform/assets/JsonFile.h"

#include <cstdlib>
#include <map>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/render/JsonColor.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Files.h"

namespace kf {

// Covers both the listed materials and the slots that parts use: one material and a part in slot 3
// give 4 slots. A model with neither has 0.
int Model::slotCount() const {
  int n = static_cast<int>(materials.size());
  for (auto& p : parts) n = std::max(n, p.materialSlot + 1);
  return n;
}

namespace {
// "RoundedBox(0.2)" -> ("RoundedBox", 0.2).
std::shared_ptr<const Mesh> PrimitiveFromName(const std::string& text, float param = -1) {
  const auto open = text.find('(');
  if (open != std::string::npos && text.back() == ')') {
    // In "RoundedBox(0.2)" the bracket is at 10 and the length is 15, so 3 characters from 11 on
    // are read. A number in the name wins over the param argument. Text that is no number reads as
    // 0, which means sharp corners, not the default radius.
    param = std::strtof(text.substr(open + 1, text.size() - open - 2).c_str(), nullptr);
    return Mesh::Primitive(text.substr(0, open), param);
  }
  return Mesh::Primitive(text, param);
}
}  // namespace

std::shared_ptr<Model> Model::FromJsonText(const std::string& text, const std::string& name, std::string& error) {
  const auto parsed = ParseJson(text, "model \"" + name + "\"", error);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  auto m = std::make_shared<Model>();
  m->SetAssetName(name);
  auto bad = [&](const std::string& where, const std::string& what) {
    Log::Error("model \"", name, "\": ", where, ": ", what, " (ignored)");
  };
  for (auto& [key, v] : j.items()) {
    if (key == "materials") {
      if (!v.is_array()) {
        bad(key, "expected a list of material names");
        continue;
      }
      // An entry that is not a string still takes its place as null; dropping it would shift the
      // later materials to the wrong slots.
      for (auto& e : v) m->materials.push_back(e.is_string() ? Material::LoadOrPlaceholder(e.get<std::string>()) : nullptr);
    } else if (key == "parts") {
      if (!v.is_array()) {
        bad(key, "expected a list of parts");
        continue;
      }
      for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& p = v[i];
        const std::string where = "parts[" + std::to_string(i) + "]";
        if (!p.is_object()) {
          bad(where, "expected an object");
          continue;
        }
        ModelPart part;
        glm::vec3 pos(0), rot(0), scale(1);
        float radius = -1;
        std::string meshName = "Box";
        // Members are only collected here and combined after the loop, because mesh and radius, or
        // the parts of the pose, may come in any order. A type mismatch makes its condition fail
        // and falls through to the report at the end; the part is still added, with the default
        // for that member.
        for (auto& [pk, pv] : p.items()) {
          if (pk == "name" && pv.is_string()) part.name = pv.get<std::string>();
          else if (pk == "mesh" && pv.is_string()) meshName = pv.get<std::string>();
          else if (pk == "bone" && pv.is_string()) part.bone = pv.get<std::string>();
          else if (pk == "material" && pv.is_number_integer() && pv.get<int>() >= 0 && pv.get<int>() < 64)
            part.materialSlot = pv.get<int>();
          else if (pk == "radius" && pv.is_number()) radius = pv.get<float>();
          else if (pk == "position" && ReadJsonVec3(pv, pos)) {
          } else if (pk == "rotation" && ReadJsonVec3(pv, rot)) {
          } else if (pk == "scale" && ReadJsonVec3(pv, scale)) {
          } else if (pk == "comment") {
          } else {
            bad(where + "." + pk, "unknown member or bad value");
          }
        }
        part.mesh = PrimitiveFromName(meshName, radius);
        if (!part.mesh) {
          bad(where + ".mesh", "no primitive named \"" + meshName + "\"; drawing a box");
          part.mesh = Mesh::Placeholder();
        }
        // Read from the right: a vertex is scaled, then rotated, then moved, so the position is
        // not affected by the part's own scale.
        part.local = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(QuatFromEuler(rot)) *
                     glm::scale(glm::mat4(1.0f), scale);
        m->parts.push_back(std::move(part));
      }
    } else if (key == "comment") {
    } else {
      bad(key, "unknown member");
    }
  }
  return m;
}

std::shared_ptr<Model> Model::Placeholder(const std::string& missingName) {
  auto m = std::make_shared<Model>();
  m->SetAssetName(missingName);
  ModelPart p;
  p.name = "placeholder";
  p.mesh = Mesh::Placeholder();
  m->parts.push_back(p);
  // The part's slot is 0 by default, so this first material is the one it draws with.
  m->materials.push_back(Material::Placeholder(missingName));
  m->placeholder = true;
  return m;
}

MeshRef MeshRef::FromName(const std::string& name) {
  MeshRef r;
  r.name_ = name;
  // Primitives come first, so a model asset with a primitive's name cannot be reached through
  // here.
  if (auto prim = PrimitiveFromName(name)) {
    r.mesh_ = prim;
    return r;
  }
  // A model that exists but fails to load also falls through to the placeholder below.
  if (AssetDatabase::Exists(Model::kAssetKind, name))
    if (auto model = AssetDatabase::Load<Model>(name)) {
      r.model_ = model;
      return r;
    }
  Log::Error("missing mesh \"", name, "\": no primitive or model of that name; drawing the placeholder");
  r.model_ = Model::Placeholder(name);
  r.placeholder_ = true;
  return r;
}

MeshRef MeshRef::FromMesh(std::shared_ptr<const Mesh> mesh, const std::string& name) {
  MeshRef r;
  // The mesh's own name has to be read before the pointer is moved away on the next line.
  r.name_ = name.empty() && mesh ? mesh->name : name;
  r.mesh_ = std::move(mesh);
  return r;
}

MeshRef MeshRef::FromModel(std::shared_ptr<Model> model) {
  MeshRef r;
  if (model) r.name_ = model->assetName();
  r.model_ = std::move(model);
  return r;
}

// The table works on untyped pointers: a reader, a writer and a copier that cast back to MeshRef.
// Null clears the field, a value of another type reports an error and leaves the field alone, and
// an unknown name still counts as read because FromName supplies a placeholder.
const FieldType& FieldTraits<MeshRef>::Get() {
  static const FieldType t{
      "mesh",
      [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
        auto& r = *static_cast<MeshRef*>(p);
        if (j.is_null()) {
          r = MeshRef();
          return true;
        }
        if (!j.is_string()) {
          ctx.Error(f, "expected a primitive or model name, or null");
          return false;
        }
        r = MeshRef::FromName(j.get<std::string>());
        return true;
      },
      [](const void* p, Json& out) {
        auto& r = *static_cast<const MeshRef*>(p);
        // An empty reference is written as null, which the reader turns back into an empty one.
        if (r) out = r.name();
        else out = nullptr;
      },
      [](void* d, const void* s) { *static_cast<MeshRef*>(d) = *static_cast<const MeshRef*>(s); }, nullptr};
  return t;
}

const FieldType& FieldTraits<AssetRef<Model>>::Get() {
  static const FieldType t{
      "asset",
      [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
        auto& r = *static_cast<AssetRef<Model>*>(p);
        if (j.is_null()) {
          r = AssetRef<Model>();
          return true;
        }
        if (!j.is_string()) {
          ctx.Error(f, "expected a model name (text) or null");
          return false;
        }
        const std::string n = j.get<std::string>();
        // Unlike a MeshRef field, this one looks up model assets only, so "Box" is not taken as a
        // primitive. A failed load gives a placeholder carrying the requested name, which the
        // writer then puts out again.
        auto m = AssetDatabase::Load<Model>(n);
        r = AssetRef<Model>(m ? m : Model::Placeholder(n));
        return true;
      },
      [](const void* p, Json& out) {
        auto& r = *static_cast<const AssetRef<Model>*>(p);
        if (r) out = r->assetName();
        else out = nullptr;
      },
      [](void* d, const void* s) { *static_cast<AssetRef<Model>*>(d) = *static_cast<const AssetRef<Model>*>(s); },
      nullptr};
  return t;
}

namespace {
// The initialiser runs during static initialisation and registers the kind as a side effect; the
// bool exists to give it something to initialise.
const bool kModelKind = [] {
  AssetDatabase::RegisterKind("model", "models", ".gltf;.glb;.json",
                              [](const std::string& path, const std::string& name, std::string& error) {
                                // The length test comes first because size() - 5 would wrap round
                                // on a shorter path. The comparison is case-sensitive, and
                                // whatever does not end in ".json" goes to the glTF reader.
                                if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0)
                                  return std::static_pointer_cast<Asset>(Model::FromGltfFile(path, name, error));
                                // The engine's older JSON form, converted into the same parts.
                                auto text = Files::ReadAll(path);
                                if (!text) {
                                  error = "cannot read " + path;
                                  return std::shared_ptr<Asset>();
                                }
                                return std::static_pointer_cast<Asset>(Model::FromJsonText(*text, name, error));
                              });
  return true;
}();
}  // namespace

}  // namespace kf
