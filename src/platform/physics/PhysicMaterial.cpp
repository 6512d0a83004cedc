/*
 * Loads surface materials from JSON and decides how the values of two touching surfaces merge. A
 * static initialiser registers LoadMaterial with the asset database, which then has a loader for
 * this kind. Combine picks one mode by rank and applies it to both values.
 */
#include "platform/physics/PhysicMaterial.h"

#include "platform/assets/JsonFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"

namespace kf {
namespace {

// Ranks the modes for Combine. The enum's own values would not do, as they put Multiply (1) before
// Minimum (2).
int Priority(PhysicMaterialCombine m) {
  switch (m) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
  }
  return 0;
}

std::shared_ptr<Asset> LoadMaterial(const std::string& path, const std::string& name, std::string& error) {
  const auto parsed = ReadJsonFile(path, error);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  auto m = std::make_shared<PhysicMaterial>();
  ReadContext ctx;
  ctx.where = path;
  ReadObjectFields(*m, j, ctx, {"type"});
  // Any field error rejects the whole material, and only the first one is passed on.
  if (!ctx.errors.empty()) {
    error = ctx.errors.front();
    return nullptr;
  }
  // Out-of-range values would make the solver add energy or pull surfaces together.
  m->dynamicFriction = std::max(0.0f, m->dynamicFriction);
  m->staticFriction = std::max(0.0f, m->staticFriction);
  m->bounciness = std::clamp(m->bounciness, 0.0f, 1.0f);
  return m;
}

const bool kMaterialKind = [] {
  AssetDatabase::RegisterKind(PhysicMaterial::kAssetKind, "physics", ".json", &LoadMaterial);
  return true;
}();

}  // namespace

void PhysicMaterial::Describe(FieldVisitor& f) {
  f("dynamicFriction", dynamicFriction);
  f("staticFriction", staticFriction);
  f("bounciness", bounciness);
  f("frictionCombine", frictionCombine);
  f("bounceCombine", bounceCombine);
}

const PhysicMaterial& PhysicMaterial::Default() {
  static const PhysicMaterial m;
  return m;
}

// The higher-ranked mode applies to both values: 0.5 with Minimum against 0.4 with Multiply gives
// 0.2. Equal ranks mean equal modes, so argument order does not matter.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
  const PhysicMaterialCombine m = Priority(ma) >= Priority(mb) ? ma : mb;
  switch (m) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

}  // namespace kf
