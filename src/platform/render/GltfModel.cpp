// glTF 2.0 files into models (the rules a file keeps: assets/models/README.md).
//
// Axes: glTF is right-handed (+y up, a character faces +z); the engine is
// left-handed with the same up and forward. Mirroring x maps one onto the
// other and keeps a character's left arm on its left: positions and normals
// take -x, rotations (x, y, z, w) become (x, -y, -z, w), matrices S*M*S. A
// mirror turns the winding round too, so glTF's counter-clockwise front faces
// arrive clockwise, as the engine's are: indices stay as they are.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/render/Model.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

// Its own inverse, which is why MirrorM can put it on both sides. The inner mirrors cancel when
// two matrices are multiplied, so MirrorM(a) * MirrorM(b) equals MirrorM(a * b), and a chain may
// be mirrored link by link or once at the end.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
glm::vec3 MirrorV(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A turn about x looks the same after mirroring x, while turns about y and z reverse: 90 degrees
// about y, (0, 0.707, 0, 0.707) as x, y, z, w, becomes (0, -0.707, 0, 0.707). The glm constructor
// takes w first.
glm::quat MirrorQ(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
glm::mat4 MirrorM(const glm::mat4& m) { return kMirror * m * kMirror; }

// Buffers and images a file names are read from its own folder only: a name
// with a root, a drive or ".." that climbs out is refused.
struct Sandbox {
  fs::path base;
};
// True when `path` resolves to somewhere at or below the base folder, and only then is `out` set.
// Both sides are made canonical first, so ".." and links are followed before the comparison.
bool Inside(const Sandbox& box, const std::string& path, fs::path& out) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(box.base, ec);
  if (ec) return false;
  auto b = base.begin(), q = p.begin();
  // Compares whole path components, not characters: with base "/models/knight", the file
  // "/models/knight2/a.bin" is refused although its text starts with the same letters.
  for (; b != base.end(); ++b, ++q)
    if (q == p.end() || *b != *q) return false;
  out = p;
  return true;
}
bool SandboxExists(const std::string& path, void* user) {
  fs::path p;
  std::error_code ec;
  // A name outside the folder "exists" here, so the read refuses it by name.
  if (!Inside(*static_cast<Sandbox*>(user), path, p)) return true;
  return fs::is_regular_file(p, ec);
}
// Names go through unexpanded, so "~" or an environment variable in a file is just part of a name.
std::string SandboxExpand(const std::string& path, void*) { return path; }
// tinygltf's read hook. It appends to `err` instead of replacing it, so messages from several
// buffers are kept.
bool SandboxRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  fs::path p;
  if (!Inside(*static_cast<Sandbox*>(user), path, p)) {
    if (err) *err += "\"" + path + "\" is outside the model's folder; not read\n";
    return false;
  }
  auto text = Files::ReadAll(p.string());
  if (!text) {
    if (err) *err += "cannot read \"" + path + "\"\n";
    return false;
  }
  out->assign(text->begin(), text->end());
  return true;
}
bool SandboxWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written\n";
  return false;
}
// Textures come from the material assets; a model's own images are not decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Has to report success: a false here would make tinygltf fail the whole model over an image
  // that is not used.
  return true;
}

