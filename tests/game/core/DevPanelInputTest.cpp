// The developer panel's number fields read a number only when the whole text is one.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "core/DevPanelInput.h"

namespace kf {
namespace {

TEST(DevPanelInputTest, ReadsOnlyWholeNumbersThatFitAnInt) {
  const struct {
    std::string text;
    std::optional<int> number;
  } cases[] = {
      {"7", 7},
      {"  12\t", 12},
      {"-3", -3},
      {"+4", 4},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"3a", std::nullopt},
      {"1 2", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.number) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace kf
