#pragma once
// The interface's texture atlas: sprites and font glyphs share the same pages,
// so a whole canvas of images and text usually draws in one call. Pages are
// RGBA8 images kept on the CPU; the renderer uploads a page again whenever its
// version changes. Each page keeps a white block for untextured quads.
//
// Once a GPU holds a page, its CPU pixels may be dropped (DropPixels): nothing
// else reads them, and a page is 4 MB a copy. Images added to it afterwards
// wait as patches (TakePatches) until the renderer sends them up. Headless
// runs never upload, so their pages keep their pixels (the tests' software
// rasteriser reads them).
//
// Pictures seen only on some screens (the skins' portraits, a full-screen
// backdrop, the advertisement's poster) go on pages of their own that are
// released once nothing has drawn them for a while (AddReleasable); their
// sprites know how to make the pixels again (Sprite::Region).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

struct AtlasRegion {
  int page = -1;
  std::uint32_t generation = 0;  // of the page slot: a released page's regions stop being current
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
  static constexpr int kWhite = 4;    // side of each page's white block

  struct Page {
    int width = kPageSize, height = kPageSize;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1;
    // Pixels written since TakeChanged last ran: x0, y0, x1, y1 (empty when x1 <= x0).
    glm::ivec4 changed{0};
    // Shelf packer state.
    int shelfY = 0, shelfH = 0, cursorX = 0;
    AtlasRegion white;
    // The CPU pixels are gone (rgba is empty); images added since wait here.
    bool dropped = false;
    struct Patch {
      glm::ivec2 pos{0}, size{0};
      std::vector<std::uint8_t> rgba;  // size.x * size.y * 4 bytes
    };
    std::vector<Patch> patches;
    // A page of one picture, released when idle (AddReleasable).
    bool releasable = false;
    bool released = false;  // an empty slot, reused by the next releasable page
    std::uint32_t generation = 0;
    std::uint64_t lastUsed = 0;  // the frame (BeginFrame count) it was last drawn in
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
  // Frees a page's CPU pixels: its GPU copy is the only image from now on.
  void DropPixels(int page);
  // The images added to a dropped page since the last call.
  std::vector<Page::Patch> TakePatches(int page);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const Page& page(int i) const { return *pages_[i]; }
  // Drops every page (tests; everything that held regions must be dropped too).
  void Clear();

  // Copies an image onto a page of its own, just large enough, released by
  // BeginFrame once `Use` has not been called for it in kIdleFrames frames.
  AtlasRegion AddReleasable(int w, int h, const std::uint8_t* rgba, int stride);
  // Whether a region still shows what was put there (its page not released).
  bool Current(const AtlasRegion& r) const;
  // The region is being drawn this frame.
  void Use(const AtlasRegion& r);
  // Starts a frame: releases the releasable pages idle for kIdleFrames frames
  // (about two seconds at 60 fps: a screen that closes lets go of its
  // pictures, one flicked past and back keeps them).
  void BeginFrame();
  static constexpr std::uint64_t kIdleFrames = 120;

 private:
  int NewPage(int width = kPageSize, int height = kPageSize);
  int NewPageAt(int index, int width, int height);
  void Release(Page& p);
  std::uint64_t frame_ = 0;
  bool Place(Page& p, int w, int h, glm::ivec2& at);
  bool Fits(const Page& p, int w, int h) const;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace kf
