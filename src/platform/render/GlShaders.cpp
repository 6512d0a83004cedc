/*
 * Supplies the GLSL source text for drawing meshes, their outlines and shadow depth, streamed
 * geometry, the sky, 2D batches and the final full-screen passes. Each vertex shader passes
 * varyings to its fragment shader by name and type, so both ends of a pair have to change
 * together. The mesh, outline and shadow vertex shaders share attribute locations 0 for position
 * and 3 to 6 for the instance matrix, which lets one vertex array serve all three. Fog is worked
 * out per vertex by a spliced-in function and only mixed per pixel. Mesh variants come from
 * defines placed ahead of the source.
 */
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

// Lit meshes are shaded per vertex (the primitives' faces are flat or gently
// curved, so this matches per-pixel shading closely) and per pixel only where
// it matters: texture, shadow and fog. A software rasteriser pays for every
// instruction of a fragment shader, a million times a frame.
const char* const kMeshVertex = KF_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uTiling;  // scale xy, offset zw
uniform float uUnlit;
uniform float uGloss;
uniform vec4 uRim;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;   // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform mat4 uShadowMatrix;
uniform vec4 uShadow;  // on, strength, one texel in world units, one texel in map units
// Few varyings: each one costs every pixel its interpolation.
out vec4 vUvLight;    // uv; direct light and highlight amounts (times the light colour)
out vec4 vAmbientRim; // ambient colour; rim amount (times the rim colour)
#ifdef KF_SHADOWED
out vec4 vShadowFog;  // shadow-map position; fog amount
#else
out float vFog;
#endif
void main() {
  mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 w = m * vec4(aPosition, 1.0);
  // Normals through the inverse transpose of rotation x scale: divide by the squared scale.
  vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  gl_Position = uViewProj * w;
  float fog = FogAmount(gl_Position.w);  // view depth: exact when interpolated
  float direct = 0.0, highlight = 0.0, rim = 0.0;
  vec3 ambient = vec3(1.0);
  if (uUnlit < 0.5) {
    vec3 v = normalize(uCameraPos - w.xyz);
    vec3 l = -uLightDir;
    // Soft stylised shading: a wrapped diffuse term eased into a broad,
    // smooth light/shade band, a sky/ground ambient, a soft highlight and a rim.
    float ndl = dot(n, l);
    float wrapped = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
    float band = smoothstep(0.15, 0.75, wrapped);
    ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    direct = mix(wrapped, band, 0.6);
    vec3 h = normalize(l + v);
    highlight = pow(max(dot(n, h), 0.0), mix(6.0, 80.0, uGloss)) * uGloss * band * 0.6;
    float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    rim = facing * facing * facing * uRim.a * (0.35 + 0.65 * band);
  }
  vUvLight = vec4(aUv * uTiling.xy + uTiling.zw, direct, highlight);
  vAmbientRim = vec4(ambient, rim);
#ifdef KF_SHADOWED
  // The shadow map's projection is orthographic, so its coordinates interpolate exactly.
  vec4 sp = uShadowMatrix * vec4(w.xyz + n * (uShadow.z * 2.5), 1.0);
  vShadowFog = vec4(sp.xyz * 0.5 + 0.5, fog);
#else
  vFog = fog;
#endif
}
)";

