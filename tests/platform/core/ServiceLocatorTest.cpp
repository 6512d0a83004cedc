// The registry the game's subsystems meet through: lookups by type or by the
// interface a service was registered under, the game's Russian messages, live
// handles that empty when their provider goes, scene components offered while
// they live, and a test's stand-in pinned in place.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/log/Log.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {
namespace {

// Each implementer returns its own number (1, 2, 7 or 8), so a test can tell which provider stands
// behind an interface without comparing addresses.
struct ServiceBase {
  virtual ~ServiceBase() = default;
  virtual int Answer() const = 0;
};
struct Purchaser : ServiceBase {
  int Answer() const override { return 1; }
};
struct OtherPurchaser : ServiceBase {
  int Answer() const override { return 2; }
};
// No test registers this type, so looking it up exercises the miss: a null result plus a logged
// error.
struct Fonts {};

TEST(ServiceLocatorTest, FindsByTypeOrInterfaceAndLogsInRussian) {
  ServiceLocator sl;
  Purchaser p, p2;
  sl.AddService<Purchaser, ServiceBase>(&p);
  EXPECT_EQ(sl.GetService<Purchaser>(), &p);
  EXPECT_EQ(sl.GetService<ServiceBase>(), static_cast<ServiceBase*>(&p));
  LogCapture log;
  // The concrete type is already taken by p, so p2 is refused as a whole and the error names
  // Purchaser rather than ServiceBase.
  sl.AddService<Purchaser, ServiceBase>(&p2);
  EXPECT_TRUE(log.Contains("Сервис Purchaser уже задан!", LogLevel::Error)) << log.Errors();
  EXPECT_EQ(sl.GetService<Purchaser>(), &p) << "the first stays";
  EXPECT_EQ(sl.GetService<Fonts>(), nullptr);
  EXPECT_TRUE(log.Contains("Сервис типа T не задан.", LogLevel::Error));
  // One provider found under two types counts once, and the refused p2 adds nothing.
  EXPECT_EQ(sl.Count(), 1u);
}

TEST(ServiceLocatorTest, ASecondProviderOfAnInterfaceIsRefusedAndTheFirstStays) {
  ServiceLocator sl;
  Purchaser a;
  OtherPurchaser b;
  sl.AddService<Purchaser, ServiceBase>(&a);
  LogCapture log;
  // Conflicts are judged per type. ServiceBase belongs to a, but OtherPurchaser is free, so b
  // loses the interface and keeps its own entry.
  sl.AddService<OtherPurchaser, ServiceBase>(&b);
  EXPECT_TRUE(log.Contains("Сервис ServiceBase уже задан!", LogLevel::Error)) << log.Errors();
  EXPECT_EQ(sl.GetService<ServiceBase>()->Answer(), 1);
  EXPECT_EQ(sl.GetService<OtherPurchaser>(), &b) << "still found by its own type";
}

TEST(ServiceLocatorTest, AHandleTakenBeforeTheProviderSeesItAndEmptiesWhenItGoes) {
  ServiceLocator sl;
  // The handle is bound to the interface, not to a provider. It starts empty and is never fetched
  // again below, yet reads 1, then empty, then 2 as providers come and go.
  ServiceRef<ServiceBase> ref = sl.Ref<ServiceBase>();
  EXPECT_FALSE(ref);
  Purchaser p;
  sl.AddService<Purchaser, ServiceBase>(&p);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Answer(), 1);
  // One call with the provider's pointer withdraws it from both types it was registered under,
  // which brings the count to 0.
  sl.RemoveService(&p);
  EXPECT_FALSE(ref);
  EXPECT_EQ(sl.Count(), 0u);
  // The interface is free again for another provider.
  OtherPurchaser o;
  sl.AddService<OtherPurchaser, ServiceBase>(&o);
  EXPECT_EQ(ref->Answer(), 2);
}

