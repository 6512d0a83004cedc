#pragma once
// Images the renderer samples: PNG files under assets/textures (kind "texture"),
// or pixels made in code. Pixels are RGBA8, rows top to bottom; texture
// coordinates run u right and v down (row 0 is v = 0), the same for the 2D
// batch and for the interface atlas. Meshes author v up; their shaders flip it.
//
// Pixels stay on the CPU; a backend uploads them the first time they are drawn
// and again whenever `version()` changes. A texture can also point at pixels
// owned elsewhere (the interface atlas pages): the owner keeps them alive and
// calls MarkChanged after writing into them.
//
// Once a GPU backend holds the current version, the owner may drop the CPU
// pixels (DropPixels): the GPU copy is then the only image, and later changes
// arrive as patches (AddPatch) that the backend uploads as they come. An atlas
// page is the case: it is otherwise held twice, here and in the driver.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace kf {

enum class TextureFilter { Linear = 0, Nearest = 1 };
enum class TextureWrap { Clamp = 0, Repeat = 1 };

class Texture : public Asset {
 public:
  static constexpr const char* kAssetKind = "texture";
  Texture() = default;
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Copies the pixels (w*h*4 bytes, rows top to bottom).
  static std::shared_ptr<Texture> FromPixels(const std::string& name, int w, int h, const std::uint8_t* rgba);
  // A 1x1 texture of one colour (r in the lowest byte).
  static std::shared_ptr<Texture> Solid(const std::string& name, std::uint32_t rgba);
  // The magenta/black checker drawn in place of a missing or broken image.
  static std::shared_ptr<Texture> Placeholder();
  // Reads a PNG (or any format SDL_image reads); null and `error` on failure.
  static std::shared_ptr<Texture> FromFile(const std::string& path, const std::string& name, std::string& error);

  // Pixels owned elsewhere; they must outlive every frame that draws this texture.
  void SetExternalPixels(int w, int h, const std::uint8_t* rgba);
  // Replaces the pixels with a copy.
  void SetPixels(int w, int h, const std::uint8_t* rgba);
  // The pixels changed in place: upload again before the next draw.
  void MarkChanged() {
    ++version_;
    dirty_ = Dirty::Whole;
  }
  // Only the pixels of this rectangle (x, y from the top-left) changed: the
  // backend may upload just the rectangles changed since its copy (an atlas
  // page gains a glyph without the whole page going up again).
  void MarkChanged(int x, int y, int w, int h);
  // What changed since version `since`: false when it is not known to be one
  // rectangle (the backend then uploads everything). `rect` is x, y, w, h.
  bool ChangedSince(std::uint64_t since, int rect[4]) const;
  // The backend holds the current version: changes gather from here.
  void Uploaded() const;

  // Forgets the CPU pixels. Only once a GPU backend holds the current version
  // (gpuHandle set, gpuVersion == version()); false and nothing done otherwise.
  bool DropPixels();
  bool pixelsDropped() const { return dropped_; }
  // Writes a w x h image (rows top to bottom, `stride` bytes apart) at x, y
  // of a texture whose pixels were dropped: the backend uploads it before the
  // next draw.
  void AddPatch(int x, int y, int w, int h, const std::uint8_t* rgba, int stride);
  struct Patch {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // w * h * 4 bytes
  };
  // The patches not uploaded yet; the backend takes them.
  std::vector<Patch> TakePatches() const { return std::move(patches_); }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* pixels() const { return external_ ? external_ : owned_.data(); }
  std::uint64_t version() const { return version_; }
  bool placeholder() const { return placeholder_; }

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;

  // Backend bookkeeping: the GPU object and the version it holds.
  mutable std::uint32_t gpuHandle = 0;
  mutable std::uint64_t gpuVersion = 0;
  mutable std::uint32_t gpuContext = 0;  // which GL context the handle belongs to

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> owned_;
  const std::uint8_t* external_ = nullptr;
  std::uint64_t version_ = 1;
  bool placeholder_ = false;
  bool dropped_ = false;
  mutable std::vector<Patch> patches_;
  // The changes since version dirtyFrom_: none, one rectangle, or unknown.
  enum class Dirty : std::uint8_t { None, Rect, Whole };
  mutable Dirty dirty_ = Dirty::Whole;
  mutable std::uint64_t dirtyFrom_ = 0;
  mutable int dirtyRect_[4] = {0, 0, 0, 0};
};

}  // namespace kf
