// The shipped pickups against the real hero: what each gives and when, that it
// is taken once, and the flight to the interface in unscaled time.
#include "BakedLook.h"
#include "QuietServices.h"
#include "game/player/HeroFixture.h"
#include "economy/IBooster.h"
#include "economy/IBoosterButtons.h"
#include "economy/IInventory.h"
#include "economy/Pickups.h"
#include "economy/PlayerProfile.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "services/IAnalytics.h"

namespace kf::test {
namespace {

struct FakeButtons final : IBoosterButtons {
  std::vector<std::string> calls;
  glm::vec2 point{60, 400};
  void SwitchBoosterButtonsOff() override {}
  void ShowPickedUpBoosterButtons() override {}
  void SetBoosterButtonActive(BoosterName k, bool on) override {
    calls.push_back(std::string(on ? "show " : "hide ") + BoosterNameText(k));
  }
  void PlayCounterPulse(BoosterName k) override { calls.push_back(std::string("pulse ") + BoosterNameText(k)); }
  std::optional<glm::vec2> ButtonScreenPoint(BoosterName) const override { return point; }
  void AddMedKitButton(IBoosterButton&) override {}
  void ShowTutorialFinger(bool) override {}
};

struct FreeReports final : QuietAnalytics {
  std::vector<std::string> buys;
  void ReportPerksBuy(int, int, BoosterName b, PerkPurchase how) override {
    buys.push_back(std::string(BoosterNameText(b)) + (how == PerkPurchase::Free ? " free" : " other"));
  }
  void ReportPerksUse(int, int, BoosterName) override {}
};

class PickupTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    run.profile = &profile;
    services().Override<IBoosterButtons>(&buttons);
    services().Override<IAnalytics>(&reports);
    GameObject* cam = Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vec3(0, 2, -18));
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 28;
    hero->InitInventory(nullptr);
    Step(2);
  }
  // A shipped pickup placed `dx` to the side of the hero; the hero flies into it with Touch.
  template <class T>
  T* Spawn(const std::string& name, float dx = 3.0f) {
    auto t = AssetDatabase::Load<Template>(name);
    EXPECT_TRUE(t) << name;
    GameObject* go = t ? Instantiate(*t, HeroPos() + Vec3(dx, 0, 0), Quat(1, 0, 0, 0)) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
  }
  void Touch(Pickup* p) {
    p->transform().SetPosition(HeroPos());
    Step(2);
  }
  bool Visible(Pickup* p) {
    for (auto& r : p->renderers)
      if (r && r->enabled()) return true;
    return false;
  }
  bool Collectable(Pickup* p) { return p->collider() && p->collider()->enabled(); }

  PlayerProfile profile;
  FakeButtons buttons;
  FreeReports reports;
  Camera* camera = nullptr;
};

// Each pickup's look is one model drawn by one renderer on "Model": every part is the engine's own
// shape (so it stays instanced), each colour has its slot, the part sits where it was authored in the
// engine's axes (a mirrored or rescaled file would move it), and taking the pickup hides the model.
TEST_F(PickupTest, EveryPickupIsOneModelOfEngineShapesThatHidesWhenTaken) {
  struct Case {
    const char* pickup;
    const char* model;
    std::size_t parts;
    std::size_t colours;
    const char* part;  // one part and its authored place in the model
    Vec3 at;
  };
  const Case cases[] = {
      {"HeartPickup", "Pickup_Heart", 4, 2, "Shine", Vec3(-0.16f, 0.16f, -0.1f)},
      {"CoinsPickup", "Pickup_Coins", 3, 2, "Face", Vec3(0, 0, -0.02f)},
      {"CoinsPickupBig", "Pickup_CoinsBig", 3, 2, "Mark", Vec3(0, 0, -0.065f)},
      {"MedKitPickup", "Pickup_MedKit", 4, 2, "Handle", Vec3(0, 0.26f, 0)},
      {"ShieldPickup", "Pickup_Shield", 4, 3, "Boss", Vec3(0, 0.02f, -0.05f)},
  };
  float dx = 3.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pickup);
    Pickup* p = Spawn<Pickup>(c.pickup, dx += 2.0f);
    ASSERT_TRUE(p);
    Transform* node = p->transform().Find("Model");
    ASSERT_TRUE(node);
    auto* r = node->gameObject().GetComponent<MeshRenderer>();
    ExpectBakedLook(r, c.model, c.parts, c.colours, c.part, c.at);
    ASSERT_TRUE(r);
    ASSERT_EQ(p->renderers.size(), 2u) << "the model and the halo";
    EXPECT_TRUE(Visible(p));
    p->SetRenderersEnabled(false);
    EXPECT_FALSE(r->enabled()) << "taking the pickup hides its whole model";
    Destroy(&p->gameObject());
    Step();
  }
}

