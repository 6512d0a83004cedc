/*
 * Draws frames with OpenGL, from compiling the shaders to copying the finished picture to the
 * window. Init must succeed first; then each frame runs BeginFrame, DrawView for each camera,
 * Draw2D for flat overlays, and EndFrame. DrawView chooses between a scaled scene image and the
 * target itself, and DrawViewAt runs the passes in order: shadows, clear, opaque, outlines, sky,
 * blended. Meshes and textures are uploaded on first use and again when their version changes.
 * Passes share GL state and the remembered material, so each sets what it depends on, and a
 * program change forgets the material.
 */
#include "platform/render/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace kf {

namespace {
// Lets one shader text serve both dialects. ES has no default precision for floats in fragment
// shaders, nor for shadow samplers in any stage, so the ES header declares them.
std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}
}  // namespace

// Returns the shader's id, or 0 with the driver's log in `error`; a failed shader is deleted here,
// so the caller has nothing to release.
GLuint GlBackend::Compile(GLenum type, const char* src, std::string& error) {
  GlApi& gl = Gl();
  // The header goes first because GLSL wants #version ahead of everything but comments and blanks.
  // Prefixes that BuildMeshVariant puts into `src` therefore land after it.
  const std::string full = Header(gl.gles) + src;
  const char* text = full.c_str();
  GLuint s = gl.CreateShader(type);
  gl.ShaderSource(s, 1, &text, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to 2047 characters plus the terminator.
    char log[2048] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles both stages, links them and looks up the uniforms. On a compile failure p.id is left as
// it was; on a link failure it holds the unusable program, which BuildMeshVariant deletes and the
// destructor deletes for the other programs.
bool GlBackend::MakeProgram(Program& p, const char* vs, const char* fs, std::string& error) {
  GlApi& gl = Gl();
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    gl.DeleteShader(v);
    return false;
  }
  p.id = gl.CreateProgram();
  gl.AttachShader(p.id, v);
  gl.AttachShader(p.id, f);
  gl.LinkProgram(p.id);
  // Deleting an attached shader only marks it: GL keeps it until the program is gone, so nothing
  // has to remember these two ids.
  gl.DeleteShader(v);
  gl.DeleteShader(f);
  GLint ok = 0;
  gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
  }
  // A name the linked program does not use gives -1, and GL ignores a glUniform call on location
  // -1. That is what lets one Program struct and one list of names serve every shader here. A
  // uniform can also be -1 because the linker dropped it as unused.
  auto u = [&](const char* n) { return gl.GetUniformLocation(p.id, n); };
  p.viewProj = u("uViewProj");
  p.tiling = u("uTiling");
  p.texture = u("uTexture");
  p.color = u("uColor");
  p.fade = u("uFade");
  p.unlit = u("uUnlit");
  p.additive = u("uAdditive");
  p.gloss = u("uGloss");
  p.rim = u("uRim");
  p.cameraPos = u("uCameraPos");
  p.lightDir = u("uLightDir");
  p.lightColor = u("uLightColor");
  p.ambientSky = u("uAmbientSky");
  p.ambientGround = u("uAmbientGround");
  p.fog = u("uFog");
  p.fogColor = u("uFogColor");
  p.fogOn = u("uFogOn");
  p.invViewProj = u("uInvViewProj");
  p.top = u("uTop");
  p.horizon = u("uHorizon");
  p.bottom = u("uBottom");
  p.exponent = u("uExponent");
  p.sunColor = u("uSunColor");
  p.screen = u("uScreen");
  p.shadowMap = u("uShadowMap");
  p.shadowMatrix = u("uShadowMatrix");
  p.shadowParams = u("uShadow");
  p.cut = u("uCut");
  p.cutDepth = u("uCutDepth");
  return true;
}

// Builds the mesh program for one combination of feature bits by putting a prefix in front of the
// shared source for each set bit. Both stages get the same prefixes, so what the vertex stage
// passes on matches what the fragment stage reads.
bool GlBackend::BuildMeshVariant(unsigned bits, std::string& error) {
  std::string defines;
  if (bits & kMeshCut) defines += shaders::kCutawayPrefix;
  if (bits & kMeshTextured) defines += shaders::kTexturedPrefix;
  if (bits & kMeshShadowed) defines += shaders::kShadowedPrefix;
  const std::string vs = defines + shaders::kMeshVertex, fs = defines + shaders::kMeshFragment;
  Program& p = meshVariants_[bits];
  if (MakeProgram(p, vs.c_str(), fs.c_str(), error)) return true;
  // After a link failure the program object still exists; it is deleted and the slot reset,
  // because MeshProgram takes a non-zero id to mean ready for use.
  if (p.id) Gl().DeleteProgram(p.id);
  p = Program{};
  // Remembered so that MeshProgram does not compile the same failing variant again for every batch
  // of every frame.
  meshVariantFailed_[bits] = true;
  return false;
}

