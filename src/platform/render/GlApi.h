/*
 * Keeps one list of GL entry points and expands it wherever the table of function pointers is
 * needed. GlApi expands the list into its members, and Load expands it again into one lookup per
 * member, so the two cannot drift apart. Callers reach the shared table through Gl() and write
 * calls such as Gl().BindBuffer(...). Load must have succeeded with a context current before the
 * first such call, because the pointers start out null.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded through SDL_GL_GetProcAddress
// so one loader serves the desktop core context and OpenGL ES. Only names
// shared by GL 3.3 core and ES 3.0 appear here, so one shader set and one
// code path serve both.
#include <GL/glcorearb.h>

namespace kf {

// Each entry gives the pointer type and the function's name without its "gl" prefix, and X decides
// what becomes of the pair. For example X(PFNGLCLEARPROC, Clear) turns into the member
// "PFNGLCLEARPROC Clear = nullptr;" in GlApi and into a lookup of "glClear" in Load. Every entry
// is required, since a single failed lookup makes Load return false. The order of the entries is
// the order of lookup, so it decides which name is reported when several are absent. To use
// another GL function, add its line here; each line but the last must end in a backslash.
#define KF_GL_FUNCTIONS(X)                                            \
  X(PFNGLGETSTRINGPROC, GetString)                                    \
  X(PFNGLGETERRORPROC, GetError)                                      \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                \
  X(PFNGLVIEWPORTPROC, Viewport)                                      \
  X(PFNGLSCISSORPROC, Scissor)                                        \
  X(PFNGLENABLEPROC, Enable)                                          \
  X(PFNGLDISABLEPROC, Disable)                                        \
  X(PFNGLCLEARPROC, Clear)                                            \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                  \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                    \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                    \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                    \
  X(PFNGLCULLFACEPROC, CullFace)                                      \
  X(PFNGLFRONTFACEPROC, FrontFace)                                    \
  X(PFNGLCOLORMASKPROC, ColorMask)                                    \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
  X(PFNGLBUFFERDATAPROC, BufferData)                                  \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                            \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                \
  X(PFNGLCREATESHADERPROC, CreateShader)                              \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
  X(PFNGLDELETESHADERPROC, DeleteShader)                              \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
  X(PFNGLATTACHSHADERPROC, AttachShader)                              \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                    \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                    \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                    \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                    \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                      \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                          \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                  \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                            \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                          \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)            \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                  \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)              \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)        \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)          \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                        \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                  \
  X(PFNGLFINISHPROC, Finish)                                          \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                            \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                \
  X(PFNGLREADBUFFERPROC, ReadBuffer)

// A plain table of pointers without ownership or clean-up. After a failed Load the entries ahead
// of the missing one are already set and the later ones keep their earlier value, null on a first
// load, so a false result means the table is not usable as a whole. The backend's destructor tests
// DeleteBuffers to tell whether loading got far enough to delete anything.
struct GlApi {
// The null default lets code ask whether a function was loaded. The macro is undefined right after
// its use, so it does not leak into the files that include this header.
#define KF_GL_MEMBER(type, name) type name = nullptr;
  // Expands to one member per list entry, in list order.
  KF_GL_FUNCTIONS(KF_GL_MEMBER)
#undef KF_GL_MEMBER
  bool gles = false;
  // Loads every function from the current context; false names the first missing one.
  bool Load(bool isGles, const char** missing);
};

// The functions of the current context (loaded by the window module).
GlApi& Gl();

}  // namespace kf
