/*
 * Turns JSON text into prototype object trees, copies them into the scene, and checks both the
 * copies and the errors that stop a bad template. Door and Lift stand for game components: their
 * Describe methods name the fields JSON may set, including references given as paths, which each
 * copy must resolve inside itself. Text parsed directly reports its failure through a string,
 * while templates loaded by name from a folder report it in the log. The folder tests redirect the
 * shared asset root to a temporary directory, so their set-up and tear-down have to stay paired.
 */
#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Template.h"
#include "platform/scene/Layers.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "TempDir.h"

#include <filesystem>

namespace kf {
namespace {

enum class Kind { Hammer = 0, MedKit = 1, Shield = 2 };
}  // namespace
}  // namespace kf
// Used at global scope with a qualified name, which is why both namespaces are closed above and
// reopened below. The names follow the order of the enumerators, so "Shield" reads as value 2.
KF_ENUM_NAMES(kf::Kind, "Hammer", "MedKit", "Shield")
namespace kf {
namespace {

struct Door : Component {
  float width = 1;
  Kind kind = Kind::Hammer;
  std::vector<Vec3> points;
  bool awakeSawTarget = false;
  Ref<GameObject> target;
  // The strings are the JSON keys. A key that is not visited here is refused, as the misspelt
  // "widht" case below shows.
  void Describe(FieldVisitor& f) override {
    f("width", width);
    f("kind", kind);
    f("points", points);
    f("target", target);
  }
};
KF_REGISTER_COMPONENT(Door);

struct Lift : Component {
  Ref<Door> door;
  std::vector<Ref<Transform>> stops;
  // Left out of Describe because it is an observation made by Awake, not authored data.
  bool doorKnownInAwake = false;
  // Records whether the reference was already resolved at this moment; a component may rely on its
  // references in Awake only if it was.
  void Awake() override { doorKnownInAwake = static_cast<bool>(door); }
  void Describe(FieldVisitor& f) override {
    f("door", door);
    f("stops", stops);
  }
};
KF_REGISTER_COMPONENT(Lift);

// Reference paths start below the template's root, so "Car/Door" does not mention "Lift".
const char* kLift = R"({"objects": [{
  "name": "Lift", "layer": "Map", "position": [1, 2, 0],
  "components": [{"type": "Lift", "door": "Car/Door", "stops": ["Car", ""]}],
  "children": [{"name": "Car", "children": [
      {"name": "Door", "rotation": [0, 0, 90],
       "components": [{"type": "Door", "width": 2.5, "kind": "Shield", "points": [[0,1,0]], "target": ""}]}]}]
}]})";

using TemplateTest = test::EngineTest;

// The fixed name "test.json" is what the error checks below look for as the place of the fault.
std::shared_ptr<Template> Parse(const char* text, std::string& error) {
  return Template::FromText(text, "test.json", error);
}