// Gives the program for `bits`, compiling it on first use, so the first batch that needs a new
// combination pays for the build. A failure is logged once and a fuller variant stands in.
const GlBackend::Program& GlBackend::MeshProgram(unsigned bits) {
  if (meshVariants_[bits].id) return meshVariants_[bits];
  if (!meshVariantFailed_[bits]) {
    std::string error;
    if (BuildMeshVariant(bits, error)) return meshVariants_[bits];
    Log::Error("render: mesh shader variant ", bits, " cannot be built (", error, "); drawing with the full one");
  }
  // The full variant draws every batch right, only slower; built at start.
  const unsigned full = (bits & kMeshCut) | kMeshFull;
  // The fallback keeps the cut-away bit as long as it can: a failed cut and textured variant tries
  // cut plus full, and if that fails too the plain full one draws the batch without its opening.
  // The recursion ends because the second call has `bits` equal to `full`.
  if (full != bits && (meshVariants_[full].id || !meshVariantFailed_[full])) return MeshProgram(full);
  return meshVariants_[kMeshFull];
}

// Compiles the programs before creating any buffer, and returns false with `error` set at the
// first one that fails. The full mesh variant is built here rather than on demand because it is
// MeshProgram's last resort.
bool GlBackend::Init(bool keepLastFrame, std::string& error) {
  GlApi& gl = Gl();
  keep_ = keepLastFrame;
  if (!BuildMeshVariant(kMeshFull, error) ||
      !MakeProgram(dynamic_, shaders::kDynamicVertex, shaders::kDynamicFragment, error) ||
      !MakeProgram(sky_, shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !MakeProgram(ui_, shaders::k2DVertex, shaders::k2DFragment, error) ||
      !MakeProgram(shadow_, shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !MakeProgram(outline_, shaders::kOutlineVertex, shaders::kOutlineFragment, error) ||
      !MakeProgram(resolve_, shaders::kResolveVertex, shaders::kResolveFragment, error) ||
      !MakeProgram(upscale_, shaders::kResolveVertex, shaders::kUpscaleFragment, error))
    return false;
  upscaleRectLoc_ = gl.GetUniformLocation(upscale_.id, "uRect");
  upscaleSceneLoc_ = gl.GetUniformLocation(upscale_.id, "uScene");
  resolveRectLoc_ = gl.GetUniformLocation(resolve_.id, "uRect");
  resolveTexelLoc_ = gl.GetUniformLocation(resolve_.id, "uTexel");
  resolveSceneLoc_ = gl.GetUniformLocation(resolve_.id, "uScene");
  outlineWidthLoc_ = gl.GetUniformLocation(outline_.id, "uWidth");
  // SetFrameUniforms binds the shadow texture for any mesh program with a shadow sampler, even in
  // a view that draws no shadows, so a small map is asked for at the start.
  EnsureShadowMap(256);

  gl.GenBuffers(1, &instanceVbo_);
  // No attributes are set up for the sky, but a core context still needs a vertex array bound to
  // draw.
  gl.GenVertexArrays(1, &skyVao_);

  gl.GenVertexArrays(1, &dynVao_);
  gl.GenBuffers(1, &dynVbo_);
  // The vertex array records, for each attribute, the buffer bound when its pointer is set. The
  // buffer therefore has to be bound before the calls below, and DrawDynamic later needs to bind
  // only the vertex array.
  gl.BindVertexArray(dynVao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
  gl.EnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
  gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, color)));

  gl.GenVertexArrays(1, &uiVao_);
  gl.GenBuffers(1, &uiVbo_);
  gl.GenBuffers(1, &uiIbo_);
  gl.BindVertexArray(uiVao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // The index buffer binding is part of the vertex array's own state, so it must be made while
  // uiVao_ is bound.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  gl.BindVertexArray(0);

  // One opaque white pixel, used by EnsureTexture when there is no image to draw. With all bytes
  // equal, the byte order does not matter.
  const std::uint32_t whitePx = 0xffffffffu;
  gl.GenTextures(1, &white_);
  gl.BindTexture(GL_TEXTURE_2D, white_);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePx);
  // The default minifying filter expects mipmaps, and a texture without them would count as
  // incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  context_ = GpuResources::NewContext();
  // Releases of textures and meshes reach GL through these two callbacks. Textures are passed by
  // their GL id, meshes by the handle that EnsureMesh gave out. The mesh callback captures `this`,
  // so the destructor has to unregister it.
  GpuResources::SetReleasers(
      context_,
      [](std::uint32_t tex) {
        GLuint t = tex;
        Gl().DeleteTextures(1, &t);
      },
      [this](std::uint32_t handle) { ReleaseMeshNow(handle); });
  // An error recorded up to here is only logged; Init still succeeds.
  if (GLenum e = gl.GetError(); e != GL_NO_ERROR) Log::Warning("OpenGL reported error 0x", std::hex, e, " while starting");
  return true;
}

