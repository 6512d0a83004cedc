#pragma once
// A text: UTF-8 string, font asset, size, colour, nine-way alignment, wrapping
// and best fit. The layout is cached and redone only when the string, the
// settings, the rect or the screen scale change, so a counter that changes
// every frame costs one short layout and a few quads.
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace kf {

class Text : public Graphic {
 public:
  std::string text;
  FontRef font;  // null: the default font (DejaVu Sans)
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  float fontSizeMin = 10.0f;
  float fontSizeMax = 40.0f;
  float characterSpacing = 0.0f;
  float lineSpacing = 1.0f;

  Text() { raycastTarget = false; }  // labels let taps through to their button
  void Describe(FieldVisitor& f) override;
  void SetText(std::string t) { text = std::move(t); }

  // The size of the text without wrapping (canvas units), at the screen's scale.
  glm::vec2 PreferredSize();
  // The size best fit chose in the last layout (fontSize without best fit).
  float usedFontSize() const { return layout_.usedFontSize; }
  const TextLayoutResult& lastLayout() const { return layout_; }
  // Builds the layout now for a rect and scale (tests, measuring).
  const TextLayoutResult& Layout(const UiRect& rect, float pixelScale);

 protected:
  void Populate(UiMesh& mesh, const UiRect& rect, float pixelScale) override;
  bool NeedsRebuild(const UiRect& rect, float pixelScale) const override;

 private:
  TextSettings Settings(float pixelScale) const;
  struct Key {
    std::string text;
    const FontAsset* font = nullptr;
    float fontSize = 0, fontSizeMin = 0, fontSizeMax = 0, characterSpacing = 0, lineSpacing = 0, scale = 0;
    TextAnchor alignment{};
    bool wrap = false, bestFit = false;
    UiRect rect;
    bool valid = false;
    bool operator==(const Key& o) const;
  };
  Key KeyFor(const UiRect& rect, float pixelScale) const;
  Key key_;
  TextLayoutResult layout_;
};

}  // namespace kf