// Variants, chosen per batch on the CPU (a software rasteriser runs both
// sides of a branch, so a uniform's `if` saves nothing): KF_TEXTURED samples
// the material's texture, KF_SHADOWED takes the shadow-map taps, KF_CUTAWAY
// opens the view around the hero.
const char* const kMeshFragment = R"(
in vec4 vUvLight;
in vec4 vAmbientRim;
#ifdef KF_SHADOWED
in vec4 vShadowFog;
#define KF_FOG_AMOUNT vShadowFog.w
#else
in float vFog;
#define KF_FOG_AMOUNT vFog
#endif
out vec4 oColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightColor;
uniform vec4 uRim;
uniform float uFade;
uniform float uAdditive;
uniform vec3 uFogColor;
#ifdef KF_SHADOWED
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;
// 1 where the light reaches, 0 in full shadow. Four filtered taps (each
// compares and blends four texels) on a rotated square a texel and a half
// across give the shadow a soft edge some three texels wide, without the
// stairs of the map's texels; the pixels pay two more fetches than a hard edge.
float LightReach() {
  vec3 c = vShadowFog.xyz;
  if (uShadow.x < 0.5 || c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  vec2 a = vec2(1.3, 0.55) * uShadow.w, b = vec2(-0.55, 1.3) * uShadow.w;
  float d = c.z - 0.0008;
  float sum = texture(uShadowMap, vec3(c.xy + a, d)) + texture(uShadowMap, vec3(c.xy - a, d)) +
              texture(uShadowMap, vec3(c.xy + b, d)) + texture(uShadowMap, vec3(c.xy - b, d));
  return mix(1.0, sum * 0.25, uShadow.y);
}
#else
float LightReach() { return 1.0; }
#endif
#ifdef KF_CUTAWAY
// Level geometry between the camera and the hero: pixels nearer than the hero
// inside his opening (a rounded rectangle) are dropped, over its rim in a 4 x 4 ordered dither, so
// the edge reads soft while the geometry stays opaque. Only the materials
// marked "_Cutaway" draw with this variant, and only in a frame that needs it:
// a discard in the shader costs the early depth test on some phone GPUs.
uniform vec4 uCut;       // the opening's centre in pixels; 1 / its half width, 1 / its half height in pixels
uniform vec3 uCutDepth;  // view depth the geometry must be nearer than; the rim's share of the radius; focal length in pixels
float Bayer2(vec2 a) { a = floor(a); return fract(a.x * 0.5 + a.y * a.y * 0.75); }
#endif
void main() {
#ifdef KF_CUTAWAY
  // Only faces turned to the camera (their depth changes slowly across the
  // view) open: the top of the floor in front of his feet stays.
  float z = 1.0 / gl_FragCoord.w;
  vec2 slope = vec2(dFdx(z), dFdy(z)) * uCutDepth.z;
  // What is left of the rim is shaded darker towards the opening: the edge
  // reads as a cut made on purpose, not as geometry breaking up.
  float cutShade = 1.0;
  if (z < uCutDepth.x && dot(slope, slope) < z * z) {
    // A rounded rectangle (|x|^4 + |y|^4 = 1): a standing figure fills it
    // better than an ellipse, down to the feet, without reaching below them.
    vec2 d = (gl_FragCoord.xy - uCut.xy) * uCut.zw;
    d *= d;
    float q = sqrt(sqrt(dot(d, d)));
    float keep = smoothstep(1.0 - uCutDepth.y, 1.0, q);
    float threshold = Bayer2(gl_FragCoord.xy * 0.5) * 0.25 + Bayer2(gl_FragCoord.xy);
    if (keep <= threshold) discard;
    cutShade = mix(0.55, 1.0, keep);
  }
#endif
  vec4 base = uColor;
#ifdef KF_TEXTURED
  base *= texture(uTexture, vec2(vUvLight.x, 1.0 - vUvLight.y));
#endif
  float lit = LightReach();
  vec3 col = base.rgb * (vAmbientRim.rgb + uLightColor * (vUvLight.z * lit)) + uLightColor * (vUvLight.w * lit) +
             uRim.rgb * vAmbientRim.a;
#ifdef KF_CUTAWAY
  col *= cutShade;
#endif
  float fog = KF_FOG_AMOUNT;
  if (uAdditive > 0.5) oColor = vec4(col * base.a * uFade * (1.0 - fog), 1.0);
  else oColor = vec4(mix(col, uFogColor, fog), base.a * uFade);
}
)";

// Put in front of kMeshVertex and kMeshFragment to make their variants.
const char* const kCutawayPrefix = "#define KF_CUTAWAY 1\n";
// Only the fragment shader tests this define: the vertex shader writes the uv into vUvLight either
// way, so the varyings stay the same with or without it. With the define the sample uses 1 - v, so
// a uv of (0.25, 0.1) reads the texture at (0.25, 0.9); without it the base colour is uColor alone
// and uTexture is never read.
const char* const kTexturedPrefix = "#define KF_TEXTURED 1\n";
// This define changes the varyings themselves: vShadowFog replaces vFog and carries the fog amount
// in its w. Both stages therefore need the same choice, because a vertex shader built with it and
// a fragment shader built without it would not link. Without it LightReach returns 1, so direct
// light and highlight arrive in full. The shader sources hold no #version line, and GLSL wants
// that line ahead of any define, so the prefixes belong between it and the source.
const char* const kShadowedPrefix = "#define KF_SHADOWED 1\n";

const char* const kOutlineVertex = KF_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform float uWidth;
out float vFog;
void main() {
  mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  vec4 w = m * vec4(aPosition, 1.0);
  w.xyz += n * uWidth;
  gl_Position = uViewProj * w;
  vFog = FogAmount(gl_Position.w);
}
)";

// The line takes one flat colour with no light or shadow, but it has to fade into the fog like the
// mesh it surrounds, or distant outlines would stand out from hazed meshes. With fog off FogAmount
// gives 0 and the colour passes unchanged. Alpha is written as 1 whatever uColor.a holds, since
// outlines are drawn for opaque batches.
const char* const kOutlineFragment = R"(
in float vFog;
out vec4 oColor;
uniform vec4 uColor;
uniform vec3 uFogColor;
void main() { oColor = vec4(mix(uColor.rgb, uFogColor, vFog), 1.0); }
)";