// Needs the GL context to be current, as each delete acts on the current context. The callbacks go
// first, since one of them points to this object.
GlBackend::~GlBackend() {
  GpuResources::SetReleasers(0, nullptr, nullptr);
  GlApi& gl = Gl();
  // Without a loaded function table nothing can have been created, and the calls below would go
  // through null pointers.
  if (!gl.DeleteBuffers) return;
  for (auto& m : meshes_) {
    if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl.DeleteBuffers(1, &m.ibo);
  }
  // GL skips zero names in these deletes, so a backend whose Init stopped early can pass ids that
  // were never generated.
  const GLuint bufs[] = {instanceVbo_, dynVbo_, uiVbo_, uiIbo_};
  gl.DeleteBuffers(4, bufs);
  const GLuint vaos[] = {dynVao_, uiVao_, skyVao_};
  gl.DeleteVertexArrays(3, vaos);
  gl.DeleteTextures(1, &white_);
  for (const Program& p : meshVariants_)
    if (p.id) gl.DeleteProgram(p.id);
  for (GLuint p : {dynamic_.id, sky_.id, ui_.id})
    if (p) gl.DeleteProgram(p);
  if (shadow_.id) gl.DeleteProgram(shadow_.id);
  if (outline_.id) gl.DeleteProgram(outline_.id);
  if (resolve_.id) gl.DeleteProgram(resolve_.id);
  if (upscale_.id) gl.DeleteProgram(upscale_.id);
  if (smoothFbo_) gl.DeleteFramebuffers(1, &smoothFbo_);
  if (smoothColor_) gl.DeleteTextures(1, &smoothColor_);
  if (sceneFbo_) gl.DeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) gl.DeleteTextures(1, &sceneColor_);
  if (sceneDepth_) gl.DeleteRenderbuffers(1, &sceneDepth_);
  if (shadowFbo_) gl.DeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) gl.DeleteTextures(1, &shadowTex_);
  if (fbo_) gl.DeleteFramebuffers(1, &fbo_);
  if (fboColor_) gl.DeleteRenderbuffers(1, &fboColor_);
  if (fboDepth_) gl.DeleteRenderbuffers(1, &fboDepth_);
  if (imageFbo_) gl.DeleteFramebuffers(1, &imageFbo_);
  if (imageColor_) gl.DeleteRenderbuffers(1, &imageColor_);
  if (imageDepth_) gl.DeleteRenderbuffers(1, &imageDepth_);
}

// Handles count from 1, with 0 meaning no mesh: handle 3 is slot 2. The slot is emptied but stays
// in place, so the handles of other meshes remain valid, and its number goes on the free list for
// EnsureMesh to hand out again. Unknown handles are ignored.
void GlBackend::ReleaseMeshNow(std::uint32_t handle) {
  if (handle == 0 || handle > meshes_.size()) return;
  GlApi& gl = Gl();
  GpuMesh& m = meshes_[handle - 1];
  if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
  if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
  if (m.ibo) gl.DeleteBuffers(1, &m.ibo);
  m = GpuMesh{};
  freeMeshes_.push_back(handle);
}

// Returns the GPU copy of a mesh, creating it on first use or in a new context and uploading again
// when the mesh's version has moved on. The handle, version and context are kept on the mesh
// itself.
GlBackend::GpuMesh& GlBackend::EnsureMesh(const Mesh& mesh) {
  GlApi& gl = Gl();
  // A handle from another context says nothing about the slots here, so such a mesh is treated as
  // new.
  if (mesh.gpuHandle == 0 || mesh.gpuContext != context_) {
    std::uint32_t h;
    // Released slots are reused before the list grows. With a new slot the handle is the size
    // after adding: the first mesh gets 1.
    if (!freeMeshes_.empty()) {
      h = freeMeshes_.back();
      freeMeshes_.pop_back();
    } else {
      meshes_.emplace_back();
      h = static_cast<std::uint32_t>(meshes_.size());
    }
    GpuMesh& g = meshes_[h - 1];
    gl.GenVertexArrays(1, &g.vao);
    gl.GenBuffers(1, &g.vbo);
    gl.GenBuffers(1, &g.ibo);
    // Bound first because the attribute setup and the index buffer binding below are recorded in
    // it.
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // A 4x4 matrix takes four vec4 attributes, here 3 to 6. A divisor of 1 moves them on once per
    // instance instead of once per vertex. Only the divisor is set here, not where the data comes
    // from.
    for (GLuint a = 3; a <= 6; ++a) {
      gl.EnableVertexAttribArray(a);
      gl.VertexAttribDivisor(a, 1);
    }
    mesh.gpuHandle = h;
    // New buffers hold nothing; version 0 makes the comparison below see a change for any mesh
    // whose version is not 0.
    mesh.gpuVersion = 0;
    mesh.gpuContext = context_;
  }
  GpuMesh& g = meshes_[mesh.gpuHandle - 1];
  if (mesh.gpuVersion != mesh.version()) {
    // The index buffer binding further down changes whichever vertex array is bound. Without this
    // line it could overwrite the index buffer of another mesh.
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    mesh.gpuVersion = mesh.version();
  }
  return g;
}