// Reads accessor `index` as floats, `n` per element (normalised integers
// become 0..1, plain integers their value). False when the accessor does not
// fit its buffer or has another shape.
bool ReadFloats(const tinygltf::Model& g, int index, int n, std::vector<float>& out, std::string& why) {
  if (index < 0 || index >= static_cast<int>(g.accessors.size())) {
    why = "no accessor " + std::to_string(index);
    return false;
  }
  const tinygltf::Accessor& a = g.accessors[static_cast<std::size_t>(index)];
  if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != n) {
    why = "accessor " + std::to_string(index) + " has " +
          std::to_string(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type))) + " components, not " +
          std::to_string(n);
    return false;
  }
  // Sized and zeroed before the buffer view is looked at, because an accessor without one returns
  // right below and its zeros are the result.
  out.assign(static_cast<std::size_t>(a.count) * static_cast<std::size_t>(n), 0.0f);
  if (a.bufferView < 0) return true;  // all zeros, as the format says
  if (a.bufferView >= static_cast<int>(g.bufferViews.size())) {
    why = "accessor " + std::to_string(index) + " names no buffer view";
    return false;
  }
  const tinygltf::BufferView& v = g.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(g.buffers.size())) {
    why = "buffer view names no buffer";
    return false;
  }
  const std::vector<unsigned char>& data = g.buffers[static_cast<std::size_t>(v.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (size <= 0) {
    why = "accessor " + std::to_string(index) + " has an unknown component type";
    return false;
  }
  // A byteStride of 0 means tightly packed, so the step is the element's own size, 12 bytes for
  // three floats. Interleaved data gives its own, larger step.
  const std::size_t stride = v.byteStride ? v.byteStride : static_cast<std::size_t>(size * n);
  const std::size_t start = v.byteOffset + a.byteOffset;
  const std::size_t element = static_cast<std::size_t>(size * n);
  // The last element needs only its own bytes, not a full stride. Ten vec3 floats at offset 12
  // with stride 32 end at 12 + 32 * 9 + 12 = 312, so a 312-byte view is enough. The end must fit
  // both the buffer and the view.
  if (a.count > 0 && (start + stride * (static_cast<std::size_t>(a.count) - 1) + element > data.size() ||
                      start + stride * (static_cast<std::size_t>(a.count) - 1) + element > v.byteOffset + v.byteLength)) {
    why = "accessor " + std::to_string(index) + " runs past its buffer";
    return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.count); ++i) {
    const unsigned char* e = data.data() + start + stride * i;
    for (int c = 0; c < n; ++c) {
      const unsigned char* p = e + c * size;
      float f = 0;
      switch (a.componentType) {
        // Copied with memcpy since nothing guarantees that the byte address is aligned for a
        // float; the 16 and 32-bit integers below do the same.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = a.normalized ? *p / 255.0f : *p; break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          const auto b = static_cast<signed char>(*p);
          // Signed types have one more negative step than positive: -128 / 127 is about -1.008, so
          // it is clamped to -1. Shorts are treated alike.
          f = a.normalized ? std::max(b / 127.0f, -1.0f) : b;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t u;
          std::memcpy(&u, p, 2);
          f = a.normalized ? u / 65535.0f : u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          std::int16_t s;
          std::memcpy(&s, p, 2);
          f = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t u;
          std::memcpy(&u, p, 4);
          f = static_cast<float>(u);
          break;
        }
        // Reached by types that have a size but no conversion here, such as double.
        default: why = "unknown component type"; return false;
      }
      // Refusing NaN and infinity here means the callers' range and order tests on these values
      // can rely on ordinary comparisons.
      if (!std::isfinite(f)) {
        why = "accessor " + std::to_string(index) + " holds a value that is not a number";
        return false;
      }
      out[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(c)] = f;
    }
  }
  return true;
}

// The node's transform relative to its parent, still in glTF's axes; callers mirror the result. A
// full 16-number matrix wins over separate translation, rotation and scale, and any of those left
// out keeps its identity value.
glm::mat4 NodeLocal(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    // glTF and glm both store matrices column by column, so the numbers are copied straight
    // across.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  glm::vec3 t(0), s(1);
  glm::quat r(1, 0, 0, 0);
  if (n.translation.size() == 3) t = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
  // glTF stores x, y, z, w while the constructor wants w first, hence index 3 in front.
  if (n.rotation.size() == 4)
    r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                  static_cast<float>(n.rotation[2]));
  if (n.scale.size() == 3) s = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
  // Applied right to left: scale, then rotation, then translation.
  return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

// Splits a node's matrix into position, rotation and scale (no shear).
void Decompose(const glm::mat4& m, glm::vec3& t, glm::quat& r, glm::vec3& s) {
  t = glm::vec3(m[3]);
  // For a rotation times a scale, each column's length is the scale on that axis. Dividing it out
  // leaves the pure rotation that quat_cast needs.
  s = glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  // The floor keeps a zero scale from dividing by zero. With all three scales zero the columns
  // stay zero, and the normalised quaternion comes out as the identity.
  const glm::vec3 x = glm::vec3(m[0]) / std::max(s.x, 1e-8f), y = glm::vec3(m[1]) / std::max(s.y, 1e-8f),
                  z = glm::vec3(m[2]) / std::max(s.z, 1e-8f);
  const glm::mat3 rot{x, y, z};
  r = glm::normalize(glm::quat_cast(rot));
}

