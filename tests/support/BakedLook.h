// The check every generated look shares: the renderer draws one model of the
// given name with that many parts and colours, names every colour slot as the
// model has it, every part is the engine's own shape (so drawing stays
// instanced), and, when `part` is given, that part sits at its authored place
// (a mirrored or rescaled file would move it).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace kf::test {

inline void ExpectBakedLook(const MeshRenderer* r, const char* look, std::size_t parts, std::size_t colours,
                            const char* part = nullptr, Vec3 at = Vec3(0)) {
  SCOPED_TRACE(look);
  ASSERT_TRUE(r && r->mesh.model()) << "the look is drawn from one model";
  const Model& model = *r->mesh.model();
  EXPECT_EQ(model.assetName(), look);
  EXPECT_FALSE(model.placeholder);
  ASSERT_EQ(model.parts.size(), parts);
  ASSERT_EQ(model.materials.size(), colours);
  ASSERT_EQ(r->materials.size(), colours) << "the template names every colour slot";
  for (std::size_t i = 0; i < colours; ++i)
    EXPECT_EQ(r->materials[i] ? r->materials[i]->assetName() : "",
              model.materials[i] ? model.materials[i]->assetName() : "?");
  bool found = part == nullptr;
  for (const ModelPart& p : model.parts) {
    ASSERT_TRUE(p.mesh);
    EXPECT_TRUE(Mesh::IsPrimitiveName(p.mesh->name)) << p.name << " is not the engine's shape";
    if (!part || p.name != part) continue;
    found = true;
    EXPECT_NEAR(glm::distance(Vec3(p.local[3]), at), 0.0f, 1e-4f) << p.name << " moved";
  }
  EXPECT_TRUE(found) << part;
}

}  // namespace kf::test
