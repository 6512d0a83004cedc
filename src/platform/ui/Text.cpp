/*
 * Connects a text component's fields to the layout code and caches the result. Layout builds a Key
 * from the fields, the rect and the scale, and lays out again only if it differs from the stored
 * one; NeedsRebuild makes the same comparison without changing anything, and Populate turns the
 * cached glyphs into quads. PreferredSize measures separately and leaves the cache alone.
 */
#include "platform/ui/Text.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(Text);

void Text::Describe(FieldVisitor& f) {
  Graphic::Describe(f);
  f("text", text);
  f("font", font);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("wrap", wrap);
  f("bestFit", bestFit);
  f("fontSizeMin", fontSizeMin);
  f("fontSizeMax", fontSizeMax);
  f("characterSpacing", characterSpacing);
  f("lineSpacing", lineSpacing);
}

// A key that is not valid equals nothing, not even itself, so the first Layout call does the work
// even for an empty string. A new field that affects layout must be added here and in KeyFor, or
// changing it would leave old glyphs on screen.
bool Text::Key::operator==(const Key& o) const {
  return valid && o.valid && text == o.text && font == o.font && fontSize == o.fontSize &&
         fontSizeMin == o.fontSizeMin && fontSizeMax == o.fontSizeMax && characterSpacing == o.characterSpacing &&
         lineSpacing == o.lineSpacing && scale == o.scale && alignment == o.alignment && wrap == o.wrap &&
         bestFit == o.bestFit && rect.min == o.rect.min && rect.size == o.rect.size;
}

TextSettings Text::Settings(float pixelScale) const {
  TextSettings s;
  s.font = font ? font.get() : Fonts::Default().get();
  // A size of zero or less means the font asset's own size, or 36 when no font is set.
  s.fontSize = fontSize > 0 ? fontSize : (font ? font->size : 36.0f);
  s.pixelScale = pixelScale > 0 ? pixelScale : 1.0f;
  s.alignment = alignment;
  s.wrap = wrap;
  s.bestFit = bestFit;
  s.fontSizeMin = fontSizeMin;
  s.fontSizeMax = fontSizeMax;
  s.characterSpacing = characterSpacing;
  s.lineSpacing = lineSpacing;
  return s;
}

Text::Key Text::KeyFor(const UiRect& rect, float pixelScale) const {
  Key k;
  k.text = text;
  k.font = font.get();
  k.fontSize = fontSize;
  k.fontSizeMin = fontSizeMin;
  k.fontSizeMax = fontSizeMax;
  k.characterSpacing = characterSpacing;
  k.lineSpacing = lineSpacing;
  k.scale = pixelScale;
  k.alignment = alignment;
  k.wrap = wrap;
  k.bestFit = bestFit;
  k.rect = rect;
  k.valid = true;
  return k;
}

const TextLayoutResult& Text::Layout(const UiRect& rect, float pixelScale) {
  Key k = KeyFor(rect, pixelScale);
  // The key is stored only after the layout is done. The returned reference points at layout_, so
  // the next call with other inputs overwrites what it shows.
  if (!(k == key_)) {
    LayoutText(DecodeUtf8(text), Settings(pixelScale), rect, layout_);
    key_ = std::move(k);
  }
  return layout_;
}

bool Text::NeedsRebuild(const UiRect& rect, float pixelScale) const { return !(KeyFor(rect, pixelScale) == key_); }

void Text::Populate(UiMesh& mesh, const UiRect& rect, float pixelScale) {
  const TextLayoutResult& l = Layout(rect, pixelScale);
  mesh.vertices.reserve(l.glyphs.size() * 6);
  for (const LaidGlyph& g : l.glyphs) mesh.AddQuad(UiRect::FromMinMax(g.min, g.max), g.uvMin, g.uvMax, g.page);
}

// Lays out into a local result on every call, so usedFontSize and lastLayout still describe the
// text as last laid out for its rect.
glm::vec2 Text::PreferredSize() {
  float scale = 1.0f;
  // Scale affects the result because glyph advances are measured in whole pixels; outside a canvas
  // it stays 1.
  if (RectTransform* rt = rectTransform())
    if (Canvas* c = rt->rootCanvas()) scale = c->EffectiveScale();
  TextSettings s = Settings(scale);
  s.bestFit = false;
  TextLayoutResult r;
  s.wrap = false;
  // The empty rect makes LayoutText report the block's natural size.
  LayoutText(DecodeUtf8(text), s, UiRect{}, r);
  return r.textSize;
}

}  // namespace kf