TEST_F(PickupTest, AHeartWaitsWhileHealthIsFullThenHealsUpToTheMaximumOnce) {
  auto* heart = Spawn<HeartPickup>("HeartPickup");
  ASSERT_TRUE(heart);
  Touch(heart);
  EXPECT_EQ(hero->Health(), hero->MaxHealth());
  EXPECT_EQ(hero->PickHP, 0);
  EXPECT_TRUE(Collectable(heart)) << "taken later";
  EXPECT_TRUE(Visible(heart));

  heart->transform().SetPosition(HeroPos() + Vec3(3, 0, 0));
  Step(2);
  hero->SetHealth(hero->MaxHealth() - heart->HeartAmount / 2);  // less missing than it heals
  Touch(heart);
  EXPECT_EQ(hero->Health(), hero->MaxHealth()) << "no more than the maximum";
  EXPECT_EQ(hero->PickHP, 1);
  EXPECT_FALSE(Collectable(heart));
  EXPECT_FALSE(Visible(heart));
  hero->SetHealth(10);
  Touch(heart);
  EXPECT_EQ(hero->Health(), 10) << "a heart is taken once";
}

TEST_F(PickupTest, CoinsReachTheBalanceWhenTheirFlightEndsEachWithItsOwnAmount) {
  auto* small = Spawn<CoinsPickup>("CoinsPickup");
  auto* rolled = Spawn<CoinsPickup>("CoinsPickup", -3.0f);
  ASSERT_TRUE(small && rolled);
  ASSERT_EQ(small->Coins(), 10);
  rolled->SetCoins(37);  // a chest's own roll
  profile.SetSoftCoins(100);
  std::vector<std::pair<int, int>> changes;
  profile.OnSoftCoinsChanged.Add([&](int now, int before) { changes.push_back({now, before}); });
  Touch(small);
  EXPECT_FALSE(Collectable(small));
  EXPECT_TRUE(small->flying());
  EXPECT_EQ(profile.SoftCoins(), 100) << "nothing until the coins reach the counter";
  ASSERT_TRUE(StepUntil([&] { return !small->flying(); }, 120));
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{110, 100}}));
  EXPECT_FALSE(Visible(small));
  Touch(rolled);
  ASSERT_TRUE(StepUntil([&] { return !rolled->flying(); }, 120));
  EXPECT_EQ(profile.SoftCoins(), 147);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PickupTest, ABoosterJoinsTheInventoryAtContactAndItsButtonPulsesWhenItArrives) {
  struct Case {
    const char* templ;
    BoosterName kind;
  } cases[] = {{"HammerPickup", BoosterName::Hammer}, {"MedKitPickup", BoosterName::MedKit},
               {"ShieldPickup", BoosterName::Shield}};
  for (auto c : cases) {
    SCOPED_TRACE(c.templ);
    buttons.calls.clear();
    auto* p = Spawn<BoosterPickup>(c.templ);
    ASSERT_TRUE(p);
    const int before = hero->Inventory()->Count(c.kind);
    Touch(p);  // a med kit too, at full health
    EXPECT_EQ(hero->Inventory()->Count(c.kind), before + 1);
    EXPECT_FALSE(hero->Inventory()->First(c.kind)->IsActivated());
    const std::string name = BoosterNameText(c.kind);
    EXPECT_EQ(buttons.calls, (std::vector<std::string>{"show " + name})) << "its button shows at once";
    ASSERT_TRUE(StepUntil([&] { return !p->flying(); }, 120));
    EXPECT_EQ(buttons.calls, (std::vector<std::string>{"show " + name, "pulse " + name}));
    EXPECT_FALSE(Visible(p));
    // All of it: the hammer's look comes from the hero's own hammer template nested in the pickup.
    for (MeshRenderer* r : p->gameObject().GetComponentsInChildren<MeshRenderer>(true))
      EXPECT_FALSE(r->enabled()) << r->gameObject().name << " still shows after the booster flew off";
  }
  EXPECT_EQ(reports.buys, (std::vector<std::string>{"Hammer free", "MedKit free", "Shield free"}));
}

TEST_F(PickupTest, TheFlightCrossesTheCameraFacingPlaneToTheTargetInRealTime) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    auto* p = Spawn<ShieldPickup>("ShieldPickup");
    ASSERT_TRUE(p);
    Touch(p);
    const float z = p->transform().position().z;
    const glm::vec2 from = glm::vec2(camera->WorldToScreenPoint(p->transform().position()));
    int frames = 0;
    while (p->flying() && frames < 300) {
      Time::SetTimeScale(scale);
      Step();
      ++frames;
      EXPECT_NEAR(p->transform().position().z, z, 1e-3f) << "on the plane through the pickup";
    }
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(frames, p->_boosterAnimTime * 60, 2) << "the same real time in slow motion";
    // The last step is placed before its frame's time is added: within one frame's share of the way.
    const glm::vec2 at = glm::vec2(camera->WorldToScreenPoint(p->transform().position()));
    EXPECT_LE(glm::length(at - buttons.point), glm::length(buttons.point - from) / float(frames) * 1.5f);
  }
}

}  // namespace
}  // namespace kf::test