TEST_F(TemplateTest, InstancesAreIndependentAndReferencesPointInside) {
  std::string error;
  auto t = Parse(kLift, error);
  ASSERT_TRUE(t) << error;
  GameObject* a = Instantiate(*t);
  GameObject* b = Instantiate(*t, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
  auto* la = a->GetComponent<Lift>();
  auto* lb = b->GetComponent<Lift>();
  ASSERT_TRUE(la && lb);
  EXPECT_TRUE(la->doorKnownInAwake);
  // Climbs from Door through Car to the top. Ending at this copy's own root proves the reference
  // does not lead into the prototype or the other copy.
  EXPECT_EQ(la->door->gameObject().transform().root(), &a->transform());
  EXPECT_EQ(lb->door->gameObject().transform().root(), &b->transform());
  EXPECT_NE(la->door.get(), lb->door.get());
  EXPECT_EQ(la->stops.size(), 2u);
  EXPECT_EQ(la->stops[1].get(), &a->transform());
  EXPECT_EQ(la->door->target.get(), a);
  EXPECT_FLOAT_EQ(la->door->width, 2.5f);
  EXPECT_EQ(la->door->kind, Kind::Shield);
  EXPECT_EQ(a->layer(), Layers::NameToLayer("Map"));
  EXPECT_EQ(a->name, "Lift(Clone)");
  // The position passed in replaces the authored one: x is 10, not 1 and not 11.
  EXPECT_NEAR(b->transform().position().x, 10, 1e-5);
  // Changes one copy and then reads the other, to show that the two share no field storage.
  la->door->width = 9;
  EXPECT_FLOAT_EQ(lb->door->width, 2.5f);
  // The prototype never woke.
  EXPECT_FALSE(t->root()->GetComponent<Lift>()->awoken());
}

TEST_F(TemplateTest, CloningALiveObjectKeepsReferencesInsideTheCopy) {
  std::string error;
  auto t = Parse(kLift, error);
  ASSERT_TRUE(t) << error;
  GameObject* a = Instantiate(*t);
  // Copies a live, already awake object instead of a prototype. Copying the reference unchanged
  // would leave the new Lift holding the first one's door.
  GameObject* copy = Instantiate(*a);
  EXPECT_EQ(copy->GetComponent<Lift>()->door->transform().root(), &copy->transform());
}

// The name only labels a failing case; expect is a fragment that must occur somewhere in the
// error.
struct BadCase {
  const char* name;
  const char* text;
  const char* expect;
};

TEST_F(TemplateTest, BrokenTemplatesAreReportedWithWhereAndWhat) {
  const BadCase cases[] = {
      {"bad json", R"({"objects": [ {"name": "A" )", "not valid JSON"},
      {"unknown component", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "unknown component \"Nope\""},
      {"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Door","widht":2}]}]})", "A [Door]: \"widht\": unknown field"},
      {"wrong type", R"({"objects":[{"name":"A","components":[{"type":"Door","width":"wide"}]}]})", "\"width\": expected a number"},
      {"dangling", R"({"objects":[{"name":"A","components":[{"type":"Door","target":"B/C"}]}]})", "dangling reference: no object \"B/C\""},
      {"wrong target", R"({"objects":[{"name":"A","components":[{"type":"Lift","door":""}]}]})", "has no component of the needed type"},
      {"bad enum", R"({"objects":[{"name":"A","components":[{"type":"Door","kind":"Sword"}]}]})", "expected an enum value"},
      {"unknown layer", R"({"objects":[{"name":"A","layer":"Lava"}]})", "unknown layer \"Lava\""},
      {"missing template", R"({"objects":[{"name":"A","children":[{"template":"NoSuchThing"}]}]})", "no template named"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    std::string error;
    auto t = Parse(c.text, error);
    EXPECT_FALSE(t) << c.name;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("test.json"), std::string::npos) << c.name;
  }
}

// Templates in a folder of their own, loaded by name as the game does.
class TemplateFolderTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    std::filesystem::create_directories(dir_.path / "templates");
    // The root is shared by all asset loading, so the old value has to be saved before it is
    // replaced.
    keep_ = AssetDatabase::Root();
    AssetDatabase::SetRoot(dir_.path.string());
  }
  void TearDown() override {
    // Restored while the engine is still up, the reverse of the order in SetUp.
    AssetDatabase::SetRoot(keep_);
    TemplateTest::TearDown();
  }
  // A failed ASSERT here leaves only this helper. The test that called it carries on, already
  // marked as failed.
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteAll(dir_.File("templates/" + name + ".json"), text));
  }
  // Builds a root named R whose single child is the other template, so every link of a chain is
  // one nested load.
  static std::string Including(const std::string& other) {
    return R"({"objects":[{"name":"R","children":[{"template":")" + other + R"("}]}]})";
  }
  test::TempDir dir_;
  std::string keep_;
};

