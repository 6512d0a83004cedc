#include "platform/ui/UiRenderer.h"

#include <cmath>

#include "platform/render/Batch2D.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAtlas.h"

namespace kf {

namespace {
struct PageTex {
  std::shared_ptr<Texture> tex;
  std::uint64_t version = 0;
  std::uint32_t generation = 0;  // of the page slot the texture was made for
};
std::vector<PageTex>& Pages() {
  static std::vector<PageTex> p;
  return p;
}
}  // namespace

void UiRenderer::BuildCanvas(Canvas& canvas, UiDrawList& out) {
  WalkCanvas(canvas, [&](const UiNode& n) {
    for (Graphic* g : n.rect->parts().graphics) {
      if (!g->enabled() || g->IsDestroying()) continue;
      Color col = g->drawColor();
      col.a *= n.alpha;
      if (col.a <= 0.0f) continue;
      const UiMesh& mesh = g->GetMesh(n.local, n.pixelScale);
      // Text drawn at the scale it was rasterised for, unrotated, snaps to pixels.
      const Affine2& m = n.toScreen;
      bool snap = dynamic_cast<Text*>(g) && m[0][1] == 0 && m[1][0] == 0 &&
                  std::abs(m[0][0] - n.pixelScale) < 1e-3f * n.pixelScale && std::abs(m[1][1] - n.pixelScale) < 1e-3f * n.pixelScale;
      for (Shadow* fx : n.rect->parts().effects) {
        if (!fx->enabled() || fx->IsDestroying()) continue;
        glm::vec2 offsets[4];
        int copies = fx->Copies(offsets);
        Color fc = fx->effectColor;
        fc.a *= col.a;
        for (int i = 0; i < copies; ++i)
          out.Append(mesh, Translate2(offsets[i] * n.pixelScale) * m, fc, n.clipped ? &n.clip : nullptr, snap);
      }
      out.Append(mesh, m, col, n.clipped ? &n.clip : nullptr, snap);
    }
    return n.alpha > 0.0f;  // a fully faded group hides its subtree
  });
}

void UiRenderer::BuildAll(UiDrawList& out) {
  SpriteRenderer::BuildAll(out);  // world sprites lie under every canvas
  for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) BuildCanvas(*c, out);
  // The pages interleave (glyphs, icons, large images): regrouping them
  // saves most of the interface's draw calls.
  out.Batch();
}

const Texture* UiRenderer::PageTexture(int page) {
  UiAtlas& atlas = UiAtlas::Get();
  if (page < 0 || page >= atlas.pageCount()) return nullptr;
  auto& pages = Pages();
  if (static_cast<int>(pages.size()) < atlas.pageCount()) pages.resize(atlas.pageCount());
  PageTex& pt = pages[page];
  const UiAtlas::Page& p = atlas.page(page);
  if (p.released) {
    pt = PageTex{};  // the texture (and its GPU copy) goes with the page
    return nullptr;
  }
  if (pt.tex && pt.generation != p.generation) pt = PageTex{};  // a new page in a reused slot
  if (!pt.tex) {
    if (p.dropped) return nullptr;  // its texture went (Reset) with the only copy
    pt.tex = std::make_shared<Texture>();
    pt.tex->SetAssetName("(ui atlas " + std::to_string(page) + ")");
    pt.tex->SetExternalPixels(p.width, p.height, p.rgba.data());
    pt.version = p.version;
    pt.generation = p.generation;
    atlas.TakeChanged(page);  // the whole page goes up first
    return pt.tex.get();
  }
  // A GPU holds the page as it is: the CPU copy is only a second one. The
  // texture lets go of the pixels first, as it points at them.
  if (!p.dropped && pt.version == p.version && pt.tex->DropPixels()) atlas.DropPixels(page);
  if (pt.version != p.version) {
    const glm::ivec4 r = atlas.TakeChanged(page);
    if (p.dropped) {
      for (const UiAtlas::Page::Patch& patch : atlas.TakePatches(page))
        pt.tex->AddPatch(patch.pos.x, patch.pos.y, patch.size.x, patch.size.y, patch.rgba.data(), patch.size.x * 4);
    } else {
      pt.tex->MarkChanged(r.x, r.y, r.z, r.w);
    }
    pt.version = p.version;
  }
  return pt.tex.get();
}

void UiRenderer::Emit(const UiDrawList& list, Batch2D& batch) {
  static std::vector<std::uint16_t> seq = [] {
    std::vector<std::uint16_t> s(65535);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint16_t>(i);
    return s;
  }();
  static std::vector<Vertex2D> verts;
  for (const UiDrawCmd& cmd : list.cmds) {
    batch.SetTexture(PageTexture(cmd.page));
    batch.SetBlend(Blend2D::Alpha);
    if (cmd.clipped) {
      int x0 = static_cast<int>(std::floor(cmd.clip.min.x)), y0 = static_cast<int>(std::floor(cmd.clip.min.y));
      int x1 = static_cast<int>(std::ceil(cmd.clip.max().x)), y1 = static_cast<int>(std::ceil(cmd.clip.max().y));
      batch.SetScissor(ScissorRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    } else {
      batch.ClearScissor();
    }
    std::uint32_t done = 0;
    while (done < cmd.count) {
      // The batch takes 16-bit indices: whole triangles, at most 65535 vertices a call.
      std::uint32_t n = std::min<std::uint32_t>(cmd.count - done, 65535 - 65535 % 3);
      verts.resize(n);
      for (std::uint32_t i = 0; i < n; ++i) {
        const UiDrawVertex& v = list.vertices[cmd.first + done + i];
        verts[i] = Vertex2D{v.pos, v.uv, v.color};
      }
      batch.Triangles(verts.data(), static_cast<int>(n), seq.data(), static_cast<int>(n));
      done += n;
    }
  }
  batch.ClearScissor();
}

void UiRenderer::Reset() { Pages().clear(); }

void UiRenderer::DropReleasedPages() {
  UiAtlas& atlas = UiAtlas::Get();
  auto& pages = Pages();
  for (int i = 0; i < static_cast<int>(pages.size()) && i < atlas.pageCount(); ++i)
    if (pages[i].tex && (atlas.page(i).released || atlas.page(i).generation != pages[i].generation)) pages[i] = PageTex{};
}

}  // namespace kf
