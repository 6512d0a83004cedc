// The skin service over Prefs: what a first launch wears and owns, the stored
// keys, the announcements, and a stored selection the catalogue no longer knows.
#include "SkinsFixture.h"
#include "app/GameRoot.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "skins/ISkinService.h"
#include "skins/MockSkinService.h"
#include "skins/PlayerSkinService.h"

namespace kf::test {
namespace {

// Runs the skin service against a small catalogue and checks each result twice: through the
// service's own calls and through the raw text left in Prefs. Every test starts from five authored
// skins, with A and W as the defaults, and two listeners that record what the service announces.
// Several tests write Prefs behind the service's back after SetUp, so they also require it to read
// the stored text afresh instead of keeping a copy from its start. The last test needs none of
// this and exercises the mock alone.
class SkinServiceTest : public SkinsTest {
 protected:
  void SetUp() override {
    SkinsTest::SetUp();
    for (const char* n : {"A", "AB", "C", "W", "W2"}) Author(n);
    ASSERT_TRUE(MakeRepository({"A", "W"}, {}));
    service = services().FindService<ISkinService>();
    ASSERT_TRUE(service) << "the composition root offers the skin service";
    service->OnSkinAdded().Add([this](Skin* s) { added.push_back(s ? s->Name : "?"); });
    service->OnCurrentCharacterSkinChanged().Add([this](CharacterSkin* s) { heroChanges.push_back(s->Name); });
  }
  // Null for a weapon's name as well as for an unknown one: Author makes a WeaponSkin of any name
  // starting with "W", and the cast then fails.
  CharacterSkin* Hero(const std::string& n) { return dynamic_cast<CharacterSkin*>(Find(n)); }
  ISkinService* service = nullptr;
  // Weapon changes have no listener here, so they are checked only through Prefs and
  // CurrentWeaponSkin.
  std::vector<std::string> added, heroChanges;
};

TEST_F(SkinServiceTest, AFirstLaunchWearsAndOwnsTheDefaultsWithoutWritingAnything) {
  EXPECT_EQ(service->CurrentCharacterSkin(), Find("A"));
  EXPECT_EQ(service->CurrentWeaponSkin(), Find("W"));
  EXPECT_EQ(service->GetSkinsInProfileString(), "A,W,");
  EXPECT_EQ(service->GetSkinsInProfileAmount(), 2);
  // The defaults already count as owned while no list is stored, so adding them must neither
  // create the key nor announce anything.
  service->AddDefaultSkins();
  for (const char* key : {"Skins", "CurrChSkin", "CurrWSkin"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
  EXPECT_TRUE(added.empty());
}

TEST_F(SkinServiceTest, OwnedSkinsAndTheSelectionAreStoredAndReadBackByAnotherService) {
  service->AddSkinInProfile(*Find("C"));
  service->AddSkinInProfile("C");  // owned already: nothing
  service->SetCurrentCharacterSkin(Hero("AB"));
  service->SetCurrentCharacterSkin(Hero("AB"));  // selected already: nothing
  service->SetCurrentWeaponSkin(dynamic_cast<WeaponSkin*>(Find("W2")));
  // The first real addition also writes out the defaults that were only implied until now: "A,W,"
  // and then "C,".
  EXPECT_EQ(Prefs::GetString("Skins"), "A,W,C,");
  EXPECT_EQ(Prefs::GetString("CurrChSkin"), "AB");
  EXPECT_EQ(Prefs::GetString("CurrWSkin"), "W2");
  EXPECT_EQ(added, (std::vector<std::string>{"C"}));
  EXPECT_EQ(heroChanges, (std::vector<std::string>{"AB"}));
  EXPECT_FALSE(prefs->dirty()) << "every change is flushed at once";

  // A second service over the same catalogue shares only Prefs with the first, so what it reports
  // must have come from the stored keys.
  PlayerSkinService other(services().Ref<ISkinCatalog>());
  EXPECT_EQ(other.CurrentCharacterSkin(), Find("AB"));
  EXPECT_EQ(other.CurrentWeaponSkin(), Find("W2"));
  EXPECT_EQ(other.GetBoughtSkins(), (std::vector<std::string>{"A", "W", "C"}));
}

TEST_F(SkinServiceTest, AddingToAListStoredWithoutItsLastCommaKeepsEveryName) {
  // Appending blindly would give "A,WC,", which loses W and never owns C.
  Prefs::SetString("Skins", "A,W");
  service->AddSkinInProfile("C");
  EXPECT_EQ(Prefs::GetString("Skins"), "A,W,C,");
  for (const char* n : {"A", "W", "C"}) EXPECT_TRUE(service->IsSkinInProfile(n)) << n;
  EXPECT_EQ(added, (std::vector<std::string>{"C"}));
}

TEST_F(SkinServiceTest, OwnershipComparesWholeNames) {
  // "AB" is there to catch a substring search, which would find "A" inside it.
  Prefs::SetString("Skins", "AB, ,W,");
  EXPECT_FALSE(service->IsSkinInProfile("A")) << "a part of an owned name";
  EXPECT_TRUE(service->IsSkinInProfile("AB"));
  EXPECT_FALSE(service->IsSkinInProfile(""));
  EXPECT_FALSE(service->IsSkinInProfile(" ")) << "a blank part owns nothing";
  LogCapture log;
  service->AddSkinInProfile("X,Y");
  EXPECT_FALSE(service->IsSkinInProfile("X")) << "a name with a comma would own two others";
  EXPECT_TRUE(log.Contains(",", LogLevel::Error));
}

TEST_F(SkinServiceTest, AnUnknownStoredSelectionWearsTheDefaultAndLosesNothing) {
  Prefs::SetString("Skins", "A,W,C,");
  Prefs::SetString("CurrChSkin", "Retired");
  Prefs::SetString("CurrWSkin", "W2");
  LogCapture log;
  EXPECT_EQ(service->CurrentCharacterSkin(), Find("A"));
  // The repeated read is deliberate: the count of errors below must stay at one after both.
  EXPECT_EQ(service->CurrentCharacterSkin(), Find("A"));
  EXPECT_EQ(service->CurrentWeaponSkin(), Find("W2")) << "the other selection stands";
  EXPECT_EQ(Prefs::GetString("CurrChSkin"), "Retired") << "kept, should the skin come back";
  EXPECT_EQ(Prefs::GetString("Skins"), "A,W,C,");
  int errors = 0;
  // The comparison adds 0 or 1, and only for errors that name the retired skin, so other messages
  // don't disturb the count.
  for (auto& [level, text] : log.messages()) errors += level == LogLevel::Error && text.find("Retired") != std::string::npos;
  EXPECT_EQ(errors, 1) << "logged once, not on every read";
  Prefs::SetString("CurrWSkin", "C");  // a hero skin's name is no weapon
  EXPECT_EQ(service->CurrentWeaponSkin(), Find("W"));
}

TEST_F(SkinServiceTest, ADefaultAddedToTheCatalogueLaterJoinsAStoredList) {
  Prefs::SetString("Skins", "C,");
  service->AddDefaultSkins();
  // Missing defaults go after what is stored, in the catalogue's order.
  EXPECT_EQ(Prefs::GetString("Skins"), "C,A,W,");
  EXPECT_EQ(added, (std::vector<std::string>{"A", "W"}));
  service->RemoveSkin("A");
  EXPECT_EQ(Prefs::GetString("Skins"), "C,W,") << "each name still followed by a comma";
  service->AddSkinInProfile("Unknown");
  EXPECT_EQ(Prefs::GetString("Skins"), "C,W,Unknown,") << "owned, though no skin can be announced";
  // Still the two defaults from before: neither the removal nor the unknown name reached the
  // listener.
  EXPECT_EQ(added.size(), 2u);
}

TEST(MockSkinService, HoldsASelectionAndNothingElse) {
  MockSkinService mock;
  CharacterSkin hero;
  mock.SetCurrentCharacterSkin(&hero);
  EXPECT_EQ(mock.CurrentCharacterSkin(), &hero);
  EXPECT_EQ(mock.CurrentWeaponSkin(), nullptr);
  LogCapture log;
  EXPECT_FALSE(mock.IsSkinInProfile("A"));
  mock.AddSkinInProfile("A");
  EXPECT_EQ(mock.GetSkinsInProfileAmount(), 0);
  EXPECT_TRUE(log.Contains("not implemented", LogLevel::Error));
}

}  // namespace
}  // namespace kf::test
