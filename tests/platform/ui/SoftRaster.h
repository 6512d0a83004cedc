#pragma once
// Draws an interface draw list into a small RGBA image on the CPU (pixel
// centres, nearest sampling of the atlas, straight alpha blending), so the
// geometry can be checked pixel by pixel without a GPU.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiMesh.h"

namespace kf::test {

// A w x h picture of one opaque colour, as RGBA8 rows.
inline std::vector<std::uint8_t> SolidRgba(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  return px;
}

struct SoftImage {
  int w = 0, h = 0;
  std::vector<glm::vec4> px;  // rows bottom to top (y up, like the screen)
  SoftImage(int w_, int h_, glm::vec4 clear = glm::vec4(0, 0, 0, 1)) : w(w_), h(h_), px(w_ * h_, clear) {}
  glm::vec4& at(int x, int y) { return px[y * w + x]; }
};

inline glm::vec4 Unpack(std::uint32_t c) {
  return glm::vec4(c & 255, (c >> 8) & 255, (c >> 16) & 255, (c >> 24) & 255) / 255.0f;
}

inline glm::vec4 SampleAtlas(int page, glm::vec2 uv) {
  const UiAtlas::Page& p = UiAtlas::Get().page(page);
  int x = std::clamp(static_cast<int>(uv.x * p.width), 0, p.width - 1);
  int y = std::clamp(static_cast<int>(uv.y * p.height), 0, p.height - 1);
  const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return glm::vec4(s[0], s[1], s[2], s[3]) / 255.0f;
}

inline void Rasterise(const UiDrawList& list, SoftImage& img) {
  auto edge = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  for (const UiDrawCmd& cmd : list.cmds)
    for (std::uint32_t t = 0; t + 2 < cmd.count; t += 3) {
      const UiDrawVertex& a = list.vertices[cmd.first + t];
      const UiDrawVertex& b = list.vertices[cmd.first + t + 1];
      const UiDrawVertex& c = list.vertices[cmd.first + t + 2];
      float area = edge(a.pos, b.pos, c.pos);
      if (std::abs(area) < 1e-9f) continue;
      glm::vec2 lo = glm::min(a.pos, glm::min(b.pos, c.pos)), hi = glm::max(a.pos, glm::max(b.pos, c.pos));
      for (int y = std::max(0, int(std::floor(lo.y))); y < std::min(img.h, int(std::ceil(hi.y)) + 1); ++y)
        for (int x = std::max(0, int(std::floor(lo.x))); x < std::min(img.w, int(std::ceil(hi.x)) + 1); ++x) {
          glm::vec2 p(x + 0.5f, y + 0.5f);
          if (cmd.clipped && !cmd.clip.Contains(p)) continue;
          float w0 = edge(b.pos, c.pos, p) / area, w1 = edge(c.pos, a.pos, p) / area, w2 = edge(a.pos, b.pos, p) / area;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          glm::vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
          glm::vec4 col = Unpack(a.color) * SampleAtlas(cmd.page, uv);
          glm::vec4& d = img.at(x, y);
          d = glm::vec4(glm::vec3(col) * col.a + glm::vec3(d) * (1 - col.a), 1.0f);
        }
    }
}

}  // namespace kf::test
