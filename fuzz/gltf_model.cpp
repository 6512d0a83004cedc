// glTF models: any bytes (text .gltf or binary .glb) load into a model whose
// parts, skins and clips are all within their own data, or are refused with a
// message naming the model. Buffers are read only beside the seed folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/anim/GltfClips.h"
#include "platform/assets/Asset.h"
#include "platform/render/Model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  kf::AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto m = kf::Model::FromGltfText(text, KF_SOURCE_ASSETS_DIR "/models", "Fuzz", error);
  if (!m) {
    if (error.find("model \"Fuzz\"") == std::string::npos) std::abort();
    return 0;
  }
  // What the renderer and the animator will index must stay inside the model's own arrays.
  for (const kf::ModelPart& p : m->parts) {
    if (!p.mesh) std::abort();
    for (std::uint32_t i : p.mesh->indices)
      if (i >= p.mesh->vertices.size()) std::abort();
    if (p.skin) {
      if (p.skin->joints.size() != p.mesh->vertices.size() || p.skin->inverseBind.size() != p.skin->bones.size()) std::abort();
      for (const auto& j : p.skin->joints)
        for (int k = 0; k < 4; ++k)
          if (j[k] >= p.skin->bones.size()) std::abort();
    }
  }
  for (const auto& clip : kf::ClipsOfModel(*m))
    for (std::size_t c = 0; c < clip->curves.size(); ++c) clip->Sample(c, clip->length * 0.5f);
  return 0;
}