// Returns the GL id to draw `t` with, uploading what changed, or the white pixel when there is no
// image. Any upload goes to the active texture unit, and the early returns bind nothing, so
// callers choose the unit first and bind the result themselves.
GLuint GlBackend::EnsureTexture(const Texture* t) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white_;
  GlApi& gl = Gl();
  // Asked before the pixel check, since a texture that lives only on the GPU would otherwise be
  // taken for an empty one.
  if (t->pixelsDropped()) return EnsureDroppedTexture(t);
  if (!t->pixels()) return white_;
  if (t->gpuHandle == 0 || t->gpuContext != context_) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    t->gpuHandle = id;
    t->gpuVersion = 0;
    t->gpuContext = context_;
  }
  gl.BindTexture(GL_TEXTURE_2D, t->gpuHandle);
  if (t->gpuVersion == t->version()) return t->gpuHandle;
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only a rectangle changed since the copy here (a glyph added to an atlas
  // page): upload that, not the whole image. Mipmapped textures go whole.
  int r[4];
  const bool mipmapped = t->wrap == TextureWrap::Repeat && t->filter == TextureFilter::Linear;
  if (!mipmapped && t->ChangedSince(t->gpuVersion, r)) {
    // An empty rectangle means there is nothing to copy; the version is still brought up to date.
    if (r[2] > 0 && r[3] > 0) {
      // The rectangle's rows lie a full image width apart in memory, which the row length tells
      // GL. The start is (y * width + x) * 4 bytes: for x 10, y 2 in an image 256 wide that is 522
      // pixels, or byte 2088. The row length must go back to 0, or later uploads would read their
      // rows with the wrong spacing.
      gl.PixelStorei(GL_UNPACK_ROW_LENGTH, t->width());
      gl.TexSubImage2D(GL_TEXTURE_2D, 0, r[0], r[1], r[2], r[3], GL_RGBA, GL_UNSIGNED_BYTE,
                       t->pixels() + (static_cast<std::size_t>(r[1]) * t->width() + r[0]) * 4);
      gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      stats_.texelsUploaded += r[2] * r[3];
    }
    t->gpuVersion = t->version();
    t->Uploaded();
    return t->gpuHandle;
  }
  {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels());
    // Only repeating, linearly filtered textures get mipmaps; clamped or nearest ones use the base
    // image alone. The test matches `mipmapped` above, which sends such textures here so that
    // their smaller levels are rebuilt with the image.
    const bool mips = t->wrap == TextureWrap::Repeat && t->filter == TextureFilter::Linear;
    if (mips) gl.GenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = t->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint min = t->filter == TextureFilter::Nearest ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->gpuVersion = t->version();
    t->Uploaded();
    stats_.texelsUploaded += t->width() * t->height();
  }
  return t->gpuHandle;
}

// A texture whose CPU pixels were dropped lives only in its GPU copy: what
// changed since arrives as patches. In another context (the one it was
// uploaded in is gone) there is nothing to upload from: it draws plain white,
// said once in the log, rather than reading freed pixels.
GLuint GlBackend::EnsureDroppedTexture(const Texture* t) {
  GlApi& gl = Gl();
  if (t->gpuHandle == 0 || t->gpuContext != context_) {
    if (!reportedLostTexture_)
      Log::Error("texture \"", t->assetName(), "\" was kept only on a GPU context that is gone; drawing it white");
    reportedLostTexture_ = true;
    return white_;
  }
  gl.BindTexture(GL_TEXTURE_2D, t->gpuHandle);
  if (t->gpuVersion == t->version()) return t->gpuHandle;
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const Texture::Patch& p : t->TakePatches()) {
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    stats_.texelsUploaded += p.w * p.h;
  }
  // The patches change only the base level, so the smaller levels are made again from it.
  if (t->wrap == TextureWrap::Repeat && t->filter == TextureFilter::Linear) gl.GenerateMipmap(GL_TEXTURE_2D);
  t->gpuVersion = t->version();
  t->Uploaded();
  return t->gpuHandle;
}