TEST_F(TemplateFolderTest, ATemplateThatIncludesItselfIsRefusedWithItsChain) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    const char* load;
    const char* chain;
  };
  // The reported chain begins at the repeated template, not at the one asked for. In the last case
  // A loads B, B loads C and C wants B again, so A is not part of the message.
  const Case cases[] = {
      {{{"A", Including("A")}}, "A", "A \u2192 A"},
      {{{"A", Including("B")}, {"B", Including("A")}}, "A", "A \u2192 B \u2192 A"},
      {{{"A", Including("B")}, {"B", Including("C")}, {"C", Including("B")}}, "A", "B \u2192 C \u2192 B"},
  };
  for (const auto& c : cases) {
    for (auto& [name, text] : c.files) Write(name, text);
    // The cases reuse the names A and B with different contents, so nothing loaded for one case
    // may answer for the next.
    AssetDatabase::Reset();
    LogCapture log;
    EXPECT_FALSE(AssetDatabase::Load<Template>(c.load)) << c.chain;
    EXPECT_TRUE(log.Contains(c.chain, LogLevel::Error)) << c.chain << "\n" << log.Errors();
    // Clears this case's files so that a leftover B or C cannot take part in a later case.
    for (auto& [name, text] : c.files) std::filesystem::remove(dir_.File("templates/" + name + ".json"));
  }
}

TEST_F(TemplateFolderTest, ATemplateMayBeNestedManyTimesWithoutACycle) {
  Write("Leaf", R"({"objects":[{"name":"Leaf"}]})");
  Write("Pair", R"({"objects":[{"name":"P","children":[{"template":"Leaf"},{"template":"Leaf"}]}]})");
  // Leaf is reached four times, twice through each of two Pairs. Only a template met again while
  // it is still loading is a cycle, so a plain "seen before" check would wrongly refuse this.
  Write("Top", R"({"objects":[{"name":"T","children":[{"template":"Pair"},{"template":"Pair"}]}]})");
  LogCapture log;
  auto t = AssetDatabase::Load<Template>("Top");
  ASSERT_TRUE(t) << log.Errors();
  EXPECT_EQ(t->root()->transform().children().size(), 2u);
}

TEST_F(TemplateFolderTest, NestingTooDeepIsRefusedNotOverflowed) {
  // A chain of distinct templates, each including the next.
  for (int i = 0; i < AssetDatabase::kMaxLoadDepth + 4; ++i)
    Write("T" + std::to_string(i), Including("T" + std::to_string(i + 1)));
  // The chain ends in a valid template, so the load cannot fail merely because a file is absent.
  Write("T" + std::to_string(AssetDatabase::kMaxLoadDepth + 4), R"({"objects":[{"name":"End"}]})");
  LogCapture log;
  EXPECT_FALSE(AssetDatabase::Load<Template>("T0"));
  EXPECT_TRUE(log.Contains("nests too deep", LogLevel::Error));

  // Deeply nested "children" in one file.
  for (int depth : {60, 100, 20000}) {
    // Each level opens one object with a "children" list, and the second loop closes them all. The
    // limit must lie between 60, which passes, and 100, which does not; 20000 shows that the
    // refusal comes before the stack runs out.
    std::string text = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    std::string error;
    auto deep = Template::FromText(text, "deep.json", error);
    if (depth == 60) {
      EXPECT_TRUE(deep) << error;
    } else {
      EXPECT_FALSE(deep);
      EXPECT_NE(error.find("deep.json"), std::string::npos) << error;
      EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;
    }
  }
}

// Keys starting with "//" are skipped at every level tried here: the file, the object and the
// component. Door otherwise refuses keys it does not know.
TEST_F(TemplateTest, CommentMembersAreAllowed) {
  std::string error;
  auto t = Parse(R"({"//": "why", "objects":[{"name":"A","//note":"x","components":[{"type":"Door","//width":"why 3","width":3}]}]})",
                 error);
  EXPECT_TRUE(t) << error;
}

}  // namespace
}  // namespace kf