// In this program uViewProj holds the light's matrix, which DrawShadowPass sets from
// shadowViewProjection, and not the camera's. The brackets apply the model matrix to the position
// first, so a vertex costs two matrix-vector products instead of a product of two matrices. The
// position is the plain one, without any push along the normal: kMeshVertex makes that shift of
// 2.5 shadow texels when it looks the map up, and the pass adds a polygon offset, which together
// keep a surface from shading itself.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

// The body is empty because the rasteriser writes the depth and the shadow framebuffer has no
// colour buffer to fill. The stage still has to exist, since OpenGL ES does not link a program
// that has only a vertex shader. Nothing is discarded here, so a caster opened by the cut-away
// variant still throws its whole shadow.
const char* const kShadowFragment = R"(
void main() {}
)";

// Positions arrive in world space, so there is no model matrix and no instance data. Locations 1
// and 2 hold uv and colour here, where the mesh layout has normal and uv, so this geometry needs a
// vertex array of its own. Fog is evaluated at the vertices and interpolated between them: with
// linear fog from 20 to 60, a vertex at view depth 30 gets (30 - 20) / 40 = 0.25.
const char* const kDynamicVertex = KF_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  vFog = FogAmount(gl_Position.w);
}
)";

// The two outputs expect different blending. The additive one multiplies alpha and fade into the
// colour itself, and lets fog shrink what is added, because mixing in the fog colour would
// brighten the background: alpha 0.5, fade 1 and fog 0.2 leave 0.4 of the colour. The other one
// mixes towards the fog colour and keeps alpha separate, so its colour is not premultiplied and
// the blend has to apply the alpha. The texture is sampled every time, so a batch without one
// needs a white texel bound to keep its own colours.
const char* const kDynamicFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 oColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uFade;
uniform float uAdditive;
uniform vec3 uFogColor;
void main() {
  vec4 c = uColor * vColor * texture(uTexture, vUv);
  if (uAdditive > 0.5) oColor = vec4(c.rgb * c.a * uFade * (1.0 - vFog), 1.0);
  else oColor = vec4(mix(c.rgb, uFogColor, vFog), c.a * uFade);
}
)";

