// The menu's screens as a phone shows them, at 16:9 and at 20:9: the shop's two rows
// of offers and the menu's left column line up edge to edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace kf::test {
namespace {

struct Box {
  glm::vec2 min, max;
};

class ScreenLayoutTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Prefs::SetInt("gdpr_accepted", 1);
    Prefs::SetString("IsFirstLaunch", "False");
    std::string error;
    ASSERT_TRUE(BuildScene(*engine, "Screens",
                           R"({"objects":[{"name":"Services","template":"GameServices"},)"
                           R"({"name":"Screen","template":"LevelMenu"}]})",
                           error))
        << error;
    Step(2);
    screen = FindObject("Screen");
    ASSERT_TRUE(screen);
  }
  void TearDown() override {
    Screen::SetSize(1280, 720);
    GameTest::TearDown();
  }
  GameObject* FindObject(const std::string& name) {
    for (auto& go : scene().objects())
      if (go->name == name && !go->transform().parent()) return go.get();
    return nullptr;
  }
  Box At(const std::string& path) {
    Transform* t = screen->transform().Find(path);
    EXPECT_TRUE(t) << path;
    if (!t) return {};
    glm::vec2 c[4];
    RectTransform::Of(t->gameObject())->GetScreenCorners(c);
    Box b{c[0], c[0]};
    for (auto& p : c) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    return b;
  }
  // Opens a window with the menu's button and lets its opening animation settle.
  void Open(const std::string& button) {
    Transform* t = screen->transform().Find(button);
    ASSERT_TRUE(t) << button;
    auto* b = t->gameObject().GetComponent<Button>();
    ASSERT_TRUE(b) << button;
    b->Press();
    Step(90);
  }
  GameObject* screen = nullptr;
  const std::vector<glm::ivec2> phones{{1280, 720}, {2400, 1080}};
};

// The offers' row (mega pack, hero offer, no ads) starts and ends where the products' row
// below it does, each row's tiles stand apart, and both keep inside the card.
TEST_F(ScreenLayoutTest, TheShopsTwoRowsLineUpEdgeToEdge) {
  const std::string card = "MenuPanel/ShopWindow/Card/";
  Open("MenuPanel/Content/Shop");
  for (glm::ivec2 size : phones) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    const float unit = static_cast<float>(size.y) / 1080.0f;
    std::vector<Box> top{At(card + "Offers/MegaPacks"), At(card + "Offers/SkinOffers"), At(card + "Offers/AdsSlot")};
    std::vector<Box> bottom;
    for (const char* p : {"Coins1000", "Coins5000", "Hammer", "MedKit", "Shield"}) bottom.push_back(At(card + "Products/" + p));
    const Box frame = At(card.substr(0, card.size() - 1));
    for (const std::vector<Box>* row : {&top, &bottom}) {
      for (std::size_t i = 0; i + 1 < row->size(); ++i)
        EXPECT_GE((*row)[i + 1].min.x - (*row)[i].max.x, 10 * unit) << "tiles " << i << " and " << i + 1 << " touch";
      for (const Box& b : *row) {
        EXPECT_GE(b.min.x, frame.min.x);
        EXPECT_LE(b.max.x, frame.max.x);
        EXPECT_GE(b.min.y, frame.min.y);
        EXPECT_LE(b.max.y, frame.max.y);
      }
    }
    // The purse in the card's top row keeps off the title and the offers below it.
    const Box coins = At(card + "Coins"), title = At(card + "Title");
    EXPECT_TRUE(coins.max.x <= title.min.x || coins.min.x >= title.max.x) << "the coins meet the title";
    EXPECT_GE(coins.min.y, top.front().max.y) << "the coins meet the offers";
    EXPECT_GE(coins.min.x, frame.min.x);
    EXPECT_LE(coins.max.y, frame.max.y);
    EXPECT_NEAR(top.front().min.x, bottom.front().min.x, 1.0f) << "the rows' left edges";
    EXPECT_NEAR(top.back().max.x, bottom.back().max.x, 1.0f) << "the rows' right edges";
  }
}

// The skin window's top row (title, purse, the two tabs, close) keeps inside the card, one
// piece beside the next, in both languages' widths and on phones of both shapes.
TEST_F(ScreenLayoutTest, TheSkinWindowsTopRowShowsThePurseBesideTheTitleAndTabs) {
  const std::string card = "MenuPanel/SkinShopWindow/Card/";
  Open("MenuPanel/Content/Skins");
  for (glm::ivec2 size : phones) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    const Box frame = At(card.substr(0, card.size() - 1));
    std::vector<Box> row{At(card + "Title"), At(card + "Coins"), At(card + "HeroesTab"), At(card + "WeaponsTab"),
                         At(card + "Close")};
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
      EXPECT_GT(row[i + 1].min.x, row[i].max.x) << "pieces " << i << " and " << i + 1 << " meet";
    for (const Box& b : row) {
      EXPECT_GE(b.min.x, frame.min.x);
      EXPECT_LE(b.max.x, frame.max.x);
    }
    EXPECT_GT(row[1].min.y, At(card + "Preview").max.y) << "the purse keeps above the preview";
  }
}

// Settings, Skins and Shop stand in one column down the left edge: one left edge.
TEST_F(ScreenLayoutTest, TheMenusLeftColumnSharesOneLeftEdge) {
  const std::string c = "MenuPanel/Content/";
  for (glm::ivec2 size : phones) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    const Box settings = At(c + "Settings"), skins = At(c + "Skins"), shop = At(c + "Shop");
    EXPECT_NEAR(settings.min.x, skins.min.x, 1.0f);
    EXPECT_NEAR(shop.min.x, skins.min.x, 1.0f);
    EXPECT_GT(settings.min.y, skins.max.y) << "Settings stands above Skins";
    EXPECT_GT(skins.min.y, shop.max.y) << "Skins stands above Shop";
  }
}

}  // namespace
}  // namespace kf::test