// A missing key, extras that are no object and a value that is no string all give "", which
// EnginePrimitive takes as no shape named.
std::string ExtraString(const tinygltf::Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key)) return "";
  const tinygltf::Value& v = extras.Get(key);
  return v.IsString() ? v.Get<std::string>() : "";
}

// The engine's own shape "RoundedBox(0.3)", when the file says a mesh is one:
// the engine's copy has its coarser versions and shadow proxy, and every part
// of that shape shares it (one instanced draw).
std::shared_ptr<const Mesh> EnginePrimitive(const std::string& text) {
  if (text.empty()) return nullptr;
  // For "RoundedBox(0.3)" the bracket is at 10 and the size is 15, so the argument is 15 - 10 - 2
  // = 3 characters from 11 on: "0.3". An argument strtof cannot read counts as 0.
  const auto open = text.find('(');
  if (open != std::string::npos && text.back() == ')')
    return Mesh::Primitive(text.substr(0, open), std::strtof(text.substr(open + 1, text.size() - open - 2).c_str(), nullptr));
  return Mesh::Primitive(text);
}

// Fills one Model from one parsed file, in a single call to Read. Anything unusable in the file is
// logged through Bad and left out, and the rest is still read.
class Reader {
 public:
  Reader(const tinygltf::Model& g, Model& m, const std::string& name) : g_(g), m_(m), name_(name) {}

  // The order matters. Mesh slots need the materials, bones need the parents and joint marks,
  // rigid parts need the world matrices' tables, and animation channels look up finished bones.
  void Read() {
    ReadMaterials();
    // glTF lists only children, so this turns the links round. The first node to claim a child
    // keeps it; later claims, self-references and indices out of range are ignored.
    parents_.assign(g_.nodes.size(), -1);
    for (std::size_t i = 0; i < g_.nodes.size(); ++i)
      for (int c : g_.nodes[i].children)
        if (c >= 0 && c < static_cast<int>(g_.nodes.size()) && parents_[static_cast<std::size_t>(c)] < 0 &&
            c != static_cast<int>(i))
          parents_[static_cast<std::size_t>(c)] = static_cast<int>(i);
    MarkJoints();
    ReadBones();
    world_.assign(g_.nodes.size(), glm::mat4(1.0f));
    done_.assign(g_.nodes.size(), false);
    for (std::size_t i = 0; i < g_.nodes.size(); ++i) {
      const tinygltf::Node& n = g_.nodes[i];
      if (n.mesh < 0) continue;
      if (n.mesh >= static_cast<int>(g_.meshes.size())) {
        Bad("node \"" + n.name + "\"", "names no mesh");
        continue;
      }
      ReadMeshNode(static_cast<int>(i));
    }
    for (const tinygltf::Animation& a : g_.animations) ReadAnimation(a);
  }

 private:
  void Bad(const std::string& where, const std::string& what) {
    Log::Error("model \"", name_, "\": ", where, ": ", what, " (ignored)");
  }

  // Adds exactly one material per glTF material, in file order, so a primitive's material index
  // serves directly as its slot in m_.materials.
  void ReadMaterials() {
    for (const tinygltf::Material& gm : g_.materials) {
      // A material of the game's own by that name, else one made from the file's colour.
      if (!gm.name.empty() && AssetDatabase::Exists(Material::kAssetKind, gm.name)) {
        m_.materials.push_back(Material::LoadOrPlaceholder(gm.name));
        continue;
      }
      const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
      // White stands in when the file gives no usable four-part colour.
      glm::vec4 c(1);
      if (f.size() == 4) c = glm::vec4(f[0], f[1], f[2], f[3]);
      auto mat = std::make_shared<Material>(ShaderKind::Lit, c);
      mat->SetAssetName(gm.name.empty() ? name_ + " material" : gm.name);
      m_.materials.push_back(mat);
    }
  }

  // Marks each node that some skin lists as a joint. The marks of all skins are merged, so skins
  // sharing a skeleton share its bones.
  void MarkJoints() {
    joint_.assign(g_.nodes.size(), false);
    for (const tinygltf::Skin& s : g_.skins)
      for (int j : s.joints)
        if (j >= 0 && j < static_cast<int>(g_.nodes.size())) joint_[static_cast<std::size_t>(j)] = true;
  }

