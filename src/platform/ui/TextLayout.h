#pragma once
// Laying out a string with a font: UTF-8 decoding (malformed bytes become
// U+FFFD, never a crash), line breaking at spaces (or inside a word too long
// for the line), nine-way alignment and best fit. Layout works in the pixels
// of the face it rasterises with and reports positions in the text's own
// units (pixels / pixelScale), so glyphs map one to one onto screen pixels.
#include "platform/assets/Fields.h"
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// Decodes UTF-8; each malformed or truncated sequence, overlong form,
// surrogate or value above U+10FFFF becomes one U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

struct TextSettings {
  const FontAsset* font = nullptr;  // null: the default font
  float fontSize = 36.0f;           // text units (canvas units)
  float pixelScale = 1.0f;          // screen pixels per text unit
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  float fontSizeMin = 10.0f;
  float fontSizeMax = 40.0f;
  float characterSpacing = 0.0f;  // extra advance per character, text units
  float lineSpacing = 1.0f;       // multiple of the font's line height
};

struct LaidGlyph {
  glm::vec2 min{0}, max{0};   // in the rect's space
  glm::vec2 uvMin{0}, uvMax{0};
  int page = 0;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  float usedFontSize = 0;
  int lineCount = 0;
  glm::vec2 textSize{0};  // the laid-out block, text units
};

// Lays `text` into `rect` (own space). Returns the preferred size when rect is empty.
void LayoutText(const std::u32string& text, const TextSettings& s, const UiRect& rect, TextLayoutResult& out);
// The width of one line without wrapping, in text units.
float MeasureLineWidth(const std::u32string& text, const TextSettings& s);

}  // namespace kf

KF_ENUM_NAMES(kf::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight")
