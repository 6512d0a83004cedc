#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Template.h"
#include "platform/scene/Layers.h"
#include "platform/log/Log.h"

namespace kf {
namespace {

enum class Kind { Hammer = 0, MedKit = 1, Shield = 2 };
}  // namespace
}  // namespace kf
KF_ENUM_NAMES(kf::Kind, "Hammer", "MedKit", "Shield")
namespace kf {
namespace {

struct Door : Component {
  float width = 1;
  Kind kind = Kind::Hammer;
  std::vector<Vec3> points;
  bool awakeSawTarget = false;
  Ref<GameObject> target;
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
  bool doorKnownInAwake = false;
  void Awake() override { doorKnownInAwake = static_cast<bool>(door); }
  void Describe(FieldVisitor& f) override {
    f("door", door);
    f("stops", stops);
  }
};
KF_REGISTER_COMPONENT(Lift);

const char* kLift = R"({"objects": [{
  "name": "Lift", "layer": "Map", "position": [1, 2, 0],
  "components": [{"type": "Lift", "door": "Car/Door", "stops": ["Car", ""]}],
  "children": [{"name": "Car", "children": [
      {"name": "Door", "rotation": [0, 0, 90],
       "components": [{"type": "Door", "width": 2.5, "kind": "Shield", "points": [[0,1,0]], "target": ""}]}]}]
}]})";

using TemplateTest = test::EngineTest;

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
  EXPECT_NEAR(b->transform().position().x, 10, 1e-5);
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
  GameObject* copy = Instantiate(*a);
  EXPECT_EQ(copy->GetComponent<Lift>()->door->transform().root(), &copy->transform());
}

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

TEST_F(TemplateTest, CommentMembersAreAllowed) {
  std::string error;
  auto t = Parse(R"({"//": "why", "objects":[{"name":"A","//note":"x","components":[{"type":"Door","//width":"why 3","width":3}]}]})",
                 error);
  EXPECT_TRUE(t) << error;
}

}  // namespace
}  // namespace kf