  // Joints in parent-first order, with their paths from the top joint.
  void ReadBones() {
    boneOfNode_.assign(g_.nodes.size(), -1);
    // Adds a bone for `node`, then descends into its joint children. A bone is pushed before its
    // children, so a parent's index is always smaller than the child's. Names join into paths such
    // as "Hips/Spine/Head", which animation channels use to name their bone.
    std::function<void(int, int, const std::string&)> visit = [&](int node, int parentBone, const std::string& prefix) {
      const tinygltf::Node& n = g_.nodes[static_cast<std::size_t>(node)];
      ModelBone b;
      b.name = n.name;
      b.path = prefix.empty() ? n.name : prefix + "/" + n.name;
      b.parent = parentBone;
      glm::vec3 t, s;
      glm::quat r;
      Decompose(NodeLocal(n), t, r, s);
      b.position = MirrorV(t);
      b.rotation = MirrorQ(r);
      // Mirroring leaves scale unchanged, as both mirrors cancel around a diagonal matrix.
      b.scale = s;
      const int me = static_cast<int>(m_.bones.size());
      // Recorded before the descent, so a child list that leads back here finds the node taken and
      // the recursion ends.
      boneOfNode_[static_cast<std::size_t>(node)] = me;
      // Copied, not moved: b.path is still the prefix for the children below.
      m_.bones.push_back(b);
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(g_.nodes.size()) && joint_[static_cast<std::size_t>(c)] &&
            boneOfNode_[static_cast<std::size_t>(c)] < 0)
          visit(c, me, b.path);
    };
    for (std::size_t i = 0; i < g_.nodes.size(); ++i) {
      if (!joint_[i] || boneOfNode_[i] >= 0) continue;
      // A joint whose parent is no joint starts a skeleton of its own, with parent -1 and a path
      // that begins at its own name.
      const int p = parents_[i];
      if (p >= 0 && joint_[static_cast<std::size_t>(p)]) continue;  // reached from its parent
      visit(static_cast<int>(i), -1, "");
    }
  }

  // Node to model space in glTF's axes, computed on first use and cached. The tables must be sized
  // before the first call and not resized after, as the result is a reference into world_.
  const glm::mat4& World(int node) {
    const auto i = static_cast<std::size_t>(node);
    if (done_[i]) return world_[i];
    done_[i] = true;  // a cycle ends here instead of recursing forever
    const int p = parents_[i];
    world_[i] = (p >= 0 ? World(p) : glm::mat4(1.0f)) * NodeLocal(g_.nodes[i]);
    return world_[i];
  }

  // The nearest joint at or above `node`, or -1.
  int JointAbove(int node) {
    // No chain without a loop is longer than the node count, so the guard only cuts off parents
    // that form a cycle.
    for (int guard = 0; node >= 0 && guard < static_cast<int>(g_.nodes.size()); ++guard) {
      if (joint_[static_cast<std::size_t>(node)]) return node;
      node = parents_[static_cast<std::size_t>(node)];
    }
    return -1;
  }

  // Turns each primitive of the node's mesh into one part. An unusable primitive is skipped alone,
  // but a skin with bad inverse bind matrices drops the whole node.
  void ReadMeshNode(int nodeIndex) {
    const tinygltf::Node& n = g_.nodes[static_cast<std::size_t>(nodeIndex)];
    const tinygltf::Mesh& gm = g_.meshes[static_cast<std::size_t>(n.mesh)];
    const tinygltf::Skin* skin = n.skin >= 0 && n.skin < static_cast<int>(g_.skins.size())
                                     ? &g_.skins[static_cast<std::size_t>(n.skin)] : nullptr;
    std::vector<glm::mat4> inverseBind;
    if (skin) {
      std::vector<float> ibm;
      std::string why;
      if (skin->inverseBindMatrices >= 0) {
        if (!ReadFloats(g_, skin->inverseBindMatrices, 16, ibm, why) || ibm.size() / 16 < skin->joints.size()) {
          Bad("skin of \"" + n.name + "\"", why.empty() ? "fewer inverse bind matrices than joints" : why);
          return;
        }
      }
      // One matrix per joint, in the skin's order, so a JOINTS_0 number indexes this list
      // directly. A skin without matrices gets identities, which is glTF's default.
      for (std::size_t j = 0; j < skin->joints.size(); ++j) {
        glm::mat4 m(1.0f);
        if (!ibm.empty()) std::memcpy(glm::value_ptr(m), &ibm[j * 16], sizeof m);
        inverseBind.push_back(MirrorM(m));
      }
    }
    // A mesh not skinned but under a joint follows that joint rigidly.
    const int joint = skin ? -1 : JointAbove(parents_[static_cast<std::size_t>(nodeIndex)]);
    glm::mat4 rigidLocal = MirrorM(World(nodeIndex));
    // The mesh's placement seen from its joint: with the joint at height 1 and the mesh at 1.2,
    // the local offset is 0.2. Dividing out the joint's rest pose lets the part be placed again
    // from the bone.
    if (joint >= 0) rigidLocal = MirrorM(glm::inverse(World(joint)) * World(nodeIndex));
    const std::string shape = ExtraString(gm.extras, "primitive");

    for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
      const tinygltf::Primitive& p = gm.primitives[pi];
      const std::string where = "mesh \"" + gm.name + "\" primitive " + std::to_string(pi);
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        Bad(where, "only triangles are drawn");
        continue;
      }
      auto attr = [&](const char* key) {
        auto it = p.attributes.find(key);
        return it == p.attributes.end() ? -1 : it->second;
      };
      std::vector<float> pos, nor, uv, jo, we;
      std::string why;
      // POSITION is required: when it is absent attr gives -1, which ReadFloats refuses. Its
      // length sets the vertex count the other attributes are checked against.
      if (!ReadFloats(g_, attr("POSITION"), 3, pos, why)) {
        Bad(where, why);
        continue;
      }
      const std::size_t count = pos.size() / 3;
      // Bad normals or texture coordinates do not cost the primitive. They are dropped without a
      // message; empty normals are rebuilt by FlatNormals below.
      if (attr("NORMAL") >= 0 && (!ReadFloats(g_, attr("NORMAL"), 3, nor, why) || nor.size() != pos.size())) nor.clear();
      if (attr("TEXCOORD_0") >= 0 && (!ReadFloats(g_, attr("TEXCOORD_0"), 2, uv, why) || uv.size() != count * 2)) uv.clear();
      const bool skinned = skin && attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0 &&
                           ReadFloats(g_, attr("JOINTS_0"), 4, jo, why) && ReadFloats(g_, attr("WEIGHTS_0"), 4, we, why) &&
                           jo.size() == count * 4 && we.size() == count * 4;
      if (skin && !skinned) Bad(where, "a skinned mesh without usable JOINTS_0 and WEIGHTS_0; drawn unposed");

      auto mesh = std::make_shared<Mesh>();
      mesh->name = gm.name;
      mesh->vertices.resize(count);
      for (std::size_t v = 0; v < count; ++v) {
        MeshVertex& mv = mesh->vertices[v];
        mv.position = MirrorV({pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]});
        if (!nor.empty()) mv.normal = MirrorV({nor[v * 3], nor[v * 3 + 1], nor[v * 3 + 2]});
        // glTF's v runs down the image; the engine's up.
        if (!uv.empty()) mv.uv = {uv[v * 2], 1.0f - uv[v * 2 + 1]};
      }
      if (p.indices >= 0) {
        std::vector<float> idx;
        if (!ReadFloats(g_, p.indices, 1, idx, why)) {
          Bad(where, why);
          continue;
        }
        mesh->indices.reserve(idx.size());
        // Checked in full before use, because FlatNormals looks vertices up by these indices
        // without a test of its own. The count must also make whole triangles.
        bool ok = idx.size() % 3 == 0;
        for (float f : idx) {
          if (f < 0 || f >= static_cast<float>(count)) ok = false;
          mesh->indices.push_back(static_cast<std::uint32_t>(f));
        }
        if (!ok) {
          Bad(where, "indices name vertices it does not have");
          continue;
        }
      } else {
        // Without indices, each three vertices in a row form a triangle. Seven vertices give (0,
        // 1, 2) and (3, 4, 5), and the seventh is left unused.
        for (std::uint32_t v = 0; v + 2 < count; v += 3) mesh->indices.insert(mesh->indices.end(), {v, v + 1, v + 2});
      }
      if (nor.empty()) FlatNormals(*mesh);
      // Comes after vertices, indices and normals have their final values.
      mesh->Changed();

      // A primitive with no material, or an index out of range, uses slot 0.
      const int slot = p.material >= 0 && p.material < static_cast<int>(m_.materials.size()) ? p.material : 0;
      // When null, the part keeps the geometry read from the file.
      std::shared_ptr<const Mesh> shared = EnginePrimitive(shape);
      if (!skinned) {
        ModelPart part;
        part.name = n.name.empty() ? gm.name : n.name;
        part.mesh = shared ? shared : mesh;
        part.local = rigidLocal;
        part.materialSlot = slot;
        if (joint >= 0) part.bone = g_.nodes[static_cast<std::size_t>(joint)].name;
        m_.parts.push_back(std::move(part));
        continue;
      }
      AddSkinned(n, gm, *skin, inverseBind, mesh, shared, jo, we, slot);
    }
  }

  // Each vertex on one bone: a rigid part of that bone. Otherwise a deformed part.
  void AddSkinned(const tinygltf::Node& n, const tinygltf::Mesh& gm, const tinygltf::Skin& skin,
                  const std::vector<glm::mat4>& inverseBind, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<const Mesh>& shared, const std::vector<float>& jo, const std::vector<float>& we,
                  int slot) {
    const std::size_t count = mesh->vertices.size();
    // The joint that the vertices so far agree on, -1 before the first. Weights (1, 0, 0, 0) on
    // joint 5 throughout leave it at 5 and the part rigid; one vertex with (0.7, 0.3, 0, 0), or
    // one on joint 6, makes the part deformed. Weights up to 0.001 count as nothing.
    int only = -1;
    bool rigid = true;
    for (std::size_t v = 0; v < count && rigid; ++v) {
      int best = -1;
      for (int k = 0; k < 4; ++k) {
        const float w = we[v * 4 + static_cast<std::size_t>(k)];
        if (w >= 0.999f) best = static_cast<int>(jo[v * 4 + static_cast<std::size_t>(k)]);
        else if (w > 0.001f) rigid = false;
      }
      if (best < 0 || (only >= 0 && best != only)) rigid = false;
      only = best;
    }
    // Takes a position in the skin's joint list, not a node index, and goes through that list to
    // the node's name. Out of range gives "".
    auto jointName = [&](int j) -> std::string {
      if (j < 0 || j >= static_cast<int>(skin.joints.size())) return "";
      const int node = skin.joints[static_cast<std::size_t>(j)];
      return node >= 0 && node < static_cast<int>(g_.nodes.size()) ? g_.nodes[static_cast<std::size_t>(node)].name : "";
    };
    ModelPart part;
    part.name = n.name.empty() ? gm.name : n.name;
    part.materialSlot = slot;
    if (rigid && only >= 0 && only < static_cast<int>(inverseBind.size())) {
      part.mesh = shared ? shared : mesh;
      part.bone = jointName(only);
      // The inverse bind matrix carries vertices from the mesh's space into the bone's, so placing
      // the part by its bone gives what skinning with full weight would.
      part.local = inverseBind[static_cast<std::size_t>(only)];
      m_.parts.push_back(std::move(part));
      return;
    }
    auto s = std::make_shared<PartSkin>();
    // Kept parallel to inverseBind: entry j of both belongs to the skin's joint j, which is also
    // what the vertices' joint numbers mean.
    for (std::size_t j = 0; j < skin.joints.size(); ++j) s->bones.push_back(jointName(static_cast<int>(j)));
    s->inverseBind = inverseBind;
    s->joints.resize(count);
    s->weights.resize(count);
    for (std::size_t v = 0; v < count; ++v) {
      glm::vec4 w(we[v * 4], we[v * 4 + 1], we[v * 4 + 2], we[v * 4 + 3]);
      glm::uvec4 j(0);
      for (int k = 0; k < 4; ++k) {
        const float idx = jo[v * 4 + static_cast<std::size_t>(k)];
        // A joint number the skin lacks loses its weight, and the rest is scaled back to a sum of
        // 1. Weights (0.5, 0.25, 0.25, 0) with the second joint invalid become about (0.667, 0,
        // 0.333, 0).
        if (idx < 0 || idx >= static_cast<float>(skin.joints.size())) w[k] = 0;
        else j[k] = static_cast<unsigned>(idx);
      }
      const float sum = w.x + w.y + w.z + w.w;
      // With no weight left to scale, the vertex goes wholly to its first joint, or to joint 0 if
      // that one was invalid.
      s->weights[v] = sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0);
      s->joints[v] = j;
    }
    // Uses the file's mesh even when an engine shape is named, because the joints and weights
    // match the file's vertices one for one.
    part.mesh = mesh;
    part.skin = s;
    m_.parts.push_back(std::move(part));
  }

  // Sums the triangle normals at each vertex, then normalises. Only vertices used by one triangle
  // come out truly flat; shared ones get an average. The cross products are not normalised first,
  // so larger triangles weigh more.
  static void FlatNormals(Mesh& m) {
    for (auto& v : m.vertices) v.normal = glm::vec3(0);
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      MeshVertex& a = m.vertices[m.indices[i]];
      MeshVertex& b = m.vertices[m.indices[i + 1]];
      MeshVertex& c = m.vertices[m.indices[i + 2]];
      // Clockwise front faces: this cross product points outwards.
      const glm::vec3 n = glm::cross(c.position - a.position, b.position - a.position);
      a.normal += n;
      b.normal += n;
      c.normal += n;
    }
    // Vertices in no triangle, or only in triangles without area, have nothing to normalise and
    // point up.
    for (auto& v : m.vertices) v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
  }

  // Each channel is checked by itself, and a refused one leaves the others playing. The animation
  // is added even when no channel remains.
  void ReadAnimation(const tinygltf::Animation& a) {
    ModelAnimation out;
    out.name = a.name.empty() ? "Clip" + std::to_string(m_.animations.size()) : a.name;
    for (const tinygltf::AnimationChannel& c : a.channels) {
      const std::string where = "animation \"" + out.name + "\"";
      if (c.target_node < 0 || c.target_node >= static_cast<int>(g_.nodes.size()) ||
          boneOfNode_[static_cast<std::size_t>(c.target_node)] < 0) {
        Bad(where, "a channel animates a node that is no bone");
        continue;
      }
      if (c.sampler < 0 || c.sampler >= static_cast<int>(a.samplers.size())) {
        Bad(where, "a channel names no sampler");
        continue;
      }
      const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(c.sampler)];
      ModelAnimation::Channel ch;
      // The channel refers to its bone by path, not by index.
      ch.path = m_.bones[static_cast<std::size_t>(boneOfNode_[static_cast<std::size_t>(c.target_node)])].path;
      const int n = c.target_path == "rotation" ? 4 : 3;
      if (c.target_path == "translation") ch.kind = 0;
      else if (c.target_path == "rotation") ch.kind = 1;
      else if (c.target_path == "scale") ch.kind = 2;
      else {
        Bad(where, "\"" + c.target_path + "\" channels are not played");
        continue;
      }
      if (s.interpolation == "CUBICSPLINE") {
        Bad(where, "cubic-spline keys are not played; export linear keys");
        continue;
      }
      ch.step = s.interpolation == "STEP";
      std::vector<float> t, v;
      std::string why;
      // Each key needs one full value: five rotation keys take 5 * 4 = 20 floats. `why` stays
      // empty when both reads work and only the sizes differ or there are no keys, hence the
      // second message.
      if (!ReadFloats(g_, s.input, 1, t, why) || !ReadFloats(g_, s.output, n, v, why) || v.size() != t.size() * n ||
          t.empty()) {
        Bad(where, why.empty() ? "keys and values do not match" : why);
        continue;
      }
      bool increasing = true;
      // Strictly increasing, so two keys at the same time are refused and no pair of neighbours
      // has a zero time span.
      for (std::size_t i = 1; i < t.size(); ++i) increasing = increasing && t[i] > t[i - 1];
      if (!increasing) {
        Bad(where, "key times must increase");
        continue;
      }
      for (std::size_t i = 0; i < t.size(); ++i) {
        const float* e = &v[i * static_cast<std::size_t>(n)];
        glm::vec4 val;
        if (ch.kind == 1) {
          // The file's x, y, z, w are reordered for the constructor, normalised, and then mirrored
          // like the bones' rest rotations, so keys and rest pose share the same axes.
          const glm::quat q = MirrorQ(glm::normalize(glm::quat(e[3], e[0], e[1], e[2])));
          val = glm::vec4(q.x, q.y, q.z, q.w);
        } else if (ch.kind == 0) {
          val = glm::vec4(MirrorV({e[0], e[1], e[2]}), 0);
        } else {
          val = glm::vec4(e[0], e[1], e[2], 0);
        }
        ch.times.push_back(t[i]);
        ch.values.push_back(val);
      }
      // Times increase, so the last key is the channel's latest. Channels ending at 1.5 and 2
      // seconds give a length of at least 2.
      out.length = std::max(out.length, ch.times.back());
      out.channels.push_back(std::move(ch));
    }
    m_.animations.push_back(std::move(out));
  }

  // This and m_ are references: the parsed file and the model must both outlive the Reader.
  const tinygltf::Model& g_;
  Model& m_;
  std::string name_;
  std::vector<int> parents_;
  std::vector<bool> joint_;
  // Node index to index in m_.bones, -1 for a node that is no bone.
  std::vector<int> boneOfNode_;
  std::vector<glm::mat4> world_;
  // Set when World starts on a node, not when it finishes; inside a cycle the matrix read back is
  // then still the identity.
  std::vector<bool> done_;
};