// The sky: a grid over the screen whose vertices carry the gradient, so a
// pixel only interpolates and dithers. Rows are dense enough that the curve
// of the gradient does not show.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uLightDir;
uniform vec3 uSunColor;   // zero: no sun glow
uniform vec2 uGrid;       // columns, rows
out vec3 vColor;
out vec2 vSky;  // across the view (turns with the camera, drifts a little as it moves); height over the horizon
void main() {
  // Two triangles per cell, six vertices, cells row by row.
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID - cell * 6;
  int cols = int(uGrid.x);
  vec2 c = vec2(float(cell - (cell / cols) * cols), float(cell / cols));
  const vec2 offs[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
  vec2 p = (c + offs[corner]) / uGrid * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float y = dir.y;
  vec3 col;
  // Smooth on both sides of the horizon: no bright seam where the halves meet.
  if (y >= 0.0) col = mix(uHorizon, uTop, 1.0 - pow(1.0 - clamp(y, 0.0, 1.0), 1.0 / uExponent));
  else col = mix(uHorizon, uBottom, smoothstep(0.0, 0.35, -y));
  float s = max(dot(dir, -uLightDir), 0.0);
  float s4 = s * s; s4 *= s4;
  float s16 = s4 * s4; s16 *= s16;
  col += uSunColor * (s16 * 0.3);
  vColor = col;
  // A side view never looks behind itself, so the angle has no seam in sight.
  vSky = vec2(atan(dir.x, dir.z) * 6.0 + uCameraPos.x * 0.02, y);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Tower heights come from hashing whole cell numbers, so a tower keeps its height from frame to
// frame. Heights share the unit of vSky.y, the vertical part of the view direction: with
// uSkyline.a at 0.2, far towers reach 0.07 to 0.2 and near ones 0.04 to 0.14. Gaps between near
// towers have height 0, so the far row or the sky shows through, yet the strip just below the
// horizon still takes the near colour and gives the row an unbroken foot. Windows repeat every
// 1/160 in height, about 22 percent are lit, and the top 0.015 of a tower stays dark.
const char* const kSkyFragment = R"(
in vec3 vColor;
in vec2 vSky;
uniform vec4 uSkyline;     // the near row's colour; the tallest tower's height over the horizon (0: none)
uniform vec3 uSkylineFar;  // the far row's colour (hazed towards the horizon)
uniform vec3 uSkylineLit;  // lit windows in the near row (zero: none)
out vec4 oColor;
float Hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
void main() {
  // Half a step of noise hides the banding of a slow gradient in 8 bits.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  vec3 col = vColor;
  // A distant city in two rows of towers behind the building: the far row
  // lighter and taller in the haze, the near row darker with a few lit
  // windows, both standing on the horizon. Flat silhouettes, so the hero and
  // the enemies in front keep the strongest contrast. Only the pixels just
  // over the horizon pay for it.
  if (uSkyline.a > 0.0 && vSky.y < uSkyline.a && vSky.y > -0.004) {
    float u = vSky.x;
    float far = floor(u * 4.3);
    float hf = uSkyline.a * (0.35 + 0.65 * Hash(far + 3.1));
    float nearU = u * 2.8 + 0.37;
    float near = floor(nearU);
    float inTower = step(0.12, fract(nearU)) * step(fract(nearU), 0.92);
    float hn = uSkyline.a * (0.2 + 0.5 * Hash(near + 17.0)) * inTower;
    if (vSky.y < hn) {
      vec2 w = vec2(fract(nearU) * 6.0, vSky.y * 160.0);
      float lit = step(0.55, fract(w.x)) * step(0.5, fract(w.y)) * step(0.78, Hash(floor(w.x) + floor(w.y) * 7.0 + near * 13.0));
      col = mix(uSkyline.rgb, uSkylineLit, lit * step(vSky.y, hn - 0.015));
    } else if (vSky.y < hf) {
      col = uSkylineFar;
    }
  }
  oColor = vec4(col + (noise - 0.5) / 255.0, 1.0);
}
)";

// Maps pixel positions to clip space with y pointing up, so (0, 0) is the bottom left corner of
// the target: on a 1280 x 720 screen, (320, 180) becomes (-0.5, -0.5). uScreen has to be non-zero
// in both parts because it divides the position. Every vertex gets the same depth, so overlaps are
// settled by draw order.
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

// The vertex colour tints the texel, alpha included, so a vertex alpha of 0.5 over a texel alpha
// of 0.5 gives 0.25. Solid shapes need a white texel bound, as there is no untextured path.
const char* const k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTexture;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

// The 3D view's resolve: the scene, drawn at the render scale, has its
// edges smoothed texel for texel (into an image of its own size that one
// bilinear tap a pixel then scales up, or straight into the frame at full
// scale). A texel reads its four neighbours and, where they differ in
// brightness (along edges), takes the mean of the two that lie along the
// edge: a stair step on a nearly level or upright edge gets the shade
// between its two sides. Five plain fetches a texel and no filtered tap: a
// software rasteriser runs both sides of the choice for every texel, so the
// cheap side is all there is.
const char* const kResolveVertex = R"(
uniform vec4 uRect;  // the view's part of the scene image: offset xy, size zw (0..1)
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = uRect.xy + p * uRect.zw;  // 0..1 over the view, 2 at the far corners
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The neighbours are fetched by whole texel and clamped to the image, so the border repeats itself
// instead of reading outside. Take a texel of brightness 0.2 with 0.9 above, 0.1 below, 0.5 right
// and 0.4 left: level is 0.8 / 0.9 = 0.89, the mean along the edge is about 0.46, and the result
// is about 0.43. Contrast under 0.04, or under 12 percent of the brightest sample, leaves the
// texel untouched, which keeps soft gradients and fine texture sharp. The floor of 1e-4 avoids
// dividing zero by zero where all four neighbours match.
const char* const kResolveFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the scene image in uv units
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 t = ivec2(vUv / uTexel);
  ivec2 top = textureSize(uScene, 0) - 1;
  vec3 m = texelFetch(uScene, t, 0).rgb;
  vec3 cn = texelFetch(uScene, min(t + ivec2(0, 1), top), 0).rgb;
  vec3 cs = texelFetch(uScene, max(t - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 ce = texelFetch(uScene, min(t + ivec2(1, 0), top), 0).rgb;
  vec3 cw = texelFetch(uScene, max(t - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lm = Luma(m), n = Luma(cn), s = Luma(cs), e = Luma(ce), w = Luma(cw);
  float lo = min(lm, min(min(n, s), min(e, w)));
  float hi = max(lm, max(max(n, s), max(e, w)));
  // 1 where the brightness changes up and down (a level edge: blend along
  // it, left and right), 0 where it changes sideways (an upright edge).
  float vertical = abs(n - s), sideways = abs(e - w);
  float level = vertical / max(vertical + sideways, 1e-4);
  vec3 along = mix(cn + cs, cw + ce, level) * 0.5;
  // A diagonal edge (both changes alike) keeps half of its own texel: its
  // steps are single texels, and the plus of four neighbours alone would blur it.
  vec3 smoothed = mix(m, along, 0.5 + 0.5 * abs(2.0 * level - 1.0));
  oColor = vec4(hi - lo < max(0.04, hi * 0.12) ? m : smoothed, 1.0);
}
)";

// The smoothed scene image scaled up to the frame: one bilinear tap.
const char* const kUpscaleFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
void main() { oColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace kf::shaders
