// Regrouping the interface's geometry by atlas page: fewer draw calls, and
// exactly the same picture (pieces that overlap keep their order).
#include <gtest/gtest.h>

#include "SoftRaster.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRenderer.h"

namespace kf::test {
namespace {

struct Piece {
  int page;           // 0, 1 or 2: which of the three solid images
  glm::vec2 at, size; // screen pixels
  float alpha;
  int clip = -1;      // index into the case's clips, -1: none
};

struct BatchCase {
  const char* name;
  std::vector<Piece> pieces;
  std::size_t cmdsAfter;
  std::vector<UiRect> clips = {};
};

class BatchTest : public ::testing::TestWithParam<BatchCase> {
 protected:
  void SetUp() override {
    UiAtlas::Get().Clear();
    UiRenderer::Reset();
    // Three solid images on three pages: one small (the shared page), one
    // wider and one taller than a page (each gets its own).
    auto solid = SolidRgba;
    const int wide = UiAtlas::kPageSize + 20;
    auto red = solid(8, 8, 255, 0, 0), green = solid(wide, 8, 0, 255, 0), blue = solid(8, wide, 0, 0, 255);
    regions_[0] = UiAtlas::Get().Add(8, 8, red.data(), 8 * 4);
    regions_[1] = UiAtlas::Get().Add(wide, 8, green.data(), wide * 4);
    regions_[2] = UiAtlas::Get().Add(8, wide, blue.data(), 8 * 4);
  }
  void TearDown() override {
    UiAtlas::Get().Clear();
    UiRenderer::Reset();
  }
  UiDrawList Build(const BatchCase& c) {
    UiDrawList list;
    for (const Piece& p : c.pieces) {
      const AtlasRegion& r = regions_[p.page];
      UiMesh mesh;
      // The middle of the region: nearest sampling never reaches its edge.
      const glm::vec2 mid = (r.uvMin + r.uvMax) * 0.5f;
      mesh.AddQuad(UiRect{p.at, p.size}, mid, mid, r.page);
      list.Append(mesh, Affine2(1.0f), Color(1, 1, 1, p.alpha), p.clip >= 0 ? &c.clips[p.clip] : nullptr);
    }
    return list;
  }
  AtlasRegion regions_[3];
};

TEST_P(BatchTest, FewerCallsSamePicture) {
  const BatchCase& c = GetParam();
  ASSERT_EQ(UiAtlas::Get().pageCount(), 3);
  UiDrawList list = Build(c);
  SoftImage before(64, 64);
  Rasterise(list, before);
  const std::size_t vertices = list.vertices.size();
  list.Batch();
  SoftImage after(64, 64);
  Rasterise(list, after);
  EXPECT_EQ(list.cmds.size(), c.cmdsAfter);
  EXPECT_EQ(list.vertices.size(), vertices);
  std::uint32_t drawn = 0;
  for (const UiDrawCmd& cmd : list.cmds) {
    EXPECT_EQ(cmd.first, drawn);  // the commands still tile the vertices in order
    drawn += cmd.count;
  }
  EXPECT_EQ(drawn, vertices);
  int differ = 0;
  for (std::size_t i = 0; i < before.px.size(); ++i) differ += glm::any(glm::greaterThan(glm::abs(before.px[i] - after.px[i]), glm::vec4(1e-6f)));
  EXPECT_EQ(differ, 0) << "pixels changed by the regrouping";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BatchTest,
    ::testing::Values(
        // A row of icons and labels on alternating pages, none touching: one call per page.
        BatchCase{"SideBySide",
                  {{0, {0, 0}, {8, 8}, 1}, {1, {10, 0}, {8, 8}, 1}, {0, {20, 0}, {8, 8}, 1}, {1, {30, 0}, {8, 8}, 1},
                   {2, {40, 0}, {8, 8}, 1}, {0, {50, 0}, {8, 8}, 1}},
                  3},
        // Each over the last, half transparent: nothing may move.
        BatchCase{"Stacked", {{0, {0, 0}, {30, 30}, 0.5f}, {1, {10, 10}, {30, 30}, 0.5f}, {0, {20, 20}, {30, 30}, 0.5f}}, 3},
        // A panel, icons on it, labels beside the icons: panel and labels in
        // one call (same page), the icons over them in another.
        BatchCase{"PanelIconsLabels",
                  {{0, {0, 0}, {64, 40}, 0.8f},
                   {1, {2, 2}, {10, 10}, 0.7f},
                   {0, {14, 2}, {20, 10}, 0.6f},
                   {1, {2, 20}, {10, 10}, 0.7f},
                   {0, {14, 20}, {20, 10}, 0.6f}},
                  2},
        // A label that overlaps an icon of another page stays after it.
        BatchCase{"LabelOverIcon",
                  {{0, {0, 0}, {20, 20}, 0.5f}, {1, {5, 5}, {20, 20}, 0.5f}, {0, {40, 40}, {10, 10}, 1}, {0, {15, 15}, {20, 20}, 0.5f}},
                  3},
        // Pieces barely apart (under the pixel margin) count as touching.
        BatchCase{"AlmostTouching", {{0, {0, 0}, {10, 10}, 0.5f}, {1, {10.5f, 0}, {10, 10}, 0.5f}, {0, {20.5f, 0}, {10, 10}, 0.5f}}, 3},
        // Same page under different clips: separate calls; each clip's pieces gather.
        BatchCase{"Clips",
                  {{0, {0, 0}, {30, 30}, 1, 0}, {0, {34, 0}, {30, 30}, 1, 1}, {0, {0, 34}, {30, 30}, 1, 0}, {0, {34, 34}, {30, 30}, 1, 1}},
                  2,
                  {UiRect{{0, 0}, {32, 64}}, UiRect{{32, 0}, {32, 64}}}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST(UiBatch, AListTooLargeToCompareIsLeftAsItIs) {
  UiDrawList list;
  UiMesh a, b;
  a.AddQuad(UiRect{{0, 0}, {1, 1}}, glm::vec2(0), glm::vec2(0), 0);
  b.AddQuad(UiRect{{0, 0}, {1, 1}}, glm::vec2(0), glm::vec2(0), 1);
  for (std::size_t i = 0; i <= UiDrawList::kMaxBatchPieces; ++i)
    list.Append(i % 2 ? a : b, Translate2(glm::vec2(2.0f * static_cast<float>(i), 0)), Color(1, 1, 1, 1), nullptr);
  const std::size_t cmds = list.cmds.size();
  list.Batch();
  EXPECT_EQ(list.cmds.size(), cmds);
}

}  // namespace
}  // namespace kf::test
