// What a texture tells its backend about changes since the copy the backend
// holds: one rectangle (a glyph added to an atlas page) or everything.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Texture.h"

namespace kf {
namespace {

struct Change {
  enum Kind { Rect, Whole, Upload } kind;
  int x = 0, y = 0, w = 0, h = 0;
};

struct ChangesCase {
  const char* name;
  std::vector<Change> changes;  // after a first upload
  bool known;                   // one rectangle covers everything since the upload
  int rect[4];
};

class TextureChanges : public ::testing::TestWithParam<ChangesCase> {};

TEST_P(TextureChanges, SinceTheLastUpload) {
  const ChangesCase& c = GetParam();
  std::vector<std::uint8_t> px(64 * 32 * 4, 0);
  auto t = Texture::FromPixels("page", 64, 32, px.data());
  int r[4] = {-1, -1, -1, -1};
  EXPECT_FALSE(t->ChangedSince(t->version(), r)) << "never uploaded: everything goes up";
  t->Uploaded();
  std::uint64_t held = t->version();
  for (const Change& ch : c.changes) {
    if (ch.kind == Change::Rect) t->MarkChanged(ch.x, ch.y, ch.w, ch.h);
    else if (ch.kind == Change::Whole) t->MarkChanged();
    else {
      t->Uploaded();
      held = t->version();
    }
  }
  ASSERT_EQ(t->ChangedSince(held, r), c.known);
  if (c.known) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], c.rect[i]) << i;
  }
  // A copy of an older version than the one the changes gather from cannot catch up by a rectangle.
  if (held > 1) {
    EXPECT_FALSE(t->ChangedSince(held - 1, r));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TextureChanges,
    ::testing::Values(ChangesCase{"Nothing", {}, true, {0, 0, 0, 0}},
                      ChangesCase{"OneGlyph", {{Change::Rect, 4, 2, 8, 6}}, true, {4, 2, 8, 6}},
                      ChangesCase{"TwoGlyphsGrowTheRectangle", {{Change::Rect, 4, 2, 8, 6}, {Change::Rect, 20, 10, 4, 4}}, true, {4, 2, 20, 12}},
                      ChangesCase{"ClampedToTheImage", {{Change::Rect, 60, 30, 10, 10}}, true, {60, 30, 4, 2}},
                      ChangesCase{"OutsideChangesNothing", {{Change::Rect, 70, 0, 4, 4}}, true, {0, 0, 0, 0}},
                      ChangesCase{"WholeChangeWins", {{Change::Rect, 4, 2, 8, 6}, {Change::Whole}, {Change::Rect, 0, 0, 2, 2}}, false, {}},
                      ChangesCase{"UploadStartsAfresh",
                                  {{Change::Rect, 4, 2, 8, 6}, {Change::Whole}, {Change::Upload}, {Change::Rect, 1, 1, 2, 2}},
                                  true,
                                  {1, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<ChangesCase>& info) { return std::string(info.param.name); });

TEST(TextureChangesTest, NewPixelsAreAWholeChange) {
  std::vector<std::uint8_t> px(8 * 8 * 4, 0);
  auto t = Texture::FromPixels("t", 8, 8, px.data());
  t->Uploaded();
  const std::uint64_t held = t->version();
  std::vector<std::uint8_t> bigger(16 * 16 * 4, 0);
  t->SetPixels(16, 16, bigger.data());
  t->MarkChanged(0, 0, 1, 1);
  int r[4];
  EXPECT_FALSE(t->ChangedSince(held, r));
}

}  // namespace
}  // namespace kf
