#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace kf {

UiAtlas& UiAtlas::Get() {
  static UiAtlas a;
  return a;
}

void UiAtlas::Clear() {
  pages_.clear();
  frame_ = 0;
}

AtlasRegion UiAtlas::AddReleasable(int w, int h, const std::uint8_t* rgba, int stride) {
  AtlasRegion r;
  if (w <= 0 || h <= 0 || w > kMaxImage || h > kMaxImage) return r;
  const int width = w + kWhite + 2 * kPadding, height = std::max(h, kWhite) + kPadding;
  // A released slot is reused, so the page numbers stay few.
  int pi = -1;
  for (int i = 0; i < pageCount() && pi < 0; ++i)
    if (pages_[i]->released) pi = i;
  pi = pi < 0 ? NewPage(width, height) : NewPageAt(pi, width, height);
  Page& p = *pages_[pi];
  p.releasable = true;
  p.lastUsed = frame_;
  // The white block stays at the corner; the picture stands beside it.
  const glm::ivec2 at{kWhite + kPadding, 0};
  for (int y = 0; y < h; ++y)
    std::memcpy(&p.rgba[(static_cast<std::size_t>(y) * p.width + at.x) * 4], rgba + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(w) * 4);
  p.cursorX = p.width;  // full: nothing else goes on it
  p.shelfH = p.height;
  ++p.version;
  p.changed = glm::ivec4(0, 0, p.width, p.height);
  r.page = pi;
  r.generation = p.generation;
  r.pos = at;
  r.size = {w, h};
  r.uvMin = glm::vec2(at) / glm::vec2(p.width, p.height);
  r.uvMax = glm::vec2(at + glm::ivec2(w, h)) / glm::vec2(p.width, p.height);
  return r;
}

bool UiAtlas::Current(const AtlasRegion& r) const {
  if (r.page < 0 || r.page >= pageCount()) return false;
  const Page& p = *pages_[r.page];
  return !p.released && p.generation == r.generation;
}

void UiAtlas::Use(const AtlasRegion& r) {
  if (Current(r)) pages_[r.page]->lastUsed = frame_;
}

void UiAtlas::Release(Page& p) {
  std::vector<std::uint8_t>().swap(p.rgba);
  std::vector<Page::Patch>().swap(p.patches);
  p.released = true;
  p.dropped = false;
  ++p.generation;
  ++p.version;
  p.width = p.height = 0;
  p.changed = glm::ivec4(0);
}

void UiAtlas::BeginFrame() {
  ++frame_;
  for (auto& p : pages_)
    if (p->releasable && !p->released && frame_ - p->lastUsed > kIdleFrames) Release(*p);
}

int UiAtlas::NewPage(int width, int height) {
  pages_.push_back(nullptr);
  return NewPageAt(static_cast<int>(pages_.size()) - 1, width, height);
}

int UiAtlas::NewPageAt(int index, int width, int height) {
  auto p = std::make_unique<Page>();
  if (pages_[index]) {
    // A reused slot: a texture made for the page that was here must not pass for this one.
    p->generation = pages_[index]->generation;
    p->version = pages_[index]->version + 1;
  }
  p->width = width;
  p->height = height;
  p->rgba.assign(static_cast<std::size_t>(p->width) * p->height * 4, 0);
  // White block in the corner for plain colour quads.
  const int wb = kWhite;
  for (int y = 0; y < wb; ++y)
    for (int x = 0; x < wb; ++x) std::memset(&p->rgba[(static_cast<std::size_t>(y) * p->width + x) * 4], 255, 4);
  p->white.page = index;
  p->white.pos = {0, 0};
  p->white.size = {wb, wb};
  p->cursorX = wb + kPadding;
  p->shelfH = wb;
  pages_[index] = std::move(p);
  return index;
}

bool UiAtlas::Fits(const Page& p, int w, int h) const {
  int pw = w + kPadding, ph = h + kPadding;
  if (p.cursorX + pw <= p.width && p.shelfY + std::max(p.shelfH, h) + kPadding <= p.height) return true;
  return p.shelfY + p.shelfH + kPadding + ph <= p.height && pw <= p.width;  // on a new shelf
}

