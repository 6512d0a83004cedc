/*
 * Collects enabled sprite renderers in a shared list and turns them into screen quads. OnEnable
 * and OnDisable keep the list; BuildAll projects each listed object's position with the projector
 * held by Canvas, sorts the visible ones and appends one small mesh for each to the draw list.
 * Without a projector nothing is drawn.
 */
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiMesh.h"

namespace kf {

KF_REGISTER_COMPONENT(SpriteRenderer);

namespace {
// The list holds plain pointers and owns nothing, so a renderer must leave it before it dies;
// OnDestroy does this through OnDisable.
std::vector<SpriteRenderer*>& Listed() {
  static std::vector<SpriteRenderer*> v;
  return v;
}
}  // namespace

void SpriteRenderer::Describe(FieldVisitor& f) {
  f("sprite", sprite);
  f("color", color);
  f("size", size);
  f("sortingOrder", sortingOrder);
  f("flipX", flipX);
}

void SpriteRenderer::OnEnable() {
  // The flag keeps a second OnEnable from listing the renderer twice, which would draw it twice.
  if (!listed_) Listed().push_back(this);
  listed_ = true;
}

void SpriteRenderer::OnDisable() {
  if (listed_) std::erase(Listed(), this);
  listed_ = false;
}

void SpriteRenderer::BuildAll(UiDrawList& out) {
  const Canvas::WorldProjector& project = Canvas::worldProjector();
  if (!project || Listed().empty()) return;
  struct Item {
    SpriteRenderer* r;
    glm::vec2 screen;
    float ppu;
    float depth;
  };
  std::vector<Item> items;
  for (SpriteRenderer* r : Listed()) {
    if (!r->isActiveAndEnabled() || r->color.a <= 0) continue;
    glm::vec2 s;
    float ppu = 0;
    glm::vec3 p = r->transform().position();
    if (!project(p, s, ppu) || ppu <= 0) continue;
    // At 100 pixels per unit depth is 0.01, at 50 it is 0.02, so the second is drawn first.
    items.push_back({r, s, ppu, 1.0f / ppu});  // fewer pixels per unit: further away
  }
  // Stable, so sprites equal in order and depth keep their list order and do not swap between
  // frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    return a.depth > b.depth;
  });
  UiMesh mesh;
  SpriteRef white = Sprites::White();
  for (const Item& it : items) {
    const Sprite& sp = it.r->sprite ? *it.r->sprite.get() : *white.get();
    glm::vec3 ls = it.r->transform().lossyScale();
    // Half the extent on screen: size 1, scale 2 and 50 pixels per unit give 50. The absolute
    // value keeps a negative scale from turning the rect inside out.
    glm::vec2 half = it.r->size * glm::vec2(std::abs(ls.x), std::abs(ls.y)) * it.ppu * 0.5f;
    const AtlasRegion& region = sp.Region();
    // V is swapped because image rows run top to bottom while the quad starts at its bottom-left
    // corner.
    glm::vec2 uv0{region.uvMin.x, region.uvMax.y}, uv1{region.uvMax.x, region.uvMin.y};
    if (it.r->flipX) std::swap(uv0.x, uv1.x);
    mesh.Clear();
    mesh.AddQuad(UiRect{it.screen - half, half * 2.0f}, uv0, uv1, region.page);
    out.Append(mesh, Affine2(1.0f), it.r->color, nullptr);
  }
}

}  // namespace kf
