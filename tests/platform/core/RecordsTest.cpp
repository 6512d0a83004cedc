/*
 * Checks how records travel to and from JSON and how resource files are found by name. A record
 * lists its members once, in Describe, and both writing and reading go through that list.
 * Polymorphic records first pick a factory by a type name in the JSON, then have their members
 * filled by a callback. The resource test builds its own folder tree and points the shared asset
 * root at it for the time of the test.
 */
#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "platform/assets/JsonRecords.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

struct SkinState {
  std::string Name;
  bool IsUnlocked = false;
  int AdsWatched = 0;
  std::vector<int> Slots;
  // The order of these calls is the order of members in the written JSON, and the strings are the
  // names looked up when reading.
  void Describe(FieldVisitor& f) {
    f("Name", Name);
    f("IsUnlocked", IsUnlocked);
    f("AdsWatched", AdsWatched);
    f("Slots", Slots);
  }
};

TEST(RecordsTest, WrittenInDeclarationOrderWithoutIndentation) {
  SkinState s{"Ninja", true, 2, {1, 3}};
  EXPECT_EQ(RecordToJson(s), R"({"Name":"Ninja","IsUnlocked":true,"AdsWatched":2,"Slots":[1,3]})");
}

TEST(RecordsTest, MissingMembersKeepTheRecordsDefaultsAndUnknownOnesAreIgnored) {
  SkinState s;
  s.AdsWatched = 7;
  std::string error;
  // Extra is ignored, and AdsWatched keeps the 7 set above because the JSON does not mention it.
  ASSERT_TRUE(ReadRecordLenient(s, Json::parse(R"({"Name":"Robot","Extra":1})"), error)) << error;
  EXPECT_EQ(s.Name, "Robot");
  EXPECT_FALSE(s.IsUnlocked);
  EXPECT_EQ(s.AdsWatched, 7);
  // A member of the wrong type is an error, not a silent zero.
  EXPECT_FALSE(ReadRecordLenient(s, Json::parse(R"({"AdsWatched":"many"})"), error));
  EXPECT_NE(error.find("AdsWatched"), std::string::npos);
}

// The virtual destructor lets a Hammer be deleted through a Booster pointer, and makes the
// dynamic_cast in the fill callback possible.
struct Booster {
  virtual ~Booster() = default;
  int Count = 0;
};
struct Hammer : Booster {
  float Duration = 0;
};

TEST(RecordsTest, PolymorphicRecordsAreChosenByTheirChildType) {
  PolymorphicRegistry<Booster> reg;
  reg.Register("Hammer", [] { return std::make_unique<Hammer>(); });
  auto fill = [](Booster& b, const Json& j, std::string&) {
    b.Count = j.value("Count", 0);
    if (auto* h = dynamic_cast<Hammer*>(&b)) h->Duration = j.value("Duration", 0.0f);
  };
  std::string error;
  auto b = reg.Read(Json::parse(R"({"ChildType":"Hammer","Count":2,"Duration":5.5})"), "ChildType", fill, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->Count, 2);
  EXPECT_FLOAT_EQ(dynamic_cast<Hammer&>(*b).Duration, 5.5f);
  // An unregistered type gives null and an error that names it; a missing ChildType gives null as
  // well.
  EXPECT_FALSE(reg.Read(Json::parse(R"({"ChildType":"Sword"})"), "ChildType", fill, error));
  EXPECT_NE(error.find("Sword"), std::string::npos);
  EXPECT_FALSE(reg.Read(Json::parse(R"({"Count":1})"), "ChildType", fill, error));
}

TEST(ResourcesTest, LoadsByNameAndFolderAndNeverLeavesTheResources) {
  test::TempDir root;
  std::filesystem::create_directories(root.path / "resources" / "Boosters");
  ASSERT_TRUE(Files::WriteAll(root.File("resources/DialogueData.json"), R"({"levels":[]})"));
  ASSERT_TRUE(Files::WriteAll(root.File("resources/Boosters/MedKit.json"), "{}"));
  ASSERT_TRUE(Files::WriteAll(root.File("resources/Boosters/Hammer.json"), "{}"));
  ASSERT_TRUE(Files::WriteAll(root.File("secret.txt"), "no"));
  const std::string keep = AssetDatabase::Root();
  AssetDatabase::SetRoot(root.path.string());
  EXPECT_EQ(Resources::LoadText("DialogueData").value_or(""), R"({"levels":[]})");
  auto all = Resources::LoadAllText("Boosters");
  ASSERT_EQ(all.size(), 2u);
  // MedKit was written first, yet Hammer comes first: the result is ordered by name.
  EXPECT_EQ(all[0].first, "Hammer");
  {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("../secret"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    EXPECT_FALSE(Resources::LoadText("Missing"));
    EXPECT_TRUE(log.Contains("missing resource \"Missing\"", LogLevel::Error));
  }
  // The root is shared by the whole process, so it is put back before the temporary folder goes.
  AssetDatabase::SetRoot(keep);
}

}  // namespace
}  // namespace kf