// Picks the frame's target and puts it in a known state. A size of zero is raised to 1, which
// keeps the divisions by width_ and height_ in DrawView valid. With keep_ set, the frame goes to
// an own framebuffer that EndFrame copies to the window.
void GlBackend::BeginFrame(int width, int height, bool clear) {
  PassDone("before");
  stats_ = {};
  GlApi& gl = Gl();
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (keep_) EnsureTarget(width_, height_);
  target_ = keep_ ? fbo_ : 0;
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_);
  gl.Viewport(0, 0, width_, height_);
  // glClear obeys the scissor and the write masks, so any left over from earlier drawing would
  // leave parts uncleared. Draw2D, for one, ends with depth writes off.
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.DepthMask(GL_TRUE);
  if (clear) {
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// Sends everything that is the same for a whole view. Uniform values belong to a program, so this
// runs after each program switch, with `p` already in use.
void GlBackend::SetFrameUniforms(const Program& p, const FrameView& v) {
  GlApi& gl = Gl();
  const FrameLighting& L = v.lighting;
  gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
  gl.Uniform3f(p.cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  gl.Uniform3f(p.lightDir, L.lightDirection.x, L.lightDirection.y, L.lightDirection.z);
  const glm::vec3 lc = L.lightColor * L.lightIntensity;
  gl.Uniform3f(p.lightColor, lc.x, lc.y, lc.z);
  gl.Uniform3f(p.ambientSky, L.ambientSky.x, L.ambientSky.y, L.ambientSky.z);
  gl.Uniform3f(p.ambientGround, L.ambientGround.x, L.ambientGround.y, L.ambientGround.z);
  gl.Uniform4f(p.fog, L.fogStart, L.fogEnd, L.fogDensity, static_cast<float>(L.fogMode));
  gl.Uniform3f(p.fogColor, L.fogColor.x, L.fogColor.y, L.fogColor.z);
  gl.Uniform1f(p.fogOn, L.fog ? 1.0f : 0.0f);
  gl.Uniform1i(p.texture, 0);
  if (IsMeshProgram(p) && p.shadowMap >= 0) {
    // The shadow map sits on unit 1 and the material's texture on unit 0, as GL does not allow two
    // sampler types to share a unit in one draw. The sampler is pointed at unit 1 even without
    // active shadows. Unit 0 is made active again for the texture binds that follow.
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Uniform1i(p.shadowMap, 1);
    gl.UniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(L.shadowViewProjection));
    // World size of one shadow texel. The length of the matrix's first row is clip units per world
    // unit, and the map spans 2 clip units. A length of 0.1 means 20 world units across, and at
    // 1024 texels about 0.0195 each. The two lower bounds prevent a division by zero.
    const float worldTexel = 2.0f / std::max(1e-6f, glm::length(glm::vec3(L.shadowViewProjection[0][0], L.shadowViewProjection[1][0],
                                                                            L.shadowViewProjection[2][0]))) /
                             static_cast<float>(std::max(1, shadowRes_));
    gl.Uniform4f(p.shadowParams, shadowActive_ ? 1.0f : 0.0f, L.shadowStrength, worldTexel, 1.0f / static_cast<float>(std::max(1, shadowRes_)));
  }
}

// Skips the uniforms and the bind when the same material and override were set last. The
// comparison is by address only, so it holds as long as the program stays the same; the draw
// methods reset boundMaterial_ whenever they change it, and at the start of each list.
void GlBackend::SetMaterial(const Program& p, const Material& m, const Texture* overrideTexture) {
  if (boundMaterial_ == &m && boundOverride_ == overrideTexture) return;
  boundMaterial_ = &m;
  boundOverride_ = overrideTexture;
  GlApi& gl = Gl();
  // Unit 0 has to be active before EnsureTexture, which binds while uploading and could otherwise
  // replace the shadow map on unit 1.
  gl.ActiveTexture(GL_TEXTURE0);
  const Texture* tex = overrideTexture ? overrideTexture : m.texture.get();
  gl.BindTexture(GL_TEXTURE_2D, EnsureTexture(tex));
  gl.Uniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
  gl.Uniform1f(p.fade, m.fade());
  // Additive and sky materials are drawn without lighting as well, not just the unlit kind.
  const bool unlit = m.shader == ShaderKind::Unlit || m.shader == ShaderKind::Additive || m.shader == ShaderKind::Sky;
  if (p.unlit >= 0) gl.Uniform1f(p.unlit, unlit ? 1.0f : 0.0f);
  gl.Uniform1f(p.additive, m.shader == ShaderKind::Additive ? 1.0f : 0.0f);
  if (p.gloss >= 0) gl.Uniform1f(p.gloss, m.glossiness());
  if (p.rim >= 0) gl.Uniform4f(p.rim, m.rimColor().r, m.rimColor().g, m.rimColor().b, m.rimColor().a);
  if (p.tiling >= 0) gl.Uniform4f(p.tiling, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
}

void GlBackend::SetCutUniforms(const Program& p, const FrameView& v) {
  // The opening from clip units into the pixels of the target being drawn
  // (the scene image at the render scale, or the frame).
  const CutawayView& c = v.cutaway;
  // Clip units run from -1 to 1 across the view. In an 800 x 600 view at the origin, centre (0, 0)
  // becomes pixel (400, 300), and a radius of 0.5 becomes 200 by 150 pixels, sent as inverses. The
  // half-pixel minimum keeps those inverses finite. viewRect_ must already be that of the current
  // view.
  const glm::vec2 origin(viewRect_.x, viewRect_.y), size(std::max(1, viewRect_.z), std::max(1, viewRect_.w));
  const glm::vec2 centre = origin + (c.centre * 0.5f + 0.5f) * size;
  const glm::vec2 half = glm::max(c.radius * 0.5f * size, glm::vec2(0.5f));
  Gl().Uniform4f(p.cut, centre.x, centre.y, 1.0f / half.x, 1.0f / half.y);
  // With a 60 degree vertical field of view projection[1][1] is about 1.732, so a view 600 pixels
  // high gives about 520. The absolute value keeps it positive if the projection flips y.
  const float focal = 0.5f * size.y * std::abs(v.projection[1][1]);  // pixels per unit at depth 1
  Gl().Uniform3f(p.cutDepth, c.depth, std::clamp(c.softness, 0.0f, 1.0f), focal);
}

// Additive colour is added at full strength, without regard to its alpha, and leaves the target's
// alpha alone. Other materials blend over: alpha 0.5 over alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void GlBackend::ApplyBlend(const Material& m) {
  GlApi& gl = Gl();
  if (m.shader == ShaderKind::Additive) gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  else gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws the batches in the order given, which carries the sorting. Opaque lists rely on the
// caller's blend and culling state; blended ones set both per batch, because DrawDynamic may have
// turned culling off in between.
void GlBackend::DrawMeshBatches(const FrameView& v, const std::vector<MeshBatch>& batches, bool blended) {
  if (batches.empty()) return;
  GlApi& gl = Gl();
  const Program* in = nullptr;
  for (const MeshBatch& b : batches) {
    if (blended) {
      ApplyBlend(*b.material);
      if (b.material->shader == ShaderKind::Additive) gl.Disable(GL_CULL_FACE);
      else gl.Enable(GL_CULL_FACE);
    }
    // A variant swaps the program, not the draw: no call is added.
    unsigned bits = 0;
    // The program carries only what the batch needs: the opening if the view cuts this material,
    // texturing if it has a texture, and shadow lookups if a map was drawn and the batch can
    // receive shadow.
    if (v.cutaway.Cuts(b.material)) bits |= kMeshCut;
    if (b.material->texture) bits |= kMeshTextured;
    if (shadowActive_ && b.receivesShadow) bits |= kMeshShadowed;
    const Program* want = &MeshProgram(bits);
    if (want != in) {
      in = want;
      gl.UseProgram(in->id);
      SetFrameUniforms(*in, v);
      if (in->cut >= 0) SetCutUniforms(*in, v);
      // The new program has its own uniform values, so the next SetMaterial must send them even if
      // the material is unchanged.
      boundMaterial_ = nullptr;
    }
    SetMaterial(*in, *b.material, nullptr);
    const GLsizei indices = DrawInstanced(b);
    stats_.instances += static_cast<int>(b.count);
    // Triangles per instance times instances: 36 indices drawn 10 times count as 120.
    stats_.triangles += indices / 3 * static_cast<int>(b.count);
  }
}

// Draws ranges of the vertices that DrawViewAt has already uploaded to dynVbo_; calling it before
// that upload would draw stale data. Culling is turned off, so triangles show from both sides, and
// it stays off afterwards.
void GlBackend::DrawDynamic(const FrameView& v, const std::vector<DynamicBatch>& batches, bool blended) {
  if (batches.empty()) return;
  GlApi& gl = Gl();
  gl.UseProgram(dynamic_.id);
  SetFrameUniforms(dynamic_, v);
  boundMaterial_ = nullptr;
  gl.BindVertexArray(dynVao_);
  gl.Disable(GL_CULL_FACE);
  for (const DynamicBatch& b : batches) {
    if (blended) ApplyBlend(*b.material);
    SetMaterial(dynamic_, *b.material, b.texture);
    gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    stats_.drawCalls++;
    stats_.triangles += static_cast<int>(b.vertexCount / 3);
  }
}

// Within one order the meshes come before the dynamic geometry, whatever their depths. With mesh
// orders 0, 0, 2 and dynamic orders 0, 1 the steps are: two meshes and one dynamic batch, then one
// dynamic batch, then one mesh.
void GlBackend::DrawBlended(const FrameView& v) {
  // Both lists are sorted by order first: walk them together, one order at a time.
  std::size_t m = 0, d = 0;
  std::vector<MeshBatch> meshes;
  std::vector<DynamicBatch> dynamic;
  while (m < v.blended.size() || d < v.dynamicBlended.size()) {
    // Takes the smaller of the two next orders, with care for a list that has run out. At least
    // one batch is consumed per round, so the loop ends.
    int order = m < v.blended.size() ? v.blended[m].order : v.dynamicBlended[d].order;
    if (d < v.dynamicBlended.size()) order = std::min(order, v.dynamicBlended[d].order);
    meshes.clear();
    dynamic.clear();
    while (m < v.blended.size() && v.blended[m].order == order) meshes.push_back(v.blended[m++]);
    while (d < v.dynamicBlended.size() && v.dynamicBlended[d].order == order) dynamic.push_back(v.dynamicBlended[d++]);
    DrawMeshBatches(v, meshes, true);
    DrawDynamic(v, dynamic, true);
  }
}

// Half size is the lowest scale allowed per side: a 1280 x 720 frame at 0.75 is drawn at 960 x
// 540.
void GlBackend::SetRenderScale(float scale) { scale_ = std::clamp(scale, 0.5f, 1.0f); }

// Draws one camera's view, either into the scaled scene image and from there into its viewport, or
// straight into the target. The direct way is also the fallback when the scene image cannot be
// made.
void GlBackend::DrawView(const FrameView& v) {
  // Views of the frame that clear their pixels go through the scene image;
  // offscreen images (portraits) and views drawn over the frame do not.
  const bool intoFrame = target_ == (keep_ ? fbo_ : 0);
  const bool clears = v.clear == CameraClear::Skybox || v.clear == CameraClear::SolidColor;
  const int sw = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
  const int sh = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
  if (intoFrame && clears && resolve_.id && EnsureSceneTarget(sw, sh)) {
    // The factors come from the rounded image size, not from scale_, so the frame's far edge lands
    // exactly on the image's edge. At width 1001 and scale 0.5 the image is 501 wide and the
    // factor is 501 / 1001.
    const float kx = static_cast<float>(sw) / width_, ky = static_cast<float>(sh) / height_;
    // Edges are rounded, not widths, so views side by side share an edge without gap or overlap.
    // In that example, views meeting at 500 both use 250. The minimum of 1 keeps a very small view
    // from vanishing.
    const int x0 = static_cast<int>(std::lround(v.viewport.x * kx)), y0 = static_cast<int>(std::lround(v.viewport.y * ky));
    const int x1 = static_cast<int>(std::lround((v.viewport.x + v.viewport.z) * kx));
    const int y1 = static_cast<int>(std::lround((v.viewport.y + v.viewport.w) * ky));
    const glm::ivec4 sceneRect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
    drawFbo_ = sceneFbo_;
    Gl().BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    DrawViewAt(v, sceneRect, sw, sh);
    // The target has to be bound again before Resolve, which reads the scene image and writes into
    // the view's viewport.
    drawFbo_ = target_;
    Gl().BindFramebuffer(GL_FRAMEBUFFER, target_);
    Resolve(sceneRect, v.viewport);
    return;
  }
  drawFbo_ = target_;
  DrawViewAt(v, v.viewport, width_, height_);
}

// Runs all passes of one view into the bound framebuffer. `vp` is the view's rectangle there, and
// the target size only serves to tell whether the view fills it.
void GlBackend::DrawViewAt(const FrameView& v, const glm::ivec4& vp, int targetW, int targetH) {
  GlApi& gl = Gl();
  // Instances of every batch, uploaded once for the view.
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.instances.size() * sizeof(glm::mat4)), v.instances.data(),
                GL_STREAM_DRAW);
  gl.BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.dynamicVertices.size() * sizeof(DynamicVertex)),
                v.dynamicVertices.data(), GL_STREAM_DRAW);

  // Without casters the map would hold an older frame: no shadows then.
  shadowActive_ = v.lighting.shadows && !v.shadowCasters.empty();
  // Comes first because the opaque pass samples the map. Viewport, scissor and masks are set
  // afterwards, so nothing the shadow pass leaves in them reaches the view.
  if (shadowActive_) {
    DrawShadowPass(v);
    PassDone("shadow");
  }
  gl.Viewport(vp.x, vp.y, vp.z, vp.w);
  // SetCutUniforms turns clip units into pixels with this rectangle, so it must match the viewport
  // just set.
  viewRect_ = vp;
  // A whole-target clear without scissor takes the driver's fast path.
  const bool whole = vp.x == 0 && vp.y == 0 && vp.z == targetW && vp.w == targetH;
  if (whole) gl.Disable(GL_SCISSOR_TEST);
  else gl.Enable(GL_SCISSOR_TEST);
  // glClear ignores the viewport; the scissor is what keeps a partial view from wiping its
  // neighbours. When the test is off the rectangle has no effect.
  gl.Scissor(vp.x, vp.y, vp.z, vp.w);
  // The clear below writes only what the masks allow, and Draw2D leaves depth writes off.
  gl.DepthMask(GL_TRUE);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (v.clear) {
    case CameraClear::Skybox:
      // The sky covers every pixel the scene leaves: only depth needs clearing.
      if (v.sky) {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      // A skybox view without a sky material is cleared to its plain colour instead, since no sky
      // will cover the open pixels.
      [[fallthrough]];
    case CameraClear::SolidColor:
      gl.ClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
      gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Depth: gl.Clear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }
  gl.Disable(GL_SCISSOR_TEST);
  PassDone("clear");

  // A mirrored projection turns the winding of every triangle around.
  gl.FrontFace(v.mirrored ? GL_CCW : GL_CW);
  gl.CullFace(GL_BACK);
  gl.Enable(GL_DEPTH_TEST);
  // Equal depth has to pass for the sky, which lies on the far plane where the depth was cleared
  // to 1.
  gl.DepthFunc(GL_LEQUAL);

  gl.Disable(GL_BLEND);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_CULL_FACE);
  DrawMeshBatches(v, v.opaque, false);
  PassDone("opaque");
  DrawOutlines(v);
  PassDone("outline");
  DrawDynamic(v, v.dynamicOpaque, false);
  // Drawn before the blended pass, so that see-through surfaces mix with the sky and not with
  // whatever the uncleared colour buffer held.
  if (v.clear == CameraClear::Skybox && v.sky) DrawSky(v);

  gl.Enable(GL_BLEND);
  // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut out
  // other blended surfaces drawn after them.
  gl.DepthMask(GL_FALSE);
  DrawBlended(v);
  PassDone("blended");

  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  gl.BindVertexArray(0);
}