bool UiAtlas::Place(Page& p, int w, int h, glm::ivec2& at) {
  int pw = w + kPadding, ph = h + kPadding;
  if (p.cursorX + pw > p.width) {  // next shelf
    p.shelfY += p.shelfH + kPadding;
    p.shelfH = 0;
    p.cursorX = 0;
  }
  if (p.shelfY + ph > p.height || pw > p.width) return false;
  at = {p.cursorX, p.shelfY};
  p.cursorX += pw;
  p.shelfH = std::max(p.shelfH, h);
  return true;
}

AtlasRegion UiAtlas::Add(int w, int h, const std::uint8_t* rgba, int stride) {
  AtlasRegion r;
  if (w <= 0 || h <= 0 || w > kMaxImage || h > kMaxImage) return r;
  if (pages_.empty()) NewPage();
  glm::ivec2 at;
  // The first page with room: keeping things on few pages keeps draw calls few.
  int pi = -1;
  for (int i = 0; i < static_cast<int>(pages_.size()) && pi < 0; ++i)
    if (!pages_[i]->releasable && Fits(*pages_[i], w, h)) pi = i;
  // Too large for a page: one of its own, just large enough for the image
  // and the white block beside it. Each page is held twice (here and in the
  // driver), so a 128 x 1024 strip given a full-width page would waste 7 MB.
  const int whiteAndPadding = kWhite + 2 * kPadding;
  if (pi < 0 && (w + whiteAndPadding > kPageSize || h + kPadding > kPageSize))
    pi = NewPage(w + whiteAndPadding, std::max(h, kWhite) + kPadding);
  if (pi < 0) pi = NewPage();
  if (!Place(*pages_[pi], w, h, at)) return r;
  Page& p = *pages_[pi];
  if (p.dropped) {
    Page::Patch patch;
    patch.pos = at;
    patch.size = {w, h};
    patch.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(&patch.rgba[static_cast<std::size_t>(y) * w * 4], rgba + static_cast<std::size_t>(y) * stride,
                  static_cast<std::size_t>(w) * 4);
    p.patches.push_back(std::move(patch));
  } else {
    for (int y = 0; y < h; ++y)
      std::memcpy(&p.rgba[(static_cast<std::size_t>(at.y + y) * p.width + at.x) * 4],
                  rgba + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(w) * 4);
  }
  ++p.version;
  if (p.changed.z <= p.changed.x) p.changed = glm::ivec4(at, at + glm::ivec2(w, h));
  else p.changed = glm::ivec4(glm::min(glm::ivec2(p.changed), at), glm::max(glm::ivec2(p.changed.z, p.changed.w), at + glm::ivec2(w, h)));
  r.page = pi;
  r.pos = at;
  r.size = {w, h};
  r.uvMin = glm::vec2(at) / glm::vec2(p.width, p.height);
  r.uvMax = glm::vec2(at + glm::ivec2(w, h)) / glm::vec2(p.width, p.height);
  return r;
}

glm::ivec4 UiAtlas::TakeChanged(int page) {
  if (page < 0 || page >= pageCount()) return glm::ivec4(0);
  Page& p = *pages_[page];
  const glm::ivec4 c = p.changed;
  p.changed = glm::ivec4(0);
  return c.z > c.x && c.w > c.y ? glm::ivec4(c.x, c.y, c.z - c.x, c.w - c.y) : glm::ivec4(0);
}

void UiAtlas::DropPixels(int page) {
  if (page < 0 || page >= pageCount()) return;
  Page& p = *pages_[page];
  std::vector<std::uint8_t>().swap(p.rgba);
  p.dropped = true;
}

std::vector<UiAtlas::Page::Patch> UiAtlas::TakePatches(int page) {
  if (page < 0 || page >= pageCount()) return {};
  return std::move(pages_[page]->patches);
}

glm::vec2 UiAtlas::WhiteUv(int page) {
  if (pages_.empty()) NewPage();
  if (page < 0 || page >= pageCount() || pages_[page]->released) page = 0;
  const Page& p = *pages_[page];
  return (glm::vec2(p.white.pos) + glm::vec2(p.white.size) * 0.5f) / glm::vec2(p.width, p.height);
}

}  // namespace kf
