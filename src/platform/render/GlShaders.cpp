#include "platform/render/GlShaders.h"

namespace kf::shaders {

// Fog shared by the 3D shaders: linear, exponential or exponential squared in
// the distance from the eye. Returns how much of the fog colour to mix in.
#define KF_FOG_GLSL                                                          \
  "uniform vec4 uFog;       // start, end, density, mode\n"                  \
  "uniform vec3 uFogColor;\n"                                                \
  "uniform float uFogOn;\n"                                                  \
  "float FogAmount(float d) {\n"                                             \
  "  if (uFogOn < 0.5) return 0.0;\n"                                        \
  "  float f;\n"                                                             \
  "  if (uFog.w < 0.5) f = (d - uFog.x) / max(uFog.y - uFog.x, 1e-3);\n"     \
  "  else if (uFog.w < 1.5) f = 1.0 - exp(-uFog.z * d);\n"                   \
  "  else f = 1.0 - exp(-(uFog.z * d) * (uFog.z * d));\n"                    \
  "  return clamp(f, 0.0, 1.0);\n"                                           \
  "}\n"

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uTiling;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 w = m * vec4(aPosition, 1.0);
  // Normals through the inverse transpose of rotation x scale: divide by the squared scale.
  vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = w.xyz;
  vUv = aUv * uTiling.xy + uTiling.zw;
  gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = KF_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uFade;
uniform float uUnlit;
uniform float uAdditive;
uniform float uGloss;
uniform vec4 uRim;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;   // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadow;  // on, strength, one texel in world units, one texel in map units
// 1 where the light reaches, 0 in full shadow; four filtered taps soften the edge.
float LightReach(vec3 world, vec3 n) {
  if (uShadow.x < 0.5) return 1.0;
  vec4 s = uShadowMatrix * vec4(world + n * (uShadow.z * 1.5), 1.0);
  vec3 c = s.xyz / s.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float d = c.z - 0.0008;
  float t = uShadow.w * 1.25;
  float sum = texture(uShadowMap, vec3(c.xy + vec2(-t, -t * 0.4), d));
  sum += texture(uShadowMap, vec3(c.xy + vec2(t, t * 0.4), d));
  sum += texture(uShadowMap, vec3(c.xy + vec2(-t * 0.4, t), d));
  sum += texture(uShadowMap, vec3(c.xy + vec2(t * 0.4, -t), d));
  return sum * 0.25;
}
void main() {
  vec4 base = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 col;
  if (uUnlit > 0.5) {
    col = base.rgb;
  } else {
    vec3 n = normalize(vNormal);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 l = -uLightDir;
    // Soft stylised shading: a wrapped diffuse term eased into a broad,
    // smooth light/shade band, a sky/ground ambient, a soft highlight and a rim.
    float ndl = dot(n, l);
    float wrapped = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
    float band = smoothstep(0.15, 0.75, wrapped);
    float lit = mix(1.0, LightReach(vWorld, n), uShadow.y);
    float diffuse = mix(wrapped, band, 0.6) * lit;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(6.0, 80.0, uGloss)) * uGloss * band * lit;
    float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = facing * facing * facing * uRim.a;
    col = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * spec * 0.6 + uRim.rgb * rim * (0.35 + 0.65 * band);
  }
  float fog = FogAmount(dist);
  if (uAdditive > 0.5) {
    oColor = vec4(col * base.a * uFade * (1.0 - fog), 1.0);
  } else {
    oColor = vec4(mix(col, uFogColor, fog), base.a * uFade);
  }
}
)";

// The outline: the mesh's back faces pushed out along the normals, in one colour.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform float uWidth;
out vec3 vWorld;
void main() {
  mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  vec4 w = m * vec4(aPosition, 1.0);
  w.xyz += n * uWidth;
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
}
)";

const char* const kOutlineFragment = KF_FOG_GLSL R"(
in vec3 vWorld;
out vec4 oColor;
uniform vec4 uColor;
uniform vec3 uCameraPos;
void main() { oColor = vec4(mix(uColor.rgb, uFogColor, FogAmount(length(uCameraPos - vWorld))), 1.0); }
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

const char* const kShadowFragment = R"(
void main() {}
)";

const char* const kDynamicVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kDynamicFragment = KF_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 oColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uFade;
uniform float uAdditive;
uniform vec3 uCameraPos;
void main() {
  vec4 c = uColor * vColor * texture(uTexture, vUv);
  float fog = FogAmount(length(uCameraPos - vWorld));
  if (uAdditive > 0.5) oColor = vec4(c.rgb * c.a * uFade * (1.0 - fog), 1.0);
  else oColor = vec4(mix(c.rgb, uFogColor, fog), c.a * uFade);
}
)";

const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  // One triangle covering the screen. Far-plane points are linear across the
  // screen, so the view direction is interpolated and only normalised per pixel.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uCameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
out vec4 oColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uLightDir;
uniform vec3 uSunColor;   // zero: no sun glow
void main() {
  vec3 dir = normalize(vDir);
  float y = dir.y;
  vec3 col;
  // Smooth on both sides of the horizon: no bright seam where the halves meet.
  if (y >= 0.0) col = mix(uHorizon, uTop, 1.0 - pow(1.0 - clamp(y, 0.0, 1.0), 1.0 / uExponent));
  else col = mix(uHorizon, uBottom, smoothstep(0.0, 0.35, -y));
  // A glow and a small disc around the sun, by repeated squaring (cheap).
  float s = max(dot(dir, -uLightDir), 0.0);
  float s4 = s * s; s4 *= s4;
  float s16 = s4 * s4; s16 *= s16;
  float s256 = s16 * s16; s256 *= s256; s256 *= s256; s256 *= s256;
  col += uSunColor * (s16 * 0.25 + s256 * 0.8);
  // Half a step of noise hides the banding of a slow gradient in 8 bits.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  oColor = vec4(col + (noise - 0.5) / 255.0, 1.0);
}
)";

const char* const k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTexture;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace kf::shaders
