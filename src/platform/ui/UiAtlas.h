#pragma once
// The interface's texture atlas: sprites and font glyphs share the same pages,
// so a whole canvas of images and text usually draws in one call. Pages are
// RGBA8 images kept on the CPU; the renderer uploads a page again whenever its
// version changes. Each page keeps a white block for untextured quads.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

struct AtlasRegion {
  int page = -1;
  glm::ivec2 pos{0};   // top-left pixel in the page (rows run downward)
  glm::ivec2 size{0};
  // Texture coordinates: u right, v down (row 0 of the page is v = 0).
  glm::vec2 uvMin{0}, uvMax{0};
  bool valid() const { return page >= 0; }
};

class UiAtlas {
 public:
  // A page is held twice (here and as the renderer's texture); a glyph added
  // uploads only the rectangle it changed (Texture::MarkChanged(x, y, w, h)).
  // 1024 px pages cost 4 MB a copy where 2048 px ones cost 16, and the
  // interface's text rarely fills more than a few. An
  // image larger than a page (a full-screen backdrop) gets a page of its own,
  // just large enough, up to kMaxImage.
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxImage = 2046;
  static constexpr int kPadding = 2;  // keeps linear filtering from bleeding

  struct Page {
    int width = kPageSize, height = kPageSize;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1;
    // Pixels written since TakeChanged last ran: x0, y0, x1, y1 (empty when x1 <= x0).
    glm::ivec4 changed{0};
    // Shelf packer state.
    int shelfY = 0, shelfH = 0, cursorX = 0;
    AtlasRegion white;
  };

  static UiAtlas& Get();

  // Copies a w x h RGBA8 image (rows top to bottom) into a page. An image
  // larger than kMaxImage gets an invalid region (the caller falls back).
  AtlasRegion Add(int w, int h, const std::uint8_t* rgba, int stride);
  // The white block's texture coordinate on a page (centre of the block).
  glm::vec2 WhiteUv(int page);
  // The rectangle (x, y, w, h) of a page written since the last call, and
  // forgets it: what its texture must upload again.
  glm::ivec4 TakeChanged(int page);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const Page& page(int i) const { return *pages_[i]; }
  // Drops every page (tests; everything that held regions must be dropped too).
  void Clear();

 private:
  int NewPage(int width = kPageSize, int height = kPageSize);
  bool Place(Page& p, int w, int h, glm::ivec2& at);
  bool Fits(const Page& p, int w, int h) const;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace kf
