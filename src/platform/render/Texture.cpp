/*
 * Holds an image's CPU pixels, owned or borrowed, and the record of changes a backend needs to
 * keep its GPU copy current. Every change raises the version; edits in place also grow one dirty
 * rectangle, which is measured from the last version reported as uploaded. Once the pixels are
 * dropped, changes travel as queued patches instead, until setting new pixels returns the texture
 * to the normal path. PNG loading is registered with the asset database during static
 * initialization.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/render/GpuResources.h"

namespace kf {

Texture::~Texture() {
  if (gpuHandle) GpuResources::ReleaseTexture(gpuHandle, gpuContext);
}

std::shared_ptr<Texture> Texture::FromPixels(const std::string& name, int w, int h, const std::uint8_t* rgba) {
  auto t = std::make_shared<Texture>();
  t->SetAssetName(name);
  t->SetPixels(w, h, rgba);
  return t;
}

std::shared_ptr<Texture> Texture::Solid(const std::string& name, std::uint32_t rgba) {
  std::uint8_t px[4];
  // The bytes are taken in memory order, so red comes from the lowest byte on a little-endian
  // machine.
  std::memcpy(px, &rgba, 4);
  return FromPixels(name, 1, 1, px);
}

std::shared_ptr<Texture> Texture::Placeholder() {
  // Built on the first call and shared by all later ones.
  static std::shared_ptr<Texture> tex = [] {
    const int n = 8;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Squares are two pixels wide: in row 0, x = 0 and 1 are magenta, 2 and 3 dark.
        const bool on = ((x / 2) + (y / 2)) % 2 == 0;
        std::uint8_t* p = &px[(y * n + x) * 4];
        p[0] = on ? 255 : 20;
        p[1] = on ? 0 : 20;
        p[2] = on ? 255 : 20;
        p[3] = 255;
      }
    auto t = FromPixels("(missing texture)", n, n, px.data());
    t->filter = TextureFilter::Nearest;
    t->wrap = TextureWrap::Repeat;
    t->placeholder_ = true;
    return t;
  }();
  return tex;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, const std::string& name, std::string& error) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    error = path + ": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes r,g,b,a
  SDL_FreeSurface(raw);
  if (!rgba) {
    error = path + ": cannot convert to RGBA: " + SDL_GetError();
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->SetAssetName(name);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may include padding, while the texture's rows are
  // tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(y) * rgba->w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  t->SetPixels(rgba->w, rgba->h, px.data());
  SDL_FreeSurface(rgba);
  t->wrap = TextureWrap::Repeat;
  return t;
}

// Only the pointer is stored. Queued patches belong to the previous image and are discarded, and
// the whole texture is marked as changed.
void Texture::SetExternalPixels(int w, int h, const std::uint8_t* rgba) {
  dropped_ = false;
  patches_.clear();
  width_ = w;
  height_ = h;
  external_ = rgba;
  owned_.clear();
  MarkChanged();
}

void Texture::SetPixels(int w, int h, const std::uint8_t* rgba) {
  dropped_ = false;
  patches_.clear();
  width_ = w;
  height_ = h;
  external_ = nullptr;
  owned_.assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
  MarkChanged();
}

// Merges the rectangle into the one pending. The union can cover untouched pixels: 0, 0, 4, 4
// joined with 10, 2, 2, 2 becomes 0, 0, 12, 4. A pending whole-image change already covers it and
// stays. The version goes up even for an empty rectangle.
void Texture::MarkChanged(int x, int y, int w, int h) {
  ++version_;
  // Clamped to the image; an empty rectangle changes nothing.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  if (dirty_ == Dirty::Whole) return;
  if (x1 <= x0 || y1 <= y0) return;
  if (dirty_ == Dirty::None) {
    dirty_ = Dirty::Rect;
    dirtyRect_[0] = x0;
    dirtyRect_[1] = y0;
    dirtyRect_[2] = x1 - x0;
    dirtyRect_[3] = y1 - y0;
    return;
  }
  const int ux0 = std::min(dirtyRect_[0], x0), uy0 = std::min(dirtyRect_[1], y0);
  const int ux1 = std::max(dirtyRect_[0] + dirtyRect_[2], x1), uy1 = std::max(dirtyRect_[1] + dirtyRect_[3], y1);
  dirtyRect_[0] = ux0;
  dirtyRect_[1] = uy0;
  dirtyRect_[2] = ux1 - ux0;
  dirtyRect_[3] = uy1 - uy0;
}

bool Texture::ChangedSince(std::uint64_t since, int rect[4]) const {
  // The record describes changes since one version only, so a copy of any other age needs a full
  // upload. Version 0 means no copy yet.
  if (since == 0 || since != dirtyFrom_) return false;
  if (dirty_ == Dirty::Whole) return false;
  if (dirty_ == Dirty::None) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    return true;
  }
  for (int i = 0; i < 4; ++i) rect[i] = dirtyRect_[i];
  return true;
}

// Const, with mutable bookkeeping, so a backend that only has a const texture can report its
// upload.
void Texture::Uploaded() const {
  dirty_ = Dirty::None;
  dirtyFrom_ = version_;
}

bool Texture::DropPixels() {
  if (dropped_) return true;
  // Without an up-to-date GPU copy, dropping the pixels would lose the image.
  if (gpuHandle == 0 || gpuVersion != version_) return false;
  external_ = nullptr;
  // Swapping with an empty vector gives the memory back; clear would keep the capacity.
  std::vector<std::uint8_t>().swap(owned_);
  dropped_ = true;
  return true;
}

// Copies the visible part of the image into the queue, so the caller's buffer is free afterwards.
// Ignored while the CPU pixels are still held.
void Texture::AddPatch(int x, int y, int w, int h, const std::uint8_t* rgba, int stride) {
  // Clamped to the image, as the backend writes nothing outside it.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  if (!dropped_ || x1 <= x0 || y1 <= y0) return;
  Patch p;
  p.x = x0;
  p.y = y0;
  p.w = x1 - x0;
  p.h = y1 - y0;
  p.rgba.resize(static_cast<std::size_t>(p.w) * p.h * 4);
  // Clamping at the left or top also shifts the source: at x = -2, each row starts 8 bytes in.
  for (int row = 0; row < p.h; ++row)
    std::memcpy(&p.rgba[static_cast<std::size_t>(row) * p.w * 4],
                rgba + static_cast<std::size_t>(row + y0 - y) * stride + static_cast<std::size_t>(x0 - x) * 4,
                static_cast<std::size_t>(p.w) * 4);
  patches_.push_back(std::move(p));
  ++version_;
}

namespace {
// The constant exists for its initializer, which registers the loader before any code asks for its
// value.
const bool kTextureKind = [] {
  AssetDatabase::RegisterKind("texture", "textures", ".png",
                              [](const std::string& path, const std::string& name, std::string& error) {
                                return std::static_pointer_cast<Asset>(Texture::FromFile(path, name, error));
                              });
  return true;
}();
}  // namespace

}  // namespace kf