// The shared path for text and binary files, which differ only in `parse`. Returns null with
// `error` set when parsing fails; problems found later by the Reader are logged and still give a
// model.
std::shared_ptr<Model> Load(const std::function<bool(tinygltf::TinyGLTF&, tinygltf::Model&, std::string&, std::string&)>& parse,
                            const std::string& baseDir, const std::string& name, std::string& error) {
  tinygltf::TinyGLTF loader;
  Sandbox box{baseDir.empty() ? fs::path(".") : fs::path(baseDir)};
  // The hooks keep a pointer to `box`, so it has to live until parsing is over.
  loader.SetFsCallbacks({&SandboxExists, &SandboxExpand, &SandboxRead, &SandboxWrite, &box});
  loader.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  // An exception during parsing becomes an ordinary load error instead of leaving this function.
  try {
    ok = parse(loader, g, err, warn);
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!warn.empty()) Log::Warning("model \"", name, "\": ", warn);
  if (!ok) {
    error = "model \"" + name + "\": " + (err.empty() ? std::string("not a glTF 2.0 file") : err);
    return nullptr;
  }
  auto m = std::make_shared<Model>();
  m->SetAssetName(name);
  Reader(g, *m, name).Read();
  // Only a warning: the model is still returned, with whatever bones and animations it has.
  if (m->parts.empty()) Log::Warning("model \"", name, "\": no meshes to draw");
  return m;
}

}  // namespace

