/*
 * Turns meshes into a flat list of screen vertices with draw commands, then reorders that list so
 * it needs fewer commands. Append maps and colours the vertices, extends the last command while
 * page and clip match, and records a piece for each run on one page. Batch uses the boxes of those
 * pieces to find which may change places, then rebuilds vertices, commands and pieces together so
 * that their offsets keep agreeing.
 */
#include "platform/ui/UiMesh.h"

#include <algorithm>

namespace kf {

// The corner at r.min comes first in the six vertices; it is the one Append rounds to a whole
// pixel when snapQuads is set.
void UiMesh::AddQuad(const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, int page) {
  glm::vec2 a = r.min, b = r.max();
  UiMeshVertex v00{{a.x, a.y}, {uv0.x, uv0.y}, page}, v10{{b.x, a.y}, {uv1.x, uv0.y}, page};
  UiMeshVertex v11{{b.x, b.y}, {uv1.x, uv1.y}, page}, v01{{a.x, b.y}, {uv0.x, uv1.y}, page};
  vertices.insert(vertices.end(), {v00, v10, v11, v00, v11, v01});
}

void UiMesh::AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c) {
  vertices.insert(vertices.end(), {a, b, c});
}

void UiDrawList::Append(const UiMesh& mesh, const Affine2& m, const Color& color, const UiRect* clip, bool snapQuads) {
  if (mesh.vertices.empty() || color.a <= 0.0f) return;
  std::uint32_t packed = PackColor(color);
  vertices.reserve(vertices.size() + mesh.vertices.size());
  // Matches neither a real page nor the -1 of an unset AtlasRegion, so the first vertex opens a
  // piece and sets cmd.
  int lastPage = -2;
  UiDrawCmd* cmd = nullptr;
  glm::vec2 shift(0.0f);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const UiMeshVertex& v = mesh.vertices[i];
    if (v.page != lastPage) {  // the run only changes where the page does
      lastPage = v.page;
      cmd = cmds.empty() ? nullptr : &cmds.back();
      // The last command may come from an earlier Append. Its vertices end where these begin, so
      // raising its count is enough to extend it.
      bool same = cmd && cmd->page == v.page && cmd->clipped == (clip != nullptr) &&
                  (!clip || (cmd->clip.min == clip->min && cmd->clip.size == clip->size));
      // The box starts inside out, so the first vertex sets both corners.
      pieces.push_back(UiDrawPiece{v.page, static_cast<std::uint32_t>(vertices.size()), 0, clip != nullptr,
                                   clip ? *clip : UiRect{}, glm::vec2(1e30f), glm::vec2(-1e30f)});
      if (!same) {
        UiDrawCmd c;
        c.page = v.page;
        c.first = static_cast<std::uint32_t>(vertices.size());
        c.clipped = clip != nullptr;
        if (clip) c.clip = *clip;
        cmds.push_back(c);
        cmd = &cmds.back();
      }
    }
    std::uint32_t col = packed;
    if (v.alpha < 1.0f) col = PackColor(Color(color.r, color.g, color.b, color.a * v.alpha));
    glm::vec2 p = Apply(m, v.pos);
    if (snapQuads) {
      // A corner at (10.3, 5.6) gives a shift of (-0.3, 0.4); moving all six vertices by it keeps
      // the quad's size.
      if (i % 6 == 0) {  // the quad's first corner decides the shift for all six
        shift = glm::round(p) - p;
      }
      p += shift;
    }
    vertices.push_back(UiDrawVertex{p, v.uv, col});
    ++cmd->count;
    UiDrawPiece& piece = pieces.back();
    ++piece.count;
    piece.lo = glm::min(piece.lo, p);
    piece.hi = glm::max(piece.hi, p);
  }
}

void UiDrawList::Batch() {
  const std::size_t n = pieces.size();
  if (n < 2 || n > kMaxBatchPieces || cmds.size() < 2) return;
  // What each piece covers: its box inside its clip, a pixel wider on every
  // side (filtering and soft edges reach past the exact geometry).
  std::vector<glm::vec4> box(n);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 lo = pieces[i].lo - 1.0f, hi = pieces[i].hi + 1.0f;
    if (pieces[i].clipped) {
      lo = glm::max(lo, pieces[i].clip.min);
      hi = glm::min(hi, pieces[i].clip.max());
    }
    box[i] = glm::vec4(lo, hi);
  }
  auto sameState = [&](const UiDrawPiece& a, const UiDrawPiece& b) {
    return a.page == b.page && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.min == b.clip.min && a.clip.size == b.clip.size));
  };
  // A piece's layer: past every earlier piece it overlaps, one further when
  // that piece draws with other state. Pieces of one layer and state then
  // draw together; any two that overlap keep their order (layer, then the
  // stable sort).
  std::vector<int> layer(n, 0);
  std::vector<int> state(n, 0);
  std::vector<std::size_t> firstOfState;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec4& a = box[i];
    int l = 0;
    // A piece lying wholly outside its clip has an empty box and stays in layer 0.
    if (a.x < a.z && a.y < a.w)
      for (std::size_t j = 0; j < i; ++j) {
        const glm::vec4& b = box[j];
        if (a.x >= b.z || b.x >= a.z || a.y >= b.w || b.y >= a.w) continue;
        // Three unclipped pieces on pages 0, 1, 0 that do not overlap all get layer 0 and sort to
        // 0, 0, 1: two commands instead of three. If the third overlaps the second, it gets layer
        // 1 and stays last.
        l = std::max(l, layer[j] + (sameState(pieces[i], pieces[j]) ? 0 : 1));
      }
    layer[i] = l;
    std::size_t s = 0;
    while (s < firstOfState.size() && !sameState(pieces[firstOfState[s]], pieces[i])) ++s;
    if (s == firstOfState.size()) firstOfState.push_back(i);
    state[i] = static_cast<int>(s);
  }
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return layer[a] != layer[b] ? layer[a] < layer[b] : state[a] < state[b];
  });
  std::vector<UiDrawVertex> sorted;
  sorted.reserve(vertices.size());
  std::vector<UiDrawPiece> moved;
  moved.reserve(n);
  cmds.clear();
  for (std::size_t i : order) {
    UiDrawPiece p = pieces[i];
    const auto at = static_cast<std::uint32_t>(sorted.size());
    sorted.insert(sorted.end(), vertices.begin() + p.first, vertices.begin() + p.first + p.count);
    p.first = at;
    // Neighbours from different layers may join too, since their vertices now lie side by side in
    // `sorted`.
    const bool join = !moved.empty() && sameState(moved.back(), p) && !cmds.empty();
    if (join) {
      cmds.back().count += p.count;
    } else {
      UiDrawCmd c;
      c.page = p.page;
      c.first = at;
      c.count = p.count;
      c.clipped = p.clipped;
      c.clip = p.clip;
      cmds.push_back(c);
    }
    moved.push_back(p);
  }
  vertices.swap(sorted);
  pieces.swap(moved);
}

}  // namespace kf
