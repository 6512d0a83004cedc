// The one JSON reader of authored data and stored records: a value, or a
// message that names the file, the line and column, and what was expected.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "platform/assets/JsonFile.h"

namespace kf {
namespace {

TEST(JsonFileTest, AFaultIsPlacedAtItsLineAndColumn) {
  struct Case {
    const char* text;
    JsonShape shape;
    const char* message;  // the whole error, or empty for a value
  } cases[] = {
      {"{\"a\": 1}", JsonShape::Object, ""},
      {"[1, 2]", JsonShape::Array, ""},
      {"3", JsonShape::Any, ""},
      // The stray 0 on line 3 is the fault.
      {"{\n \"a\": [\n  1 0]\n}", JsonShape::Object,
       "cfg.json:3:5: not valid JSON: syntax error while parsing array - unexpected number literal; expected ']'"},
      {"{\"a\": 1", JsonShape::Object, "cfg.json:1:8: not valid JSON: syntax error while parsing object - unexpected end of input; expected '}'"},
      {"", JsonShape::Object, "cfg.json:1:1: not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"\n  [1]", JsonShape::Object, "cfg.json:2:3: expected a JSON object, found an array"},
      {"{}", JsonShape::Array, "cfg.json:1:1: expected a JSON array, found an object"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto j = ParseJson(c.text, "cfg.json", error, c.shape);
    EXPECT_EQ(j.has_value(), std::string(c.message).empty());
    EXPECT_EQ(error, c.message);
  }
}

TEST(JsonFileTest, AFileIsReadOrNamedAsUnreadable) {
  test::TempDir dir;
  {
    std::ofstream(dir.File("ok.json")) << "{\"scenes\": []}";
  }
  std::string error;
  const auto j = ReadJsonFile(dir.File("ok.json"), error);
  ASSERT_TRUE(j) << error;
  EXPECT_TRUE(j->contains("scenes"));
  EXPECT_FALSE(ReadJsonFile(dir.File("missing.json"), error));
  EXPECT_EQ(error, dir.File("missing.json") + ": cannot be read");
}

}  // namespace
}  // namespace kf
