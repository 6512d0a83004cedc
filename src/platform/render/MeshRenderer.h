#pragma once
// Draws a primitive or a model at its object's transform with its materials
// (slot i of a model's parts draws with materials[i]).
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace kf {

class MeshRenderer : public Renderer {
 public:
  MeshRef mesh;  // authored "mesh": "Box", "RoundedBox(0.2)" or a model's name

  void Describe(FieldVisitor& f) override;
  void Submit(FrameBuilder& frame) override;
  void SetMesh(const MeshRef& m) { mesh = m; }
  // World-space bounds of what it draws.
  Bounds worldBounds() const;
};

}  // namespace kf
