#pragma once
// Builds the frame's interface geometry from every root canvas (in draw
// order), regroups it by atlas page and clip where nothing overlaps in
// between (UiDrawList::Batch), and hands it to the render module's 2D batch,
// one command per run of geometry on the same atlas page and clip. The atlas pages become textures
// that point at the atlas's own pixels and are re-uploaded when they change.
#include <memory>
#include <vector>

#include "platform/ui/UiMesh.h"

namespace kf {

class Batch2D;
class Canvas;
class Texture;

class UiRenderer {
 public:
  // Appends one canvas's geometry.
  static void BuildCanvas(Canvas& canvas, UiDrawList& out);
  // Every live root canvas, bottom first.
  static void BuildAll(UiDrawList& out);
  // Draws a list into a batch.
  static void Emit(const UiDrawList& list, Batch2D& batch);
  // The texture that shows an atlas page (made on first use).
  static const Texture* PageTexture(int page);
  // Drops the page textures (with UiAtlas::Clear).
  static void Reset();
  // Drops the textures of pages the atlas released (UiAtlas::BeginFrame).
  static void DropReleasedPages();
};

}  // namespace kf