TEST(ServiceLocatorTest, HandlesOutliveTheRegistryAsEmpty) {
  // Both the handle and the provider are declared outside the inner block, so when the handle
  // empties the cause is the registry's end, not the provider's.
  ServiceRef<ServiceBase> ref;
  Purchaser p;
  {
    ServiceLocator sl;
    sl.AddService<Purchaser, ServiceBase>(&p);
    ref = sl.Ref<ServiceBase>();
    ASSERT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

TEST(ServiceLocatorTest, AnOverridePinsTheStandInWhateverRegistersLater) {
  ServiceLocator sl;
  Purchaser real;
  OtherPurchaser standIn;
  sl.AddService<Purchaser, ServiceBase>(&real);
  // The interface already has a provider here, and the override still wins: the answer changes
  // from 1 to 2.
  sl.Override<ServiceBase>(&standIn);
  EXPECT_EQ(sl.GetService<ServiceBase>()->Answer(), 2);
  sl.RemoveService(&real);
  EXPECT_EQ(sl.GetService<ServiceBase>()->Answer(), 2) << "the real one going leaves the stand-in";
  Purchaser later;
  LogCapture log;
  // Removing the real one freed the Purchaser type, and the pinned interface is passed over
  // quietly, unlike the logged conflict between two ordinary providers.
  sl.AddService<Purchaser, ServiceBase>(&later);
  EXPECT_EQ(sl.GetService<ServiceBase>()->Answer(), 2);
  EXPECT_TRUE(log.Errors().empty()) << "a pinned interface is no conflict: " << log.Errors();
}

// A scene component offering a concern while it lives.
struct Provider : Component, ServiceBase {
  int Answer() const override { return 7; }
};
struct KeepsFirst : Component, ServiceBase {
  // Static, so the value outlives the engine of a single test.
  static KeepsFirst* Instance;
  int Answer() const override { return 8; }
  void Awake() override {
    if (!SingletonKeepFirst(Instance, this)) return;
  }
  void OnDestroy() override { SingletonClear(Instance, this); }
};
KeepsFirst* KeepsFirst::Instance = nullptr;

using OfferTest = test::EngineTest;

TEST_F(OfferTest, AComponentIsRegisteredOnceAwakeAndWithdrawnWhenDestroyed) {
  ServiceLocator& sl = engine->services();
  // Made before any component exists: it ties the component type to the interface, and later
  // instances then register themselves.
  sl.Offer<Provider, ServiceBase>();
  ServiceRef<ServiceBase> ref = sl.Ref<ServiceBase>();
  GameObject* go = Create("Provider");
  go->AddComponent<Provider>();
  // No frame has been stepped yet, so registration must be complete when AddComponent returns.
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Answer(), 7);
  Destroy(go);
  EXPECT_FALSE(ref) << "withdrawn as soon as it is on its way out";
  // Lets the pending destruction really happen, to check that it does not bring the entry back.
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(OfferTest, AReplacementMadeInTheFrameOfTheDestroyTakesOver) {
  ServiceLocator& sl = engine->services();
  sl.Offer<Provider, ServiceBase>();
  GameObject* old = Create("Old");
  old->AddComponent<Provider>();
  LogCapture log;
  Destroy(old);  // goes at the end of the frame
  auto* fresh = Create("New")->AddComponent<Provider>();
  // Provider has two bases, so its ServiceBase part may sit at another address than the object
  // itself. The cast makes the two pointers comparable.
  EXPECT_EQ(sl.GetService<ServiceBase>(), static_cast<ServiceBase*>(fresh));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors();
  Step();
  EXPECT_EQ(sl.GetService<ServiceBase>(), static_cast<ServiceBase*>(fresh)) << "the old one's going leaves it";
}

TEST_F(OfferTest, ASecondSingletonThatDestroysItselfInAwakeOffersNothing) {
  ServiceLocator& sl = engine->services();
  sl.Offer<KeepsFirst, ServiceBase>();
  LogCapture log;
  auto* first = Create("First")->AddComponent<KeepsFirst>();
  Create("Second")->AddComponent<KeepsFirst>();
  EXPECT_EQ(sl.GetService<ServiceBase>(), static_cast<ServiceBase*>(first));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors();
  Step();
  EXPECT_EQ(sl.GetService<ServiceBase>(), static_cast<ServiceBase*>(first));
  // Emptied by hand so that no later test finds the slot occupied.
  KeepsFirst::Instance = nullptr;
}

TEST_F(OfferTest, AnInactiveComponentIsOfferedWhenItFirstWakes) {
  ServiceLocator& sl = engine->services();
  sl.Offer<Provider, ServiceBase>();
  GameObject* go = Create("Provider");
  // Must come before AddComponent, because on an active object the component would wake and
  // register at once.
  go->SetActive(false);
  go->AddComponent<Provider>();
  EXPECT_FALSE(sl.FindService<ServiceBase>());
  go->SetActive(true);
  EXPECT_TRUE(sl.FindService<ServiceBase>());
}

}  // namespace
}  // namespace kf
