#pragma once
// Materials: a shader, a colour, an optional texture and named float and
// colour properties that game code sets by name ("_Fade" fades a character
// out). Authored as JSON under assets/materials (kind "material"):
//
//   { "shader": "lit", "color": "#d9643a", "texture": "Bricks", "tiling": [2, 1],
//     "floats": { "_Fade": 1, "_Glossiness": 0.3 }, "colors": { "_RimColor": [1, 1, 1, 0.3] } }
//
// Shaders: "lit" (soft stylised lighting with fog), "unlit", "transparent"
// (lit, alpha blended), "additive" (unlit, added over the scene: effects) and
// "sky" (the background gradient: "_TopColor", "_HorizonColor", "_BottomColor",
// "_Exponent"; a distant skyline: "_SkylineHeight" over the horizon, "_SkylineColor",
// its lit windows "_SkylineLitColor"). Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb[aa]".
//
// Materials are shared: renderers hold them by reference, so changing one
// changes every renderer that uses it, and a colour scheme repaints a stage by
// handing its renderers other materials. Renderer::material() makes a
// renderer's own copy when one object must change alone.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/render/Texture.h"

namespace kf {

enum class ShaderKind : std::uint8_t { Lit = 0, Unlit = 1, Transparent = 2, Additive = 3, Sky = 4 };

class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";
  Material();
  explicit Material(ShaderKind shader, const glm::vec4& color = glm::vec4(1));

  ShaderKind shader = ShaderKind::Lit;
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture> texture;
  glm::vec2 tiling{1.0f};
  glm::vec2 offset{0.0f};

  // Named properties. Every shader has "_Fade" (1) and "_Color" (the colour);
  // lit ones "_Glossiness" (0.25), "_Outline" (0), "_OutlineColor" and "_RimColor".
  // "_Cutaway" 1 marks level geometry (floors, platforms, walls, pillars) that
  // opens around the cut-away focus where it stands between the camera and it
  // (see CutawayFocus); characters, pickups and effects never carry it.
  bool HasProperty(const std::string& name) const;
  float GetFloat(const std::string& name) const;  // 0 when unknown
  void SetFloat(const std::string& name, float value);
  glm::vec4 GetColor(const std::string& name) const;  // black when unknown
  void SetColor(const std::string& name, const glm::vec4& value);
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& colors() const { return colors_; }

  float fade() const { return fade_; }
  float glossiness() const { return glossiness_; }
  // Width of the dark outline drawn around lit meshes (world units; 0: none), and its colour.
  float outline() const { return outline_; }
  glm::vec4 outlineColor() const;
  const glm::vec4& rimColor() const { return rimColor_; }
  // "_Cutaway" is set (above 0.5): the lit shader may cut this material away.
  bool cutaway() const { return cutaway_; }

  // Drawn with blending, after the opaque scene and back to front: the
  // transparent and additive shaders, and any material faded below 1.
  bool blended() const;
  // Identity for batching: two renderers share a batch only with the same material.
  std::uint32_t id() const { return id_; }
  bool placeholder() const { return placeholder_; }

  // An independent copy named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  // Parses material JSON text. Unknown members and bad values are logged
  // (naming the asset and member) and skipped; a missing texture is replaced
  // by the placeholder checker. Null only when the text is not a JSON object.
  static std::shared_ptr<Material> FromJsonText(const std::string& text, const std::string& name, std::string& error);
  // The loud magenta material drawn for a missing or broken one.
  static std::shared_ptr<Material> Placeholder(const std::string& missingName);
  // Plain white lit: what a renderer with no material draws with.
  static std::shared_ptr<Material> Default();
  // Plain white unlit: lines, trails and particles with no material.
  static std::shared_ptr<Material> DefaultUnlit();
  // Loads by name; logs and returns the placeholder when missing.
  static std::shared_ptr<Material> LoadOrPlaceholder(const std::string& name);

  static ShaderKind ParseShader(const std::string& s, bool& ok);
  static const char* ShaderName(ShaderKind k);

 private:
  void Cache(const std::string& name);
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> colors_;
  float fade_ = 1.0f;
  float glossiness_ = 0.25f;
  float outline_ = 0.0f;
  glm::vec4 rimColor_{1, 1, 1, 0.35f};
  bool cutaway_ = false;
  std::uint32_t id_;
  bool placeholder_ = false;
};

// Authored material references fall back to the placeholder (logged with the
// name) rather than failing the whole template: a missing material must show,
// not stop a level from loading.
template <>
struct FieldTraits<AssetRef<Material>> {
  static const FieldType& Get();
};
template <>
struct FieldTraits<AssetRef<Texture>> {
  static const FieldType& Get();
};

}  // namespace kf

KF_ENUM_NAMES(kf::ShaderKind, "Lit", "Unlit", "Transparent", "Additive", "Sky")
