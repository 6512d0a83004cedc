#pragma once
// Draws FrameViews and 2D batches with OpenGL 3.3 core / ES 3.0. Meshes are
// uploaded once (and again when they change), repeated meshes are drawn
// instanced, dynamic geometry streams through one buffer per frame. With
// keepLastFrame the frame is drawn into an offscreen target and copied to the
// window, so the last finished frame can be read back at any time (screenshots).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/RenderBackend.h"

namespace kf {

class GlBackend final : public RenderBackend {
 public:
  GlBackend() = default;
  ~GlBackend() override;
  // Needs a current context with the functions loaded. False with `error` set.
  bool Init(bool keepLastFrame, std::string& error);

  const char* name() const override { return "opengl"; }
  bool gpu() const override { return true; }
  void BeginFrame(int width, int height, bool clear = true) override;
  void DrawView(const FrameView& view) override;
  void Draw2D(const Batch2D& batch) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  bool RenderToPixels(const FrameView& view, int width, int height, std::vector<std::uint8_t>& rgba) override;
  void SetRenderScale(float scale) override;
  float renderScale() const override { return scale_; }
  void SetPassProbe(PassProbe probe) override { probe_ = std::move(probe); }

 private:
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, tiling = -1, texture = -1, color = -1, fade = -1, unlit = -1, additive = -1, gloss = -1,
          rim = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, fog = -1,
          fogColor = -1, fogOn = -1, invViewProj = -1, top = -1, horizon = -1, bottom = -1, exponent = -1,
          sunColor = -1, screen = -1, shadowMap = -1, shadowMatrix = -1, shadowParams = -1, cut = -1, cutDepth = -1;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  bool MakeProgram(Program& p, const char* vs, const char* fs, std::string& error);
  GLuint Compile(GLenum type, const char* src, std::string& error);
  GpuMesh& EnsureMesh(const Mesh& m);
  GLuint EnsureTexture(const Texture* t);
  GLuint EnsureDroppedTexture(const Texture* t);
  bool reportedLostTexture_ = false;
  void ReleaseMeshNow(std::uint32_t handle);
  void SetFrameUniforms(const Program& p, const FrameView& v);
  void SetMaterial(const Program& p, const Material& m, const Texture* overrideTexture);
  void DrawMeshBatches(const FrameView& v, const std::vector<MeshBatch>& batches, bool blended);
  // Binds the batch's mesh and its slice of the instance buffer and draws it; returns the mesh's index count.
  GLsizei DrawInstanced(const MeshBatch& b);
  void DrawDynamic(const FrameView& v, const std::vector<DynamicBatch>& batches, bool blended);
  // Blended meshes and blended dynamic geometry, sorting order by sorting order.
  void DrawBlended(const FrameView& v);
  // The sky where the opaque geometry left the view open.
  void DrawSky(const FrameView& v);
  void ApplyBlend(const Material& m);
  void EnsureTarget(int w, int h);

  Program dynamic_, sky_, ui_, shadow_, outline_, resolve_;
  // The mesh shader's variants, by these bits: each batch takes the one it
  // needs (see GlShaders.cpp), so a pixel pays only for what it shows. The
  // cut-away opening is for "_Cutaway" materials while the view's cut is
  // active (see Cutaway.h); the texture for textured materials; the shadow
  // taps for batches some caster can reach. Compiled on first use: a software
  // rasteriser keeps each program's machine code, so unused ones cost nothing.
  enum : unsigned { kMeshCut = 1, kMeshTextured = 2, kMeshShadowed = 4, kMeshVariants = 8 };
  static constexpr unsigned kMeshFull = kMeshTextured | kMeshShadowed;  // draws any batch right
  Program meshVariants_[kMeshVariants];
  bool meshVariantFailed_[kMeshVariants] = {};
  // The variant of `bits`, compiled now if it is not yet; one that cannot be
  // built is logged once and stands in by the full variant.
  const Program& MeshProgram(unsigned bits);
  bool BuildMeshVariant(unsigned bits, std::string& error);
  bool IsMeshProgram(const Program& p) const { return &p >= meshVariants_ && &p < meshVariants_ + kMeshVariants; }
  glm::ivec4 viewRect_{0, 0, 1, 1};  // where the view being drawn lies in its target, pixels
  void SetCutUniforms(const Program& p, const FrameView& v);
  // A view that clears its pixels draws into the scene image at the render
  // scale, then resolves into the frame (scaled up, edges smoothed); views
  // that draw over what is there (depth-only clears) draw into the frame.
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  float scale_ = 1.0f;
  GLint resolveRectLoc_ = -1, resolveTexelLoc_ = -1, resolveSceneLoc_ = -1;
  // Below full scale the edges are smoothed at the scene image's size into
  // this image, which one plain bilinear tap per pixel then scales up: the
  // frame's pixels (all of them, whatever the scale) pay one fetch, not five.
  Program upscale_;
  GLuint smoothFbo_ = 0, smoothColor_ = 0;
  int smoothW_ = 0, smoothH_ = 0;
  GLint upscaleRectLoc_ = -1, upscaleSceneLoc_ = -1;
  bool EnsureSmoothTarget(int w, int h);
  bool EnsureSceneTarget(int w, int h);
  void Resolve(const glm::ivec4& sceneRect, const glm::ivec4& frameRect);
  // Draws the view into the bound framebuffer over `viewport`, a target of targetW x targetH.
  void DrawViewAt(const FrameView& v, const glm::ivec4& viewport, int targetW, int targetH);
  GLint outlineWidthLoc_ = -1;
  void DrawOutlines(const FrameView& v);
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowRes_ = 0;
  bool shadowActive_ = false;
  bool reportedError_ = false;
  void EnsureShadowMap(int resolution);
  void DrawShadowPass(const FrameView& v);
  std::vector<GpuMesh> meshes_;
  std::vector<std::uint32_t> freeMeshes_;
  GLuint instanceVbo_ = 0;
  GLuint dynVao_ = 0, dynVbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLuint skyVao_ = 0;
  GLuint white_ = 0;
  bool keep_ = false;
  GLuint fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
  // The framebuffer views draw into (the frame's, or an offscreen image's).
  GLuint target_ = 0;
  // The one a view is being drawn into now (the target or the scene image).
  GLuint drawFbo_ = 0;
  // The offscreen image of RenderToPixels, kept for the next one of the same size.
  GLuint imageFbo_ = 0, imageColor_ = 0, imageDepth_ = 0;
  int imageW_ = 0, imageH_ = 0;
  bool EnsureImageTarget(int w, int h);
  int width_ = 0, height_ = 0, fboW_ = 0, fboH_ = 0;
  std::uint32_t context_ = 0;
  PassProbe probe_;
  // The end of a pass: with a probe set, finishes the device's work and reports the pass.
  void PassDone(const char* pass) {
    if (!probe_) return;
    Gl().Finish();
    probe_(pass);
  }
  const Material* boundMaterial_ = nullptr;
  const Texture* boundOverride_ = nullptr;
};

}  // namespace kf