std::shared_ptr<Model> Model::FromGltfText(const std::string& text, const std::string& baseDir, const std::string& name,
                                           std::string& error) {
  return Load(
      [&](tinygltf::TinyGLTF& l, tinygltf::Model& g, std::string& err, std::string& warn) {
        // tinygltf takes a 32-bit length. Capping avoids a wrap, where 4294967306 bytes would be
        // passed as 10.
        const auto size = static_cast<unsigned int>(std::min<std::size_t>(text.size(), 0xffffffffu));
        // Binary glTF starts with these four bytes and JSON text cannot, so the content decides
        // and not the file's extension. The length test keeps memcmp within short input.
        if (text.size() >= 4 && std::memcmp(text.data(), "glTF", 4) == 0)
          return l.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(text.data()), size, baseDir);
        return l.LoadASCIIFromString(&g, &err, &warn, text.data(), size, baseDir);
      },
      baseDir, name, error);
}

std::shared_ptr<Model> Model::FromGltfFile(const std::string& path, const std::string& name, std::string& error) {
  auto text = Files::ReadAll(path);
  if (!text) {
    error = "cannot read " + path;
    return nullptr;
  }
  // The file's own folder becomes the only one its buffers may come from. A bare file name has an
  // empty parent path, which Load takes as the current folder.
  return FromGltfText(*text, fs::path(path).parent_path().string(), name, error);
}

}  // namespace kf
