#pragma once
// GLSL sources shared by OpenGL 3.3 core and OpenGL ES 3.0: the backend puts
// the right #version line (and precision for ES) in front.
namespace kf::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Put in front of both mesh shaders, in any combination: their variants.
extern const char* const kCutawayPrefix;   // the cut-away opening
extern const char* const kTexturedPrefix;  // samples the material's texture
extern const char* const kShadowedPrefix;  // takes the shadow-map taps
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const k2DVertex;
extern const char* const k2DFragment;
extern const char* const kResolveVertex;
extern const char* const kResolveFragment;
extern const char* const kUpscaleFragment;

}  // namespace kf::shaders