void GlBackend::DrawSky(const FrameView& v) {
  GlApi& gl = Gl();
  const Material& s = *v.sky;
  // After the opaque geometry, on the far plane behind the depth test: a
  // software rasteriser then shades only the pixels the scene left open
  // (none at all in a stage's interior), not the whole view under it.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.UseProgram(sky_.id);
  // The sky has no geometry in the world; the inverse is what leads from screen positions back to
  // view directions.
  const glm::mat4 inv = glm::inverse(v.viewProjection);
  gl.UniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  gl.Uniform3f(sky_.cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  // A colour the material does not name falls back to the scene: its main colour for the top, fog
  // for the horizon, ground ambient for the bottom.
  auto col = [&](GLint at, const char* name, glm::vec4 fallback) {
    const glm::vec4 c = s.colors().count(name) ? s.GetColor(name) : fallback;
    gl.Uniform3f(at, c.r, c.g, c.b);
  };
  col(sky_.top, "_TopColor", s.color);
  col(sky_.horizon, "_HorizonColor", glm::vec4(glm::vec3(v.lighting.fogColor), 1));
  col(sky_.bottom, "_BottomColor", glm::vec4(glm::vec3(v.lighting.ambientGround), 1));
  col(sky_.sunColor, "_SunColor", glm::vec4(0));
  // The distant skyline: none unless the material names its height.
  const float skyline = s.floats().count("_SkylineHeight") ? s.GetFloat("_SkylineHeight") : 0.0f;
  const glm::vec4 near = s.colors().count("_SkylineColor") ? s.GetColor("_SkylineColor") : s.color;
  const glm::vec4 horizon = s.colors().count("_HorizonColor") ? s.GetColor("_HorizonColor") : glm::vec4(glm::vec3(v.lighting.fogColor), 1);
  // The far skyline is 55 percent of the way to the horizon colour: a near value of 0.2 and a
  // horizon of 0.8 give 0.53.
  const glm::vec3 far = glm::mix(glm::vec3(near), glm::vec3(horizon), 0.55f);
  gl.Uniform4f(gl.GetUniformLocation(sky_.id, "uSkyline"), near.r, near.g, near.b, std::max(0.0f, skyline));
  gl.Uniform3f(gl.GetUniformLocation(sky_.id, "uSkylineFar"), far.r, far.g, far.b);
  col(gl.GetUniformLocation(sky_.id, "uSkylineLit"), "_SkylineLitColor", glm::vec4(0));
  const float e = s.floats().count("_Exponent") ? s.GetFloat("_Exponent") : 0.6f;
  // The lower bound keeps an exponent of zero or below from reaching the shader.
  gl.Uniform1f(sky_.exponent, std::max(0.01f, e));
  gl.Uniform3f(sky_.lightDir, v.lighting.lightDirection.x, v.lighting.lightDirection.y, v.lighting.lightDirection.z);
  const int cols = kSkyGridColumns, rows = kSkyGridRows;
  gl.Uniform2f(gl.GetUniformLocation(sky_.id, "uGrid"), static_cast<float>(cols), static_cast<float>(rows));
  gl.BindVertexArray(skyVao_);
  // Draws two triangles for each grid cell without a vertex buffer, so the shader has only the
  // vertex number to place corners by. A grid of 8 by 4 would be 192 vertices and 64 triangles.
  gl.DrawArrays(GL_TRIANGLES, 0, cols * rows * 6);
  stats_.drawCalls++;
  stats_.triangles += cols * rows * 2;
  gl.DepthMask(GL_TRUE);
  PassDone("sky");
}

// Draws flat geometry over the whole target in command order, without depth. An empty batch
// returns before any state is touched.
void GlBackend::Draw2D(const Batch2D& batch) {
  if (batch.empty()) return;
  GlApi& gl = Gl();
  gl.Viewport(0, 0, width_, height_);
  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.UseProgram(ui_.id);
  // The vertices are measured in the batch's own screen size; the target's size stands in when the
  // batch gives none.
  gl.Uniform2f(ui_.screen, static_cast<float>(batch.screenWidth() > 0 ? batch.screenWidth() : width_),
               static_cast<float>(batch.screenHeight() > 0 ? batch.screenHeight() : height_));
  gl.Uniform1i(ui_.texture, 0);
  gl.BindVertexArray(uiVao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(Vertex2D)), batch.vertices().data(),
                GL_STREAM_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)),
                batch.indices().data(), GL_STREAM_DRAW);
  gl.ActiveTexture(GL_TEXTURE0);
  for (const Batch2DCommand& c : batch.commands()) {
    if (!c.indexCount) continue;
    if (c.scissorEnabled) {
      gl.Enable(GL_SCISSOR_TEST);
      // GL rejects a negative width or height and would keep the previous rectangle; clamped to 0,
      // the command is clipped away entirely.
      gl.Scissor(c.scissor.x, c.scissor.y, std::max(0, c.scissor.width), std::max(0, c.scissor.height));
    } else {
      gl.Disable(GL_SCISSOR_TEST);
    }
    // Unlike ApplyBlend, additive colour is scaled by its alpha here, so fading the alpha fades
    // the glow.
    if (c.blend == Blend2D::Additive) gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindTexture(GL_TEXTURE_2D, EnsureTexture(c.texture));
    // With an index buffer bound, the last argument is a byte offset: first index 6 starts at byte
    // 24.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
    stats_.drawCalls++;
    stats_.drawCalls2D++;
    stats_.triangles += static_cast<int>(c.indexCount / 3);
  }
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_BLEND);
  gl.BindVertexArray(0);
  PassDone("ui");
}

// Copies the kept frame to the window at its own size, pixel for pixel, and leaves the window's
// framebuffer bound. Without keep_ the frame was drawn there directly and nothing is copied.
void GlBackend::EndFrame() {
  GlApi& gl = Gl();
  if (keep_ && fbo_) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    PassDone("blit");
  }
  // A driver error is reported once (with its code), not every frame.
  if (const GLenum e = gl.GetError(); e != GL_NO_ERROR && !reportedError_) {
    // The query itself still runs every frame, which takes a recorded error out of the context;
    // only the logging stops.
    reportedError_ = true;
    Log::Error("render: OpenGL reported error 0x", std::hex, e, std::dec, " during a frame; later ones are not logged");
  }
}

}  // namespace kf
