// The GL backend's extra targets and passes: the offscreen frame kept for
// screenshots, the shadow map and its depth pass, and the outline pass.
#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace kf {

namespace {
// (Re)makes an offscreen frame of w x h whose pixels are read back (not
// sampled): colour and depth renderbuffers. Leaves it bound; true when complete.
bool MakeReadableTarget(GLuint& fbo, GLuint& color, GLuint& depth, int w, int h) {
  GlApi& gl = Gl();
  if (!fbo) {
    gl.GenFramebuffers(1, &fbo);
    gl.GenRenderbuffers(1, &color);
    gl.GenRenderbuffers(1, &depth);
  }
  gl.BindRenderbuffer(GL_RENDERBUFFER, color);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// (Re)makes an image of w x h that a later pass samples (bilinear, clamped at
// its edges), with a depth renderbuffer when `depth` is given. Leaves it
// bound; true when complete.
bool MakeSampledTarget(GLuint& fbo, GLuint& color, GLuint* depth, int w, int h) {
  GlApi& gl = Gl();
  if (!fbo) {
    gl.GenFramebuffers(1, &fbo);
    gl.GenTextures(1, &color);
    if (depth) gl.GenRenderbuffers(1, depth);
  }
  gl.BindTexture(GL_TEXTURE_2D, color);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (depth) {
    gl.BindRenderbuffer(GL_RENDERBUFFER, *depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (depth) gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth);
  return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

void GlBackend::EnsureTarget(int w, int h) {
  if (fbo_ && fboW_ == w && fboH_ == h) return;
  if (!MakeReadableTarget(fbo_, fboColor_, fboDepth_, w, h))
    Log::Error("render: the offscreen frame target is incomplete; screenshots will be empty");
  fboW_ = w;
  fboH_ = h;
}

void GlBackend::EnsureShadowMap(int resolution) {
  if (shadowTex_ && shadowRes_ == resolution) return;
  GlApi& gl = Gl();
  if (!shadowTex_) {
    gl.GenTextures(1, &shadowTex_);
    gl.GenFramebuffers(1, &shadowFbo_);
  }
  gl.BindTexture(GL_TEXTURE_2D, shadowTex_);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  gl.DrawBuffers(1, &none);
  gl.ReadBuffer(GL_NONE);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render: the shadow map target is incomplete");
  gl.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  shadowRes_ = resolution;
}

// Outlined materials: their batches again, back faces only, grown outwards.
void GlBackend::DrawOutlines(const FrameView& v) {
  GlApi& gl = Gl();
  bool started = false;
  for (const MeshBatch& b : v.opaque) {
    const float w = b.material->outline();
    if (w <= 0 || b.material->shader != ShaderKind::Lit) continue;
    if (!started) {
      started = true;
      gl.UseProgram(outline_.id);
      SetFrameUniforms(outline_, v);
      gl.Enable(GL_CULL_FACE);
      gl.CullFace(GL_FRONT);
    }
    const glm::vec4 c = b.material->outlineColor();
    gl.Uniform4f(outline_.color, c.r, c.g, c.b, 1);
    gl.Uniform1f(outlineWidthLoc_, w);
    stats_.triangles += DrawInstanced(b) / 3 * static_cast<int>(b.count);
  }
  if (started) gl.CullFace(GL_BACK);
}

// Depth of every opaque mesh seen from the light, drawn only over the part
// of the map the view looks up (a software rasteriser pays for every texel it
// fills). The clear still takes the whole map: a whole-target clear is the
// driver's fast path (a scissored one draws a quad), and no texel outside the
// part keeps a stale shadow.
void GlBackend::DrawShadowPass(const FrameView& v) {
  GlApi& gl = Gl();
  EnsureShadowMap(v.lighting.shadowResolution);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl.Viewport(0, 0, shadowRes_, shadowRes_);
  gl.Disable(GL_SCISSOR_TEST);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  const glm::ivec4& part = v.lighting.shadowRect;
  if (part.z > 0 && part.w > 0) {
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(part.x, part.y, part.z, part.w);
  }
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(1.5f, 3.0f);
  gl.UseProgram(shadow_.id);
  gl.UniformMatrix4fv(shadow_.viewProj, 1, GL_FALSE, glm::value_ptr(v.lighting.shadowViewProjection));
  for (const MeshBatch& b : v.shadowCasters) {
    DrawInstanced(b);
  }
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  gl.Disable(GL_SCISSOR_TEST);
  gl.BindVertexArray(0);
  gl.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

GLsizei GlBackend::DrawInstanced(const MeshBatch& b) {
  GlApi& gl = Gl();
  GpuMesh& g = EnsureMesh(*b.mesh);
  gl.BindVertexArray(g.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(glm::mat4);
  for (GLuint c = 0; c < 4; ++c)
    gl.VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4), reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
  gl.DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  stats_.drawCalls++;
  return g.indexCount;
}

bool GlBackend::EnsureSceneTarget(int w, int h) {
  if (sceneFbo_ && sceneW_ == w && sceneH_ == h) return true;
  GlApi& gl = Gl();
  const bool complete = MakeSampledTarget(sceneFbo_, sceneColor_, &sceneDepth_, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_);
  if (!complete) {
    // Views then draw straight into the frame, at full size and without smoothing.
    Log::Error("render: the scene image of ", w, "x", h, " cannot be made; drawing into the frame");
    gl.DeleteFramebuffers(1, &sceneFbo_);
    gl.DeleteTextures(1, &sceneColor_);
    gl.DeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    resolve_.id = 0;
    return false;
  }
  sceneW_ = w;
  sceneH_ = h;
  return true;
}

bool GlBackend::EnsureSmoothTarget(int w, int h) {
  if (!upscale_.id) return false;
  if (smoothFbo_ && smoothW_ == w && smoothH_ == h) return true;
  GlApi& gl = Gl();
  const bool complete = MakeSampledTarget(smoothFbo_, smoothColor_, nullptr, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_);
  if (!complete) {
    // The one-pass resolve (smoothing while scaling up) still works.
    Log::Error("render: the smoothed scene image of ", w, "x", h, " cannot be made; resolving in one pass");
    gl.DeleteFramebuffers(1, &smoothFbo_);
    gl.DeleteTextures(1, &smoothColor_);
    smoothFbo_ = smoothColor_ = 0;
    upscale_.id = 0;
    return false;
  }
  smoothW_ = w;
  smoothH_ = h;
  return true;
}

void GlBackend::Resolve(const glm::ivec4& sceneRect, const glm::ivec4& frameRect) {
  GlApi& gl = Gl();
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  const float w = static_cast<float>(sceneW_), h = static_cast<float>(sceneH_);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindVertexArray(skyVao_);
  // Scaled up: smooth at the scene's size (texel for pixel), then one tap a frame pixel.
  const bool twoPass = (sceneRect.z < frameRect.z || sceneRect.w < frameRect.w) && EnsureSmoothTarget(sceneW_, sceneH_);
  if (twoPass) gl.BindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
  const glm::ivec4& smoothRect = twoPass ? sceneRect : frameRect;
  gl.Viewport(smoothRect.x, smoothRect.y, smoothRect.z, smoothRect.w);
  gl.UseProgram(resolve_.id);
  gl.Uniform4f(resolveRectLoc_, sceneRect.x / w, sceneRect.y / h, sceneRect.z / w, sceneRect.w / h);
  gl.Uniform2f(resolveTexelLoc_, 1.0f / w, 1.0f / h);
  gl.Uniform1i(resolveSceneLoc_, 0);
  gl.BindTexture(GL_TEXTURE_2D, sceneColor_);
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
  PassDone("smooth");
  if (twoPass) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, target_);
    gl.Viewport(frameRect.x, frameRect.y, frameRect.z, frameRect.w);
    gl.UseProgram(upscale_.id);
    gl.Uniform4f(upscaleRectLoc_, sceneRect.x / w, sceneRect.y / h, sceneRect.z / w, sceneRect.w / h);
    gl.Uniform1i(upscaleSceneLoc_, 0);
    gl.BindTexture(GL_TEXTURE_2D, smoothColor_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    PassDone("upscale");
  }
  gl.BindVertexArray(0);
  gl.DepthMask(GL_TRUE);
  boundMaterial_ = nullptr;
  // Not counted among the draw calls: it is the same one pass for every
  // frame, and the null backend's counts must stay those of the GL backend.
}

bool GlBackend::EnsureImageTarget(int w, int h) {
  if (imageFbo_ && imageW_ == w && imageH_ == h) return true;
  GlApi& gl = Gl();
  const bool complete = MakeReadableTarget(imageFbo_, imageColor_, imageDepth_, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_);
  if (!complete) {
    Log::Error("render: an offscreen image of ", w, "x", h, " cannot be made");
    return false;
  }
  imageW_ = w;
  imageH_ = h;
  return true;
}

bool GlBackend::RenderToPixels(const FrameView& view, int width, int height, std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
  if (!EnsureImageTarget(width, height)) return false;
  GlApi& gl = Gl();
  // The view draws as into a frame of the image's size; the frame's own target
  // and size come back afterwards, so this may run between frames or inside one.
  const GLuint frameTarget = target_;
  const int frameW = width_, frameH = height_;
  const BackendStats frameStats = stats_;
  target_ = imageFbo_;
  width_ = width;
  height_ = height;
  gl.BindFramebuffer(GL_FRAMEBUFFER, imageFbo_);
  gl.Viewport(0, 0, width, height);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.DepthMask(GL_TRUE);
  gl.ClearColor(0, 0, 0, 0);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FrameView v = view;
  v.viewport = {0, 0, width, height};
  v.clear = CameraClear::Nothing;
  DrawView(v);
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  target_ = frameTarget;
  width_ = frameW;
  height_ = frameH;
  stats_ = frameStats;
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_);
  gl.Viewport(0, 0, width_, height_);
  return true;
}

bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!keep_ || !fbo_) return false;
  GlApi& gl = Gl();
  width = fboW_;
  height = fboH_;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  return true;
}

}  // namespace kf
