#include "platform/ui/UiMesh.h"

namespace kf {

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
  int lastPage = -2;
  UiDrawCmd* cmd = nullptr;
  glm::vec2 shift(0.0f);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const UiMeshVertex& v = mesh.vertices[i];
    if (v.page != lastPage) {  // the run only changes where the page does
      lastPage = v.page;
      cmd = cmds.empty() ? nullptr : &cmds.back();
      bool same = cmd && cmd->page == v.page && cmd->clipped == (clip != nullptr) &&
                  (!clip || (cmd->clip.min == clip->min && cmd->clip.size == clip->size));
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
      if (i % 6 == 0) {  // the quad's first corner decides the shift for all six
        shift = glm::round(p) - p;
      }
      p += shift;
    }
    vertices.push_back(UiDrawVertex{p, v.uv, col});
    ++cmd->count;
  }
}

}  // namespace kf
